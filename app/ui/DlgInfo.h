#pragma once

#include <QDialog>

class CStaticColor;
class QCheckBox;
class QImage;
class QLabel;
class QPlainTextEdit;
class QToolButton;

// The pause dialog. The clock stands still while it is open. "Fortfahren" (Enter) resumes
// with Accepted; "Abschrift be&enden", Escape and the close box end the typing with
// Rejected. Whichever closes it, the check box "Pause aktivieren, ..." is first moved into
// m_bStopAfter5, which the caller presets and reads back. "&Einstellungen" and
// "&Auswertung" ask the caller for the settings and the result sheet; "&Auswertung" shows
// whenever the caller has lesson parameters and results for it (bHasResults); F10 does the
// same. F3 asks the caller to end the typing (EndRequested): it rejects the dialog when the
// student agrees.
class CDlgInfo : public QDialog
{
    Q_OBJECT
public:
    CDlgInfo(bool bHasResults, const QImage* pHeaderPicture, QWidget* pParent = nullptr);

    // Runs the dialog through the modal host under the name "CDlgInfo".
    int DoModal();

    int m_bStopAfter5 = 0;

    CStaticColor* m_pTitle = nullptr;     // 1011
    QLabel* m_pPicture = nullptr;         // 1005
    QPlainTextEdit* m_pText = nullptr;    // 1058
    QCheckBox* m_pStopAfter5 = nullptr;   // 1042
    QToolButton* m_pContinue = nullptr;   // 1
    QToolButton* m_pEnd = nullptr;        // 2
    QToolButton* m_pHelp = nullptr;       // 1034
    QToolButton* m_pSettings = nullptr;   // 1033
    QToolButton* m_pResults = nullptr;    // 1032

    void reject() override;
    // What "Fortfahren" does: the check box into m_bStopAfter5, then Accepted.
    void Continue();

signals:
    void SettingsRequested();
    void ResultsRequested();
    void EndRequested();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void OnContinue();

    bool m_bHasResults;
};
