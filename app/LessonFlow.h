#pragma once

#include "app/DataMainFrame.h"
#include "app/LeftOutChars.h"
#include "app/LessonStartInfo.h"
#include "data/DataLessonResults.h"
#include "data/DataUserInfo.h"

#include <cstdint>
#include <string>

// The steps of a lesson's start and end that need no window: the frame and the application
// call these and only show what they return. Texts are 8-bit Windows-1250.

// First, middle and last name (each only when not empty, one blank between), then the user
// name in square brackets.
std::string GetUserDisplayName(const CDataUserInfo& user);

// What starting the selected lesson of the selected series needs.
struct SLessonPreparation
{
    std::string m_strText;          // the lesson text (error words in front)
    std::string m_strConfigSetName; // the series' configuration set
    int32_t m_bNumeric = 0;         // a numeric-keypad series ("num..." source)
    int32_t m_nSpeedLimit = 0;
    double m_fErrorLimit = 0;       // per cent
    SLessonStartInfo m_info;
};

enum class ELessonPrepareResult
{
    Ok,
    BadSeriesIndex,   // "wrong m_nSelectedDataLessonsIndex"
    BadLessonIndex,   // "wrong m_nSelectedLessonIndex"
    GenerationFailed, // m_strText holds what the generator left (trimmed), maybe empty
};

// The source name of a series: its source text, or the last four characters of its keyboard
// number.
std::string LessonSourceName(const CDataLessons& series);

ELessonPrepareResult PrepareLessonStart(const CDataUserInfo& user, SLessonPreparation& out);

// Whether a typing saw a keystroke at all (right, wrong or refused: each books time or an
// error). A typing left before its first key is no try and is not stored.
bool HasKeystrokes(const CDataMainFrame& data);

// The student's selected series and lesson, with the series' summaries grown up to that
// lesson. False with strLog set (the log text after the class name) when the indices are wrong.
bool SelectedLessonForTry(CDataUserInfo& user, CDataLessons*& pSeries, int32_t& nLesson, std::string& strLog);

// Books a finished (or abandoned) typing as a try of the selected lesson: grows the series'
// summaries up to the lesson, evaluates the typing, checks the limits and adds the try.
// False with strLog set (the log text after the class name) when the indices are wrong.
bool RecordLessonTry(CDataUserInfo& user, const CDataMainFrame& data, bool bCompleted,
                     CDataLessonResults& results, bool& bLimitsMet, std::string& strLog);

// A student's text file: at most this many bytes are read.
inline constexpr int64_t kMaxTextFileBytes = 512000;

// The bytes of a text file as the tutor's 8-bit text: valid UTF-8 (with or without a byte-order
// mark) is converted; a character Windows-1250 lacks becomes its nearest form where it has one
// (other dashes and the minus sign "-", other quotation marks, other blanks " ", zero-width
// characters nothing), else it is dropped and counted in pLeftOut. Anything else is taken as
// 8-bit text unchanged. bCut tells that the bytes were cut at the read limit, so an incomplete
// UTF-8 sequence at the very end does not make the text 8-bit.
std::string TextFileToTypingText(const std::string& strBytes, bool bCut, SLeftOutChars* pLeftOut = nullptr);

// Reads at most kMaxTextFileBytes of the file (path in the file system's encoding) and converts
// them as above. False with the system's error text (at most 500 characters) when it cannot.
bool ReadTextFileForTyping(const std::string& strPath, std::string& strText, std::string& strError,
                           SLeftOutChars* pLeftOut = nullptr);

// The error limit as the limits page gives it: every ',' read as '.', a decimal number in per
// cent (0 when it is none).
double ParseErrorLimitPercent(const std::string& strText);
// The same in tenths of a per cent, cut towards zero ("2,5" -> 25, "2,3" -> 23).
int32_t ErrorLimitTenths(double fPercent);

// Whether a text file's typing is due to end: its time limit (minutes) has been reached.
inline bool TextFileTimeUp(int32_t nElapsedSeconds, int32_t nMinuteLimit)
{
    return nElapsedSeconds >= static_cast<int64_t>(nMinuteLimit) * 60;
}

// The live values shown while the student hesitates (nIdleMs since the last keystroke): the
// speed falls with the idle time, but the time shown is the typing time booked so far. The
// idle time is booked only by the next keystroke; leaving the window or a pause drops it, so a
// clock that showed it would go back afterwards.
SLiveValues IdleLiveValues(const CDataMainFrame& data, int32_t nSpeedLimit, double fErrorLimit, int64_t nIdleMs);

// What the end page's choice leads to.
enum class ELessonEndAction
{
    SameLesson,    // choice 1
    OtherLesson,   // choice 2: the lesson wizard
    NextLesson,    // choice 0 with a next lesson: the series' selected lesson was moved on
    SeriesFinished // choice 0 after the last lesson: message 284
};
ELessonEndAction ApplyLessonEndChoice(CDataUserInfo& user, int32_t nChoice);
