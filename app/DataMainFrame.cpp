/*
 * Computes the counts and indicator values of a typing from the text array. The typed part runs up
 * to m_nPosition, and its strokes, error strokes and milliseconds are summed once per call by
 * CountTyped. These sums feed the speed and error indicator scales, the live values and the lesson
 * result record. SetTotals stores the whole text's strokes, and the error strokes the limit
 * allows, in the object's own fields.
 */
#include "app/DataMainFrame.h"

#include "common/Log.h"
#include "data/DataLessonResults.h"

#include <algorithm>

int32_t CDataMainFrame::GetTypedCount() const
{
    const int64_t n = std::min<int64_t>(m_nPosition, static_cast<int64_t>(m_arrTextChars.size()));
    return n > 0 ? static_cast<int32_t>(n) : 0;
}

STypedCounts CDataMainFrame::CountTyped() const
{
    STypedCounts counts;
    counts.nTyped = GetTypedCount();
    const STextChar* p = m_arrTextChars.data();
    for (int32_t i = 0; i < counts.nTyped; ++i) {
        counts.nStrokes += p[i].m_nStrokes;
        // Each wrong keystroke at an entry costs as many strokes as the character needs: a Shift
        // character (2 strokes) typed wrong twice adds 4.
        counts.nErrorStrokes += static_cast<int64_t>(p[i].m_nStrokes) *
                                static_cast<int64_t>(p[i].m_arrErrors.size());
        counts.nTime += p[i].m_nTime;
    }
    return counts;
}

void CDataMainFrame::SetTotals(double fErrorLimit, int32_t& nTotalStrokes,
                               int32_t& nAllowedErrorStrokes)
{
    int64_t total = 0;
    for (const STextChar& tc : m_arrTextChars)
        total += tc.m_nStrokes;
    // The sum is kept in 64 bits and capped at INT32_MAX before it is narrowed to the 32-bit
    // field.
    m_nTotalStrokes = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    // Cut towards zero: a 2.5 per cent limit on 1000 strokes allows 25 error strokes, on 39
    // strokes 0 (0.975 cut).
    m_nAllowedErrorStrokes = static_cast<int32_t>(fErrorLimit * 0.01 * m_nTotalStrokes);
    nTotalStrokes = m_nTotalStrokes;
    nAllowedErrorStrokes = m_nAllowedErrorStrokes;
}

int32_t CDataMainFrame::GetSpeedPercent(int64_t nTimeMs, int32_t nSpeedLimit, int64_t nStrokes)
{
    if (nSpeedLimit <= 0) {
        WriteToAppLog(1, kLogTypingTutorial, "CDataMainFrame::GetSpeedPercent speed limit is 0!");
        return 0;
    }
    if (nStrokes <= 0 || nTimeMs <= 0)
        return 0;
    // Strokes per minute: the seconds per stroke divided into 60. For example, 300 strokes in
    // 60000 ms are 0.2 s per stroke, so 300 per minute.
    const double spm = 60.0 / (nTimeMs * 0.001 / static_cast<double>(nStrokes));
    // Linear up to 95: a limit of 200 and 300 strokes per minute give 300 / 200 * 50 = 75.
    const int64_t p = static_cast<int64_t>(spm / nSpeedLimit * 50.0);
    if (p <= 95)
        return static_cast<int32_t>(p);
    // Above 95 the value grows slowly. f is 1.7 times the limit, and g is the strokes per minute
    // each further point needs. For limit 200: f = 340 and g = (6 * 100 - 340) / 5 = 52, so 500
    // per minute give 95 + 160 / 52 = 98.
    const int64_t f = 17LL * nSpeedLimit / 10;
    const int64_t g = ((1200LL / nSpeedLimit) * 100 - f) / 5;
    // 1200 / nSpeedLimit is an integer division, so a large limit makes g non-positive. Limit 1000
    // gives (100 - 170) / 5 = -14, and the value stays 95.
    if (g <= 0)
        return 95;
    const int64_t above = static_cast<int64_t>(spm - static_cast<double>(f)) / g;
    return static_cast<int32_t>(std::clamp<int64_t>(95 + above, 95, 99));
}

int32_t CDataMainFrame::GetErrorPercent(int64_t nErrorStrokes, int64_t nStrokes, double fErrorLimit)
{
    if (nErrorStrokes <= 0 || fErrorLimit <= 0.0 || nStrokes <= 0)
        return 0;
    // g = error strokes / strokes, r = g / (E / 100). Both are taken as one quotient of
    // exact products, so that an error rate of exactly 1.5 times the limit gives 75.
    const double errors = static_cast<double>(nErrorStrokes);
    const double strokes = static_cast<double>(nStrokes);
    const double r = errors * 100.0 / (strokes * fErrorLimit);
    if (1.5 * fErrorLimit * strokes >= errors * 100.0) // 0.015 * E >= g
        return static_cast<int32_t>(errors * 5000.0 / (strokes * fErrorLimit));
    // Past the linear part, the value is 75 plus the first k from 1 to 24 for which r stays below
    // 1.5 * fErrorLimit plus t times the k-th triangular number, so the steps widen by t, 2t, 3t.
    // If no k qualifies, the value is 99.
    const double t = fErrorLimit > 1.0 ? 0.02 * fErrorLimit / (fErrorLimit - 0.5) : 0.08;
    for (int32_t k = 1; k <= 24; ++k) {
        if (r < 1.5 * fErrorLimit + t * k * (k + 1) / 2.0)
            return 75 + k;
    }
    return 99;
}

SLiveValues CDataMainFrame::GetLiveValues(int32_t nSpeedLimit, double fErrorLimit,
                                          int64_t nIdleMs) const
{
    SLiveValues values;
    const STypedCounts counts = CountTyped();
    // The idle time since the last keystroke is added, so the shown speed falls while the student
    // waits.
    const int64_t time = counts.nTime + nIdleMs;
    values.m_nStrokes = static_cast<int32_t>(std::min<int64_t>(counts.nStrokes, INT32_MAX));
    values.m_nErrorStrokes = static_cast<int32_t>(std::min<int64_t>(counts.nErrorStrokes, INT32_MAX));
    // Whole seconds, cut down; 0 before the first character is typed, even when idle time is
    // given.
    values.m_nElapsedSeconds = m_nPosition > 0 ? static_cast<int32_t>(time / 1000) : 0;
    if (counts.nTyped > 0) {
        values.m_nSpeedValue = GetSpeedPercent(time, nSpeedLimit, counts.nStrokes);
        int64_t recentTime = 0;
        int64_t recentStrokes = 0;
        // The last ten typed entries, or fewer near the start of the text.
        for (int32_t i = std::max(0, counts.nTyped - 10); i < counts.nTyped; ++i) {
            recentTime += m_arrTextChars[i].m_nTime;
            recentStrokes += m_arrTextChars[i].m_nStrokes;
        }
        if (recentStrokes > 0) {
            values.m_nRecentSpeedValue = GetSpeedPercent(recentTime, nSpeedLimit, recentStrokes);
            // Rounded to the nearest by adding half the time first: 10 strokes in 2500 ms give
            // 601250 / 2500 = 240. The result is capped at 99999.
            if (recentTime > 0)
                values.m_nRecentSpeed = static_cast<int32_t>(
                    std::min<int64_t>((recentStrokes * 60000 + recentTime / 2) / recentTime, 99999));
        }
    }
    // Computed even with nothing typed; zero strokes give 0.
    values.m_nErrorValue = GetErrorPercent(counts.nErrorStrokes, counts.nStrokes, fErrorLimit);
    return values;
}

void CDataMainFrame::GetLessonResults(CDataLessonResults& results) const
{
    // Only the two texts are cleared, while the maps are added to, so the caller passes a fresh
    // record.
    results.m_strOriginalText.clear();
    results.m_strUserText.clear();
    const STypedCounts counts = CountTyped();
    results.m_strOriginalText.reserve(static_cast<size_t>(counts.nTyped));
    results.m_strUserText.reserve(static_cast<size_t>(counts.nTyped));
    for (int32_t i = 0; i < counts.nTyped; ++i) {
        const STextChar& tc = m_arrTextChars[i];
        const char c = tc.m_chChar;
        // Milliseconds are summed per target character, so repeats of one character share an
        // entry.
        results.m_mapAverageCharacterSpeed[c] += tc.m_nTime;
        results.m_strOriginalText += c;
        if (!tc.m_arrErrors.empty()) {
            // Every wrong keystroke at this position is appended, in order, under the character
            // that was due.
            std::string& errors = results.m_mapErrorCharacters[c];
            for (const STypedError& e : tc.m_arrErrors)
                errors += e.m_chChar;
            // The user text shows the first wrong keystroke in place of the due character.
            results.m_strUserText += tc.m_arrErrors.front().m_chChar;
        } else {
            results.m_strUserText += c;
        }
    }
    results.m_nStrokes = counts.nStrokes;
    results.m_nErrorStrokes = counts.nErrorStrokes;
    results.m_nTimeMs = counts.nTime;
    results.m_fErrorRate = TryErrorRate(results);
    results.m_fTypingSpeed = TryTypingSpeed(results);
    // Whole seconds, cut down.
    results.m_tmspanDuration = counts.nTime / 1000;
    results.m_tmLessonCompleted = CTvkDateTime::GetCurrentTime();
    results.m_nLessonType = 0;
    results.CalculateAllValues(counts.nTyped);
}
