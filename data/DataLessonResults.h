#pragma once

#include "common/DateTime.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The result of one typing: time, error rate, speed, when it was made, the typed
// text beside what was expected, and per-character error and time figures.
class CDataLessonResults
{
public:
    int64_t m_tmspanDuration = 0;    // typing time in whole seconds
    double m_fErrorRate = 0.0;       // error strokes / strokes (0.05 = 5 %)
    double m_fTypingSpeed = 0.0;     // strokes per minute
    CTvkDateTime m_tmLessonCompleted; // local time at which the record was made
    int32_t m_nLessonType = 0;       // 0 for every record made from a typing
    int32_t m_nTypedToEnd = -1;      // a stored try: 1 typed to its end, 0 ended early, -1 not known (older record)
    // The counts the two rates are made of; -1 when not known (a record written before they were kept).
    int64_t m_nStrokes = -1;         // strokes of the typed part
    int64_t m_nErrorStrokes = -1;    // wrong keystrokes, each weighted with the strokes of its character
    int64_t m_nTimeMs = -1;          // typing time, milliseconds
    std::string m_strOriginalText;   // the expected characters of the typed part
    std::string m_strUserText;       // per position: the first wrong keystroke, else the expected character
    std::map<char, std::string> m_mapErrorCharacters;   // expected character -> all wrong keystrokes typed for it
    std::map<char, int32_t> m_mapAverageCharacterSpeed; // expected character -> sum of its milliseconds
    std::map<char, int32_t> m_mapCharacterCount;        // character -> occurrences in m_strOriginalText (not stored)
    int32_t m_nTextState = 0; // reader: 0 outside, 1 in m_strOriginalText, 2 in m_strUserText (not stored)

    // Numbers 0, texts and maps empty, m_tmLessonCompleted the current local time.
    CDataLessonResults();
    void Reset();

    // Whether the counts are known; the rates below are then made from them.
    bool HasCounts() const { return m_nStrokes >= 0 && m_nErrorStrokes >= 0 && m_nTimeMs >= 0; }

    // Counts each character of the first nCount characters of m_strOriginalText (all of
    // them when nCount <= 0) into m_mapCharacterCount.
    void CalculateAllValues(int32_t nCount);
};

// The error rate of a try as a fraction: error strokes / strokes from its counts, so that a try
// shows the same figure before it is saved and after it is read back (the stored m_fErrorRate
// keeps three decimals); the stored figure for a try without counts.
double TryErrorRate(const CDataLessonResults& results);
// The speed of a try in strokes per minute, from its counts alike (m_fTypingSpeed keeps one decimal).
double TryTypingSpeed(const CDataLessonResults& results);

// The summary of all tries of one lesson of a series.
class CDataOneLessonResults
{
public:
    int32_t m_nLesson = -1;           // index of the lesson in its series
    int32_t m_nTry = 0;               // number of tries
    double m_fBestErrorRate = 10.0;   // lowest error rate of a completed try (10.0 = none yet)
    double m_fBestTypingSpeed = 0.0;  // highest speed of a completed try
    int32_t m_bCompleted = 0;         // 1 once a try met the lesson's limits
    int64_t m_tmspanDuration = 0;     // total typing time of all tries, seconds
    CTvkDateTime m_tmLastTry = DefaultLastTry(); // m_tmLessonCompleted of the latest try
    std::vector<CDataLessonResults> m_arrLessonResults; // every try, oldest first
    int32_t m_nReaderState = 0; // reader: 1 while inside a child CDataLessonResults (not stored)

    void Reset() { *this = CDataOneLessonResults(); }

    // Adds one try: bLimitsMet sets m_bCompleted for good; only a try typed to its end
    // (bCompleted) can improve the best values. The stored try keeps bCompleted.
    void AddTry(const CDataLessonResults& results, int32_t nLesson, bool bLimitsMet, bool bCompleted);

    // 1 January 1973, 01:01:01: "no try yet".
    static CTvkDateTime DefaultLastTry() { return CTvkDateTime(1973, 1, 1, 1, 1, 1); }
};

// A typing meets its lesson's limits when it was typed to the end, its error rate is
// below the limit (nErrorRateLimit in tenths of a per cent) and its speed above
// nSpeedLimit (strokes per minute); both comparisons strict.
bool LimitsMet(const CDataLessonResults& results, int32_t nErrorRateLimit, int32_t nSpeedLimit,
               bool bCompleted);

// Whether a stored try of a lesson met the lesson's limits, by LimitsMet with the try's own
// m_nTypedToEnd. For a try of an older record that does not know it, the summary tells what it
// can: without a try that met the limits none did, and a try better than the best values of the
// completed tries was not typed to its end.
bool StoredTryMetLimits(const CDataLessonResults& results, const CDataOneLessonResults& summary,
                        int32_t nErrorRateLimit, int32_t nSpeedLimit);

// Puts the words mistyped in earlier tries of the lesson in front of the lesson text
// (shortened to a tenth of the text's length) and returns the full list of them.
std::string CollectErrorWords(const CDataOneLessonResults& summary, std::string& strLessonText);
