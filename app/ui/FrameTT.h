#pragma once

#include "data/DataLessonResults.h"
#include "app/DataMainFrame.h"
#include "app/LessonStartInfo.h"
#include "app/TypingClock.h"
#include "app/WeaknessFigures.h"
#include "app/ui/ViewEditorTT.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

class CDataLessonParameters;
class CDataLessonResults;
class CDataUserInfo;
class CRecordKeeper;
class CSplitterWndTT;
class CViewGraphMonitoring;
class CViewKeyboardHands;
class CViewMetronom;
class CViewValuesIndicator;
class Ctest_formApp;
class QLabel;
class QSplitter;

// The tutor's main window. Four fixed splitters hold the views:
//   A (rows fixed):    row 0 splitter B, row 1 the keyboard-and-hands view
//   B:                 row 0 the indicators (54 pixels), row 1 splitter C
//   C (columns fixed): column 0 the typing editor, column 1 splitter D
//   D:                 column 0 the metronome pane (80 pixels), column 1 the speed graph
// It owns the typing data, starts a lesson or a text behind the start pages, feeds the views
// after every keystroke, pauses, ends and evaluates the typing, stores the try in the
// student's record and offers the next lesson. Commands: F5 pause, F3 end, F10 results, F1
// help; the others belong to the application.
class CFrameTT : public QMainWindow, public IEditorHost
{
    Q_OBJECT
public:
    // pApp may be null (then no sheet is shown and nothing is played); keeper stores the
    // student's record (and keeps what a failed save could not store); pClock times the
    // keystrokes.
    CFrameTT(Ctest_formApp* pApp, CRecordKeeper& keeper,
             const ITypingClock* pClock = &CSteadyTypingClock::Instance(), QWidget* pParent = nullptr);
    ~CFrameTT() override;

    // Starts the selected lesson of the selected series of the student. Always true.
    bool StartNewLesson(CDataUserInfo* pcUserInfo);
    // Starts a practice lesson of the student's weakest characters under the selected lesson's
    // limits; tells the student why not when there are too few figures. True when it started.
    bool StartPracticeLesson(CDataUserInfo* pcUserInfo);
    // The menu command: ends a running typing (after asking) and starts a practice lesson.
    void OnPracticeWeakness();
    // The student's weakness figures (the current series, with the strokes of its keyboard).
    SWeaknessFigures CurrentWeakness() const;
    // Why "Schwächen üben" is not offered now; empty when it is.
    QString PracticeNote() const;
    bool IsPracticeTyping() const { return m_bPracticeTyping; }
    bool IsNumericTyping() const { return m_bNumeric; }
    void StartWithText(CDataUserInfo* pcUserInfo, const std::string& strText, const std::string& strConfigSetName,
                       int nMinuteLimit, int nSpeedLimit, double fErrorLimit, SLessonStartInfo info,
                       bool bNumeric);
    // Where "Zurück" on the start pages of the next typing leads when nothing was typed (a
    // text file, a practice lesson): the wizard or page the student came from. Set right before
    // the start; StartWithText takes it, so it never outlives that typing's start pages.
    void SetBackAction(std::function<void()> fnBack) { m_fnBack = std::move(fnBack); }
    // Ends the typing and stores the try; bSilent leaves out the end page. A save that fails
    // tells the student why (except while the window closes) and keeps the try.
    void EndOfTyping(bool bCompleted, bool bSilent);
    // True when no typing runs or the student agreed to end it (message 221).
    bool ConfirmEndOfTyping();
    void RefreshViews(CDataUserInfo* pcUserInfo);
    void PrepareAndShowResults();
    void OnTypingPause();
    void OnTypingEnd();
    // Another computer took the student over (a refresh of the lease or a save found it): a
    // running typing ends here without its end page, its try kept beside the record for the
    // teacher, and the student learns who has the log-in since when (message 4212). Once for
    // each takeover; while another modal window is open, as soon as it closes.
    void OnStudentTakenOver();
    void OnHelp();
    void ShowPanes();
    // Closes the window without a question (the program ends on a signal): what a failed
    // save left unstored is tried once more and otherwise logged.
    void CloseWithoutQuestions();

    // IEditorHost
    void OnTypingProgress() override;
    void OnTypingIdle(int64_t nIdleMs) override;
    void OnEditorFocus(bool bGained, bool& bStopped) override;
    void OnMetronomeTick() override;
    void OnNextKeyChanged() override;
    void OnKeyRefused() override;
    void PlayStroke() override;
    void PlayError() override;
    void PlayCorrection() override;
    bool FindConfigSet(const std::string& strName, SEditorKeyboard& keyboard) override;

    CDataMainFrame m_cDataMainFrame;
    CDataUserInfo* m_pcUserInfo = nullptr;
    int m_nCurrentMinuteLimit = -1;
    int m_nCurrentSpeedLimit = 0;
    double m_fCurrentErrorLimit = 0;

    CViewValuesIndicator* m_pViewIndicator = nullptr;
    CViewEditorTT* m_pViewEditor = nullptr;
    CViewKeyboardHands* m_pViewKeyboard = nullptr;
    CViewGraphMonitoring* m_pViewGraph = nullptr;
    CViewMetronom* m_pViewMetronom = nullptr;
    CSplitterWndTT* m_pSplitterA = nullptr;
    QSplitter* m_pSplitterB = nullptr;
    CSplitterWndTT* m_pSplitterC = nullptr;
    QSplitter* m_pSplitterD = nullptr;

    bool IsTyping() const { return !m_cDataMainFrame.m_bEnded; }
    // Enables Pause and End while a typing runs, sets the view check marks.
    void UpdateCommands();

    // Window position in the settings under "tvk_tt_main".
    static constexpr const char* kWindowName = "tvk_tt_main";
    void SaveWindowPosition() const;
    bool RestoreWindowPosition();

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;

private:
    void SetUpViews(bool bStart, const std::string& strConfigSetName, bool bNumeric);
    void LayoutPanes();
    void UpdateKeyboardPane();
    void ShowNextCharacter();
    void ShowEnded();
    void ShowLiveValues();
    void RestartTypingClock();
    bool LessonLimits(CDataLessonParameters& params, const char* pszOperation);
    // The end sheet of a typing that ended; data is the typing it shows in the result sheet.
    void ShowEndSheet(std::shared_ptr<const CDataMainFrame> pData, bool bLimitsMet,
                      const CDataLessonParameters& lesson, const CDataLessonResults& results, bool bPractice);
    // Ends a typing whose start pages were left with "Zurück": nothing is stored or shown.
    void LeaveUnstartedTyping();

    Ctest_formApp* m_pApp;
    CRecordKeeper& m_rKeeper;
    bool m_bPracticeTyping = false;   // the typing is a practice lesson
    bool m_bPracticeRequested = false; // a start or end page asked for a practice lesson
    uint64_t m_nPracticeCount = 0;
    // The results of the typing that ended last, made when it ended (F10 shows them, with
    // their own date and time); reset by the next start.
    CDataLessonResults m_cEndResults;
    bool m_bHaveEndResults = false;
    bool m_bNumeric = false;
    bool m_bClosing = false;
    std::string m_strTakenOverTold; // the takeover the student was told of (file name and token)
    bool m_bNoQuestions = false; // closing without asking
    std::function<void()> m_fnBack; // see SetBackAction
    bool m_bPauseOpen = false;      // the pause dialog is open: the speed graph stands still
};
