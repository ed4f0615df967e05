#pragma once

#include "app/DataMainFrame.h"
#include "data/DataLessonResults.h"
#include "data/DataLessons.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CDataUserInfo;
class CTypingKeyboard;

// The figures of the result sheet, computed from the frame's text array, the lesson's
// limits and the result record of the typing. Every text is 8-bit Windows-1250 as the rest
// of the core; the pages only display them.

// ---------------------------------------------------------------------------------------------
// Summary page

// A time limit of nMinutes as the summary shows it: "00:0m:00" below 10 minutes, "00:mm:00"
// below an hour, "m:00" from an hour on.
std::string FormatMinuteLimit(int32_t nMinutes);

// The read-only fields of the summary page.
struct SMainResultsFields
{
    bool m_bValid = false;           // false: result record or lesson parameters missing, all empty
    bool m_bTextFile = false;        // the lesson-number label is cleared
    bool m_bPractice = false;        // a practice typing ("Schwächen üben") under the lesson's limits
    bool m_bShowTimeLimit = false;   // label and field of the time limit are shown
    std::string m_strLessonNumber;   // "%d", string 193 for a text file, "Schwächen üben (Lektion %d)"
    std::string m_strSpeed;          // one decimal (a decimal comma, as every figure here)
    std::string m_strSpeedLimit;     // "%ld"
    std::string m_strErrorRate;      // per cent, two decimals
    std::string m_strErrorLimit;     // per cent, one decimal
    std::string m_strDuration;       // "%H:%M:%S"
    std::string m_strTimeLimit;      // FormatMinuteLimit
    std::string m_strTypedStrokes;   // strokes of the typed part
    std::string m_strTypedPercent;   // typed strokes * 100 / all strokes, "100" without strokes
    std::string m_strErrorCount;     // sum of errors * strokes over the whole array
    std::string m_strCompleted;      // "%d.%m.%Y %H:%M:%S"
    std::string m_strUserInfo;       // full name and "[user]"
};

// Null pointers give a field set with m_bValid false (the caller logs it). pUser may be null
// (no student: the user line stays empty).
SMainResultsFields MainResultsFields(const CDataMainFrame& data, const CDataLessonParameters* pParams,
                                     const CDataLessonResults* pResults, const CDataUserInfo* pUser,
                                     bool bTextFile, bool bTimeLimit);

// Typed-part strokes * 100 / strokes of the whole array (integer division); 100 when the
// whole array has no strokes.
int64_t TypedStrokesPercent(const CDataMainFrame& data);
// Sum of (wrong keystrokes * strokes) over every entry of the array.
int64_t ErrorStrokeCount(const CDataMainFrame& data);

// ---------------------------------------------------------------------------------------------
// Lists

// How a column's cells compare when the list is sorted by it.
enum class ECompareType
{
    Text,
    Integer, // the leading whole number of the cell (0 when there is none): "2,9" equals "2,1"
    Decimal,
};

struct SResultColumn
{
    uint32_t m_nHeaderId; // string id of the header text
    int32_t m_nWidth;     // pixels
    bool m_bRightAligned;
    ECompareType m_compare;
};

using ResultRow = std::vector<std::string>;

// A list page's columns, rows and first order.
struct SResultList
{
    std::vector<SResultColumn> m_arrColumns;
    std::vector<ResultRow> m_arrRows;
    int32_t m_nInitialColumn = 0; // sorted descending by it on opening
};

// The name a character has in the lists: string 175 for a space, 176 for a line feed, 177
// for a tab, 178 for a backspace (only with bBackspaceByName, the wrong keystrokes), any other
// character itself.
std::string ResultCharacterName(char ch, bool bBackspaceByName = false);

// A wrong keystroke whose character the code page lacks (kCharOutsideCodePage) in a cell: where
// the typing is at hand, kCharOutsideCodePage followed by the character's code in hex and ';'
// (ResultCellText of the pages shows the character); from a record alone kCharOutsideCodePage by
// itself, shown as kOutsideCodePageName and explained by kOutsideCodePageNote.
std::string OutsideCodePageCell(char32_t chTyped);
inline constexpr const char* kOutsideCodePageName = "(fremdes Zeichen)";
inline constexpr const char* kOutsideCodePageNote =
    "(fremdes Zeichen): ein falsch geschriebenes Zeichen, das der Zeichensatz der Aufzeichnung nicht "
    "kennt (etwa ein e mit Zirkumflex). Gespeichert ist nur, dass es falsch war, nicht welches Zeichen "
    "es war.";

// The strokes of the first entry of the whole array whose character is ch; -1 when none.
int32_t StrokesNeededFor(const CDataMainFrame& data, char ch);

// Character speeds: one row per character of the time map that occurs in the text.
SResultList ListSpeedsFigures(const CDataMainFrame& data, const CDataLessonResults& results);
// Error characters: one row per character of the error map that occurs in the text.
SResultList ListErrorsFigures(const CDataMainFrame& data, const CDataLessonResults& results);
// Fingers: ten rows, left little finger first. With the keyboard of the typing, a character's
// Shift and AltGr presses count to the fingers that press them (each of its presses with the
// character's errors and an equal share of its time), so the rows add up to the summary's
// strokes and error count of the typed part; without it every character counts once, to its
// own finger.
SResultList ListFingersFigures(const CDataMainFrame& data, const CTypingKeyboard* pKeyboard = nullptr);

// Compares two cells: < 0, 0 or > 0.
int CompareResultCells(const std::string& strA, const std::string& strB, ECompareType compare);

// Sorts rows by a column, stable (rows that compare equal keep their order).
void SortResultRows(std::vector<ResultRow>& rows, int32_t nColumn, bool bAscending, ECompareType compare);

// The first order of a list: descending by its initial column, compared as that column compares
// on a header click, so the list is in the order its header's arrow shows.
void SortResultListInitially(SResultList& list);

// The sort column and direction of a list, as its header shows them.
struct SListSortState
{
    int32_t m_nColumn = -1;
    bool m_bAscending = false;

    // A click on a header item: the left button sorts ascending by a new column and toggles
    // the direction of the current one; the right button keeps the direction.
    void OnHeaderClick(int32_t nColumn, bool bLeftButton);
};

// ---------------------------------------------------------------------------------------------
// Speed chart

struct SSpeedChart
{
    using Points = std::vector<std::pair<double, double>>; // (seconds, strokes per minute)
    // 0 average speed (string 229), 1 current speed over nine entries (230), 2 the limit (231).
    std::array<Points, 3> m_arrSeries;
    double m_fMaxX = 1.0; // the x axis runs from 0 (seconds)
    double m_fMaxY = 0.0; // the y axis runs from 0
};

SSpeedChart SpeedChartFigures(const CDataMainFrame& data, const CDataLessonParameters& params,
                              const CDataLessonResults& results);
