/*
 * Turns stored typing tries into per-character figures. One pass per try counts how often each
 * byte was expected and how often the byte typed at the same index differed, weighting each try by
 * exponential decay with the newest at full weight. A second pass divides the summed milliseconds
 * by occurrences and strokes and scores each character against the median speed. Stroke tables
 * built from a keyboard's keys supply those strokes. The figures then feed a per-key view that
 * takes the worst score of each key's characters, a colour blend and a 0–9 digit.
 */
#include "app/WeaknessFigures.h"

#include "data/DataLessonResults.h"
#include "data/DataConfigSet.h"
#include "data/DataLessons.h"
#include "lessons/LessonText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {
inline size_t Byte(char ch)
{
    return static_cast<unsigned char>(ch);
}
} // namespace

// Every byte counts as one stroke, so ms per stroke equals ms per character.
StrokeTable UniformStrokeTable()
{
    StrokeTable table;
    table.fill(1);
    return table;
}

StrokeTable StrokeTableOf(const CDataKeyboard& keyboard)
{
    StrokeTable table;
    table.fill(0);
    // Keeps the fewest strokes offered for a byte, with 0 meaning unset. If 'A' is the Shift
    // character of one key (2) and the AltGr-Shift character of another (3), its slot stays 2.
    // Byte 0 is skipped, so keys without a Shift or AltGr character claim nothing.
    auto offer = [&](char ch, uint8_t nStrokes) {
        if (ch == 0)
            return;
        uint8_t& slot = table[Byte(ch)];
        if (slot == 0 || nStrokes < slot)
            slot = nStrokes;
    };
    for (const CDataKey& key : keyboard.m_arrKeys) {
        // Only these three names are matched, case-sensitively; any other multi-character name
        // gives no main character, but its Shift and AltGr characters are still offered.
        if (key.m_strMainChar.size() == 1)
            offer(key.m_strMainChar[0], 1);
        else if (key.m_strMainChar == "Space")
            offer(' ', 1);
        else if (key.m_strMainChar == "Enter")
            offer('\n', 1);
        else if (key.m_strMainChar == "Tab")
            offer('\t', 1);
        offer(key.m_chShiftChar, 2);
        offer(key.m_chAltChar, 2);
        offer(key.m_chAltShiftChar, 3);
    }
    // Bytes no key types become 1, so later divisions by strokes never divide by zero.
    for (uint8_t& slot : table)
        if (slot == 0)
            slot = 1;
    return table;
}

StrokeTable StrokeTableForSet(const std::vector<CDataConfigSet>& arrSets, const std::string& strSetName)
{
    // The first set with that exact name wins.
    for (const CDataConfigSet& set : arrSets)
        if (set.m_strName == strSetName)
            return StrokeTableOf(set.m_dataKeyboard);
    return UniformStrokeTable();
}

double WeaknessScore(double fErrorRate, double fSlowness)
{
    const double e = std::clamp(fErrorRate / kWeaknessErrorRateFull, 0.0, 1.0);
    const double s = std::clamp((fSlowness - 1.0) / (kWeaknessSlownessFull - 1.0), 0.0, 1.0);
    return 1.0 - (1.0 - e) * (1.0 - s);
}

bool SWeaknessFigures::HasData() const
{
    return std::any_of(m_arrChars.begin(), m_arrChars.end(), [](const SCharWeakness& c) { return c.m_bEnoughData; });
}

const SCharWeakness* SWeaknessFigures::Find(char ch) const
{
    for (const SCharWeakness& c : m_arrChars)
        if (c.m_ch == ch)
            return &c;
    return nullptr;
}

std::string SWeaknessFigures::Weakest(size_t nMax, double fMinScore) const
{
    // Characters without enough data are left out even when fMinScore is 0, and nMax 0 gives an
    // empty string.
    std::vector<const SCharWeakness*> ranked;
    for (const SCharWeakness& c : m_arrChars)
        if (c.m_bEnoughData && c.m_fScore >= fMinScore)
            ranked.push_back(&c);
    std::sort(ranked.begin(), ranked.end(), [](const SCharWeakness* a, const SCharWeakness* b) {
        if (a->m_fScore != b->m_fScore)
            return a->m_fScore > b->m_fScore;
        if (a->m_fErrorRate != b->m_fErrorRate)
            return a->m_fErrorRate > b->m_fErrorRate;
        // The unsigned byte as the last key makes the order total, so equal scores and rates
        // always come out the same way.
        return Byte(a->m_ch) < Byte(b->m_ch);
    });
    std::string out;
    for (size_t i = 0; i < ranked.size() && i < nMax; ++i)
        out += ranked[i]->m_ch;
    return out;
}

SWeaknessFigures ComputeWeakness(const std::vector<const CDataLessonResults*>& arrTries, const std::string& strChars,
                                 const StrokeTable& strokes, int32_t nMinOccurrences, double fHalfLifeTries)
{
    // One pass over every try's two texts into counts per byte; the weights are applied per
    // try to the 256 sums, not per character.
    std::array<int64_t, 256> nOcc{};
    std::array<int64_t, 256> nErr{};
    std::array<double, 256> fOcc{};
    std::array<double, 256> fErr{};
    std::array<double, 256> fMs{};
    // Allocated only when some try has error characters; while it stays empty, every
    // m_strTypedInstead stays empty.
    std::vector<std::array<int32_t, 256>> instead; // [expected][typed], made at the first error

    const size_t nTries = arrTries.size();
    // With a half-life of 20 tries the decay is about 0.966 per try, so the 21st newest try weighs
    // 0.5. A half-life of 0 or less makes the decay 0: only the newest try keeps weight, yet older
    // tries still count in the unweighted totals.
    const double fDecay = fHalfLifeTries > 0 ? std::pow(0.5, 1.0 / fHalfLifeTries) : 0.0;
    double fWeight = 1.0;
    std::array<int32_t, 256> occ{};
    std::array<std::array<int32_t, 256>, 4> occ4{};
    std::array<int32_t, 256> err{};
    for (size_t k = nTries; k-- > 0;) { // newest first: the weight shrinks step by step
        const CDataLessonResults* pTry = arrTries[k];
        // A null entry is skipped but still ages the older tries, so weights follow positions in
        // arrTries.
        if (!pTry) {
            fWeight *= fDecay;
            continue;
        }
        // occ needs no clearing here because it is fully overwritten below.
        for (auto& table : occ4)
            table.fill(0);
        err.fill(0);
        const std::string& orig = pTry->m_strOriginalText;
        const std::string& user = pTry->m_strUserText;
        const size_t nOrig = orig.size();
        // Errors compare only the bytes at the same index. Expected bytes past the end of the user
        // text count as occurrences but never as errors.
        const size_t nBoth = std::min(nOrig, user.size());
        const unsigned char* po = reinterpret_cast<const unsigned char*>(orig.data());
        const unsigned char* pu = reinterpret_cast<const unsigned char*>(user.data());
        // Occurrences into four tables in turn, so that a repeated character does not wait for
        // its own count; wrong first keystrokes are rare, so eight places are compared at once.
        size_t i = 0;
        for (; i + 4 <= nOrig; i += 4) {
            ++occ4[0][po[i]];
            ++occ4[1][po[i + 1]];
            ++occ4[2][po[i + 2]];
            ++occ4[3][po[i + 3]];
        }
        for (; i < nOrig; ++i)
            ++occ4[0][po[i]];
        // Equal 8-byte blocks are skipped whole; a differing block is rechecked byte by byte,
        // adding 0 or 1 per position.
        for (i = 0; i + 8 <= nBoth; i += 8) {
            uint64_t a, b;
            std::memcpy(&a, po + i, 8);
            std::memcpy(&b, pu + i, 8);
            if (a == b)
                continue;
            for (size_t k = i; k < i + 8; ++k)
                err[po[k]] += po[k] != pu[k];
        }
        for (; i < nBoth; ++i)
            err[po[i]] += po[i] != pu[i];
        for (size_t b = 0; b < 256; ++b)
            occ[b] = occ4[0][b] + occ4[1][b] + occ4[2][b] + occ4[3][b];
        // Bytes absent from this try leave every sum unchanged.
        for (size_t b = 0; b < 256; ++b) {
            if (occ[b] == 0)
                continue;
            nOcc[b] += occ[b];
            nErr[b] += err[b];
            fOcc[b] += fWeight * occ[b];
            fErr[b] += fWeight * err[b];
        }
        // Time is booked only for bytes expected in this try and only for positive values.
        for (const auto& [ch, ms] : pTry->m_mapAverageCharacterSpeed)
            if (occ[Byte(ch)] > 0 && ms > 0)
                fMs[Byte(ch)] += fWeight * ms;
        if (!pTry->m_mapErrorCharacters.empty()) {
            if (instead.empty())
                instead.resize(256);
            // Each character of the wrong string counts once, repeats included.
            for (const auto& [ch, wrong] : pTry->m_mapErrorCharacters)
                for (char w : wrong)
                    ++instead[Byte(ch)][Byte(w)];
        }
        fWeight *= fDecay;
    }

    SWeaknessFigures figures;
    figures.m_nTries = static_cast<int32_t>(nTries);
    std::string chars = strChars;
    // Without requested characters, every byte expected at least once is reported, in byte order.
    if (chars.empty()) {
        for (size_t b = 0; b < 256; ++b)
            if (nOcc[b] > 0)
                chars += static_cast<char>(b);
    }
    // A character listed twice is reported once, at its first place.
    std::array<bool, 256> seen{};
    for (char ch : chars) {
        if (seen[Byte(ch)])
            continue;
        seen[Byte(ch)] = true;
        const size_t b = Byte(ch);
        SCharWeakness c;
        c.m_ch = ch;
        c.m_nOccurrences = static_cast<int32_t>(nOcc[b]);
        // Unweighted: occurrences times the strokes of the byte.
        c.m_nStrokes = static_cast<int32_t>(nOcc[b] * strokes[b]);
        c.m_nErrors = static_cast<int32_t>(nErr[b]);
        // fOcc can be 0 while nOcc is not, when only zero-weight tries hold the byte; rate and
        // speed then stay 0.
        if (fOcc[b] > 0) {
            c.m_fErrorRate = fErr[b] / fOcc[b];
            // For instance, 3000 weighted ms over 10 weighted occurrences of a two-stroke capital
            // gives 150 ms per stroke.
            c.m_fMsPerStroke = fMs[b] / (fOcc[b] * std::max<int>(1, strokes[b]));
        }
        // The second test means a minimum of 0 or less still needs one occurrence.
        c.m_bEnoughData = c.m_nOccurrences >= nMinOccurrences && c.m_nOccurrences > 0;
        if (!instead.empty()) {
            std::vector<std::pair<int32_t, size_t>> wrong;
            for (size_t w = 0; w < 256; ++w)
                if (instead[b][w] > 0)
                    wrong.emplace_back(instead[b][w], w);
            // By count descending, ties by lower byte: 'x' 3, 'c' 3 and 'v' 1 give "cxv".
            std::sort(wrong.begin(), wrong.end(), [](const auto& x, const auto& y) {
                return x.first != y.first ? x.first > y.first : x.second < y.second;
            });
            for (const auto& w : wrong)
                c.m_strTypedInstead += static_cast<char>(w.second);
        }
        figures.m_arrChars.push_back(std::move(c));
    }

    // The median uses only reported characters that have enough data and a positive speed; 100,
    // 120, 200 and 300 give 160.
    std::vector<double> speeds;
    for (const SCharWeakness& c : figures.m_arrChars)
        if (c.m_bEnoughData && c.m_fMsPerStroke > 0)
            speeds.push_back(c.m_fMsPerStroke);
    if (!speeds.empty()) {
        std::sort(speeds.begin(), speeds.end());
        const size_t n = speeds.size();
        figures.m_fMedianMsPerStroke = n % 2 ? speeds[n / 2] : (speeds[n / 2 - 1] + speeds[n / 2]) / 2.0;
    }
    // Slowness stays 0 without a median or a speed; only characters with enough data get a score,
    // the rest keep 0.
    for (SCharWeakness& c : figures.m_arrChars) {
        if (figures.m_fMedianMsPerStroke > 0 && c.m_fMsPerStroke > 0)
            c.m_fSlowness = c.m_fMsPerStroke / figures.m_fMedianMsPerStroke;
        if (c.m_bEnoughData)
            c.m_fScore = WeaknessScore(c.m_fErrorRate, c.m_fSlowness);
    }
    return figures;
}

std::vector<const CDataLessonResults*> SeriesTriesInOrder(const CDataLessons& series)
{
    std::vector<const CDataLessonResults*> tries;
    for (const CDataOneLessonResults& summary : series.m_arrDataOneLessonResults)
        for (const CDataLessonResults& r : summary.m_arrLessonResults)
            tries.push_back(&r);
    // stable_sort keeps lesson order, then results order, among tries completed at the same time.
    // The pointers refer into series.
    std::stable_sort(tries.begin(), tries.end(), [](const CDataLessonResults* a, const CDataLessonResults* b) {
        return a->m_tmLessonCompleted < b->m_tmLessonCompleted;
    });
    return tries;
}

std::string TaughtCharacters(const CDataLessons& series, int32_t nLessonIndex)
{
    std::string separators;
    std::string newChars;
    // Only the allowed characters are used; separators and newChars are discarded.
    const std::string allowed = GetAllowedCharacters(series, nLessonIndex, separators, newChars);
    std::string out;
    std::array<bool, 256> seen{};
    // Keeps the first occurrence of each byte, so the teaching order survives.
    for (char ch : allowed) {
        if (!seen[Byte(ch)])
            out += ch;
        seen[Byte(ch)] = true;
    }
    return out;
}

SWeaknessFigures SeriesWeakness(const CDataLessons& series, const StrokeTable& strokes)
{
    const std::string taught = TaughtCharacters(series, series.m_nSelectedLessonIndex);
    // Nothing taught yields empty figures, with m_nTries 0.
    if (taught.empty())
        return SWeaknessFigures();
    return ComputeWeakness(SeriesTriesInOrder(series), taught, strokes);
}

std::vector<SCharTrendPoint> CharTrend(const std::vector<const CDataLessonResults*>& arrTries, char ch,
                                       const StrokeTable& strokes)
{
    std::vector<SCharTrendPoint> points;
    // Unweighted, one point per try that expects ch. m_nTry is the index in arrTries, null entries
    // included.
    for (size_t k = 0; k < arrTries.size(); ++k) {
        const CDataLessonResults* pTry = arrTries[k];
        if (!pTry)
            continue;
        const std::string& orig = pTry->m_strOriginalText;
        const std::string& user = pTry->m_strUserText;
        int32_t nOcc = 0;
        int32_t nErr = 0;
        for (size_t i = 0; i < orig.size(); ++i) {
            if (orig[i] != ch)
                continue;
            ++nOcc;
            if (i < user.size() && user[i] != ch)
                ++nErr;
        }
        if (nOcc == 0)
            continue;
        SCharTrendPoint p;
        p.m_nTry = static_cast<int32_t>(k);
        p.m_tmCompleted = pTry->m_tmLessonCompleted;
        p.m_nOccurrences = nOcc;
        p.m_fErrorRate = static_cast<double>(nErr) / nOcc;
        const auto it = pTry->m_mapAverageCharacterSpeed.find(ch);
        if (it != pTry->m_mapAverageCharacterSpeed.end() && it->second > 0)
            p.m_fMsPerStroke = static_cast<double>(it->second) / (nOcc * std::max<int>(1, strokes[Byte(ch)]));
        points.push_back(p);
    }
    return points;
}

std::vector<SKeyWeakness> KeyWeakness(const CDataKeyboard& keyboard, const SWeaknessFigures& figures)
{
    std::vector<SKeyWeakness> keys;
    // Every key gets an entry, even one that types no character, so m_nKey matches the keyboard
    // index.
    for (size_t i = 0; i < keyboard.m_arrKeys.size(); ++i) {
        const CDataKey& key = keyboard.m_arrKeys[i];
        SKeyWeakness k;
        k.m_nKey = static_cast<int32_t>(i);
        if (key.m_strMainChar.size() == 1)
            k.m_strChars += key.m_strMainChar[0];
        else if (key.m_strMainChar == "Space")
            k.m_strChars += ' ';
        else if (key.m_strMainChar == "Enter")
            k.m_strChars += '\n';
        else if (key.m_strMainChar == "Tab")
            k.m_strChars += '\t';
        // A Shift or AltGr character already on the key is not added twice.
        for (char ch : {key.m_chShiftChar, key.m_chAltChar, key.m_chAltShiftChar})
            if (ch != 0 && k.m_strChars.find(ch) == std::string::npos)
                k.m_strChars += ch;
        for (char ch : k.m_strChars) {
            const SCharWeakness* pChar = figures.Find(ch);
            if (!pChar)
                continue;
            k.m_bKnown = true;
            if (pChar->m_bEnoughData) {
                // The first character with enough data replaces the initial 0; later ones can only
                // raise the score.
                k.m_fScore = k.m_bEnoughData ? std::max(k.m_fScore, pChar->m_fScore) : pChar->m_fScore;
                k.m_bEnoughData = true;
            }
        }
        keys.push_back(std::move(k));
    }
    return keys;
}

SWeaknessRgb WeaknessTint(double fScore, bool bEnoughData)
{
    if (!bEnoughData)
        return kWeaknessNoData;
    const double f = std::clamp(fScore, 0.0, 1.0);
    // Below 0.5 the tint runs from good to middle, from 0.5 on from middle to weak. A score of
    // 0.75 gives t = 0.5 and red 250 + (215 - 250) * 0.5 = 232.5, rounded to 233.
    const SWeaknessRgb& a = f < 0.5 ? kWeaknessGood : kWeaknessMiddle;
    const SWeaknessRgb& b = f < 0.5 ? kWeaknessMiddle : kWeaknessWeak;
    const double t = f < 0.5 ? f * 2.0 : (f - 0.5) * 2.0;
    // uint8_t operands are promoted to int, so a negative difference such as 215 - 250 works.
    auto mix = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return SWeaknessRgb{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

int32_t WeaknessDigit(double fScore)
{
    // Multiplying by 9.999 keeps a score of 1 at digit 9 instead of 10; 0.5 gives 4.9995, so digit
    // 4.
    return std::clamp(static_cast<int32_t>(std::floor(std::clamp(fScore, 0.0, 1.0) * 9.999)), 0, 9);
}
