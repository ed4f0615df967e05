#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDataLessonResults;

// Character types of the text array and of the wrong keystrokes.
inline constexpr int32_t kCharOrdinary = 0;
inline constexpr int32_t kCharLineBreak = 1;
inline constexpr int32_t kCharTab = 2;
inline constexpr int32_t kCharBackspace = 3; // wrong keystrokes only
inline constexpr int32_t kCharSpace = 4;
inline constexpr int32_t kCharNotMeasured = 5;

// One wrong keystroke typed at a position of the text.
struct STypedError
{
    char m_chChar = 0;       // the character typed (CR already turned into LF)
    int32_t m_nCharType = 0; // kCharOrdinary, kCharLineBreak, kCharTab, kCharBackspace, kCharSpace
    int32_t m_nTime = 0;     // milliseconds since the previous keystroke
    // The character typed when the code page lacks it (m_chChar is then kCharOutsideCodePage);
    // 0 when not known. Kept while the program runs, not in the record.
    char32_t m_chTypedUnicode = 0;
};

// One character of the prepared text.
struct STextChar
{
    int32_t m_nLeft = 0;      // x within its line, pixels from the line's start
    char m_chChar = 0;        // the character to type
    int32_t m_nCharType = kCharNotMeasured;
    int32_t m_nWidth = -1;    // layout width in pixels
    int32_t m_nLineEnd = 2;   // 1 the line ends after it, 0 it does not, 2 not laid out yet
    int32_t m_nTime = 0;      // milliseconds spent on this position
    int32_t m_nFinger = -1;   // 0 left little ... 9 right little, -1 unknown
    int32_t m_nStrokes = 1;   // key strokes the character needs (Shift and AltGr count)
    std::vector<STypedError> m_arrErrors; // every wrong keystroke typed here, in order

    void Reset() { *this = STextChar(); }
};

// Strokes, error strokes and milliseconds over the typed part of the text.
struct STypedCounts
{
    int32_t nTyped = 0;        // entries counted: min(m_nPosition, array size)
    int64_t nStrokes = 0;      // sum of m_nStrokes
    int64_t nErrorStrokes = 0; // sum of m_nStrokes times the wrong keystrokes at the entry
    int64_t nTime = 0;         // sum of m_nTime, milliseconds
};

// What the indicators and the speed graph show while the student types.
struct SLiveValues
{
    int32_t m_nSpeedValue = 0;       // 0..99, 50 = exactly the speed limit
    int32_t m_nErrorValue = 0;       // 0..99, 50 = exactly the error limit
    int32_t m_nRecentSpeedValue = 0; // speed value of the last 10 typed characters
    int32_t m_nRecentSpeed = 0;      // their speed in strokes per minute (the speed graph's dots)
    int32_t m_nElapsedSeconds = 0;
    int32_t m_nErrorStrokes = 0;
    int32_t m_nStrokes = 0;
};

// The typing data the main frame owns: the text array, the position of the next
// character and the flags of the running typing.
class CDataMainFrame
{
public:
    std::vector<STextChar> m_arrTextChars;
    int32_t m_nPosition = 0;       // index of the next character to type
    int32_t m_bPaused = 0;         // the frame is preparing the pause dialog
    int32_t m_bEnded = 1;          // the typing has been ended and evaluated (no typing yet)
    int32_t m_bNumericText = 0;    // "." and "," count as the same character
    int32_t m_nTotalStrokes = 0;   // strokes of the whole text
    int32_t m_nAllowedErrorStrokes = 0; // error strokes the error limit allows

    // Number of typed entries: min(m_nPosition, array size), never negative.
    int32_t GetTypedCount() const;
    STypedCounts CountTyped() const;

    // Sets m_nTotalStrokes to the strokes of the whole text and m_nAllowedErrorStrokes
    // to the part of them that fErrorLimit (per cent) allows; returns both.
    void SetTotals(double fErrorLimit, int32_t& nTotalStrokes, int32_t& nAllowedErrorStrokes);

    // The speed indicator value 0..99 for nStrokes in nTimeMs; 50 = exactly nSpeedLimit.
    static int32_t GetSpeedPercent(int64_t nTimeMs, int32_t nSpeedLimit, int64_t nStrokes);
    // The error indicator value 0..99; 50 = exactly the error limit fErrorLimit (per cent).
    static int32_t GetErrorPercent(int64_t nErrorStrokes, int64_t nStrokes, double fErrorLimit);

    // The live values over the typed part; nIdleMs (time since the last keystroke)
    // is added to the typing time.
    SLiveValues GetLiveValues(int32_t nSpeedLimit, double fErrorLimit, int64_t nIdleMs) const;

    // Fills a fresh result record from the typed part.
    void GetLessonResults(CDataLessonResults& results) const;
};
