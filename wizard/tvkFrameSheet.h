#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class CtvkFramePage;
class QStackedWidget;
class QTabWidget;

// A sheet of CtvkFramePage pages, run modally: as a wizard (one page at a time, the pages'
// Back and Next buttons move between them) or as tabbed pages. It remembers the pages the
// student visited so that Back retraces them, turns Enter into the active page's Next,
// Escape into its Cancel and F1 into its help, and keeps its window placement in the
// settings under its name (organisation "tvk SOFTWARE", application "Tastino5", group
// "Settings"): it opens at the size kept there, centred on the program's main window.
//
// Results: QDialog::Accepted when the student finished (Next on the last wizard page, OK,
// Enter in a tabbed sheet), QDialog::Rejected when they cancelled (Cancel, Escape, the
// window's close box).
class CtvkFrameSheet : public QDialog
{
    Q_OBJECT
public:
    // strName keys the stored window position ("ttwizStart", "ttwizEnd", ...); the caption
    // is a string id (128 "Tastino", 247 "Einstellungen").
    CtvkFrameSheet(const QString& strName, unsigned nCaptionId, QWidget* pParent = nullptr,
                   int nSelectPage = 0);
    ~CtvkFrameSheet() override;

    // Adds a page; the sheet takes ownership.
    void AddPage(CtvkFramePage* pPage);

    // Wizard mode (set before the sheet is shown); without it the sheet shows tabs.
    void SetWizardMode(bool bWizard = true);
    bool IsWizardMode() const { return m_bWizard; }

    int GetPageCount() const { return static_cast<int>(m_arrPages.size()); }
    CtvkFramePage* GetPage(int nIndex) const;
    int GetPageIndex(const CtvkFramePage* pPage) const;
    int GetActiveIndex() const { return m_nActive; }
    CtvkFramePage* GetActivePage() const { return GetPage(m_nActive); }
    // Activates a page: initialises it on its first activation, then calls its OnSetActive.
    bool SetActivePage(int nIndex);
    // The student chose another tab: the active page is asked to let go (OnKillActive);
    // when it refuses, its tab stays current and false is returned.
    bool SwitchTab(int nIndex);

    // Visit history: an index already in it is not added again; popVisited removes the
    // last entry and returns the one before it (-1 when there is none).
    void pushVisited(int nIndex);
    int popVisited();
    const QList<int>& VisitHistory() const { return m_arrVisited; }

    const QString& Name() const { return m_strName; }

    // Runs the sheet through the modal host under its name; returns the result above.
    int DoModal();

    // Ends the sheet (pages call this for OK, Next on the last page and Cancel).
    void EndSheet(int nResult) { done(nResult); }

    // Builds the page container and activates the first page; DoModal and the first show
    // do this by themselves.
    void Prepare();

    // Window position in the settings.
    void SaveWindowPosition() const;
    bool RestoreWindowPosition();

    void done(int nResult) override;

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    bool IsOwnKeyTarget(QObject* pObject) const;

    QString m_strName;
    bool m_bWizard = false;
    bool m_bPrepared = false;
    bool m_bPositionRestored = false;
    int m_nActive = -1;
    int m_nSelectPage = 0;
    QList<CtvkFramePage*> m_arrPages;
    QList<int> m_arrVisited;
    QStackedWidget* m_pStack = nullptr;
    QTabWidget* m_pTabs = nullptr;
};
