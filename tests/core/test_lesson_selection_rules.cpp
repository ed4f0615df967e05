/*
 * Tests the rules behind the lesson wizards: the page a lesson-type choice leads to, how many
 * lessons a series offers, the texts of one lesson's row, choosing or appending a series in a
 * student's record, parsing limit fields, and the set the text-file wizard starts with. The record
 * functions work on CDataUserInfo. There, m_dataLessons is the working series, m_arrDataLessons
 * the stored ones, m_nSelectedDataLessonsIndex the stored series in use, and m_bNewLessonSeries
 * marks the working series as new. SelectExistingSeries, or setting that mark, comes before
 * ApplyLessonChoice.
 */
#include "lessons/LessonSelectionRules.h"

#include <gtest/gtest.h>

namespace {

// Lesson i+1 gets speed 70+i, error limit 50-i tenths and a description ending in CR LF, so each
// row is distinct.
CDataLessons SeriesWithLessons(int nLessons)
{
    CDataLessons series;
    for (int i = 0; i < nLessons; ++i) {
        CDataLessonParameters lesson;
        lesson.m_nLessonNumber = i + 1;
        lesson.m_nSpeedLimit = 70 + i;
        lesson.m_nErrorRateLimit = 50 - i;
        lesson.m_strLessonDescription = "Lektion " + std::to_string(i + 1) + "\r\n";
        series.m_arrDataLessonParameters.push_back(lesson);
    }
    return series;
}

// Only tried summaries get a last-try time; an untried one keeps the default.
CDataOneLessonResults Summary(int nLesson, int nTries, bool bCompleted)
{
    CDataOneLessonResults summary;
    summary.m_nLesson = nLesson;
    summary.m_nTry = nTries;
    summary.m_bCompleted = bCompleted;
    if (nTries > 0)
        summary.m_tmLastTry = CTvkDateTime(2006, 3, 2, 9, 5, 7);
    return summary;
}

} // namespace

TEST(LessonSelectionRules, LessonTypeJumpsDependOnTheWizard)
{
    // The page depends on both the choice and whether the wizard starts or changes the lesson
    // type; choice 3 gives -1.
    struct { int nChoice, nMode, nPage; } cases[] = {
        {0, kLessonTypeModeStart, 4}, {1, kLessonTypeModeStart, 3}, {2, kLessonTypeModeStart, 5},
        {0, kLessonTypeModeChange, 2}, {1, kLessonTypeModeChange, 1}, {2, kLessonTypeModeChange, 3},
        {3, kLessonTypeModeStart, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LessonTypeNextPage(c.nChoice, c.nMode), c.nPage) << c.nChoice << " " << c.nMode;
}

TEST(LessonSelectionRules, LastOfferedLesson)
{
    CDataLessons series = SeriesWithLessons(10);
    // Index 0 means only the first lesson is offered.
    EXPECT_EQ(LastOfferedLesson(series), 0) << "no summaries: lesson 1 alone";

    // Lessons 1 to 5 completed, lesson 8 tried once without success: rows 1 to 8.
    for (int i = 0; i < 5; ++i)
        series.m_arrDataOneLessonResults.push_back(Summary(i, 2, true));
    series.m_arrDataOneLessonResults.push_back(Summary(5, 0, false));
    series.m_arrDataOneLessonResults.push_back(Summary(6, 0, false));
    series.m_arrDataOneLessonResults.push_back(Summary(7, 1, false));
    // Index 7 is the last summary with a try; the untried summaries at 5 and 6 do not lower it.
    EXPECT_EQ(LastOfferedLesson(series), 7);

    // All completed: never more rows than lessons.
    series.m_arrDataOneLessonResults.clear();
    for (int i = 0; i < 10; ++i)
        series.m_arrDataOneLessonResults.push_back(Summary(i, 1, true));
    EXPECT_EQ(LastOfferedLesson(series), 9);

    // A series without lessons gives -1.
    EXPECT_EQ(LastOfferedLesson(CDataLessons()), -1) << "a series without lessons";
}

TEST(LessonSelectionRules, LessonRows)
{
    CDataLessons series = SeriesWithLessons(3);
    series.m_arrDataLessonParameters[0].m_nErrorRateLimit = 8;
    series.m_arrDataLessonParameters[0].m_strLessonDescription = "Linker Zeigefinger: f.\r\nRechter: j.\r\n";
    // The columns are number, description, speed limit, error limit, tries, time spent, last try,
    // best speed and best error rate.
    std::array<std::string, 9> row;

    ASSERT_TRUE(LessonRowTexts(series, 0, row));
    EXPECT_EQ(row[0], "1");
    // Each CR LF in the description becomes one blank.
    EXPECT_EQ(row[1], "Linker Zeigefinger: f. Rechter: j. ");
    EXPECT_EQ(row[2], "70");
    // The error limit is in tenths of a percent and is shown with a decimal comma, so 8 gives
    // "0,8".
    EXPECT_EQ(row[3], "0,8");
    EXPECT_EQ(row[4], "0");
    for (int i = 5; i < 9; ++i)
        EXPECT_EQ(row[i], "-") << i;

    // A summary that exists but was never tried reads like none.
    series.m_arrDataOneLessonResults.push_back(Summary(0, 0, false));
    // Tried, but no completed try: best values are dashes.
    series.m_arrDataOneLessonResults.push_back(Summary(1, 2, false));
    series.m_arrDataOneLessonResults[1].m_tmspanDuration = 3725;
    // Completed with best values.
    series.m_arrDataOneLessonResults.push_back(Summary(2, 3, true));
    series.m_arrDataOneLessonResults[2].m_fBestTypingSpeed = 150.26;
    series.m_arrDataOneLessonResults[2].m_fBestErrorRate = 0.034;
    series.m_arrDataOneLessonResults[2].m_tmspanDuration = 90000 + 61;

    ASSERT_TRUE(LessonRowTexts(series, 0, row));
    EXPECT_EQ(row[4], "0");
    EXPECT_EQ(row[5], "-");

    ASSERT_TRUE(LessonRowTexts(series, 1, row));
    EXPECT_EQ(row[4], "2");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(row[5], "01:02:05");
    // The time comes first, then day, month and year.
    EXPECT_EQ(row[6], "09:05:07 02.03.2006");
    EXPECT_EQ(row[7], "-");
    EXPECT_EQ(row[8], "-");

    ASSERT_TRUE(LessonRowTexts(series, 2, row));
    EXPECT_EQ(row[4], "3");
    // 90061 seconds are one day plus 3661 seconds, and the whole day is dropped.
    EXPECT_EQ(row[5], "01:01:01") << "hours within the day";
    // Best speed is rounded to one decimal (150.26 gives "150,3"), and the rate 0.034 is shown as
    // a percent, "3,4".
    EXPECT_EQ(row[7], "150,3");
    EXPECT_EQ(row[8], "3,4");

    // An index outside the lessons gives false.
    EXPECT_FALSE(LessonRowTexts(series, 3, row));
    EXPECT_FALSE(LessonRowTexts(series, -1, row));
}

TEST(LessonSelectionRules, SeriesChoiceAndWizardEnd)
{
    CDataUserInfo record;
    record.m_arrDataLessons.push_back(SeriesWithLessons(2));
    record.m_arrDataLessons.push_back(SeriesWithLessons(5));
    record.m_arrDataLessons[1].m_strLessonsName = "zweite";
    record.m_bNewLessonSeries = 1;

    // Indexes outside the stored series fail.
    EXPECT_FALSE(SelectExistingSeries(record, 2));
    EXPECT_FALSE(SelectExistingSeries(record, -1));
    EXPECT_EQ(record.m_bNewLessonSeries, 1) << "a failed choice changes nothing";
    ASSERT_TRUE(SelectExistingSeries(record, 1));
    EXPECT_EQ(record.m_dataLessons.m_strLessonsName, "zweite");
    EXPECT_EQ(record.m_nSelectedDataLessonsIndex, 1);
    EXPECT_EQ(record.m_bNewLessonSeries, 0);

    // For a chosen stored series, the lesson index goes into its stored copy and no series is
    // added.
    ASSERT_TRUE(ApplyLessonChoice(record, 3));
    EXPECT_EQ(record.m_arrDataLessons.size(), 2u);
    EXPECT_EQ(record.m_arrDataLessons[1].m_nSelectedLessonIndex, 3);

    // A new series is appended and becomes the one in use.
    record.m_dataLessons = SeriesWithLessons(4);
    record.m_dataLessons.m_strLessonsName = "neu";
    record.m_bNewLessonSeries = 1;
    // With the mark set, the working series is appended, becomes index 2 and clears the mark.
    ASSERT_TRUE(ApplyLessonChoice(record, 0));
    ASSERT_EQ(record.m_arrDataLessons.size(), 3u);
    EXPECT_EQ(record.m_nSelectedDataLessonsIndex, 2);
    EXPECT_EQ(record.m_arrDataLessons[2].m_strLessonsName, "neu");
    EXPECT_EQ(record.m_bNewLessonSeries, 0);

    CDataUserInfo empty;
    // A record with no series has nothing to apply the choice to.
    EXPECT_FALSE(ApplyLessonChoice(empty, 0));
}

// A mark left over from a wizard that did not create its series never adds a series in the
// lesson wizard, and a wizard ending with a text file drops what the series pages began.
TEST(LessonSelectionRules, StaleNewSeriesMarkIsNeverStored)
{
    CDataUserInfo record;
    record.m_arrDataLessons.push_back(SeriesWithLessons(2));
    record.m_arrDataLessons.push_back(SeriesWithLessons(5));
    record.m_arrDataLessons[1].m_strLessonsName = "zweite";
    ASSERT_TRUE(SelectExistingSeries(record, 1));
    record.m_bNewLessonSeries = 1;
    record.m_dataLessons.m_strLessonsName = "halb fertig";

    CDataUserInfo lesson = record;
    // ApplyLessonIndex ignores the mark. It reloads the stored series in use into m_dataLessons
    // and sets the lesson index in both.
    ASSERT_TRUE(ApplyLessonIndex(lesson, 4));
    EXPECT_EQ(lesson.m_arrDataLessons.size(), 2u);
    EXPECT_EQ(lesson.m_nSelectedDataLessonsIndex, 1);
    EXPECT_EQ(lesson.m_bNewLessonSeries, 0);
    EXPECT_EQ(lesson.m_arrDataLessons[1].m_nSelectedLessonIndex, 4);
    EXPECT_EQ(lesson.m_dataLessons.m_strLessonsName, "zweite");
    EXPECT_EQ(lesson.m_dataLessons.m_nSelectedLessonIndex, 4);

    CDataUserInfo text = record;
    // Clearing the mark also restores the stored series in use, so the later ApplyLessonChoice
    // appends nothing.
    DropNewLessonSeries(text);
    EXPECT_EQ(text.m_bNewLessonSeries, 0);
    EXPECT_EQ(text.m_arrDataLessons.size(), 2u);
    EXPECT_EQ(text.m_dataLessons.m_strLessonsName, "zweite");
    ASSERT_TRUE(ApplyLessonChoice(text, 0));
    EXPECT_EQ(text.m_arrDataLessons.size(), 2u);

    CDataUserInfo none; // a student without any series yet
    none.m_bNewLessonSeries = 1;
    none.m_dataLessons = SeriesWithLessons(3);
    // Without stored series, the working series is emptied instead.
    DropNewLessonSeries(none);
    EXPECT_EQ(none.m_bNewLessonSeries, 0);
    EXPECT_TRUE(none.m_dataLessons.m_arrDataLessonParameters.empty());
    EXPECT_FALSE(ApplyLessonIndex(none, 0));
    EXPECT_TRUE(none.m_arrDataLessons.empty());
}

TEST(LessonSelectionRules, LimitFieldsAndPaths)
{
    struct { const char* pszText; int nResult; int nValue; } cases[] = {
        {"120", 0, 120}, {" 50 ", 0, 50}, {"10", 0, 10}, {"1000", 0, 1000}, {"9", 2, 0}, {"1001", 2, 0},
        {"", 1, 0}, {"abc", 1, 0}, {"12a", 1, 0}, {"-5", 2, 0}, {"99999999999999999999", 2, 0},
    };
    for (const auto& c : cases) {
        int32_t nValue = 0;
        // The result is 0 with the value, 1 for text that is not a whole number, and 2 outside 10
        // to 1000. Surrounding blanks are allowed, while a minus sign or overflow counts as out of
        // range.
        EXPECT_EQ(ParseLimitField(c.pszText, 10, 1000, nValue), c.nResult) << c.pszText;
        if (c.nResult == 0) {
            EXPECT_EQ(nValue, c.nValue) << c.pszText;
        }
    }
    // Blanks and tabs go at both ends only, and an all-blank text becomes empty.
    EXPECT_EQ(TrimBlanks("  /tmp/a b.txt \t"), "/tmp/a b.txt");
    EXPECT_EQ(TrimBlanks("   "), "");
}

// The text-file wizard starts with the student's own keyboard: the series in use, else the
// first series, else (no series) the set of the last text file; a set the program no longer has
// is skipped.
TEST(LessonSelectionRules, TextFileWizardStartsWithTheStudentsSet)
{
    std::vector<CDataConfigSet> sets(3);
    sets[0].m_strName = "Deutsch (Deutschland)";
    sets[1].m_strName = "Deutsch (Schweiz)";
    sets[2].m_strName = "English (United Kingdom)";
    CDataUserInfo student;
    // With no series and no remembered set, the result is empty.
    EXPECT_EQ(TextFileStartSet(student, "", sets), "");
    EXPECT_EQ(TextFileStartSet(student, "Deutsch (Schweiz)", sets), "Deutsch (Schweiz)") << "no series";
    // A remembered set that is not among the sets gives empty.
    EXPECT_EQ(TextFileStartSet(student, "Gone", sets), "");
    student.m_arrDataLessons.resize(2);
    student.m_arrDataLessons[0].m_strDataConfigSetName = "Deutsch (Schweiz)";
    student.m_arrDataLessons[1].m_strDataConfigSetName = "English (United Kingdom)";
    struct SCase
    {
        const char* m_pszName;
        int32_t m_nSeries;
        const char* m_pszRemembered;
        const char* m_pszExpected;
    };
    const SCase cases[] = {
        {"the series in use", 1, "", "English (United Kingdom)"},
        {"no series in use: the first", -1, "", "Deutsch (Schweiz)"},
        {"series index out of range: the first", 7, "", "Deutsch (Schweiz)"},
        {"the own set before the set of the last text file", 1, "Deutsch (Deutschland)",
         "English (United Kingdom)"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        student.m_nSelectedDataLessonsIndex = c.m_nSeries;
        // A series index of -1 or 7 falls back to the first series, and the student's own set wins
        // over the remembered one.
        EXPECT_EQ(TextFileStartSet(student, c.m_pszRemembered, sets), c.m_pszExpected);
    }
    // The first series now names a set that is not in the list, so it is passed over.
    student.m_arrDataLessons[0].m_strDataConfigSetName = "Gone";
    student.m_nSelectedDataLessonsIndex = -1;
    EXPECT_EQ(TextFileStartSet(student, "", sets), "");
    EXPECT_EQ(TextFileStartSet(student, "Deutsch (Deutschland)", sets), "Deutsch (Deutschland)")
        << "a series whose set is gone: the last text file's";
}
