/*
 * Builds the progress figures of a student's stored tries and turns them into a
 * semicolon-separated spreadsheet export. SeriesProgress walks each lesson's result list of a
 * series and pairs each try with that lesson's parameters when the parameter array reaches that
 * far; it then orders the points by completion time. CurrentSeriesProgress picks the selected
 * series, and ResultsCsv runs SeriesProgress over every series to write one row per try. The CSV
 * helpers give formula-like cells an apostrophe, quote cells holding separators, and let
 * well-formed numbers through unquoted; both WriteResultsCsv forms end in the store's WriteFile.
 */
#include "app/ResultProgress.h"

#include "app/PracticeLesson.h"
#include "common/Cp1250.h"
#include "common/GermanNumber.h"
#include "data/DataLessonResults.h"
#include "data/DataLessons.h"
#include "data/DataUserInfo.h"
#include "format/DataXml.h"
#include "data/TimeSpanFormat.h"
#include "store/DataStore.h"

#include <algorithm>
#include <cctype>
#include <cstring>

std::string DecimalComma(double fValue, int nDecimals)
{
    return GermanDecimal(fValue, nDecimals);
}

std::string NeutraliseCsvCell(const std::string& strUtf8)
{
    // A leading '-' is neutralised as well, so a negative figure must go through CsvNumberField,
    // which checks IsCsvNumber first. An empty cell is returned as it is.
    if (!strUtf8.empty() && std::strchr("=+-@\t\r", strUtf8.front()) != nullptr)
        return "'" + strUtf8;
    return strUtf8;
}

bool IsCsvNumber(const std::string& strText)
{
    // A lone "-" has size 1, so i starts at 0, no digit is found and the result is false. Example
    // "-12,5": digits run from 1 to 3, the comma sets nComma to 4, one more digit ends at 5, which
    // is the size, so it is true. "12," and ",5" are false, and so is "1.5", because '.' stops the
    // scan before the end.
    size_t i = strText.size() > 1 && strText.front() == '-' ? 1 : 0;
    const size_t nFirstDigit = i;
    while (i < strText.size() && std::isdigit(static_cast<unsigned char>(strText[i])))
        ++i;
    if (i == nFirstDigit)
        return false;
    if (i < strText.size() && strText[i] == ',') {
        const size_t nComma = ++i;
        while (i < strText.size() && std::isdigit(static_cast<unsigned char>(strText[i])))
            ++i;
        if (i == nComma)
            return false;
    }
    return i == strText.size();
}

// A field as spreadsheets read it: neutralised, and quoted when it holds a separator, a quote
// or a line end.
std::string CsvField(const std::string& strUtf8)
{
    const std::string text = NeutraliseCsvCell(strUtf8);
    // The quoting test runs on the neutralised text, so an added apostrophe ends up inside the
    // quotes. A tab alone causes no quoting. Each '"' is doubled, so a"b becomes "a""b".
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char ch : text) {
        if (ch == '"')
            quoted += '"';
        quoted += ch;
    }
    return quoted + '"';
}

std::string CsvNumberField(const std::string& strNumber)
{
    // For example, "-3,5" is written bare, while "-" or "=1" goes through CsvField and gets the
    // apostrophe.
    return IsCsvNumber(strNumber) ? strNumber : CsvField(strNumber);
}

std::vector<SProgressPoint> SeriesProgress(const CDataLessons& series)
{
    std::vector<SProgressPoint> points;
    // Walks the result lists, not the parameter array. Where the parameters are shorter, pParams
    // is null, both limits stay 0 and m_bLimitsMet stays false.
    for (size_t nLesson = 0; nLesson < series.m_arrDataOneLessonResults.size(); ++nLesson) {
        const CDataLessonParameters* pParams =
            nLesson < series.m_arrDataLessonParameters.size() ? &series.m_arrDataLessonParameters[nLesson] : nullptr;
        const CDataOneLessonResults& summary = series.m_arrDataOneLessonResults[nLesson];
        for (const CDataLessonResults& r : summary.m_arrLessonResults) {
            SProgressPoint p;
            p.m_tmCompleted = r.m_tmLessonCompleted;
            p.m_nLessonIndex = static_cast<int32_t>(nLesson);
            // Falls back to the index plus one when there are no parameters or the stored number
            // is not positive. For example, index 2 gives lesson 3.
            p.m_nLessonNumber = pParams && pParams->m_nLessonNumber > 0 ? pParams->m_nLessonNumber
                                                                        : static_cast<int32_t>(nLesson) + 1;
            p.m_fSpeed = TryTypingSpeed(r);
            p.m_fErrorPercent = TryErrorRate(r) * 100.0;
            p.m_nSeconds = r.m_tmspanDuration;
            p.m_nCharacters = static_cast<int32_t>(r.m_strOriginalText.size());
            p.m_bPractice = IsPracticeTry(r);
            if (pParams) {
                p.m_nSpeedLimit = pParams->m_nSpeedLimit;
                // The stored limit is in tenths of a per cent, so 25 becomes 2.5.
                p.m_fErrorLimitPercent = pParams->m_nErrorRateLimit * 0.1;
                // A practice try is never counted as meeting the limits, and StoredTryMetLimits is
                // not even called for it.
                p.m_bLimitsMet = !p.m_bPractice && StoredTryMetLimits(r, summary, pParams->m_nErrorRateLimit, pParams->m_nSpeedLimit);
            }
            points.push_back(p);
        }
    }
    // The sort is stable, so tries with equal completion times keep the lesson-by-lesson order in
    // which they were collected.
    std::stable_sort(points.begin(), points.end(), [](const SProgressPoint& a, const SProgressPoint& b) {
        return a.m_tmCompleted < b.m_tmCompleted;
    });
    return points;
}

bool CurrentSeriesProgress(const CDataUserInfo& user, std::vector<SProgressPoint>& points)
{
    // The points are cleared before the checks, so the caller sees an empty list on every false
    // return.
    points.clear();
    const int32_t nSeries = user.m_nSelectedDataLessonsIndex;
    if (user.m_bTextFileLesson || nSeries < 0 || nSeries >= static_cast<int32_t>(user.m_arrDataLessons.size()))
        return false;
    points = SeriesProgress(user.m_arrDataLessons[static_cast<size_t>(nSeries)]);
    return true;
}

std::string ResultsCsv(const CDataUserInfo& user)
{
    std::string out = "\xEF\xBB\xBF";
    // The header names ten columns, in the same order in which each row below appends its fields.
    out += "Lektionsreihe;Lektion;Art;Datum;Uhrzeit;Dauer;Zeichen;Geschwindigkeit [Anschl\xC3\xA4ge/Minute];"
           "Fehlerrate [%];Limits erreicht\r\n";
    for (const CDataLessons& series : user.m_arrDataLessons) {
        // The series name is converted from the 8-bit code page to UTF-8, because the whole output
        // is UTF-8. It is escaped once per series and reused for each of its rows.
        const std::string strSeries = CsvField(Cp1250ToUtf8(series.m_strLessonsName));
        for (const SProgressPoint& p : SeriesProgress(series)) {
            out += strSeries;
            out += ';' + std::to_string(p.m_nLessonNumber);
            // A practice try is typed under its lesson's limits but never completes it.
            out += p.m_bPractice ? ";Schw\xC3\xA4" "chen \xC3\xBC" "ben" : ";Lektion";
            out += ';' + p.m_tmCompleted.Format("%d.%m.%Y");
            out += ';' + p.m_tmCompleted.Format("%H:%M:%S");
            out += ';' + FormatTimeSpan(p.m_nSeconds, "%H:%M:%S");
            out += ';' + std::to_string(p.m_nCharacters);
            out += ';' + DecimalComma(p.m_fSpeed, 1);
            out += ';' + DecimalComma(p.m_fErrorPercent, 2);
            // The practice case is checked first, so its limits column never shows ja or nein.
            out += p.m_bPractice ? ";entf\xC3\xA4llt" : p.m_bLimitsMet ? ";ja" : ";nein";
            out += "\r\n";
        }
    }
    return out;
}

SStoreResult WriteResultsCsv(CDataStore& store, const std::string& strPath, const CDataUserInfo& user)
{
    return WriteCsvText(store, strPath, ResultsCsv(user));
}

bool WriteResultsCsv(const std::string& strPath, const CDataUserInfo& user, std::string& strError)
{
    return WriteCsvText(strPath, ResultsCsv(user), strError);
}

SStoreResult WriteCsvText(CDataStore& store, const std::string& strPath, const std::string& strText)
{
    return store.WriteFile(strPath, strText);
}

bool WriteCsvText(const std::string& strPath, const std::string& strText, std::string& strError)
{
    CDataStore store;
    const SStoreResult result = WriteCsvText(store, strPath, strText);
    // The error text is set on every call: empty on success, the store's log text on failure.
    strError = result.Ok() ? std::string() : result.LogText();
    return result.Ok();
}
