#pragma once

#include <QString>
#include <QWidget>

class CStaticColor;
class CtvkFrameSheet;
class QImage;
class QLabel;
class QToolButton;

// The common frame of every page of a CtvkFrameSheet: a header band (the title on a
// shadow-coloured strip, the header picture at its right end), the page's own controls
// in Body(), and a row of icon buttons: Help at the left; Back, Next or OK, and Cancel at
// the right. Which buttons show and what Next reads is settled once, when the sheet
// activates the page for the first time (OnInitDialog):
//   wizard:  Back (not on a page initialised as index 0), Next ("&Weiter", or "&Nächste
//            Ebene" with a green arrow on the last page or when m_bFinalStep is set),
//            Cancel "&Assistent beenden";
//   tabbed:  OK "&OK", Cancel "&Zurück".
// Derived pages put their controls into Body(), override OnInitDialog (calling the base
// first; set m_bFinalStep before that), OnSetActive, UpdateData and the button handlers.
class CtvkFramePage : public QWidget
{
    Q_OBJECT
    friend class CtvkFrameSheet;

public:
    // strCaption is the tab label in a tabbed sheet; the header picture belongs to the
    // caller and must outlive the page (null: no picture); nTitleId is the title's string
    // id; strHelpTopic e.g. "help_main.chm::/users.html#UserLogin".
    CtvkFramePage(const QString& strCaption, const QImage* pHeaderPicture, unsigned nTitleId,
                  const QString& strHelpTopic, QWidget* pParent = nullptr);

    CtvkFrameSheet* GetSheet() const { return m_pSheet; }
    QWidget* Body() const { return m_pBody; }
    const QString& Caption() const { return m_strCaption; }
    const QString& HelpTopic() const { return m_strHelpTopic; }
    bool IsInitialized() const { return m_bInitialized; }
    // The page's index when it was initialised (-1 before).
    int InitIndex() const { return m_nInitIndex; }

    QToolButton* BackButton() const { return m_pBack; }
    QToolButton* NextButton() const { return m_pNext; }
    QToolButton* CancelButton() const { return m_pCancel; }
    QToolButton* OkButton() const { return m_pOk; }
    QToolButton* HelpButton() const { return m_pHelp; }
    CStaticColor* TitleLabel() const { return m_pTitle; }
    QLabel* PictureLabel() const { return m_pPicture; }

    // Set by a page that is the step after which the task is carried out.
    bool m_bFinalStep = false;

    // Initialisation at the first activation: captions, icons, visibility, focus on Next.
    virtual void OnInitDialog();
    // Every activation: focus on Next, the index into the sheet's visit history.
    virtual void OnSetActive();
    // Moves the control values into the page's members (bSave) or back; false on a value
    // that is not valid (the page has told the student why, e.g. with DDV_MinMaxInt).
    // Next and Back of a wizard ignore the result, as the pages expect; OK and leaving a
    // tab of a tabbed sheet are refused while it is false.
    virtual bool UpdateData(bool bSave = true);
    // The page is about to be left for another tab: the standard handling transfers the
    // controls. False keeps the student on the page.
    virtual bool OnKillActive();

    // The range check of a number field: shows the framework's range message (61715) and
    // puts the focus on the control when the value lies outside nMin..nMax.
    bool DDV_MinMaxInt(int nValue, int nMin, int nMax, QWidget* pControl);

    // Button handlers (Enter and Escape reach OnNext and OnCancel through the sheet).
    virtual void OnNext();
    virtual void OnBack();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnHelp();

    // The title font of the header band (bold, 20 pixels high).
    static QFont TitleFont(const QFont& base);
    // The colours of the header band: text and background.
    static QColor TitleTextColor(const QPalette& palette);
    static QColor TitleBkColor(const QPalette& palette);

private:
    CtvkFrameSheet* m_pSheet = nullptr;
    bool m_bInitialized = false;
    int m_nInitIndex = -1;
    QString m_strCaption;
    const QImage* m_pHeaderPicture = nullptr;
    unsigned m_nTitleId = 0;
    QString m_strHelpTopic;

    CStaticColor* m_pTitle = nullptr;
    QLabel* m_pPicture = nullptr;
    QWidget* m_pBody = nullptr;
    QToolButton* m_pBack = nullptr;
    QToolButton* m_pNext = nullptr;
    QToolButton* m_pCancel = nullptr;
    QToolButton* m_pOk = nullptr;
    QToolButton* m_pHelp = nullptr;
};

// A large icon button of the pages and dialogs: caption under a 42 x 35 icon.
QToolButton* CreateTvkButton(QWidget* pParent, const QString& strObjectName, const QString& strText,
                             int nWidth = 90);
