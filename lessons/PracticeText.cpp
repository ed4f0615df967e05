#include "lessons/PracticeText.h"

#include "common/Log.h"
#include "store/DataFiles.h"
#include "data/DataLessons.h"
#include "format/Data_tvkCoding.h"
#include "store/CodedFile.h"
#include "lessons/LessonText.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// The ordinary words: distinct words of the source up to this summed length; the words for each
// weak character: up to this many. Enough variety for a lesson of 1200 characters.
constexpr int32_t kOrdinaryTotal = 6000;
constexpr size_t kWeakWordsEach = 80;
constexpr int32_t kMaxWeakRun = 3; // weak words in a row before an ordinary one
constexpr double kShareMargin = 1.1; // aim a little above the promise: the end of the text is cut

inline size_t Byte(char ch)
{
    return static_cast<unsigned char>(ch);
}

// A small generator of its own (splitmix64), so the text depends on the seed alone and the
// program's other random numbers stay untouched.
class CPracticeRandom
{
public:
    explicit CPracticeRandom(uint64_t nSeed) : m_nState(nSeed) {}
    uint64_t Next()
    {
        uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }

private:
    uint64_t m_nState;
};

bool IsGap(char ch)
{
    return ch == ' ' || ch == '\n' || ch == '\t' || ch == '\r';
}

struct SPool
{
    std::vector<std::string> m_arrWords;          // ordinary words, then added weak words
    size_t m_nOrdinary = 0;                       // the first m_nOrdinary are the ordinary ones
    std::string m_strWeak;                        // the raised characters
    std::vector<std::vector<size_t>> m_arrCandidates; // per raised character: words holding it
    std::array<double, 256> m_arrShare{};         // share in the ordinary words
    std::string m_strGap;                         // between two words
};

int32_t CountOf(const std::string& s, char ch)
{
    return static_cast<int32_t>(std::count(s.begin(), s.end(), ch));
}

// Random short words of the characters (each 3 to 6 long), holding chMust at least once when it
// is not 0.
std::vector<std::string> Drills(const std::string& strChars, char chMust, size_t nCount, CPracticeRandom& random)
{
    std::vector<std::string> out;
    if (strChars.empty())
        return out;
    for (size_t i = 0; i < nCount; ++i) {
        const size_t nLength = 3 + random.Below(4);
        std::string word;
        for (size_t k = 0; k < nLength; ++k)
            word += strChars[random.Below(strChars.size())];
        if (chMust && word.find(chMust) == std::string::npos)
            word[random.Below(word.size())] = chMust;
        out.push_back(std::move(word));
    }
    return out;
}

// What a byte of the source is to the walk: a separator, a character that spoils its word
// (not taught), or a letter of the word with the raised characters it holds (bits 0 to 2).
constexpr uint8_t kByteSeparator = 0x80;
constexpr uint8_t kByteBad = 0x40;
constexpr uint8_t kByteWeakMask = 0x07;
static_assert(kPracticeRaisedChars <= 3, "one bit per raised character");

// The distinct words of the pool by their text: open addressing over word indices. A pool holds
// at most kOrdinaryTotal / 3 ordinary words (two letters and a gap each) and kWeakWordsEach per
// raised character, so a fixed table stays less than half full.
class CWordSet
{
public:
    static constexpr size_t kSlots = 8192;
    static_assert(kSlots > 2 * (static_cast<size_t>(kOrdinaryTotal) / 3 + 1 + kWeakWordsEach * kPracticeRaisedChars));

    CWordSet() : m_arrSlots(kSlots, kEmpty) {}

    // True when the word was not in the set; it is then added as index nIndex of arrWords.
    bool Insert(const std::vector<std::string>& arrWords, const std::string& word, size_t nIndex)
    {
        uint64_t h = 1469598103934665603ull; // FNV-1a
        for (char ch : word)
            h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        for (size_t slot = static_cast<size_t>(h ^ (h >> 29)) & (kSlots - 1);; slot = (slot + 1) & (kSlots - 1)) {
            if (m_arrSlots[slot] == kEmpty) {
                m_arrSlots[slot] = static_cast<uint32_t>(nIndex);
                return true;
            }
            if (arrWords[m_arrSlots[slot]] == word)
                return false;
        }
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    std::vector<uint32_t> m_arrSlots;
};

SPool BuildPool(const SPracticeTextInput& in, std::string_view src, CPracticeRandom& random)
{
    SPool pool;
    std::array<bool, 256> allowed{};
    for (char ch : in.m_strAllowed)
        allowed[Byte(ch)] = true;
    if (allowed[Byte(' ')])
        pool.m_strGap.assign(1, ' ');
    else if (allowed[Byte('\n')])
        pool.m_strGap.assign(1, '\n');
    std::string letters; // the allowed characters that are not gaps
    for (char ch : in.m_strAllowed)
        if (!IsGap(ch) && ch != 0 && letters.find(ch) == std::string::npos)
            letters += ch;
    for (char ch : in.m_strWeak)
        if (allowed[Byte(ch)] && !IsGap(ch) && pool.m_strWeak.find(ch) == std::string::npos &&
            pool.m_strWeak.size() < kPracticeRaisedChars)
            pool.m_strWeak += ch;

    // Words are read as the word collector reads them: taught characters only, capitals as small
    // letters while no capital is taught, 2 to 20 long, each once. The first words up to
    // kOrdinaryTotal are the ordinary ones; words with a raised character are taken on to
    // kWeakWordsEach for each.
    std::array<unsigned char, 256> mapping;
    for (size_t b = 0; b < 256; ++b)
        mapping[b] = static_cast<unsigned char>(b);
    std::string pairs;
    for (char ch : in.m_strLowerUpper)
        if (ch != ':')
            pairs += ch;
    bool bMapping = true;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (allowed[Byte(pairs[i + 1])])
            bMapping = false;
    if (bMapping)
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            mapping[Byte(pairs[i + 1])] = static_cast<unsigned char>(pairs[i]);

    const size_t nWeak = pool.m_strWeak.size();
    std::array<uint8_t, 256> kind{};
    for (size_t b = 0; b < 256; ++b) {
        const unsigned char mapped = mapping[b];
        if (!allowed[mapped])
            kind[b] = kByteBad;
        for (size_t k = 0; k < nWeak; ++k)
            if (mapped == Byte(pool.m_strWeak[k]))
                kind[b] |= static_cast<uint8_t>(1u << k);
    }
    for (char ch : in.m_strWordSeparators)
        kind[Byte(ch)] = kByteSeparator;

    pool.m_arrCandidates.assign(nWeak, std::vector<size_t>());
    for (std::vector<size_t>& cand : pool.m_arrCandidates)
        cand.reserve(kWeakWordsEach);
    pool.m_arrWords.reserve(512);
    CWordSet seen;
    size_t nOrdinaryLength = 0;
    unsigned nOpen = (1u << nWeak) - 1; // the raised characters that still take words
    std::string word;
    const size_t nSize = src.size();
    const auto byteKind = [&](size_t p) { return kind[static_cast<unsigned char>(src[p])]; };

    // The word [nStart, nEnd) with its byte kinds ORed in nKinds, a separator after it.
    const auto takeWord = [&](size_t nStart, size_t nEnd, unsigned nKinds) {
        const size_t nLength = nEnd - nStart;
        if ((nKinds & kByteBad) || nLength < 2 || nLength > 20)
            return;
        const bool bOrdinary = nOrdinaryLength < static_cast<size_t>(kOrdinaryTotal);
        const unsigned nMask = nKinds & nOpen;
        if (!bOrdinary && !nMask)
            return;
        word.resize(nLength);
        for (size_t i = 0; i < nLength; ++i)
            word[i] = static_cast<char>(mapping[static_cast<unsigned char>(src[nStart + i])]);
        const size_t nIndex = pool.m_arrWords.size();
        if (!seen.Insert(pool.m_arrWords, word, nIndex))
            return;
        pool.m_arrWords.push_back(word);
        if (bOrdinary) {
            pool.m_nOrdinary = nIndex + 1;
            nOrdinaryLength += nLength + 1;
        }
        for (size_t k = 0; k < nWeak; ++k)
            if (nMask & (1u << k)) {
                pool.m_arrCandidates[k].push_back(nIndex);
                if (pool.m_arrCandidates[k].size() >= kWeakWordsEach)
                    nOpen &= ~(1u << k);
            }
    };

    // While ordinary words are wanted, every word is looked at.
    size_t p = 0;
    while (p < nSize && nOrdinaryLength < static_cast<size_t>(kOrdinaryTotal)) {
        const size_t nStart = p;
        unsigned nKinds = 0;
        unsigned k;
        while (p < nSize && !((k = byteKind(p)) & kByteSeparator)) {
            nKinds |= k;
            ++p;
        }
        if (p == nSize)
            break; // a word needs a separator after it
        takeWord(nStart, p, nKinds);
        ++p;
    }

    // Then only the words around a raised character: each open one is searched for (as itself
    // and as the capital read as it), the nearest found decides the next word.
    struct SSearch
    {
        char ch;
        unsigned bit;
        size_t next;
    };
    std::vector<SSearch> searches;
    for (size_t b = 0; b < 256; ++b) {
        const unsigned bits = kind[b] & kByteWeakMask;
        if (bits && !(kind[b] & (kByteSeparator | kByteBad)))
            searches.push_back({static_cast<char>(b), bits, 0});
    }
    const auto find = [&](SSearch& s, size_t from) {
        const void* hit = from < nSize ? std::memchr(src.data() + from, s.ch, nSize - from) : nullptr;
        s.next = hit ? static_cast<size_t>(static_cast<const char*>(hit) - src.data()) : SIZE_MAX;
    };
    for (SSearch& s : searches)
        find(s, p);
    while (p < nSize && nOpen) {
        size_t q = SIZE_MAX;
        for (SSearch& s : searches) {
            if (!(s.bit & nOpen))
                s.next = SIZE_MAX; // that character has its words
            else if (s.next < p)
                find(s, p);
            q = std::min(q, s.next);
        }
        if (q == SIZE_MAX)
            break;
        size_t nStart = q;
        while (nStart > p && !(byteKind(nStart - 1) & kByteSeparator))
            --nStart;
        unsigned nKinds = 0;
        for (size_t i = nStart; i < q; ++i)
            nKinds |= byteKind(i);
        size_t nEnd = q;
        unsigned k;
        while (nEnd < nSize && !((k = byteKind(nEnd)) & kByteSeparator)) {
            nKinds |= k;
            ++nEnd;
        }
        if (nEnd == nSize)
            break;
        takeWord(nStart, nEnd, nKinds);
        p = nEnd + 1;
    }
    if (pool.m_nOrdinary < 2) {
        // Too few words: drills of the taught characters are the ordinary text.
        std::vector<std::string> drills = Drills(letters, 0, 60, random);
        pool.m_arrWords.insert(pool.m_arrWords.begin(), drills.begin(), drills.end());
        for (std::vector<size_t>& cand : pool.m_arrCandidates)
            for (size_t& i : cand)
                i += drills.size();
        pool.m_nOrdinary = drills.size();
    }

    std::array<int64_t, 256> counts{};
    int64_t nTotal = 0;
    for (size_t i = 0; i < pool.m_nOrdinary; ++i) {
        for (char ch : pool.m_arrWords[i])
            ++counts[Byte(ch)];
        nTotal += static_cast<int64_t>(pool.m_arrWords[i].size() + pool.m_strGap.size());
    }
    for (size_t b = 0; b < 256; ++b)
        pool.m_arrShare[b] = nTotal > 0 ? static_cast<double>(counts[b]) / static_cast<double>(nTotal) : 0.0;

    for (size_t k = 0; k < nWeak; ++k) {
        std::vector<size_t>& cand = pool.m_arrCandidates[k];
        for (size_t i = 0; i < pool.m_nOrdinary && cand.size() < 2; ++i)
            if (pool.m_arrWords[i].find(pool.m_strWeak[k]) != std::string::npos &&
                std::find(cand.begin(), cand.end(), i) == cand.end())
                cand.push_back(i);
        if (cand.size() < 2) {
            // The source has (almost) no word with it: short drills stand in.
            for (std::string& drill : Drills(letters, pool.m_strWeak[k], 12, random)) {
                cand.push_back(pool.m_arrWords.size());
                pool.m_arrWords.push_back(std::move(drill));
            }
        }
    }
    return pool;
}

} // namespace

double PracticeSourceShare(const SPracticeTextInput& input, char ch)
{
    CPracticeRandom random(input.m_nSeed);
    return BuildPool(input, input.m_strSource, random).m_arrShare[Byte(ch)];
}

namespace {

// The practice text from the source given apart from the input, so a caller's text need not be
// copied into it.
std::string GenerateFrom(const SPracticeTextInput& in, std::string_view source)
{
    CPracticeRandom random(in.m_nSeed);
    const SPool pool = BuildPool(in, source, random);
    if (pool.m_arrWords.empty() || in.m_nLength <= 0)
        return std::string();

    const size_t nWeak = pool.m_strWeak.size();
    std::vector<double> targets(nWeak);
    for (size_t k = 0; k < nWeak; ++k)
        targets[k] = std::max(kPracticeShareFactor * kShareMargin * pool.m_arrShare[Byte(pool.m_strWeak[k])], 0.02);
    std::vector<int64_t> counts(nWeak, 0);

    std::string text;
    const size_t nTarget = static_cast<size_t>(in.m_nLength);
    text.reserve(nTarget + 32);
    size_t nLast = SIZE_MAX;
    int32_t nWeakRun = 0;
    auto pickFrom = [&](const std::vector<size_t>& cand, char chDense) -> size_t {
        // Two draws, the one holding the character more often wins; never the last word again.
        size_t best = SIZE_MAX;
        for (int round = 0; round < 6 && best == SIZE_MAX; ++round) {
            size_t a = cand[random.Below(cand.size())];
            if (chDense) {
                const size_t b = cand[random.Below(cand.size())];
                if (b != nLast && (a == nLast || CountOf(pool.m_arrWords[b], chDense) > CountOf(pool.m_arrWords[a], chDense)))
                    a = b;
            }
            if (a != nLast)
                best = a;
        }
        return best;
    };
    std::vector<size_t> ordinary(pool.m_nOrdinary);
    for (size_t i = 0; i < ordinary.size(); ++i)
        ordinary[i] = i;

    while (text.size() < nTarget) {
        // The raised character furthest below its aim.
        size_t nLacking = SIZE_MAX;
        double fWorst = 1.0;
        const double fLength = static_cast<double>(std::max<size_t>(text.size(), 1));
        for (size_t k = 0; k < nWeak; ++k) {
            const double fRatio = static_cast<double>(counts[k]) / fLength / targets[k];
            if (fRatio < fWorst) {
                fWorst = fRatio;
                nLacking = k;
            }
        }
        size_t nWord = SIZE_MAX;
        if (nLacking != SIZE_MAX && nWeakRun < kMaxWeakRun) {
            nWord = pickFrom(pool.m_arrCandidates[nLacking], pool.m_strWeak[nLacking]);
            ++nWeakRun;
        }
        if (nWord == SIZE_MAX) {
            nWord = pickFrom(ordinary, 0);
            nWeakRun = 0;
        }
        if (nWord == SIZE_MAX) {
            // A single word: anything but itself back to back.
            nWord = (nLast + 1) % pool.m_arrWords.size();
            if (nWord == nLast)
                break;
        }
        const std::string& word = pool.m_arrWords[nWord];
        if (!text.empty() && text.size() + word.size() > nTarget)
            break; // the lesson's length is not exceeded
        text += word;
        text += pool.m_strGap;
        for (size_t k = 0; k < nWeak; ++k)
            counts[k] += CountOf(word, pool.m_strWeak[k]);
        nLast = nWord;
    }
    NormalizeLessonText(text);
    return text;
}

std::string WordSeparatorsOf(const CDataLessons& series)
{
    std::string separators;
    for (char c : series.m_dataAbcd.m_strWordSeparators)
        if (c != ' ')
            separators += c;
    separators += ' ';
    if (series.m_strSourceTextFileName.rfind("num", 0) == 0)
        separators += '\n';
    return separators;
}
} // namespace

std::string GeneratePracticeText(const SPracticeTextInput& in)
{
    return GenerateFrom(in, in.m_strSource);
}

bool GeneratePracticeLessonText(const CDataLessons& series, int32_t nLessonIndex, const std::string& strSource,
                                const std::string& strWeak, uint64_t nSeed, std::string& strText)
{
    SPracticeTextInput in;
    in.m_strWordSeparators = WordSeparatorsOf(series);
    std::string newChars;
    in.m_strAllowed = GetAllowedCharacters(series, nLessonIndex, in.m_strWordSeparators, newChars);
    in.m_strWeak = strWeak;
    in.m_strLowerUpper = series.m_dataAbcd.m_strLowerUpperCombination;
    in.m_nLength = LessonTargetLength(series, nLessonIndex);
    in.m_nSeed = nSeed;
    strText = in.m_strAllowed.empty() ? std::string() : GenerateFrom(in, strSource);
    return !strText.empty();
}

bool ReadLessonTextSource(const std::string& strFileName, std::string& strSource)
{
    strSource.clear();
    // The name comes from the student's record: it must stay a plain file name.
    const bool bPlainName = !strFileName.empty() && strFileName.find('/') == std::string::npos &&
                            strFileName.find('\\') == std::string::npos && strFileName != "." &&
                            strFileName != "..";
    CData_tvkCoding file;
    CDataStore store;
    if (!bPlainName || !ReadCodedFile(store, DataFilePath("config\\text", strFileName), kSetReadLimits, file)) {
        WriteToAppLog(1, kLogLessonData, "ReadLessonTextSource ReadFile() failed");
        return false;
    }
    strSource = JoinSourceLines(file.Lines());
    return true;
}
