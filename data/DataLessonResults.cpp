/*
 * Works out the figures of typing tries and the summary of one lesson's tries. TryErrorRate and
 * TryTypingSpeed prefer a try's raw counts over its rounded stored rates, and AddTry, LimitsMet
 * and StoredTryMetLimits all judge tries through them. CollectErrorWords compares the expected and
 * typed texts of every try to put mistyped words in front of a new lesson text.
 */
#include "data/DataLessonResults.h"

#include "common/Log.h"

#include <algorithm>

CDataLessonResults::CDataLessonResults()
    : m_tmLessonCompleted(CTvkDateTime::GetCurrentTime())
{
}

void CDataLessonResults::Reset()
{
    *this = CDataLessonResults();
}

void CDataLessonResults::CalculateAllValues(int32_t nCount)
{
    std::string strAll = m_strOriginalText;
    if (nCount > 0 && static_cast<size_t>(nCount) < strAll.size())
        strAll.resize(static_cast<size_t>(nCount));
    m_mapCharacterCount.clear();

    int32_t nForSure = 0;
    // Each pass moves every copy of the first remaining character to the end, then counts and
    // drops them: "abca" gives a=2, b=1, c=1.
    while (nForSure < 5000 && !strAll.empty()) {
        ++nForSure;
        const char ch = strAll.front();
        const auto end = std::remove(strAll.begin(), strAll.end(), ch);
        m_mapCharacterCount[ch] = static_cast<int32_t>(strAll.end() - end);
        strAll.erase(end, strAll.end());
    }
    if (nForSure > 4500)
        WriteToAppLog(1, kLogLessonData, "CDataLessonResults::CalculateAllValues nForSure>4500");
    if (!strAll.empty())
        WriteToAppLog(1, kLogLessonData, "CDataLessonResults::CalculateAllValues strAll must be empty");
}

double TryErrorRate(const CDataLessonResults& results)
{
    if (!results.HasCounts())
        return results.m_fErrorRate;
    return results.m_nStrokes > 0
               ? static_cast<double>(results.m_nErrorStrokes) / static_cast<double>(results.m_nStrokes)
               : 0.0;
}

double TryTypingSpeed(const CDataLessonResults& results)
{
    if (!results.HasCounts())
        return results.m_fTypingSpeed;
    // 400 strokes in 120000 ms give 400 * 1000 / 120000 * 60 = 200 strokes per minute.
    return results.m_nTimeMs > 0
               ? static_cast<double>(results.m_nStrokes) * 1000.0 / static_cast<double>(results.m_nTimeMs) * 60.0
               : 0.0;
}

void CDataOneLessonResults::AddTry(const CDataLessonResults& results, int32_t nLesson,
                                   bool bLimitsMet, bool bCompleted)
{
    m_arrLessonResults.push_back(results);
    m_arrLessonResults.back().m_nTypedToEnd = bCompleted ? 1 : 0;
    m_nLesson = nLesson;
    m_nTry += 1;
    m_tmLastTry = results.m_tmLessonCompleted;
    m_tmspanDuration += results.m_tmspanDuration;
    // Only ever set, never cleared: one try that met the limits keeps the lesson completed.
    if (bLimitsMet)
        m_bCompleted = 1;
    if (bCompleted) {
        m_fBestErrorRate = std::min(m_fBestErrorRate, TryErrorRate(results));
        m_fBestTypingSpeed = std::max(m_fBestTypingSpeed, TryTypingSpeed(results));
    }
}

bool LimitsMet(const CDataLessonResults& results, int32_t nErrorRateLimit, int32_t nSpeedLimit,
               bool bCompleted)
{
    // 0.001 turns tenths of a per cent into a fraction: a limit of 50 lets a rate of 0.049 pass,
    // but not 0.05.
    return bCompleted && nErrorRateLimit * 0.001 > TryErrorRate(results) &&
           nSpeedLimit < TryTypingSpeed(results);
}

bool StoredTryMetLimits(const CDataLessonResults& results, const CDataOneLessonResults& summary,
                        int32_t nErrorRateLimit, int32_t nSpeedLimit)
{
    if (results.m_nTypedToEnd >= 0)
        return LimitsMet(results, nErrorRateLimit, nSpeedLimit, results.m_nTypedToEnd != 0);
    if (!summary.m_bCompleted)
        return false;
    // The stored figures are rounded alike (3 and 1 decimals), so the best values compare exactly;
    // the allowance only covers binary rounding.
    const bool bWithinBest = results.m_fErrorRate >= summary.m_fBestErrorRate - 1e-9 &&
                             results.m_fTypingSpeed <= summary.m_fBestTypingSpeed + 1e-9;
    // AddTry fed every completed try into the bests, so a try better than them was not typed to
    // its end; a try within them is checked as if it was.
    return bWithinBest && LimitsMet(results, nErrorRateLimit, nSpeedLimit, true);
}

namespace {

bool IsWordSeparator(char ch)
{
    return ch == '\r' || ch == '\n' || ch == '\t' || ch == ' ';
}

} // namespace

std::string CollectErrorWords(const CDataOneLessonResults& summary, std::string& strLessonText)
{
    const auto sepIt = std::find_if(strLessonText.begin(), strLessonText.end(), IsWordSeparator);
    const bool bHasSep = sepIt != strLessonText.end();
    const char chSep = bHasSep ? *sepIt : '\0';

    std::string strList;
    auto flushWord = [&](std::string& word, bool& bWrong) {
        if (bWrong) {
            strList += word;
            if (bHasSep)
                strList += chSep;
        }
        word.clear();
        bWrong = false;
    };
    // Newest try first; a word is listed again for every place and every try in which it was
    // mistyped.
    for (auto it = summary.m_arrLessonResults.rbegin(); it != summary.m_arrLessonResults.rend(); ++it) {
        const std::string& orig = it->m_strOriginalText;
        const std::string& user = it->m_strUserText;
        const size_t n = std::min(orig.size(), user.size());
        std::string word;
        bool bWrong = false;
        for (size_t i = 0; i < n; ++i) {
            // A separator closes the word; what was typed at the separator itself is not checked.
            if (IsWordSeparator(orig[i])) {
                flushWord(word, bWrong);
                continue;
            }
            word += orig[i];
            if (orig[i] != user[i])
                bWrong = true;
        }
        flushWord(word, bWrong);
    }
    if (strList.empty())
        return strList;

    const size_t m = strLessonText.size() / 10;
    if (strList.size() < m) {
        strLessonText = bHasSep ? strList + chSep + strLessonText : strList + strLessonText;
        return strList;
    }
    // A 200-character text gives m = 20: from "abc def ghij klmnop qrs " the prefix "abc def ghij
    // klmnop " is cut at its last space, and that part goes in front with one space.
    std::string strPrefix = strList.substr(0, std::min(m, strList.size()));
    if (!bHasSep) {
        strLessonText = strPrefix + strLessonText;
        return strList;
    }
    const size_t lastSep = strPrefix.rfind(chSep);
    // A prefix without a separator, meaning a first word longer than m, leaves the text unchanged.
    if (lastSep != std::string::npos)
        strLessonText = strPrefix.substr(0, lastSep) + chSep + strLessonText;
    return strList;
}
