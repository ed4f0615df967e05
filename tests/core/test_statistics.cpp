#include "TypingFixtures.h"

#include "data/DataLessonResults.h"

#include <gtest/gtest.h>

using namespace typing_test;

namespace {

// A text array of the given characters with the given strokes each, all typed,
// nMs on every position.
CDataMainFrame TypedArray(const std::string& chars, int32_t nStrokes, int32_t nMs)
{
    CDataMainFrame data;
    for (char ch : chars) {
        STextChar tc;
        tc.m_chChar = ch;
        tc.m_nStrokes = nStrokes;
        tc.m_nTime = nMs;
        data.m_arrTextChars.push_back(tc);
    }
    data.m_nPosition = static_cast<int32_t>(chars.size());
    return data;
}

void AddError(CDataMainFrame& data, size_t index, char typed)
{
    STypedError error;
    error.m_chChar = typed;
    data.m_arrTextChars[index].m_arrErrors.push_back(error);
}

CDataLessonResults TryOf(const std::string& original, const std::string& typed)
{
    CDataLessonResults r;
    r.m_strOriginalText = original;
    r.m_strUserText = typed;
    return r;
}

} // namespace

TEST(Statistics, SpeedPercent)
{
    struct Case { int64_t time; int32_t limit; int64_t strokes; int32_t expected; };
    const Case cases[] = {
        {60000, 100, 100, 50},   // exactly the limit
        {1000, 180, 3, 50},
        {60000, 100, 190, 95},   // 1.9 times the limit
        {60000, 100, 400, 96},   // 95 + (400 - 170) / 206
        {60000, 100, 1000, 99},  // far above
        {60000, 100, 100000, 99},
        {60000, 100, 50, 25},
        {60000, 2000, 4000, 95}, // a limit above 1200: no step above 95
        {0, 100, 10, 0},
        {60000, 100, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDataMainFrame::GetSpeedPercent(c.time, c.limit, c.strokes), c.expected)
            << c.time << " ms, limit " << c.limit << ", " << c.strokes << " strokes";

    CTempProgramFolder folder("speed_limit");
    EXPECT_EQ(CDataMainFrame::GetSpeedPercent(60000, 0, 100), 0);
    EXPECT_NE(folder.ReadLog().find("\tERROR\tTypingTutorial\tCDataMainFrame::GetSpeedPercent speed "
                                    "limit is 0!\r\n"),
              std::string::npos);
}

TEST(Statistics, ErrorPercent)
{
    struct Case { int64_t errors; int64_t strokes; double limit; int32_t expected; };
    const Case cases[] = {
        {5, 100, 5.0, 50},     // exactly the limit
        {15, 200, 5.0, 75},    // 1.5 times the limit
        {15, 100, 10.0, 75},
        {16, 200, 5.0, 76},    // just above
        {2, 10, 5.0, 76},      // r = 4 is still below the first threshold 1.5 * E
        {40, 100, 4.0, 94},    // r = 10: thresholds 6.0 + T * k(k+1)/2, T = 0.08 / 3.5
        {100, 100, 4.0, 99},   // every stroke wrong
        {100, 100, 0.5, 99},
        {2, 100, 0.8, 81},     // E below 1: T = 0.08, r = 2.5 < 1.2 + 0.08 * 21
        {0, 100, 5.0, 0},
        {5, 100, 0.0, 0},
        {1, 100, 5.0, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDataMainFrame::GetErrorPercent(c.errors, c.strokes, c.limit), c.expected)
            << c.errors << "/" << c.strokes << " at " << c.limit << " %";
    // Never above 99 on the whole range.
    for (int64_t errors = 0; errors <= 400; ++errors)
        for (double limit : {0.1, 0.5, 1.0, 2.0, 5.0, 10.0, 50.0})
            ASSERT_LE(CDataMainFrame::GetErrorPercent(errors, 100, limit), 99);
}

TEST(Statistics, OneErrorAtACapital)
{
    // "Abcdefghi": 10 strokes; one wrong keystroke on "A".
    CDataMainFrame data = TypedArray("abcdefghi", 1, 100);
    data.m_arrTextChars[0].m_chChar = 'A';
    data.m_arrTextChars[0].m_nStrokes = 2;
    AddError(data, 0, 'a');
    CDataLessonResults results;
    data.GetLessonResults(results);
    EXPECT_DOUBLE_EQ(results.m_fErrorRate, 0.2);
    const SLiveValues live = data.GetLiveValues(100, 10.0, 0);
    EXPECT_EQ(live.m_nErrorStrokes, 2);
    EXPECT_EQ(live.m_nStrokes, 10);
}

TEST(Statistics, LiveValuesOverTheTypedPart)
{
    CDataMainFrame data = TypedArray("abcdefghijklmnopqrst", 1, 0);
    // First ten positions slow, last ten fast: the recent speed only sees the fast ones.
    for (int i = 0; i < 20; ++i)
        data.m_arrTextChars[i].m_nTime = i < 10 ? 1200 : 300;
    data.m_nPosition = 20;
    SLiveValues live = data.GetLiveValues(100, 5.0, 0);
    EXPECT_EQ(live.m_nStrokes, 20);
    EXPECT_EQ(live.m_nElapsedSeconds, 15);
    EXPECT_EQ(live.m_nSpeedValue, 40);       // 80 strokes per minute
    EXPECT_EQ(live.m_nRecentSpeedValue, 95); // 200 strokes per minute ... capped at 95 + 30/206
    // Idle time counts for the speed and the seconds, not for the recent speed.
    live = data.GetLiveValues(100, 5.0, 15000);
    EXPECT_EQ(live.m_nElapsedSeconds, 30);
    EXPECT_EQ(live.m_nSpeedValue, 20);
    EXPECT_EQ(live.m_nRecentSpeedValue, 95);

    // Nothing typed: all zero, whatever the idle time.
    data.m_nPosition = 0;
    live = data.GetLiveValues(100, 5.0, 5000);
    EXPECT_EQ(live.m_nElapsedSeconds, 0);
    EXPECT_EQ(live.m_nSpeedValue, 0);
    EXPECT_EQ(live.m_nRecentSpeedValue, 0);
    // A position beyond the array counts the array.
    data.m_nPosition = 99;
    EXPECT_EQ(data.GetLiveValues(100, 5.0, 0).m_nStrokes, 20);
}

TEST(Statistics, SetTotals)
{
    CDataMainFrame data = TypedArray("abcdefghij", 2, 0); // 20 strokes
    data.m_nPosition = 0;
    int32_t total = 0, allowed = 0;
    data.SetTotals(12.5, total, allowed);
    EXPECT_EQ(total, 20);
    EXPECT_EQ(allowed, 2); // trunc(2.5)
    EXPECT_EQ(data.m_nTotalStrokes, 20);
    EXPECT_EQ(data.m_nAllowedErrorStrokes, 2);
}

TEST(Statistics, LessonResultsFromTheTypedPart)
{
    CDataMainFrame data = TypedArray("abab cc", 1, 200);
    AddError(data, 1, 'x');
    AddError(data, 1, 'y');
    AddError(data, 3, 'z');
    data.m_nPosition = 5; // "abab " typed
    CDataLessonResults results;
    data.GetLessonResults(results);
    EXPECT_EQ(results.m_strOriginalText, "abab ");
    EXPECT_EQ(results.m_strUserText, "axaz ");
    EXPECT_EQ(results.m_mapErrorCharacters.at('b'), "xyz");
    EXPECT_EQ(results.m_mapErrorCharacters.count('a'), 0u);
    EXPECT_EQ(results.m_mapAverageCharacterSpeed.at('a'), 400);
    EXPECT_EQ(results.m_mapAverageCharacterSpeed.at(' '), 200);
    EXPECT_EQ(results.m_mapAverageCharacterSpeed.count('c'), 0u);
    EXPECT_EQ(results.m_mapCharacterCount.at('a'), 2);
    EXPECT_EQ(results.m_mapCharacterCount.at(' '), 1);
    EXPECT_DOUBLE_EQ(results.m_fErrorRate, 3.0 / 5.0);
    EXPECT_DOUBLE_EQ(results.m_fTypingSpeed, 5 * 1000.0 / 1000.0 * 60.0);
    EXPECT_EQ(results.m_tmspanDuration, 1);

    // Nothing typed: no division by zero.
    data.m_nPosition = 0;
    CDataLessonResults empty;
    data.GetLessonResults(empty);
    EXPECT_EQ(empty.m_fErrorRate, 0.0);
    EXPECT_EQ(empty.m_fTypingSpeed, 0.0);
    EXPECT_EQ(empty.m_tmspanDuration, 0);
    EXPECT_TRUE(empty.m_strOriginalText.empty());
}

TEST(Statistics, CalculateAllValuesCountsThePrefix)
{
    CDataLessonResults r;
    r.m_strOriginalText = "aab\xE4\xE4\xE4";
    r.CalculateAllValues(3);
    EXPECT_EQ(r.m_mapCharacterCount.size(), 2u);
    EXPECT_EQ(r.m_mapCharacterCount.at('a'), 2);
    r.CalculateAllValues(0);
    EXPECT_EQ(r.m_mapCharacterCount.at('\xE4'), 3);
    // A shorter count leaves no figures of the earlier, longer one behind.
    r.CalculateAllValues(1);
    EXPECT_EQ(r.m_mapCharacterCount.size(), 1u);
    EXPECT_EQ(r.m_mapCharacterCount.at('a'), 1);
    // Every byte value at once stays within the round limit and logs nothing.
    CTempProgramFolder folder("calc_all");
    r.m_strOriginalText.clear();
    for (int i = 0; i < 256; ++i)
        r.m_strOriginalText += static_cast<char>(i);
    r.CalculateAllValues(0);
    EXPECT_EQ(r.m_mapCharacterCount.size(), 256u);
    EXPECT_EQ(folder.ReadLog(), "");
}

TEST(ErrorWords, CollectedFromTheTriesInFrontOfTheText)
{
    CDataOneLessonResults summary;
    summary.AddTry(TryOf("abcd efgh", "abcd efgx"), 0, false, true);

    struct Case { size_t length; bool changed; };
    const Case cases[] = {
        {100, true},  // m = 10 > 5: list, separator, text
        {30, false},  // m = 3: "efg" holds no separator
    };
    for (const Case& c : cases) {
        const std::string text = "xy " + std::string(c.length - 3, 'x');
        std::string lesson = text;
        EXPECT_EQ(CollectErrorWords(summary, lesson), "efgh ");
        EXPECT_EQ(lesson, c.changed ? "efgh  " + text : text) << c.length;
    }
}

TEST(ErrorWords, NewestTryFirstAndShortenedAtASeparator)
{
    CDataOneLessonResults summary;
    summary.AddTry(TryOf("one two\nthree", "onx two\nthree"), 0, false, true);
    summary.AddTry(TryOf("four five", "four fivx"), 0, false, true);
    summary.AddTry(TryOf("six", "six"), 0, false, true);

    std::string lesson = "ab\tcdefghijklmnopqrstuvwxyz"; // separator: tab, m = 2
    EXPECT_EQ(CollectErrorWords(summary, lesson), "five\tone\t");
    EXPECT_EQ(lesson, "ab\tcdefghijklmnopqrstuvwxyz"); // "fi" holds no tab

    lesson = "ab cdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789"; // m = 7
    EXPECT_EQ(CollectErrorWords(summary, lesson), "five one ");
    EXPECT_EQ(lesson.substr(0, 8), "five ab "); // cut before the last blank of "five on"

    // A lesson text without any separator: the words run together.
    lesson = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuv";
    const std::string original = lesson;
    EXPECT_EQ(CollectErrorWords(summary, lesson), "fiveone");
    EXPECT_EQ(lesson, "fiveone" + original);

    // No wrong word: nothing changes.
    CDataOneLessonResults clean;
    clean.AddTry(TryOf("abc def", "abc def"), 0, false, true);
    lesson = original;
    EXPECT_EQ(CollectErrorWords(clean, lesson), "");
    EXPECT_EQ(lesson, original);
}
