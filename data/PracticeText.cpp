#include "data/PracticeText.h"

#include "common/Log.h"
#include "data/DataFiles.h"
#include "data/DataLessons.h"
#include "data/Data_tvkCoding.h"
#include "data/LessonText.h"

#include <algorithm>
#include <array>

namespace {

// Limits on the collected words (summed lengths): enough variety for a lesson of 1200
// characters, while a search stops long before the end of a large source.
constexpr int32_t kAllWordsTotal = 6000;
constexpr int32_t kWeakWordsTotal = 1500;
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

SPool BuildPool(const SPracticeTextInput& in, CPracticeRandom& random)
{
    SPool pool;
    std::array<bool, 256> allowed{};
    for (char ch : in.m_strAllowed)
        allowed[Byte(ch)] = true;
    pool.m_strGap = allowed[Byte(' ')] ? " " : (allowed[Byte('\n')] ? "\n" : "");
    std::string letters; // the allowed characters that are not gaps
    for (char ch : in.m_strAllowed)
        if (!IsGap(ch) && ch != 0 && letters.find(ch) == std::string::npos)
            letters += ch;
    for (char ch : in.m_strWeak)
        if (allowed[Byte(ch)] && !IsGap(ch) && pool.m_strWeak.find(ch) == std::string::npos &&
            pool.m_strWeak.size() < kPracticeRaisedChars)
            pool.m_strWeak += ch;

    CWordCollector collector;
    SWordCollectorSettings s;
    s.m_strAllowed = in.m_strAllowed;
    s.m_strSeparators = in.m_strWordSeparators;
    s.m_strLowerUpper = in.m_strLowerUpper;
    s.m_nMinLength = 2;
    s.m_nMaxLength = 20;
    s.m_nTotal = kAllWordsTotal;
    s.m_nMode = CWordCollector::kWords;
    std::string scratch;
    collector.CollectWords(s, in.m_strSource, scratch);
    pool.m_arrWords = collector.Words();
    if (pool.m_arrWords.size() < 2)
        pool.m_arrWords = Drills(letters, 0, 60, random);
    pool.m_nOrdinary = pool.m_arrWords.size();

    std::array<int64_t, 256> counts{};
    int64_t nTotal = 0;
    for (const std::string& word : pool.m_arrWords) {
        for (char ch : word)
            ++counts[Byte(ch)];
        nTotal += static_cast<int64_t>(word.size() + pool.m_strGap.size());
    }
    for (size_t b = 0; b < 256; ++b)
        pool.m_arrShare[b] = nTotal > 0 ? static_cast<double>(counts[b]) / static_cast<double>(nTotal) : 0.0;

    for (char ch : pool.m_strWeak) {
        std::vector<size_t> cand;
        for (size_t i = 0; i < pool.m_arrWords.size(); ++i)
            if (pool.m_arrWords[i].find(ch) != std::string::npos)
                cand.push_back(i);
        if (cand.size() < 2) {
            // Few of the first words hold it: look through the source for words that do.
            s.m_strRequired = std::string(1, ch);
            s.m_nTotal = kWeakWordsTotal;
            collector.CollectWords(s, in.m_strSource, scratch);
            for (const std::string& word : collector.Words()) {
                if (std::find(pool.m_arrWords.begin(), pool.m_arrWords.end(), word) != pool.m_arrWords.end())
                    continue;
                cand.push_back(pool.m_arrWords.size());
                pool.m_arrWords.push_back(word);
            }
        }
        if (cand.size() < 2) {
            for (std::string& word : Drills(letters, ch, 12, random)) {
                cand.push_back(pool.m_arrWords.size());
                pool.m_arrWords.push_back(std::move(word));
            }
        }
        pool.m_arrCandidates.push_back(std::move(cand));
    }
    return pool;
}

} // namespace

double PracticeSourceShare(const SPracticeTextInput& input, char ch)
{
    CPracticeRandom random(input.m_nSeed);
    return BuildPool(input, random).m_arrShare[Byte(ch)];
}

std::string GeneratePracticeText(const SPracticeTextInput& in)
{
    CPracticeRandom random(in.m_nSeed);
    const SPool pool = BuildPool(in, random);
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

namespace {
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

bool GeneratePracticeLessonText(const CDataLessons& series, int32_t nLessonIndex, const std::string& strSource,
                                const std::string& strWeak, uint64_t nSeed, std::string& strText)
{
    SPracticeTextInput in;
    in.m_strWordSeparators = WordSeparatorsOf(series);
    std::string newChars;
    in.m_strAllowed = GetAllowedCharacters(series, nLessonIndex, in.m_strWordSeparators, newChars);
    in.m_strSource = strSource;
    in.m_strWeak = strWeak;
    in.m_strLowerUpper = series.m_dataAbcd.m_strLowerUpperCombination;
    in.m_nLength = LessonTargetLength(series, nLessonIndex);
    in.m_nSeed = nSeed;
    strText = in.m_strAllowed.empty() ? std::string() : GeneratePracticeText(in);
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
    if (!bPlainName || !file.ReadFile(DataFilePath("config\\text", strFileName))) {
        WriteToAppLog(1, kLogLessonData, "ReadLessonTextSource ReadFile() failed");
        return false;
    }
    strSource = JoinSourceLines(file.Lines());
    return true;
}
