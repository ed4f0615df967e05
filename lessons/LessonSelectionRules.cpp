/*
 * Applies the rules of the lesson selection pages to a student record: which page follows a
 * choice, which series is worked on, and what the lesson list and the limit fields show and
 * accept. The record holds the series in use twice: as the working copy m_dataLessons and as the
 * entry of m_arrDataLessons at m_nSelectedDataLessonsIndex. m_bNewLessonSeries marks a working
 * copy that is not yet in the list. SelectExistingSeries, ApplyLessonChoice, DropNewLessonSeries
 * and ApplyLessonIndex keep the two copies in step, and ApplyLessonChoice must come after the
 * new-series pages have filled the working copy, since it appends that copy.
 */
#include "lessons/LessonSelectionRules.h"

#include "common/GermanNumber.h"
#include "data/TimeSpanFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

// One decimal with a decimal comma, as the German pages write it.
std::string FormatOneDecimal(double fValue)
{
    return GermanDecimal(fValue, 1);
}

} // namespace

int32_t LessonTypeNextPage(int32_t nChoice, int32_t nMode)
{
    // Any mode other than the start mode counts from 0. For example, kChoiceNewSeries gives 3 in
    // the start wizard and 1 otherwise.
    const int32_t nFirst = nMode == kLessonTypeModeStart ? 2 : 0; // index of the lesson-type page
    switch (nChoice) {
    case kChoiceExistingSeries:
        return nFirst + 2;
    case kChoiceNewSeries:
        return nFirst + 1;
    case kChoiceTextFile:
        return nFirst + 3;
    default:
        return -1;
    }
}

int64_t SumOfTries(const CDataLessons& series)
{
    int64_t nSum = 0;
    for (const CDataOneLessonResults& summary : series.m_arrDataOneLessonResults)
        nSum += summary.m_nTry;
    return nSum;
}

bool SelectExistingSeries(CDataUserInfo& record, int64_t nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int64_t>(record.m_arrDataLessons.size()))
        return false;
    // The working series is a copy, so changes to it reach the list only where ApplyLessonChoice
    // writes them back.
    record.m_dataLessons = record.m_arrDataLessons[static_cast<size_t>(nIndex)];
    record.m_nSelectedDataLessonsIndex = static_cast<int32_t>(nIndex);
    record.m_bNewLessonSeries = 0;
    return true;
}

int32_t LastOfferedLesson(const CDataLessons& series)
{
    const int32_t nLessons = static_cast<int32_t>(series.m_arrDataLessonParameters.size());
    if (nLessons == 0)
        return -1;
    int32_t a = -1, b = -1;
    for (const CDataOneLessonResults& summary : series.m_arrDataOneLessonResults) {
        if (summary.m_bCompleted)
            a = std::max(a, summary.m_nLesson);
        if (summary.m_nTry > 0)
            b = std::max(b, summary.m_nLesson);
    }
    // Example: lessons up to 3 completed (a = 3) and lesson 6 tried (b = 6) give max(4, 6) = 6.
    // Without any results, a = b = -1 gives 0, the first lesson.
    return std::clamp(std::max(a + 1, b), 0, nLessons - 1);
}

bool LessonRowTexts(const CDataLessons& series, int32_t j, std::array<std::string, 9>& arrColumns)
{
    if (j < 0 || j >= static_cast<int32_t>(series.m_arrDataLessonParameters.size()))
        return false;
    const CDataLessonParameters& lesson = series.m_arrDataLessonParameters[static_cast<size_t>(j)];
    arrColumns[0] = std::to_string(lesson.m_nLessonNumber);
    std::string strDescription;
    // CR is dropped and LF becomes a blank, so "A\r\nB" shows as "A B" in one cell.
    for (char ch : lesson.m_strLessonDescription) {
        if (ch == '\r')
            continue;
        strDescription += ch == '\n' ? ' ' : ch;
    }
    arrColumns[1] = strDescription;
    arrColumns[2] = std::to_string(lesson.m_nSpeedLimit);
    // The limit is kept in tenths of a per cent, so 25 shows as "2,5".
    arrColumns[3] = FormatOneDecimal(lesson.m_nErrorRateLimit * 0.1);

    const CDataOneLessonResults* pSummary = nullptr;
    if (j < static_cast<int32_t>(series.m_arrDataOneLessonResults.size())) {
        pSummary = &series.m_arrDataOneLessonResults[static_cast<size_t>(j)];
        // A summary whose last try still has the default time counts as never tried, even though
        // it exists.
        if (pSummary->m_tmLastTry == CDataOneLessonResults::DefaultLastTry())
            pSummary = nullptr;
    }
    if (!pSummary) {
        arrColumns[4] = "0";
        for (int i = 5; i < 9; ++i)
            arrColumns[i] = "-";
        return true;
    }
    arrColumns[4] = std::to_string(pSummary->m_nTry);
    arrColumns[5] = FormatTimeSpan(pSummary->m_tmspanDuration, "%H:%M:%S");
    arrColumns[6] = pSummary->m_tmLastTry.Format("%H:%M:%S %d.%m.%Y");
    if (pSummary->m_fBestTypingSpeed == 0.0) {
        arrColumns[7] = "-";
        arrColumns[8] = "-";
    } else {
        arrColumns[7] = FormatOneDecimal(pSummary->m_fBestTypingSpeed);
        // The best error rate is scaled by 100 before it is shown, so 0.034 shows as "3,4".
        arrColumns[8] = FormatOneDecimal(pSummary->m_fBestErrorRate * 100.0);
    }
    return true;
}

std::string TrimBlanks(const std::string& strText)
{
    const char* pszBlanks = " \t\r\n\v\f";
    const size_t nFirst = strText.find_first_not_of(pszBlanks);
    if (nFirst == std::string::npos)
        return std::string();
    const size_t nLast = strText.find_last_not_of(pszBlanks);
    return strText.substr(nFirst, nLast - nFirst + 1);
}

int32_t ParseLimitField(const std::string& strText, int32_t nMin, int32_t nMax, int32_t& nValue)
{
    const std::string strTrimmed = TrimBlanks(strText);
    if (strTrimmed.empty())
        return 1;
    const char* pBegin = strTrimmed.data();
    const char* pEnd = pBegin + strTrimmed.size();
    // std::from_chars takes a leading minus but not a plus, so one plus is stepped over here.
    if (*pBegin == '+')
        ++pBegin;
    int64_t nParsed = 0;
    const auto result = std::from_chars(pBegin, pEnd, nParsed);
    // A number too long for 64 bits reports 2 (out of range) rather than 1.
    if (result.ec == std::errc::result_out_of_range)
        return 2;
    // Trailing text such as "12a" leaves ptr short of the end, so it reports 1.
    if (result.ec != std::errc() || result.ptr != pEnd)
        return 1;
    if (nParsed < nMin || nParsed > nMax)
        return 2;
    nValue = static_cast<int32_t>(nParsed);
    return 0;
}

bool ApplyLessonChoice(CDataUserInfo& record, int32_t nLesson)
{
    if (record.m_bNewLessonSeries) {
        // The new series is appended first, so that its index and selected lesson below refer to
        // the stored entry.
        record.m_arrDataLessons.push_back(record.m_dataLessons);
        record.m_nSelectedDataLessonsIndex = static_cast<int32_t>(record.m_arrDataLessons.size()) - 1;
        record.m_bNewLessonSeries = 0;
    }
    const int32_t nSeries = record.m_nSelectedDataLessonsIndex;
    if (nSeries < 0 || nSeries >= static_cast<int32_t>(record.m_arrDataLessons.size()))
        return false;
    record.m_dataLessons.m_nSelectedLessonIndex = nLesson;
    // Both copies get the lesson, so the stored entry matches the working series.
    record.m_arrDataLessons[static_cast<size_t>(nSeries)].m_nSelectedLessonIndex = nLesson;
    return true;
}

void DropNewLessonSeries(CDataUserInfo& record)
{
    record.m_bNewLessonSeries = 0;
    const int32_t nSeries = record.m_nSelectedDataLessonsIndex;
    // Without a valid index there is no series in use, and the working series is emptied instead.
    if (nSeries >= 0 && nSeries < static_cast<int32_t>(record.m_arrDataLessons.size()))
        record.m_dataLessons = record.m_arrDataLessons[static_cast<size_t>(nSeries)];
    else
        record.m_dataLessons.Reset();
}

bool ApplyLessonIndex(CDataUserInfo& record, int32_t nLesson)
{
    // Dropping first keeps a leftover new series from being appended by ApplyLessonChoice.
    DropNewLessonSeries(record);
    return ApplyLessonChoice(record, nLesson);
}

std::string TextFileStartSet(const CDataUserInfo& student, const std::string& strRemembered,
                             const std::vector<CDataConfigSet>& arrSets)
{
    auto known = [&](const std::string& strName) {
        // An empty name never counts as known, so a series without a set name falls through to the
        // next candidate.
        return !strName.empty() && std::any_of(arrSets.begin(), arrSets.end(),
                                                [&](const CDataConfigSet& set) { return set.m_strName == strName; });
    };
    // Candidates in order: the series in use, then the first series, then the remembered name.
    const int32_t nSeries = student.m_nSelectedDataLessonsIndex;
    if (nSeries >= 0 && nSeries < static_cast<int32_t>(student.m_arrDataLessons.size()) &&
        known(student.m_arrDataLessons[static_cast<size_t>(nSeries)].m_strDataConfigSetName))
        return student.m_arrDataLessons[static_cast<size_t>(nSeries)].m_strDataConfigSetName;
    if (!student.m_arrDataLessons.empty() && known(student.m_arrDataLessons.front().m_strDataConfigSetName))
        return student.m_arrDataLessons.front().m_strDataConfigSetName;
    return known(strRemembered) ? strRemembered : std::string();
}
