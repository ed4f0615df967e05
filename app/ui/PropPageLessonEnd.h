#pragma once

#include "wizard/tvkFramePage.h"

class QLabel;
class QRadioButton;
class QToolButton;

inline constexpr const char* kHelpLessonEnd = "help_main.chm::/typingcompleted.html#LessonEnd";

// After a lesson: whether the limits were met (message 223 or 224) and how to go on.
// m_nChoice: 0 next lesson (only when the limits were met), 1 the same lesson again
// (preselected when they were not), 2 another lesson. "&Auswertung anzeigen" and F10 ask for
// the result sheet (ResultsRequested). The caller reads m_nChoice after the sheet ends with OK.
class CPropPageLessonEnd : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageLessonEnd(bool bLimitsMet, const QImage* pHeaderPicture, unsigned nTitleId = 220,
                       const QString& strHelpTopic = QString::fromLatin1(kHelpLessonEnd),
                       QWidget* pParent = nullptr);

    void OnInitDialog() override;
    bool UpdateData(bool bSave = true) override;

    // Choice 3: a practice lesson of the weakest characters ("&Schwächen üben"), enabled when
    // strNote is empty, else disabled with the note below it. After a practice lesson
    // (bPracticeEnded) the page says so and "next lesson" stays off: practice never moves on.
    static constexpr int kChoicePractice = 3;
    void SetPractice(bool bPracticeEnded, const QString& strNote);
    bool m_bPracticeEnded = false;
    QString m_strPracticeNote;

    bool m_bLimitsMet;
    int m_nChoice = 0;
    QString m_strMessage;

    QRadioButton* m_pNextLesson = nullptr; // 1009
    QRadioButton* m_pSameLesson = nullptr; // 1010
    QRadioButton* m_pOtherLesson = nullptr; // 1011
    QRadioButton* m_pPractice = nullptr;
    QLabel* m_pPracticeNote = nullptr;
    QLabel* m_pMessage = nullptr;          // 1051
    QToolButton* m_pResults = nullptr;     // 1032

signals:
    void ResultsRequested();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
};
