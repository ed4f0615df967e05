/*
 * Checks the lesson result records: CDataLessonResults holds one try, and CDataOneLessonResults
 * sums up the tries of one lesson. AddTry appends a try and updates the counters, while LimitsMet
 * judges a single try against its limits. The tests cover default values, copies that keep nested
 * maps and lists, and which tries may change the best values.
 */
#include "data/DataLessonResults.h"

#include <gtest/gtest.h>

namespace {

// Sets rate, speed and duration, plus a fixed completion time so that m_tmLastTry can be compared.
CDataLessonResults MakeTry(double fErrorRate, double fSpeed, int64_t nSeconds)
{
    CDataLessonResults r;
    r.m_fErrorRate = fErrorRate;
    r.m_fTypingSpeed = fSpeed;
    r.m_tmspanDuration = nSeconds;
    r.m_tmLessonCompleted = CTvkDateTime(2020, 3, 4, 5, 6, 7);
    return r;
}

} // namespace

TEST(LessonResultsRecords, ResetValuesAndCopy)
{
    CDataOneLessonResults summary;
    EXPECT_EQ(summary.m_nLesson, -1);
    EXPECT_EQ(summary.m_nTry, 0);
    // The best error rate starts at 10.0, far above fractional rates such as 0.05, so a first
    // counted try replaces it.
    EXPECT_EQ(summary.m_fBestErrorRate, 10.0);
    EXPECT_EQ(summary.m_fBestTypingSpeed, 0.0);
    EXPECT_EQ(summary.m_bCompleted, 0);
    EXPECT_EQ(summary.m_tmspanDuration, 0);
    EXPECT_EQ(summary.m_tmLastTry.FormatUS(), "01/01/1973 01:01:01");
    EXPECT_TRUE(summary.m_arrLessonResults.empty());

    CDataLessonResults r;
    EXPECT_TRUE(r.m_tmLessonCompleted.IsValid());
    EXPECT_EQ(r.m_nLessonType, 0);
    EXPECT_EQ(r.m_nTextState, 0);
    r.m_strOriginalText = "ab";
    r.m_mapErrorCharacters['a'] = "xy";
    r.m_mapAverageCharacterSpeed['a'] = 300;
    // CalculateAllValues counts the characters of the original text, here once each for a and b.
    r.CalculateAllValues(0);
    CDataLessonResults copy = r;
    EXPECT_EQ(copy.m_mapErrorCharacters.at('a'), "xy");
    EXPECT_EQ(copy.m_mapAverageCharacterSpeed.at('a'), 300);
    EXPECT_EQ(copy.m_mapCharacterCount.at('b'), 1);
    copy.Reset();
    EXPECT_TRUE(copy.m_strOriginalText.empty());
    EXPECT_TRUE(copy.m_mapErrorCharacters.empty());

    // The summary keeps the try with its maps in its list, and they survive copying the summary.
    summary.AddTry(r, 2, false, true);
    CDataOneLessonResults summaryCopy = summary;
    ASSERT_EQ(summaryCopy.m_arrLessonResults.size(), 1u);
    EXPECT_EQ(summaryCopy.m_arrLessonResults[0].m_mapErrorCharacters.at('a'), "xy");
    summaryCopy.Reset();
    EXPECT_EQ(summaryCopy.m_nLesson, -1);
    EXPECT_TRUE(summaryCopy.m_arrLessonResults.empty());
}

TEST(LessonResultsRecords, AddTryKeepsBestValuesOfCompletedTriesOnly)
{
    CDataOneLessonResults summary;
    // Ended early (F3): counts a try and its time, leaves the best values alone.
    summary.AddTry(MakeTry(0.01, 150.0, 40), 3, false, false);
    EXPECT_EQ(summary.m_nTry, 1);
    EXPECT_EQ(summary.m_nLesson, 3);
    EXPECT_EQ(summary.m_tmspanDuration, 40);
    EXPECT_EQ(summary.m_fBestErrorRate, 10.0);
    EXPECT_EQ(summary.m_fBestTypingSpeed, 0.0);
    EXPECT_EQ(summary.m_bCompleted, 0);
    EXPECT_EQ(summary.m_tmLastTry, CTvkDateTime(2020, 3, 4, 5, 6, 7));

    // The third argument sets m_bCompleted, and the fourth lets the try compete for the best
    // values. The lowest rate (0.05) and the highest speed (140) come from different tries, and
    // the early try's 0.01 is ignored.
    summary.AddTry(MakeTry(0.05, 120.0, 60), 3, true, true);
    summary.AddTry(MakeTry(0.08, 140.0, 50), 3, false, true);
    EXPECT_EQ(summary.m_nTry, 3);
    EXPECT_EQ(summary.m_tmspanDuration, 150);
    EXPECT_DOUBLE_EQ(summary.m_fBestErrorRate, 0.05);
    EXPECT_DOUBLE_EQ(summary.m_fBestTypingSpeed, 140.0);
    EXPECT_EQ(summary.m_bCompleted, 1); // never reset by a later try
    EXPECT_EQ(summary.m_arrLessonResults.size(), 3u);
    EXPECT_DOUBLE_EQ(summary.m_arrLessonResults.front().m_fErrorRate, 0.01);
}

TEST(LessonResultsRecords, LimitsMetIsStrict)
{
    struct Case { double rate; double speed; bool completed; bool met; };
    // Limits: 5.0 % (50 tenths) and 100 strokes per minute.
    const Case cases[] = {
        {0.049, 100.1, true, true},
        {0.050, 150.0, true, false},  // rate equal to the limit
        {0.010, 100.0, true, false},  // speed equal to the limit
        {0.010, 150.0, false, false}, // ended early
    };
    for (const Case& c : cases) {
        CDataLessonResults r = MakeTry(c.rate, c.speed, 1);
        // The rate is compared in tenths of a percent: 0.049 is 49 tenths, below 50. Equal to
        // either limit, or a try not completed, fails.
        EXPECT_EQ(LimitsMet(r, 50, 100, c.completed), c.met) << c.rate << " " << c.speed;
    }
}
