#include "app/FrameLayout.h"
#include "app/LessonFlow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

TEST(LessonFlow, UserDisplayName)
{
    CDataUserInfo user;
    EXPECT_EQ(GetUserDisplayName(user), "");
    user.m_strUserName = "anna";
    EXPECT_EQ(GetUserDisplayName(user), "[anna]");
    user.m_strFirstName = "Anna";
    user.m_strLastName = "L\xE4ng";
    EXPECT_EQ(GetUserDisplayName(user), "Anna L\xE4ng [anna]");
    user.m_strMiddleName = "Maria";
    user.m_strUserName.clear();
    EXPECT_EQ(GetUserDisplayName(user), "Anna Maria L\xE4ng");
}

TEST(LessonFlow, ErrorLimitWithDecimalComma)
{
    const struct
    {
        const char* text;
        double percent;
        int tenths;
    } cases[] = {{"2,5", 2.5, 25}, {"2.5", 2.5, 25}, {"2,3", 2.3, 23}, {"0,7", 0.7, 7},  {"1", 1.0, 10},
                 {"0,05", 0.05, 0}, {"", 0.0, 0},    {"abc", 0.0, 0},  {" 3,0", 3.0, 30}, {"10,1", 10.1, 101}};
    for (const auto& c : cases) {
        const double f = ParseErrorLimitPercent(c.text);
        EXPECT_NEAR(f, c.percent, 1e-12) << c.text;
        EXPECT_EQ(ErrorLimitTenths(f), c.tenths) << c.text;
    }
}

TEST(LessonFlow, TextFileBytesBecomeTutorText)
{
    // UTF-8 with and without a byte-order mark is converted; other bytes stay as they are.
    EXPECT_EQ(TextFileToTypingText("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F" "e", false), "Gr\xFC\xDF" "e");
    EXPECT_EQ(TextFileToTypingText("K\xC3\xB6ln \xE2\x82\xAC", false), "K\xF6ln \x80");
    EXPECT_EQ(TextFileToTypingText("plain ASCII\r\n", false), "plain ASCII\r\n");
    EXPECT_EQ(TextFileToTypingText("K\xF6ln", false), "K\xF6ln"); // 8-bit text
    EXPECT_EQ(TextFileToTypingText("\xC0\x80", false), "\xC0\x80"); // overlong: not UTF-8
    // Characters Windows-1250 lacks become their nearest form or are dropped and counted.
    struct Case { const char* bytes; const char* text; int32_t left; std::u32string which; };
    const Case cases[] = {
        {"a\xE6\x97\xA5" "b\xE6\x97\xA5", "ab", 2, U"\u65E5"},
        {"5 \xE2\x88\x92 3", "5 - 3", 0, U""},                      // minus sign
        {"a\xE2\x80\x91" "b\xE2\x80\xAF" "c", "a-b c", 0, U""},     // no-break hyphen, narrow blank
        {"x\xE2\x80\x8By", "xy", 0, U""},                           // zero-width space
        {"\xE2\x80\x9E" "a\xE2\x80\x9C \xF0\x9F\x98\x80!", "\x84" "a\x93 !", 1, U"\U0001F600"},
        {"\xE2\x99\xA5\xE2\x9C\x93\xE2\x99\xA5", "", 3, U"\u2665\u2713"},
    };
    for (const Case& c : cases) {
        SLeftOutChars left;
        EXPECT_EQ(TextFileToTypingText(c.bytes, false, &left), c.text) << c.bytes;
        EXPECT_EQ(left.m_nCount, c.left) << c.bytes;
        EXPECT_TRUE(left.m_strChars == c.which) << c.bytes;
    }
    // A sequence cut by the read limit is dropped, unless the file really ends there.
    EXPECT_EQ(TextFileToTypingText("\xC3\xBC\xC3", true), "\xFC");
    EXPECT_EQ(TextFileToTypingText("\xC3\xBC\xC3", false), "\xC3\xBC\xC3");
}

TEST(LessonFlow, TextFileIsCutAfterTheLimit)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tastino_lessonflow_long.txt";
    {
        std::ofstream file(path, std::ios::binary);
        file << std::string(static_cast<size_t>(kMaxTextFileBytes) + 100, 'a');
    }
    std::string text;
    std::string error;
    ASSERT_TRUE(ReadTextFileForTyping(path.string(), text, error));
    EXPECT_EQ(text.size(), static_cast<size_t>(kMaxTextFileBytes));
    std::filesystem::remove(path);
    EXPECT_FALSE(ReadTextFileForTyping(path.string(), text, error));
    EXPECT_FALSE(error.empty());
}

TEST(LessonFlow, TextFileTimeLimit)
{
    EXPECT_FALSE(TextFileTimeUp(59, 1));
    EXPECT_TRUE(TextFileTimeUp(60, 1));
    EXPECT_TRUE(TextFileTimeUp(0, 0));
}

namespace {
CDataUserInfo UserWithSeries(int nLessons, int nSelected)
{
    CDataUserInfo user;
    CDataLessons series;
    series.m_strKeyboardNr = "kb_num0407";
    for (int i = 0; i < nLessons; ++i) {
        CDataLessonParameters lesson;
        lesson.m_nLessonNumber = i + 1;
        lesson.m_nSpeedLimit = 60;
        lesson.m_nErrorRateLimit = 50;
        series.m_arrDataLessonParameters.push_back(lesson);
    }
    series.m_nSelectedLessonIndex = nSelected;
    user.m_arrDataLessons.push_back(series);
    user.m_nSelectedDataLessonsIndex = 0;
    return user;
}
} // namespace

TEST(LessonFlow, SourceNameAndBadIndices)
{
    CDataUserInfo user = UserWithSeries(3, 0);
    EXPECT_EQ(LessonSourceName(user.m_arrDataLessons[0]), "0407");
    user.m_arrDataLessons[0].m_strSourceTextFileName = "num0407";
    EXPECT_EQ(LessonSourceName(user.m_arrDataLessons[0]), "num0407");

    SLessonPreparation prep;
    user.m_nSelectedDataLessonsIndex = 1;
    EXPECT_EQ(PrepareLessonStart(user, prep), ELessonPrepareResult::BadSeriesIndex);
    user.m_nSelectedDataLessonsIndex = 0;
    user.m_arrDataLessons[0].m_nSelectedLessonIndex = 3;
    EXPECT_EQ(PrepareLessonStart(user, prep), ELessonPrepareResult::BadLessonIndex);
}

TEST(LessonFlow, TryIsRecordedAndSummariesGrow)
{
    CDataUserInfo user = UserWithSeries(3, 2);
    CDataMainFrame data;
    data.m_arrTextChars.resize(4);
    for (STextChar& c : data.m_arrTextChars) {
        c.m_chChar = 'a';
        c.m_nCharType = 0;
        c.m_nTime = 100;
    }
    data.m_nPosition = 4;
    CDataLessonResults results;
    bool bLimitsMet = false;
    std::string strLog;
    ASSERT_TRUE(RecordLessonTry(user, data, false, results, bLimitsMet, strLog));
    EXPECT_FALSE(bLimitsMet); // not typed to its end
    const CDataLessons& series = user.m_arrDataLessons[0];
    ASSERT_EQ(series.m_arrDataOneLessonResults.size(), 3u);
    EXPECT_EQ(series.m_arrDataOneLessonResults[2].m_nTry, 1);
    EXPECT_EQ(series.m_arrDataOneLessonResults[0].m_nTry, 0);
    EXPECT_EQ(series.m_arrDataOneLessonResults[2].m_fBestTypingSpeed, 0.0);

    user.m_arrDataLessons[0].m_nSelectedLessonIndex = 7;
    EXPECT_FALSE(RecordLessonTry(user, data, true, results, bLimitsMet, strLog));
    EXPECT_EQ(strLog, "wrong m_nSelectedLessonIndex");
}

TEST(LessonFlow, OnlyATypingWithAKeystrokeIsATry)
{
    struct Case
    {
        int32_t position;
        int32_t time;    // booked on the first character
        bool error;      // a wrong keystroke recorded there
        bool keystrokes;
    };
    const Case cases[] = {
        {0, 0, false, false}, // left before the first key
        {1, 300, false, true},
        {0, 300, true, true}, // wrong, then corrected with Backspace
        {0, 300, false, true},
        {1, 0, false, true},
    };
    for (const Case& c : cases) {
        CDataMainFrame data;
        data.m_arrTextChars.resize(3);
        data.m_nPosition = c.position;
        data.m_arrTextChars[0].m_nTime = c.time;
        if (c.error)
            data.m_arrTextChars[0].m_arrErrors.push_back(STypedError{'x', 0, 300});
        EXPECT_EQ(HasKeystrokes(data), c.keystrokes) << c.position << " " << c.time << " " << c.error;
    }
    EXPECT_FALSE(HasKeystrokes(CDataMainFrame()));
}

TEST(LessonFlow, EndChoices)
{
    CDataUserInfo user = UserWithSeries(3, 1);
    EXPECT_EQ(ApplyLessonEndChoice(user, 1), ELessonEndAction::SameLesson);
    EXPECT_EQ(ApplyLessonEndChoice(user, 2), ELessonEndAction::OtherLesson);
    EXPECT_EQ(ApplyLessonEndChoice(user, 0), ELessonEndAction::NextLesson);
    EXPECT_EQ(user.m_arrDataLessons[0].m_nSelectedLessonIndex, 2);
    EXPECT_EQ(ApplyLessonEndChoice(user, 0), ELessonEndAction::SeriesFinished);
    EXPECT_EQ(user.m_arrDataLessons[0].m_nSelectedLessonIndex, 2);
}

TEST(FrameLayout, FixedPaneSizes)
{
    // Second pane fixed: the first gets the rest, but never less than its minimum.
    SPaneSizes s = FixedPaneSizes(800, 220, 560, true);
    EXPECT_EQ(s.m_nFirst, 580);
    EXPECT_EQ(s.m_nSecond, 220);
    s = FixedPaneSizes(700, 220, 560, true);
    EXPECT_EQ(s.m_nFirst, 560);
    EXPECT_EQ(s.m_nSecond, 140);
    s = FixedPaneSizes(300, 220, 560, true);
    EXPECT_EQ(s.m_nFirst, 300);
    EXPECT_EQ(s.m_nSecond, 0);
    // First pane fixed.
    s = FixedPaneSizes(300, 80, 0, false);
    EXPECT_EQ(s.m_nFirst, 80);
    EXPECT_EQ(s.m_nSecond, 220);
    s = FixedPaneSizes(50, 80, 0, false);
    EXPECT_EQ(s.m_nFirst, 50);
    EXPECT_EQ(s.m_nSecond, 0);
}

TEST(FrameLayout, KeyboardPaneGrowsWithAWideWindow)
{
    // Pictures 760 x 320 (preferred), at most twice as large, at most 55 % of the height.
    struct SCase
    {
        int32_t m_nPaneWidth;
        int32_t m_nTotalHeight;
        int32_t m_nExpected;
    };
    const SCase cases[] = {
        {600, 700, 320},   // narrower than the pictures: the preferred height (the view scales down)
        {760, 700, 320},   // exactly as wide
        {1140, 1000, 480}, // one and a half times as wide
        {3000, 2000, 640}, // no more than twice
        {1520, 900, 495},  // twice as wide, but the text keeps 45 % of the height
        {1520, 500, 320},  // a low window never goes below the preferred height
    };
    for (const SCase& c : cases)
        EXPECT_EQ(GrownPaneHeight(320, 760, c.m_nPaneWidth, c.m_nTotalHeight, 2.0, 55), c.m_nExpected)
            << c.m_nPaneWidth << " x " << c.m_nTotalHeight;
    EXPECT_EQ(GrownPaneHeight(0, 760, 1500, 900, 2.0, 55), 0); // nothing shown
}

TEST(LessonFlow, IdleValuesKeepTheBookedTime)
{
    // Ten keystrokes of one second each: 10 s booked.
    CDataMainFrame data;
    data.m_arrTextChars.resize(20);
    for (int i = 0; i < 20; ++i) {
        data.m_arrTextChars[i].m_chChar = 'a';
        data.m_arrTextChars[i].m_nTime = i < 10 ? 1000 : 0;
    }
    data.m_nPosition = 10;
    const SLiveValues typed = data.GetLiveValues(60, 5.0, 0);
    ASSERT_EQ(typed.m_nElapsedSeconds, 10);
    const struct
    {
        int64_t idle;
        bool slower;
    } cases[] = {{0, false}, {1500, true}, {5000, true}, {21000, true}, {-300, false}};
    for (const auto& c : cases) {
        const SLiveValues idle = IdleLiveValues(data, 60, 5.0, c.idle);
        // The clock shows what is booked; a keystroke after the hesitation books it, a pause drops it.
        EXPECT_EQ(idle.m_nElapsedSeconds, typed.m_nElapsedSeconds) << c.idle;
        EXPECT_EQ(idle.m_nSpeedValue < typed.m_nSpeedValue, c.slower) << c.idle;
        EXPECT_EQ(idle.m_nStrokes, typed.m_nStrokes);
        EXPECT_EQ(idle.m_nRecentSpeedValue, typed.m_nRecentSpeedValue);
    }
}
