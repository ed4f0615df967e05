#pragma once

#include "app/LessonStartInfo.h"
#include "wizard/tvkFramePage.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// Help topics of the two start pages.
inline constexpr const char* kHelpLessonStart = "help_main.chm::/beforestart.html#LessonStart";
inline constexpr const char* kHelpLessonStart1 = "help_main.chm::/beforestart.html#LessonStart1";

// The limits before a typing starts: lesson number (lessons) or time limit (text files),
// speed and error limit, and the description of the lesson or the path of the text file.
// "&Einstellungen" asks for the settings sheet (SettingsRequested); "&Grundlagen des
// Tastaturschreibens" opens the help page on typing.
class CPropPageLessonStart : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageLessonStart(SLessonStartInfo* pInfo, const QImage* pHeaderPicture, unsigned nTitleId = 218,
                         const QString& strHelpTopic = QString::fromLatin1(kHelpLessonStart),
                         QWidget* pParent = nullptr);

    void OnInitDialog() override;

    // Offers "Schwächen üben" (PracticeRequested): enabled when strNote is empty, else disabled
    // with the note beside it. Without a call the button stays hidden.
    void SetPracticeOffer(const QString& strNote);

    // The page's fields, filled from the start info at construction.
    QString m_strLessonNumber;
    QString m_strSpeedLimit;
    QString m_strErrorLimit;
    QString m_strTimeLimit;
    QString m_strDescription;
    QString m_strLeftOut; // the characters of a text file left out, empty when none

    QLabel* m_pLessonNumberLabel = nullptr; // 1062
    QLineEdit* m_pLessonNumber = nullptr;   // 1018
    QLineEdit* m_pSpeedLimit = nullptr;     // 1017
    QLineEdit* m_pErrorLimit = nullptr;     // 1013
    QLabel* m_pTimeLimitLabel = nullptr;    // 1061
    QLineEdit* m_pTimeLimit = nullptr;      // 1060
    QPlainTextEdit* m_pDescription = nullptr; // 1019
    QLabel* m_pLeftOut = nullptr;           // shown only when characters were left out
    QToolButton* m_pSettings = nullptr;     // 1032
    QToolButton* m_pTheory = nullptr;       // 1033
    QLabel* m_pPractised = nullptr;         // "Geübt werden: ..." of a practice lesson
    QToolButton* m_pPractice = nullptr;     // "&Schwächen üben"
    QLabel* m_pPracticeNote = nullptr;      // why it is disabled

signals:
    void SettingsRequested();
    void PracticeRequested();

private:
    SLessonStartInfo* m_pInfo;
};

// The details of a lesson of a series: text length, error strokes up to the limit, series
// name, time spent on the lesson, the words that went wrong and the student's name.
class CPropPageLessonStart1 : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageLessonStart1(SLessonStartInfo* pInfo, const QImage* pHeaderPicture, unsigned nTitleId = 261,
                          const QString& strHelpTopic = QString::fromLatin1(kHelpLessonStart1),
                          QWidget* pParent = nullptr);

    void OnInitDialog() override;

    QString m_strTotalStrokes;
    QString m_strAllowedErrors;
    QString m_strLessonsName;
    QString m_strTimeSpent;
    QString m_strErrorWords;
    QString m_strStudentName;

    QLineEdit* m_pTotalStrokes = nullptr;   // 1010
    QLineEdit* m_pAllowedErrors = nullptr;  // 1011
    QLineEdit* m_pLessonsName = nullptr;    // 1013
    QLineEdit* m_pTimeSpent = nullptr;      // 1012
    QPlainTextEdit* m_pErrorWords = nullptr; // 1059
    QLineEdit* m_pStudentName = nullptr;    // 1029
    QToolButton* m_pSettings = nullptr;     // 1032

signals:
    void SettingsRequested();

private:
    SLessonStartInfo* m_pInfo;
};

// The line naming the characters of a text left out: how many and which, each once.
QString LeftOutCharsText(const SLeftOutChars& leftOut);

// The error limit as the start page shows it: the shortest decimal form, up to 15
// significant digits ("2.5", "0.1", "3").
QString FormatLessonErrorLimit(double fPercent);
