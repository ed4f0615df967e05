// The figures of the result sheet against hand-computed values.

#include "GermanNumbers.h"

#include "app/PracticeLesson.h"
#include "app/ResultFigures.h"
#include "app/ResultProgress.h"
#include "app/TypingKeyboard.h"
#include "common/GermanNumber.h"
#include "common/StringTable.h"
#include "data/DataUserInfo.h"
#include "views/IndicatorValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

// The texts the figures take from the string table.
class ResultFigures : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static SStringModule module;
        module.m_pszName = "results-test";
        module.m_mapStrings = {{175, "Leertaste"}, {176, "Enter"}, {177, "Tab"}, {178, "Backspace"},
                               {193, "Der abgeschriebene Text wurde aus der gewählten Textdatei benutzt."}};
        for (uint32_t i = 0; i < 10; ++i)
            module.m_mapStrings[235 + i] = "Finger" + std::to_string(i);
        RegisterStringModule(&module);
    }
};

struct SChar
{
    char ch;
    int32_t strokes;
    int32_t ms;
    int32_t finger;
    std::string wrong; // wrong keystrokes typed at it
};

CDataMainFrame MakeData(const std::vector<SChar>& chars, int32_t nPosition)
{
    CDataMainFrame data;
    for (const SChar& c : chars) {
        STextChar tc;
        tc.m_chChar = c.ch;
        tc.m_nStrokes = c.strokes;
        tc.m_nTime = c.ms;
        tc.m_nFinger = c.finger;
        for (char w : c.wrong) {
            STypedError e;
            e.m_chChar = w;
            tc.m_arrErrors.push_back(e);
        }
        data.m_arrTextChars.push_back(tc);
    }
    data.m_nPosition = nPosition;
    return data;
}

CDataLessonResults ResultsOf(const CDataMainFrame& data)
{
    CDataLessonResults r;
    data.GetLessonResults(r);
    r.m_tmLessonCompleted = CTvkDateTime(2026, 3, 7, 9, 5, 1);
    return r;
}

CDataLessonParameters Lesson(int32_t nNumber, int32_t nSpeed, int32_t nErrorTenths, int32_t nMinutes = 8)
{
    CDataLessonParameters p;
    p.m_nLessonNumber = nNumber;
    p.m_nSpeedLimit = nSpeed;
    p.m_nErrorRateLimit = nErrorTenths;
    p.m_nLessonMinuteLength = nMinutes;
    return p;
}

// "Abc d" typed: A (2 strokes, 600 ms, one wrong "x"), b, c, space (wrong "\b" twice), d.
const std::vector<SChar> kSample = {
    {'A', 2, 600, 0, "x"}, {'b', 1, 300, 3, ""}, {'c', 1, 500, 2, ""}, {' ', 1, 200, 4, "\b\b"}, {'d', 1, 400, 2, ""},
};

} // namespace

TEST_F(ResultFigures, MinuteLimitText)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0, "00:00:00"}, {5, "00:05:00"}, {9, "00:09:00"}, {10, "00:10:00"},
        {59, "00:59:00"}, {60, "60:00"},  {125, "125:00"},
    };
    for (const auto& [nMinutes, pszText] : cases)
        EXPECT_EQ(FormatMinuteLimit(nMinutes), pszText) << nMinutes;
}

TEST_F(ResultFigures, SummaryOfATypingEndedAfterTheFirstKeystroke)
{
    // Forty characters of one stroke each, the first typed in 400 ms: 1 * 100 / 40 = 2 %.
    std::vector<SChar> chars(40, SChar{'a', 1, 0, 0, ""});
    chars[0].ms = 400;
    chars[7].wrong = "qq"; // an untyped position still counts in the error count
    chars[8] = {'B', 2, 0, 0, "x"};
    const CDataMainFrame data = MakeData(chars, 1);
    const CDataLessonResults results = ResultsOf(data);
    const CDataLessonParameters params = Lesson(12, 120, 25);
    CDataUserInfo user;
    user.m_strFirstName = "Anna";
    user.m_strLastName = "Muster";
    user.m_strUserName = "anna";

    const SMainResultsFields f = MainResultsFields(data, &params, &results, &user, false, false);
    EXPECT_TRUE(f.m_bValid);
    EXPECT_FALSE(f.m_bTextFile);
    EXPECT_FALSE(f.m_bShowTimeLimit);
    EXPECT_EQ(f.m_strLessonNumber, "12");
    EXPECT_EQ(f.m_strSpeed, "150,0"); // 1 stroke in 0.4 s
    EXPECT_EQ(f.m_strSpeedLimit, "120");
    EXPECT_EQ(f.m_strErrorRate, "0,00");
    EXPECT_EQ(f.m_strErrorLimit, "2,5");
    EXPECT_EQ(f.m_strDuration, "00:00:00");
    EXPECT_EQ(f.m_strTypedStrokes, "1");
    EXPECT_EQ(f.m_strTypedPercent, "2"); // 1 * 100 / 41
    EXPECT_EQ(f.m_strErrorCount, "4");   // 2 * 1 + 1 * 2
    EXPECT_EQ(f.m_strCompleted, "07.03.2026 09:05:01");
    EXPECT_EQ(f.m_strUserInfo, "Anna Muster [anna]");
}

TEST_F(ResultFigures, SummaryFieldsOfTheSample)
{
    const CDataMainFrame data = MakeData(kSample, 5);
    CDataLessonResults results = ResultsOf(data);
    results.m_tmspanDuration = 3725;
    const CDataLessonParameters params = Lesson(3, 80, 50);
    const SMainResultsFields f = MainResultsFields(data, &params, &results, nullptr, false, true);
    EXPECT_EQ(f.m_strSpeed, "180,0");     // 6 strokes in 2 s
    EXPECT_EQ(f.m_strErrorRate, "66,67"); // (2 + 2) / 6
    EXPECT_EQ(f.m_strErrorLimit, "5,0");
    EXPECT_EQ(f.m_strDuration, "01:02:05");
    EXPECT_EQ(f.m_strTimeLimit, "00:08:00");
    EXPECT_TRUE(f.m_bShowTimeLimit);
    EXPECT_EQ(f.m_strTypedStrokes, "6");
    EXPECT_EQ(f.m_strTypedPercent, "100");
    EXPECT_EQ(f.m_strErrorCount, "4");
    EXPECT_EQ(f.m_strUserInfo, "");
}

TEST_F(ResultFigures, TextWithoutStrokesIsTypedToAHundredPerCent)
{
    for (const CDataMainFrame& data : {MakeData({}, 0), MakeData({{'a', 0, 10, 0, ""}, {'b', 0, 10, 0, ""}}, 1)}) {
        EXPECT_EQ(TypedStrokesPercent(data), 100);
        const CDataLessonResults results = ResultsOf(data);
        const CDataLessonParameters params = Lesson(1, 10, 10);
        EXPECT_EQ(MainResultsFields(data, &params, &results, nullptr, false, false).m_strTypedPercent, "100");
    }
}

TEST_F(ResultFigures, TextFileShowsString193AndAnEmptyLabel)
{
    const CDataMainFrame data = MakeData(kSample, 2);
    const CDataLessonResults results = ResultsOf(data);
    for (bool bFlag : {true, false}) {
        // The student's text-file flag or the lesson number -100 mark a text file.
        const CDataLessonParameters params = Lesson(bFlag ? 4 : -100, 100, 30, 75);
        const SMainResultsFields f = MainResultsFields(data, &params, &results, nullptr, bFlag, true);
        EXPECT_TRUE(f.m_bTextFile);
        EXPECT_EQ(f.m_strLessonNumber, "Der abgeschriebene Text wurde aus der gewählten Textdatei benutzt.");
        EXPECT_EQ(f.m_strTimeLimit, "75:00");
    }
}

TEST_F(ResultFigures, SummaryNamesAPracticeTyping)
{
    const CDataMainFrame data = MakeData(kSample, 2);
    const CDataLessonParameters params = Lesson(12, 100, 30);
    const struct
    {
        int32_t type;
        bool textFile;
        bool practice;
        const char* lesson;
    } cases[] = {
        {0, false, false, "12"},
        {kLessonTypePractice, false, true, "Schw\xE4" "chen \xFC" "ben (Lektion 12)"},
        {kLessonTypePractice, true, false, "Der abgeschriebene Text wurde aus der gewählten Textdatei benutzt."},
    };
    for (const auto& c : cases) {
        CDataLessonResults results = ResultsOf(data);
        results.m_nLessonType = c.type;
        const SMainResultsFields f = MainResultsFields(data, &params, &results, nullptr, c.textFile, false);
        EXPECT_EQ(f.m_bPractice, c.practice) << c.lesson;
        EXPECT_EQ(f.m_strLessonNumber, c.lesson);
        EXPECT_EQ(f.m_strSpeedLimit, "100") << c.lesson; // typed under the lesson's limits
    }
}

TEST_F(ResultFigures, MissingDataLeavesTheFieldsEmpty)
{
    const CDataMainFrame data = MakeData(kSample, 2);
    const CDataLessonResults results = ResultsOf(data);
    const CDataLessonParameters params = Lesson(1, 10, 10);
    for (const auto& f : {MainResultsFields(data, nullptr, &results, nullptr, false, false),
                          MainResultsFields(data, &params, nullptr, nullptr, false, false)}) {
        EXPECT_FALSE(f.m_bValid);
        EXPECT_TRUE(f.m_strSpeed.empty());
        EXPECT_TRUE(f.m_strLessonNumber.empty());
    }
}

TEST_F(ResultFigures, CharacterNamesAndStrokesNeeded)
{
    const std::tuple<char, bool, const char*> names[] = {
        {' ', false, "Leertaste"}, {'\n', false, "Enter"}, {'\t', true, "Tab"},   {'\b', true, "Backspace"},
        {'\b', false, "\b"},       {'x', true, "x"},       {'\xE4', false, "\xE4"},
    };
    for (const auto& [ch, bBackspace, pszName] : names)
        EXPECT_EQ(ResultCharacterName(ch, bBackspace), pszName) << int(ch);

    CDataMainFrame data = MakeData(kSample, 1);
    data.m_arrTextChars.push_back({});
    data.m_arrTextChars.back().m_chChar = 'A';
    data.m_arrTextChars.back().m_nStrokes = 7;          // not the first 'A'
    EXPECT_EQ(StrokesNeededFor(data, 'A'), 2);          // also beyond the typed part
    EXPECT_EQ(StrokesNeededFor(data, 'd'), 1);
    EXPECT_EQ(StrokesNeededFor(data, 'z'), -1);
}

TEST_F(ResultFigures, SpeedRows)
{
    const CDataMainFrame data = MakeData({{'a', 1, 250, 0, ""}, {'B', 2, 700, 3, ""}, {'a', 1, 350, 0, ""}}, 3);
    CDataLessonResults results = ResultsOf(data);
    results.m_mapAverageCharacterSpeed['q'] = 999; // no count in the text: no row
    results.m_mapAverageCharacterSpeed['z'] = 10;
    results.m_mapCharacterCount['z'] = 0;          // a count of 0: "?"
    const SResultList list = ListSpeedsFigures(data, results);
    ASSERT_EQ(list.m_arrColumns.size(), 4u);
    EXPECT_EQ(list.m_arrColumns[1].m_nHeaderId, 172u);
    EXPECT_TRUE(list.m_arrColumns[1].m_bRightAligned);
    EXPECT_EQ(list.m_nInitialColumn, 1);
    const std::vector<ResultRow> expected = {
        {"B", "0,700", "1", "2"},
        {"a", "0,300", "2", "1"},
        {"z", "?", "0", "-1"},
    };
    EXPECT_EQ(list.m_arrRows, expected);
}

TEST_F(ResultFigures, ErrorRows)
{
    const CDataMainFrame data = MakeData(kSample, 5);
    CDataLessonResults results = ResultsOf(data);
    results.m_mapErrorCharacters['#'] = "yy"; // a character with no count: no row
    const SResultList list = ListErrorsFigures(data, results);
    ASSERT_EQ(list.m_arrColumns.size(), 6u);
    EXPECT_EQ(list.m_nInitialColumn, 2);
    const std::vector<ResultRow> expected = {
        {"Leertaste", "Backspace Backspace ", "200,0", "2", "1", "1"},
        {"A", "x ", "100,0", "1", "1", "2"},
    };
    EXPECT_EQ(list.m_arrRows, expected);
}

TEST_F(ResultFigures, FingerRows)
{
    // Typed: A (finger 0, error), b (3), c (2), space (4, errors); d (2) is not typed yet.
    const CDataMainFrame data = MakeData(kSample, 4);
    const SResultList list = ListFingersFigures(data);
    ASSERT_EQ(list.m_arrRows.size(), 10u);
    EXPECT_EQ(list.m_nInitialColumn, 2);
    const std::vector<ResultRow> expected = {
        {"Finger0", "A ", "100,0", "1", "1", "0,300"}, // 600 ms / 2 strokes
        {"Finger1", "", "0", "0", "0", "0"},          // typed nothing
        {"Finger2", "", "0", "0", "1", "0,500"},
        {"Finger3", "", "0", "0", "1", "0,300"},
        {"Finger4", "Leertaste ", "200,0", "2", "1", "0,200"},
        {"Finger5", "", "0", "0", "0", "0"},
        {"Finger6", "", "0", "0", "0", "0"},
        {"Finger7", "", "0", "0", "0", "0"},
        {"Finger8", "", "0", "0", "0", "0"},
        {"Finger9", "", "0", "0", "0", "0"},
    };
    EXPECT_EQ(list.m_arrRows, expected);
}

// With the keyboard of the typing, Shift and AltGr presses count to the fingers that press
// them: the rows add up to the summary's strokes and error count.
TEST_F(ResultFigures, FingerRowsAddUpToTheSummary)
{
    auto key = [](const char* main, int32_t finger, char shift = 0, char alt = 0) {
        CDataKey k;
        k.m_strMainChar = main;
        k.m_nFingerType = finger;
        k.m_chShiftChar = shift;
        k.m_chAltChar = alt;
        return k;
    };
    CTypingKeyboard keyboard;
    keyboard.Set({key("Shift", 0), key("a", 1, 'A'), key("^", 2), key("k", 7, 'K', '@'), key("Shift", 9), key("AltGr", 5)},
                 "\xE2", {"^a"});
    // A (a + right Shift), K (k + left Shift), @ (k + AltGr), a, a with circumflex (^ then a), space.
    const struct { char ch; const char* wrong; std::vector<int32_t> fingers; } typed[] = {
        {'A', "x", {1, 9}}, {'K', "", {7, 0}}, {'@', "yy", {7, 5}}, {'a', "", {1}}, {'\xE2', "a", {2, 1}}, {' ', "", {4}},
    };
    std::vector<SChar> chars;
    for (const auto& t : typed) {
        EXPECT_EQ(keyboard.GetStrokeFingers(t.ch), t.fingers) << t.ch;
        int32_t finger = -1, strokes = 0;
        keyboard.GetFingerAndStrokes(t.ch, finger, strokes);
        chars.push_back({t.ch, strokes, 300 * strokes, finger, t.wrong});
    }
    const CDataMainFrame data = MakeData(chars, static_cast<int32_t>(chars.size()));
    const SResultList list = ListFingersFigures(data, &keyboard);
    long long nStrokes = 0, nErrors = 0;
    for (const ResultRow& row : list.m_arrRows) {
        nErrors += std::stoll(row[3]);
        nStrokes += std::stoll(row[4]);
    }
    EXPECT_EQ(nStrokes, data.CountTyped().nStrokes); // 10
    EXPECT_EQ(nErrors, ErrorStrokeCount(data));      // 1 * 2 + 2 * 2 + 1 * 2
    EXPECT_EQ(list.m_arrRows[9], (ResultRow{"Finger9", "A ", "100,0", "1", "1", "0,300"}));
    EXPECT_EQ(list.m_arrRows[1], (ResultRow{"Finger1", "A \xE2 ", "66,7", "2", "3", "0,300"}));
    EXPECT_EQ(list.m_arrRows[5], (ResultRow{"Finger5", "@ ", "200,0", "2", "1", "0,300"}));
    // Without the keyboard every character counts once, to its own finger.
    EXPECT_EQ(ListFingersFigures(data).m_arrRows[9][4], "0");
}

TEST_F(ResultFigures, CellComparison)
{
    const std::tuple<const char*, const char*, ECompareType, int> cases[] = {
        {"12,5", "12,3", ECompareType::Integer, 0}, // differ only after the decimal comma
        {"12,5", "12,3", ECompareType::Decimal, 1},
        {"9,000", "10,000", ECompareType::Text, 1},
        {"9,000", "10,000", ECompareType::Decimal, -1},
        {"", "0", ECompareType::Integer, 0},
        {"?", "0,001", ECompareType::Decimal, -1},
        {"-1", "2", ECompareType::Integer, -1},
        {"Leertaste", "A", ECompareType::Text, 1},
    };
    for (const auto& [a, b, compare, expected] : cases)
        EXPECT_EQ(CompareResultCells(a, b, compare), expected) << a << " " << b;
}

TEST_F(ResultFigures, IntegerOrderKeepsRatesThatDifferAfterThePoint)
{
    std::vector<ResultRow> rows = {{"a", "12.3"}, {"b", "3.0"}, {"c", "12.5"}, {"d", "40.0"}};
    SortResultRows(rows, 1, false, ECompareType::Integer);
    EXPECT_EQ(rows, (std::vector<ResultRow>{{"d", "40.0"}, {"a", "12.3"}, {"c", "12.5"}, {"b", "3.0"}}));
    SortResultRows(rows, 1, false, ECompareType::Decimal);
    EXPECT_EQ(rows, (std::vector<ResultRow>{{"d", "40.0"}, {"c", "12.5"}, {"a", "12.3"}, {"b", "3.0"}}));
    SortResultRows(rows, 0, true, ECompareType::Text);
    EXPECT_EQ(rows.front()[0], "a");
}

// Each list opens in the order its header's arrow shows: descending by the initial column,
// compared as a click on that column compares (rates that differ after the point, delays
// whose text order differs from their number order).
TEST_F(ResultFigures, FirstOrderIsTheOrderTheArrowShows)
{
    // One error each at a (1 of 90: 1.1), b (1 of 90: 1.1), c (1 of 66: 1.5), d (1 of 200: 0.5),
    // the rates of the lists that opened as 1.1, 1.1, 1.5, 0.5; delays a 9 s, b 10 s.
    std::vector<SChar> chars;
    const std::pair<char, int> counts[] = {{'a', 90}, {'b', 90}, {'c', 66}, {'d', 200}};
    for (const auto& [ch, n] : counts) {
        for (int i = 0; i < n; ++i)
            chars.push_back({ch, 1, ch == 'a' ? 9000 : (ch == 'b' ? 10000 : 100), ch == 'c' ? 2 : 7, i == 0 ? "x" : ""});
    }
    const CDataMainFrame data = MakeData(chars, static_cast<int32_t>(chars.size()));
    const CDataLessonResults results = ResultsOf(data);
    SResultList lists[] = {ListErrorsFigures(data, results), ListSpeedsFigures(data, results), ListFingersFigures(data)};
    for (SResultList& list : lists) {
        SortResultListInitially(list);
        const size_t column = static_cast<size_t>(list.m_nInitialColumn);
        for (size_t r = 1; r < list.m_arrRows.size(); ++r)
            EXPECT_GE(ReadGermanDecimal(list.m_arrRows[r - 1][column]), ReadGermanDecimal(list.m_arrRows[r][column]))
                << list.m_arrRows[r - 1][column] << " before " << list.m_arrRows[r][column];
    }
    std::vector<std::string> rates;
    for (const ResultRow& row : lists[0].m_arrRows)
        rates.push_back(row[2]);
    EXPECT_EQ(rates, (std::vector<std::string>{"1,5", "1,1", "1,1", "0,5"}));
    EXPECT_EQ(lists[1].m_arrRows.front()[1], "10,000"); // not "9,000", as text order would have it
}

TEST_F(ResultFigures, HeaderClicks)
{
    // Start: column 2 descending (as the pages open).
    struct Step { int32_t column; bool left; int32_t expectColumn; bool expectAscending; };
    const Step steps[] = {
        {2, true, 2, true},   // left on the current column toggles
        {2, true, 2, false},
        {0, true, 0, true},   // left on another column: ascending
        {3, false, 3, true},  // right keeps the direction
        {3, true, 3, false},
        {1, false, 1, false},
        {1, false, 1, false},
    };
    SListSortState state{2, false};
    for (const Step& s : steps) {
        state.OnHeaderClick(s.column, s.left);
        EXPECT_EQ(state.m_nColumn, s.expectColumn);
        EXPECT_EQ(state.m_bAscending, s.expectAscending);
    }
}

TEST_F(ResultFigures, ChartOfATypingEndedAfterTheFirstKeystroke)
{
    const CDataMainFrame data = MakeData(kSample, 1);
    CDataLessonResults results = ResultsOf(data);
    const SSpeedChart chart = SpeedChartFigures(data, Lesson(1, 100, 20), results);
    for (const auto& series : chart.m_arrSeries)
        EXPECT_EQ(series.size(), 2u);
    EXPECT_DOUBLE_EQ(chart.m_arrSeries[0][1].first, 0.6); // 2 strokes in 0.6 s
    EXPECT_DOUBLE_EQ(chart.m_arrSeries[0][1].second, 200.0);
    EXPECT_DOUBLE_EQ(chart.m_arrSeries[1][1].second, 200.0);
    EXPECT_EQ(chart.m_arrSeries[2][0], std::make_pair(0.0, 100.0));
    EXPECT_DOUBLE_EQ(chart.m_arrSeries[2][1].first, 0.6);
    EXPECT_DOUBLE_EQ(chart.m_arrSeries[2][1].second, 100.0);
    EXPECT_DOUBLE_EQ(chart.m_fMaxY, 280.0); // 1.4 * 200
    EXPECT_DOUBLE_EQ(chart.m_fMaxX, 1.0);   // duration 0 s + 1
}

TEST_F(ResultFigures, ChartWindowCapAndLimit)
{
    // Twelve characters: the first eleven 1 stroke in 1000 ms each, then one in 10 ms.
    std::vector<SChar> chars(12, SChar{'a', 1, 1000, 0, ""});
    chars[0].ms = 0; // the first keystroke books nothing: no point for it
    chars[11].ms = 10;
    const CDataMainFrame data = MakeData(chars, 12);
    CDataLessonResults results = ResultsOf(data);
    results.m_tmspanDuration = 10;
    const SSpeedChart chart = SpeedChartFigures(data, Lesson(1, 0, 20), results);
    ASSERT_EQ(chart.m_arrSeries[0].size(), 12u); // origin + entries 1..11
    ASSERT_EQ(chart.m_arrSeries[1].size(), 12u);
    EXPECT_EQ(chart.m_arrSeries[2].size(), 1u);  // L = 0: only (0, 0)
    EXPECT_EQ(chart.m_arrSeries[2][0], std::make_pair(0.0, 0.0));
    // Entry 10: window 2..10, nine strokes in 9 s = 60 per minute; cumulative 11 strokes in 10 s.
    EXPECT_DOUBLE_EQ(chart.m_arrSeries[1][10].second, 60.0);
    EXPECT_DOUBLE_EQ(chart.m_arrSeries[0][10].second, 66.0);
    EXPECT_DOUBLE_EQ(chart.m_arrSeries[0][10].first, 10.0);
    // Entry 11: 12 strokes in 10.01 s; window 3..11: 9 strokes in 8.01 s.
    EXPECT_DOUBLE_EQ(chart.m_arrSeries[0][11].second, 12 * 60000.0 / 10010);
    EXPECT_DOUBLE_EQ(chart.m_arrSeries[1][11].second, 9 * 60000.0 / 8010);
    // The highest average: entry 1, two strokes in one second.
    EXPECT_DOUBLE_EQ(chart.m_arrSeries[0][1].second, 120.0);
    EXPECT_DOUBLE_EQ(chart.m_fMaxY, 1.4 * 120.0);
    EXPECT_DOUBLE_EQ(chart.m_fMaxX, 11.0);

    // A burst far above the average is cut at the y maximum.
    // One stroke in a minute, then nine in 10 ms each.
    std::vector<SChar> burst(10, SChar{'a', 1, 10, 0, ""});
    burst[0].ms = 60000;
    const CDataMainFrame burstData = MakeData(burst, 10);
    const SSpeedChart capped = SpeedChartFigures(burstData, Lesson(1, 20, 20), ResultsOf(burstData));
    EXPECT_DOUBLE_EQ(capped.m_fMaxY, 28.0); // the limit 20 is above every average
    EXPECT_DOUBLE_EQ(capped.m_arrSeries[1].back().second, capped.m_fMaxY);
    EXPECT_EQ(capped.m_arrSeries[2].size(), 11u);
}

TEST_F(ResultFigures, ChartWithoutTypingKeepsADrawableAxis)
{
    const CDataMainFrame data = MakeData(kSample, 0);
    const SSpeedChart chart = SpeedChartFigures(data, Lesson(1, 0, 0), ResultsOf(data));
    EXPECT_EQ(chart.m_arrSeries[0].size(), 1u);
    EXPECT_GT(chart.m_fMaxY, 0.0);
}

// The pages write a decimal comma, as German is written and as the export does, whatever the
// process locale says (here a German one), and compare their cells the same way.
TEST_F(ResultFigures, NumbersIgnoreTheProcessLocale)
{
    CGermanNumbers german;
    if (!german.Active())
        GTEST_SKIP() << "no German locale on this system";
    const CDataMainFrame data = MakeData(kSample, 5);
    const CDataLessonResults results = ResultsOf(data);
    const CDataLessonParameters params = Lesson(3, 120, 25);
    const SMainResultsFields f = MainResultsFields(data, &params, &results, nullptr, false, false);
    EXPECT_EQ(f.m_strSpeed, "180,0"); // 6 strokes in 2 s
    EXPECT_EQ(f.m_strErrorRate, "66,67");
    EXPECT_EQ(f.m_strErrorLimit, "2,5");
    EXPECT_EQ(ListSpeedsFigures(data, results).m_arrRows.front()[1].find('.'), std::string::npos);
    EXPECT_EQ(ListErrorsFigures(data, results).m_arrRows.front()[2], "200,0");
    EXPECT_EQ(ListFingersFigures(data).m_arrRows.front()[5], "0,300");
    EXPECT_EQ(CompareResultCells("1,5", "1,1", ECompareType::Decimal), 1);
    EXPECT_EQ(FormatErrorLimit(2.5), "2,5 %");

    CDataUserInfo user;
    CDataLessons series;
    series.m_strLessonsName = "S";
    series.m_arrDataLessonParameters = {params};
    series.m_arrDataOneLessonResults.resize(1);
    series.m_arrDataOneLessonResults[0].m_arrLessonResults = {results};
    user.m_arrDataLessons = {series};
    EXPECT_NE(ResultsCsv(user).find(";180,0;66,67;"), std::string::npos) << ResultsCsv(user);
}

// What the German pages show: a decimal comma whatever the process locale says, and numbers
// read back with either mark.
TEST(GermanNumber, DecimalComma)
{
    EXPECT_EQ(GermanDecimal(8.2, 1), "8,2");
    EXPECT_EQ(GermanDecimal(0.161, 3), "0,161");
    EXPECT_EQ(GermanDecimal(1234.5, 2), "1234,50");
    EXPECT_EQ(GermanDecimal(-1.5, 0), "-2");
    EXPECT_EQ(GermanDecimalShortest(0.5), "0,5");
    EXPECT_EQ(GermanDecimalShortest(2.0), "2");
    EXPECT_EQ(GermanDecimalShortest(1.25), "1,25");
    EXPECT_DOUBLE_EQ(ReadGermanDecimal("8,2"), 8.2);
    EXPECT_DOUBLE_EQ(ReadGermanDecimal(" 8.2 %"), 8.2);
    EXPECT_DOUBLE_EQ(ReadGermanDecimal("-0,5"), -0.5);
    EXPECT_EQ(ReadGermanDecimal("?"), 0.0);
    EXPECT_EQ(ReadGermanDecimal(""), 0.0);
}

// A wrong keystroke whose character the code page lacks: named by what was typed while the
// typing is at hand, by the placeholder when only the record's code page is left.
TEST_F(ResultFigures, WrongCharacterOutsideTheCodePage)
{
    CDataMainFrame data;
    for (char ch : std::string("^a^")) {
        STextChar tc;
        tc.m_chChar = ch;
        tc.m_nTime = 100;
        data.m_arrTextChars.push_back(tc);
    }
    STypedError outside;
    outside.m_chChar = kCharOutsideCodePage;
    outside.m_chTypedUnicode = U'\u00EA'; // ê
    data.m_arrTextChars[0].m_arrErrors.push_back(outside);
    data.m_arrTextChars[2].m_arrErrors.push_back(STypedError{'x', 0, 100});
    outside.m_chTypedUnicode = U'\u00E0'; // à
    data.m_arrTextChars[2].m_arrErrors.push_back(outside);
    data.m_nPosition = 3;
    CDataLessonResults results;
    data.GetLessonResults(results);
    EXPECT_EQ(results.m_mapErrorCharacters['^'], std::string(1, kCharOutsideCodePage) + "x" + kCharOutsideCodePage);
    const SResultList live = ListErrorsFigures(data, results);
    ASSERT_EQ(live.m_arrRows.size(), 1u);
    EXPECT_EQ(live.m_arrRows[0][1], "\x81" "EA; x \x81" "E0; ");
    // Only the record: the placeholder mark alone.
    CDataMainFrame empty;
    const SResultList stored = ListErrorsFigures(empty, results);
    ASSERT_EQ(stored.m_arrRows.size(), 1u);
    EXPECT_EQ(stored.m_arrRows[0][1], "\x81 x \x81 ");
}

