/*
 * Turns the frame's typed text and a lesson's result record into what the results pages show: the
 * summary fields, three lists and the speed chart. Each list is a set of rows of ready-formatted
 * text cells under columns that carry a compare type. CompareResultCells reads the cells back as
 * integers, German decimals or text, so sorting works on the same strings that are displayed. This
 * covers both the initial descending order and the order chosen by a header click
 * (SListSortState). The per-finger figures, the error details and the chart use only the entries
 * typed so far.
 */
#include "app/ResultFigures.h"

#include "app/LessonFlow.h"
#include "app/PracticeLesson.h"
#include "app/TypingKeyboard.h"
#include "common/GermanNumber.h"
#include "common/StringTable.h"
#include "data/DataUserInfo.h"
#include "format/DataXml.h"
#include "data/TimeSpanFormat.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

constexpr uint32_t kIdTextFile = 193;
constexpr uint32_t kIdSpace = 175;
constexpr uint32_t kIdEnter = 176;
constexpr uint32_t kIdTab = 177;
constexpr uint32_t kIdBackspace = 178;
constexpr uint32_t kIdFirstFinger = 235;
constexpr int32_t kTextFileLessonNumber = -100;
constexpr size_t kWindowEntries = 9; // the current speed looks at the last nine entries

// The value is always passed as long long, so each format used with it here is a %lld conversion.
std::string Format(const char* pszFormat, long long nValue)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), pszFormat, nValue);
    return buffer;
}

// The typed entries: min(position, size).
size_t TypedCount(const CDataMainFrame& data)
{
    return static_cast<size_t>(data.GetTypedCount());
}

// bFound separates a character missing from the count map from one counted zero times; the lists
// skip missing ones.
int32_t CountInText(const CDataLessonResults& results, char ch, bool& bFound)
{
    const auto it = results.m_mapCharacterCount.find(ch);
    bFound = it != results.m_mapCharacterCount.end();
    return bFound ? it->second : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Summary page

std::string FormatMinuteLimit(int32_t nMinutes)
{
    // Minutes under 10 get a leading zero and an hours field: 5 gives "00:05:00" and 45 gives
    // "00:45:00", while 90 gives "90:00" with no hours field.
    const std::string strMinutes = std::to_string(nMinutes);
    if (nMinutes < 10)
        return "00:0" + strMinutes + ":00";
    if (nMinutes < 60)
        return "00:" + strMinutes + ":00";
    return strMinutes + ":00";
}

int64_t TypedStrokesPercent(const CDataMainFrame& data)
{
    // Whole per cent, rounded down: 37 typed strokes of 120 give 3700 / 120 = 30. A text with no
    // strokes counts as fully typed (100).
    int64_t nAll = 0;
    for (const STextChar& tc : data.m_arrTextChars)
        nAll += tc.m_nStrokes;
    if (nAll == 0)
        return 100;
    return data.CountTyped().nStrokes * 100 / nAll;
}

int64_t ErrorStrokeCount(const CDataMainFrame& data)
{
    int64_t nCount = 0;
    // Each wrong keystroke counts the character's strokes, so three errors on a two-stroke
    // character add 6.
    for (const STextChar& tc : data.m_arrTextChars)
        nCount += static_cast<int64_t>(tc.m_arrErrors.size()) * tc.m_nStrokes;
    return nCount;
}

SMainResultsFields MainResultsFields(const CDataMainFrame& data, const CDataLessonParameters* pParams,
                                     const CDataLessonResults* pResults, const CDataUserInfo* pUser,
                                     bool bTextFile, bool bTimeLimit)
{
    SMainResultsFields f;
    f.m_bShowTimeLimit = bTimeLimit;
    if (!pParams || !pResults)
        return f;
    f.m_bValid = true;
    // Lesson number -100 also marks a text file, whatever bTextFile says.
    f.m_bTextFile = bTextFile || pParams->m_nLessonNumber == kTextFileLessonNumber;
    // A text file is never shown as practice, even when its results carry the practice lesson
    // type.
    f.m_bPractice = !f.m_bTextFile && IsPracticeTry(*pResults);
    f.m_strLessonNumber = f.m_bTextFile ? LoadStringResource(kIdTextFile)
                                        : Format("%lld", static_cast<long long>(pParams->m_nLessonNumber));
    if (f.m_bPractice)
        f.m_strLessonNumber = "Schw\xE4" "chen \xFC" "ben (Lektion " + f.m_strLessonNumber + ")";
    f.m_strSpeed = GermanDecimal(TryTypingSpeed(*pResults), 1);
    f.m_strSpeedLimit = Format("%lld", static_cast<long long>(pParams->m_nSpeedLimit));
    // The try's error rate is a fraction, shown as per cent with two decimals. The limit is stored
    // in tenths of a per cent, so 25 shows as 2,5.
    f.m_strErrorRate = GermanDecimal(TryErrorRate(*pResults) * 100.0, 2);
    f.m_strErrorLimit = GermanDecimal(pParams->m_nErrorRateLimit * 0.1, 1);
    f.m_strDuration = FormatTimeSpan(pResults->m_tmspanDuration, "%H:%M:%S");
    f.m_strTimeLimit = FormatMinuteLimit(pParams->m_nLessonMinuteLength);
    f.m_strTypedStrokes = Format("%lld", static_cast<long long>(data.CountTyped().nStrokes));
    f.m_strTypedPercent = Format("%lld", static_cast<long long>(TypedStrokesPercent(data)));
    f.m_strErrorCount = Format("%lld", static_cast<long long>(ErrorStrokeCount(data)));
    f.m_strCompleted = pResults->m_tmLessonCompleted.FormatGerman();
    if (pUser)
        f.m_strUserInfo = GetUserDisplayName(*pUser);
    return f;
}

// ---------------------------------------------------------------------------------------------
// Lists

std::string ResultCharacterName(char ch, bool bBackspaceByName)
{
    switch (ch) {
    case ' ':
        return LoadStringResource(kIdSpace);
    case '\n':
        return LoadStringResource(kIdEnter);
    case '\t':
        return LoadStringResource(kIdTab);
    case '\b':
        // Backspace gets its name only on request; otherwise it falls through to the raw byte like
        // any other character.
        if (bBackspaceByName)
            return LoadStringResource(kIdBackspace);
        break;
    default:
        break;
    }
    return std::string(1, ch);
}

int32_t StrokesNeededFor(const CDataMainFrame& data, char ch)
{
    // Gives the strokes of the first text entry with this character, or -1 when the text does not
    // contain it.
    for (const STextChar& tc : data.m_arrTextChars)
        if (tc.m_chChar == ch)
            return tc.m_nStrokes;
    return -1;
}

SResultList ListSpeedsFigures(const CDataMainFrame& data, const CDataLessonResults& results)
{
    SResultList list;
    list.m_arrColumns = {{168, 120, false, ECompareType::Text},
                         {172, 120, true, ECompareType::Decimal},
                         {171, 120, true, ECompareType::Integer},
                         {232, 120, true, ECompareType::Integer}};
    list.m_nInitialColumn = 1;
    for (const auto& [ch, nTime] : results.m_mapAverageCharacterSpeed) {
        bool bFound = false;
        const int32_t n = CountInText(results, ch, bFound);
        if (!bFound)
            continue;
        // The stored time is divided by the count and by 1000, so 4500 for a character typed 3
        // times gives 1,500. A zero count shows "?" instead of dividing by zero.
        list.m_arrRows.push_back({ResultCharacterName(ch),
                                  n == 0 ? std::string("?") : GermanDecimal(nTime / (n * 1000.0), 3),
                                  Format("%lld", static_cast<long long>(n)),
                                  Format("%lld", static_cast<long long>(StrokesNeededFor(data, ch)))});
    }
    return list;
}

std::string OutsideCodePageCell(char32_t chTyped)
{
    // The cell is the marker byte, then the typed code point in hex and a semicolon: U+20AC gives
    // the marker followed by "20AC;". A code point of 0 leaves the marker alone.
    std::string cell(1, kCharOutsideCodePage);
    if (chTyped != 0) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%X;", static_cast<unsigned>(chTyped));
        cell += buffer;
    }
    return cell;
}

SResultList ListErrorsFigures(const CDataMainFrame& data, const CDataLessonResults& results)
{
    // The characters the code page lacks, as typed, per expected character in the order the
    // result record lists its wrong keystrokes (text order).
    std::map<char, std::vector<char32_t>> outside;
    // Code points are collected in text order per expected character, so the n-th outside marker
    // among a character's wrong keystrokes pairs with the n-th code point here.
    const int32_t nTyped = data.GetTypedCount();
    for (int32_t i = 0; i < nTyped; ++i)
        for (const STypedError& e : data.m_arrTextChars[static_cast<size_t>(i)].m_arrErrors)
            if (e.m_chChar == kCharOutsideCodePage)
                outside[data.m_arrTextChars[static_cast<size_t>(i)].m_chChar].push_back(e.m_chTypedUnicode);

    SResultList list;
    list.m_arrColumns = {{168, 120, false, ECompareType::Text},    {169, 160, false, ECompareType::Text},
                         {179, 100, true, ECompareType::Decimal},  {170, 100, true, ECompareType::Integer},
                         {171, 120, true, ECompareType::Integer},  {232, 120, true, ECompareType::Integer}};
    list.m_nInitialColumn = 2;
    for (const auto& [ch, strWrong] : results.m_mapErrorCharacters) {
        bool bFound = false;
        const int32_t n = CountInText(results, ch, bFound);
        if (!bFound)
            continue;
        std::string strNames;
        // count is checked first, so the operator[] lookup never inserts. nOutside then walks the
        // code points in step with the markers.
        const std::vector<char32_t>* pOutside = outside.count(ch) ? &outside[ch] : nullptr;
        size_t nOutside = 0;
        for (char wrong : strWrong) {
            if (wrong == kCharOutsideCodePage)
                strNames += OutsideCodePageCell(pOutside && nOutside < pOutside->size() ? (*pOutside)[nOutside++] : 0);
            else
                strNames += ResultCharacterName(wrong, true);
            strNames += ' ';
        }
        const auto e = static_cast<long long>(strWrong.size());
        list.m_arrRows.push_back({ResultCharacterName(ch), strNames,
                                  n < 1 ? std::string() : GermanDecimal(e * 100.0 / n, 1), Format("%lld", e),
                                  Format("%lld", static_cast<long long>(n)),
                                  Format("%lld", static_cast<long long>(StrokesNeededFor(data, ch)))});
    }
    return list;
}

SResultList ListFingersFigures(const CDataMainFrame& data, const CTypingKeyboard* pKeyboard)
{
    SResultList list;
    list.m_arrColumns = {{233, 120, false, ECompareType::Text},   {169, 160, false, ECompareType::Text},
                         {248, 100, true, ECompareType::Decimal}, {170, 100, true, ECompareType::Integer},
                         {249, 120, true, ECompareType::Integer}, {234, 120, true, ECompareType::Decimal}};
    list.m_nInitialColumn = 2;
    struct SFinger
    {
        long long k = 0; // key presses
        long long e = 0; // errors, once per press
        long long d = 0; // milliseconds per stroke, summed per press
        std::string strErrors;
    };
    // There is one slot per finger number, 0 to 9; presses with numbers outside that range are
    // skipped below.
    std::array<SFinger, 10> fingers;
    const size_t nTyped = TypedCount(data);
    for (size_t i = 0; i < nTyped; ++i) {
        const STextChar& tc = data.m_arrTextChars[i];
        // The presses of the character: its own key first (its finger as the text array has
        // it), then its modifier keys when the keyboard knows them.
        std::vector<int32_t> presses{tc.m_nFinger};
        if (pKeyboard) {
            std::vector<int32_t> all = pKeyboard->GetStrokeFingers(tc.m_chChar);
            // The keyboard's fingers are used only when it lists exactly one per stroke of the
            // character. Its first entry is replaced, so the character's own key keeps the finger
            // that the text array records.
            if (static_cast<int32_t>(all.size()) == tc.m_nStrokes) {
                all.front() = tc.m_nFinger;
                presses = std::move(all);
            }
        }
        const long long nErrors = static_cast<long long>(tc.m_arrErrors.size());
        // The character's time is split evenly over its strokes: 600 ms for two strokes gives 300
        // to each pressing finger.
        const long long nPerStroke = tc.m_nStrokes >= 1 ? tc.m_nTime / tc.m_nStrokes : 0;
        std::array<bool, 10> named{};
        for (const int32_t nFinger : presses) {
            if (nFinger < 0 || nFinger > 9)
                continue;
            SFinger& f = fingers[static_cast<size_t>(nFinger)];
            ++f.k;
            f.d += nPerStroke;
            // Every press carries all of the character's errors, so a two-stroke character with
            // one error adds 1 to each pressing finger's count. named lists the character only
            // once per finger, even when that finger presses twice.
            if (nErrors > 0) {
                f.e += nErrors;
                if (!named[static_cast<size_t>(nFinger)])
                    f.strErrors += ResultCharacterName(tc.m_chChar) + ' ';
                named[static_cast<size_t>(nFinger)] = true;
            }
        }
    }
    for (int32_t nFinger = 0; nFinger < 10; ++nFinger) {
        const SFinger& f = fingers[static_cast<size_t>(nFinger)];
        // The row label comes from the string table at kIdFirstFinger plus the finger number.
        // Fingers without presses still get a row, with "0" figures.
        list.m_arrRows.push_back({LoadStringResource(kIdFirstFinger + static_cast<uint32_t>(nFinger)), f.strErrors,
                                  f.k < 1 || f.e < 1 ? std::string("0") : GermanDecimal(f.e * 100.0 / f.k, 1),
                                  Format("%lld", f.e), Format("%lld", f.k),
                                  f.k == 0 ? std::string("0") : GermanDecimal(f.d / (f.k * 1000.0), 3)});
    }
    return list;
}

int CompareResultCells(const std::string& strA, const std::string& strB, ECompareType compare)
{
    switch (compare) {
    case ECompareType::Integer: {
        // strtoll reads a leading number and gives 0 for a cell without one, such as "?" or an
        // empty cell.
        const long long a = std::strtoll(strA.c_str(), nullptr, 10);
        const long long b = std::strtoll(strB.c_str(), nullptr, 10);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    case ECompareType::Decimal: {
        // Written with a decimal comma, read whatever the process locale says.
        const double a = ReadGermanDecimal(strA);
        const double b = ReadGermanDecimal(strB);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    case ECompareType::Text:
        break;
    }
    // Text cells compare byte by byte in the 8-bit code page, not by locale collation.
    const int n = std::strcmp(strA.c_str(), strB.c_str());
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

void SortResultRows(std::vector<ResultRow>& rows, int32_t nColumn, bool bAscending, ECompareType compare)
{
    // A negative column means no sort column is chosen, and the rows keep their order.
    if (nColumn < 0)
        return;
    const auto column = static_cast<size_t>(nColumn);
    static const std::string kEmpty;
    // Rows shorter than the column compare as an empty cell.
    auto cell = [column](const ResultRow& row) -> const std::string& {
        return column < row.size() ? row[column] : kEmpty;
    };
    // stable_sort keeps rows with equal cells in their previous order, in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](const ResultRow& a, const ResultRow& b) {
        const int n = CompareResultCells(cell(a), cell(b), compare);
        return bAscending ? n < 0 : n > 0;
    });
}

void SortResultListInitially(SResultList& list)
{
    const int32_t nColumn = list.m_nInitialColumn;
    if (nColumn < 0 || static_cast<size_t>(nColumn) >= list.m_arrColumns.size())
        return;
    SortResultRows(list.m_arrRows, nColumn, false, list.m_arrColumns[static_cast<size_t>(nColumn)].m_compare);
}

void SListSortState::OnHeaderClick(int32_t nColumn, bool bLeftButton)
{
    // A left click on the sorted column flips the direction, and on another column starts
    // ascending. Any other click moves the column but keeps the direction.
    if (bLeftButton)
        m_bAscending = nColumn == m_nColumn ? !m_bAscending : true;
    m_nColumn = nColumn;
}

// ---------------------------------------------------------------------------------------------
// Speed chart

SSpeedChart SpeedChartFigures(const CDataMainFrame& data, const CDataLessonParameters& params,
                              const CDataLessonResults& results)
{
    SSpeedChart chart;
    const double fLimit = params.m_nSpeedLimit;
    const size_t nTyped = TypedCount(data);
    // Series 0 is the running average, 1 the speed over the last entries and 2 the limit line. All
    // three start at x = 0, the limit at its own height.
    auto& average = chart.m_arrSeries[0];
    auto& current = chart.m_arrSeries[1];
    auto& limit = chart.m_arrSeries[2];
    average.emplace_back(0.0, 0.0);
    current.emplace_back(0.0, 0.0);
    limit.emplace_back(0.0, fLimit);

    // Series 0 and the limit first: the y maximum caps the current speed.
    double fHighest = 0.0;
    int64_t nTime = 0;
    int64_t nStrokes = 0;
    for (size_t i = 0; i < nTyped; ++i) {
        nTime += data.m_arrTextChars[i].m_nTime;
        nStrokes += data.m_arrTextChars[i].m_nStrokes;
        if (nTime <= 0)
            continue;
        // Strokes per minute from milliseconds: 50 strokes in 20000 ms give 50 * 1000 / 20000 * 60
        // = 150. x is in seconds.
        const double fSpeed = static_cast<double>(nStrokes) * 1000.0 / static_cast<double>(nTime) * 60.0;
        average.emplace_back(nTime * 0.001, fSpeed);
        fHighest = std::max(fHighest, fSpeed);
        // Without a speed limit, the limit series keeps only its starting point.
        if (params.m_nSpeedLimit > 0)
            limit.emplace_back(nTime * 0.001, fLimit);
    }
    // The factor 1.4 leaves room above the higher of the limit and the fastest average: a limit of
    // 150 and a best average of 120 give 210.
    chart.m_fMaxY = 1.4 * std::max(fLimit, fHighest);
    if (chart.m_fMaxY <= 0.0)
        chart.m_fMaxY = 1.0; // nothing typed and no limit: keep a drawable axis
    chart.m_fMaxX = static_cast<double>(results.m_tmspanDuration) + 1.0;

    nTime = 0;
    for (size_t i = 0; i < nTyped; ++i) {
        nTime += data.m_arrTextChars[i].m_nTime;
        if (nTime <= 0)
            continue;
        int64_t nWindowTime = 0;
        int64_t nWindowStrokes = 0;
        // The window covers up to nine entries ending at i: at i = 3 it spans entries 0 to 3, and
        // at i = 12 entries 4 to 12.
        for (size_t j = i + 1 > kWindowEntries ? i + 1 - kWindowEntries : 0; j <= i; ++j) {
            nWindowTime += data.m_arrTextChars[j].m_nTime;
            nWindowStrokes += data.m_arrTextChars[j].m_nStrokes;
        }
        if (nWindowTime <= 0)
            continue;
        const double fSpeed = static_cast<double>(nWindowStrokes) * 60000.0 / static_cast<double>(nWindowTime);
        // The windowed speed is capped at the axis maximum taken from the averages and the limit.
        current.emplace_back(nTime * 0.001, std::min(fSpeed, chart.m_fMaxY));
    }
    return chart;
}
