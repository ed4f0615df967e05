#include "lessons/LessonText.h"

#include "common/Log.h"
#include "common/Cp1250.h"
#include "store/DataFiles.h"
#include "data/DataLessons.h"
#include "format/Data_tvkCoding.h"
#include "store/CodedFile.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

// ---------------------------------------------------------------------------
// Random generator

constexpr uint32_t kRandStart = 1;
uint32_t g_nRandState = kRandStart;

// ---------------------------------------------------------------------------
// Small string helpers

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

void TrimBlanks(std::string& s)
{
    size_t b = 0;
    while (b < s.size() && IsBlank(s[b]))
        ++b;
    size_t e = s.size();
    while (e > b && IsBlank(s[e - 1]))
        --e;
    s = s.substr(b, e - b);
}

void TrimChar(std::string& s, char ch)
{
    size_t b = 0;
    while (b < s.size() && s[b] == ch)
        ++b;
    size_t e = s.size();
    while (e > b && s[e - 1] == ch)
        --e;
    s = s.substr(b, e - b);
}

bool Contains(const std::string& s, char ch)
{
    return s.find(ch) != std::string::npos;
}

// Replaces every occurrence, again and again, until none is left.
void ReplaceUntilGone(std::string& s, const std::string& from, const std::string& to)
{
    while (s.find(from) != std::string::npos) {
        std::string out;
        out.reserve(s.size());
        size_t pos = 0;
        for (;;) {
            size_t hit = s.find(from, pos);
            if (hit == std::string::npos) {
                out.append(s, pos, std::string::npos);
                break;
            }
            out.append(s, pos, hit - pos);
            out += to;
            pos = hit + from.size();
        }
        s.swap(out);
    }
}

// A letter or a digit.
bool IsWordChar(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    return (c >= '0' && c <= '9') || Cp1250IsUpper(c) || Cp1250IsLower(c);
}

// A quotation mark or bracket that closes what a sentence's end stands in.
bool IsClosingMark(char ch)
{
    switch (static_cast<unsigned char>(ch)) {
    case '"': case '\'': case ')':
    case 0x91: case 0x92: case 0x93: case 0x94: // typographic quotation marks
    case 0xAB: case 0xBB:                       // angle quotation marks
        return true;
    default:
        return false;
    }
}

// A phrase that begins with what closes or continues the text before it (a closing quotation
// mark, a comma, a full stop, ...) after a separator the lesson does not allow yet.
bool StartsWithContinuation(const std::string& strWord)
{
    const size_t nFirst = strWord.find_first_not_of(" \t\n");
    if (nFirst == std::string::npos)
        return false;
    const char ch = strWord[nFirst];
    const bool bNextIsWord = nFirst + 1 < strWord.size() && IsWordChar(strWord[nFirst + 1]);
    return std::string(",;:.!?").find(ch) != std::string::npos || (IsClosingMark(ch) && !bNextIsWord);
}

bool IsLetter(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    return Cp1250IsUpper(c) || Cp1250IsLower(c);
}

// The alphabet's list of abbreviations (entries ending in a full stop) and ordinal words
// (the others), split once per search.
struct SCutWords
{
    std::vector<std::string> m_arrAbbreviations;
    std::vector<std::string> m_arrOrdinalWords;

    explicit SCutWords(const std::string& strList)
    {
        size_t p = 0;
        while (p < strList.size()) {
            while (p < strList.size() && IsBlank(strList[p]))
                ++p;
            size_t e = p;
            while (e < strList.size() && !IsBlank(strList[e]))
                ++e;
            if (e > p) {
                std::string entry = strList.substr(p, e - p);
                (entry.back() == '.' ? m_arrAbbreviations : m_arrOrdinalWords).push_back(std::move(entry));
            }
            p = e;
        }
    }
    bool Empty() const { return m_arrAbbreviations.empty() && m_arrOrdinalWords.empty(); }
};

// Whether the entry, with its full stop at index d, stands in the text with that full stop at
// nDot. A blank of the text after a full stop inside the entry is passed over ("z. B." for
// "z.B."); the entry must not continue a word of the text.
bool EntryAt(const std::string& t, size_t nDot, const std::string& e, size_t d)
{
    size_t i = d, j = nDot;
    while (i > 0) {
        --i;
        if (j == 0)
            return false;
        --j;
        if (e[i] == '.' && t[j] == ' ') {
            if (j == 0)
                return false;
            --j;
        }
        if (t[j] != e[i])
            return false;
    }
    if (j > 0 && IsWordChar(t[j - 1]))
        return false;
    i = d;
    j = nDot;
    while (i + 1 < e.size()) {
        ++i;
        if (++j >= t.size())
            return false;
        if (e[i - 1] == '.' && t[j] == ' ' && ++j >= t.size())
            return false;
        if (t[j] != e[i])
            return false;
    }
    return true;
}

// The word that follows position p after blanks of the same line, and whether it begins in
// lower case.
std::string NextWord(const std::string& t, size_t p)
{
    while (p < t.size() && (t[p] == ' ' || t[p] == '\t'))
        ++p;
    size_t e = p;
    while (e < t.size() && IsLetter(t[e]))
        ++e;
    return t.substr(p, e - p);
}

bool StartsLowerCase(const std::string& strWord)
{
    return !strWord.empty() && Cp1250IsLower(static_cast<unsigned char>(strWord[0]));
}

bool DotOfAbbreviationOrOrdinal(const std::string& t, size_t nDot, const SCutWords& cut)
{
    if (nDot >= t.size() || t[nDot] != '.')
        return false;
    for (const std::string& e : cut.m_arrAbbreviations)
        for (size_t d = 0; d < e.size(); ++d)
            if (e[d] == '.' && EntryAt(t, nDot, e, d))
                return true;
    // A number and a full stop before a lower-case word or an ordinal word.
    size_t k = nDot;
    while (k > 0 && t[k - 1] >= '0' && t[k - 1] <= '9')
        --k;
    if (k == nDot || (k > 0 && IsWordChar(t[k - 1])))
        return false;
    const std::string next = NextWord(t, nDot + 1);
    return StartsLowerCase(next) ||
           std::find(cut.m_arrOrdinalWords.begin(), cut.m_arrOrdinalWords.end(), next) != cut.m_arrOrdinalWords.end();
}

// Whether the sentence separator at p (not a blank) ends a sentence, and how many closing marks
// right after it belong to that sentence. A separator inside a token ("2.50", "www.sbb.ch",
// "z.B.", "?\","), inside direct speech, before its lower-case speech tag ("\"Who is it?\" she
// asked"), before a lower-case word when the sentence began in upper case, or after an
// abbreviation or an ordinal ("Dr.", "am 14. Mai") ends none. bInQuote: the text
// before p has opened a quotation that is not closed yet.
bool EndsSentence(const std::string& strSource, size_t p, size_t& nClosing, const SCutWords& cut, bool bInQuote,
                  bool bCapitalStart)
{
    const size_t n = strSource.size();
    size_t q = p + 1;
    while (q < n && IsClosingMark(strSource[q])) {
        if (strSource[q] == '"')
            bInQuote = false;
        ++q;
    }
    nClosing = 0;
    if (q < n && !IsBlank(strSource[q]))
        return false;
    // A speech tag in lower case goes on after the closing quotation mark; in a text that
    // starts its sentences in upper case, so does any lower-case word (not after "...").
    const bool bLowerNext = StartsLowerCase(NextWord(strSource, q));
    const bool bEllipsis = p > 0 && strSource[p - 1] == '.';
    if (bInQuote || (bLowerNext && (q > p + 1 || (bCapitalStart && !bEllipsis))) ||
        DotOfAbbreviationOrOrdinal(strSource, p, cut))
        return false;
    nClosing = q - p - 1;
    return true;
}

} // namespace

bool IsAbbreviationOrOrdinal(const std::string& strText, size_t nDot, const std::string& strAbbreviations)
{
    return DotOfAbbreviationOrOrdinal(strText, nDot, SCutWords(strAbbreviations));
}

int32_t TvkRand()
{
    g_nRandState = g_nRandState * 214013u + 2531011u;
    return static_cast<int32_t>((g_nRandState >> 16) & 0x7FFFu);
}

void TvkRandRestart()
{
    g_nRandState = kRandStart;
}

void TvkRandDiscard(int64_t nCount)
{
    // The generator's step is x -> a x + c (mod 2^32); n steps at once are x -> A x + C,
    // composed by squaring, so a huge try count from a record costs no time.
    uint32_t a = 214013u, c = 2531011u;
    uint32_t accA = 1u, accC = 0u;
    for (uint64_t n = nCount > 0 ? static_cast<uint64_t>(nCount) : 0; n > 0; n >>= 1) {
        if (n & 1u) {
            accA = accA * a;
            accC = accC * a + c;
        }
        c = c * (a + 1u);
        a = a * a;
    }
    g_nRandState = accA * g_nRandState + accC;
}

// ---------------------------------------------------------------------------
// Word collector

bool CWordCollector::FindWord(const std::string& strWord, bool bInsert)
{
    int32_t node = 0;
    for (char c : strWord) {
        const unsigned char ch = static_cast<unsigned char>(c);
        int32_t child = m_arrNodes[node].m_nFirstChild;
        int32_t last = -1;
        while (child >= 0 && m_arrNodes[child].m_ch != ch) {
            last = child;
            child = m_arrNodes[child].m_nNextSibling;
        }
        if (child < 0) {
            if (!bInsert)
                return false;
            SNode fresh;
            fresh.m_ch = ch;
            m_arrNodes.push_back(fresh);
            child = static_cast<int32_t>(m_arrNodes.size() - 1);
            if (last < 0)
                m_arrNodes[node].m_nFirstChild = child;
            else
                m_arrNodes[last].m_nNextSibling = child;
        }
        node = child;
    }
    const bool bFound = m_arrNodes[node].m_bEnd;
    if (bInsert)
        m_arrNodes[node].m_bEnd = true;
    return bFound;
}

int32_t CWordCollector::CollectWords(const SWordCollectorSettings& s, const std::string& strSource,
                                     std::string& strOut)
{
    m_arrNodes.assign(1, SNode());
    m_arrWords.clear();
    m_arrStarts.clear();
    strOut.clear();
    const SCutWords cut(s.m_strAbbreviations);

    std::array<bool, 256> allowed{};
    std::array<bool, 256> separator{};
    std::array<int16_t, 256> requiredIndex;
    requiredIndex.fill(-1);
    std::array<unsigned char, 256> mapping;
    for (int i = 0; i < 256; ++i)
        mapping[i] = static_cast<unsigned char>(i);

    for (char c : s.m_strAllowed)
        allowed[static_cast<unsigned char>(c)] = true;
    for (char c : s.m_strSeparators)
        separator[static_cast<unsigned char>(c)] = true;
    int16_t nRequired = 0;
    for (char c : s.m_strRequired) {
        if (requiredIndex[static_cast<unsigned char>(c)] < 0)
            requiredIndex[static_cast<unsigned char>(c)] = nRequired++;
    }
    const bool bSpaceAllowed = allowed[static_cast<unsigned char>(' ')];
    const bool bLfAllowed = allowed[static_cast<unsigned char>('\n')];

    // Upper case maps to lower case only while no upper-case character is allowed.
    std::string pairs;
    for (char c : s.m_strLowerUpper) {
        if (c != ':')
            pairs += c;
    }
    bool bMapping = true;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
        if (allowed[static_cast<unsigned char>(pairs[i + 1])])
            bMapping = false;
    }
    if (bMapping) {
        for (size_t i = 0; i + 1 < pairs.size(); i += 2)
            mapping[static_cast<unsigned char>(pairs[i + 1])] = static_cast<unsigned char>(pairs[i]);
    }

    std::vector<bool> seen(static_cast<size_t>(nRequired), false);
    int32_t nSeen = 0;
    size_t nStart = 0;
    bool bBad = false;
    int32_t nSeparators = 0;
    long long nTotal = 0;
    bool bInQuote = false; // inside direct speech of the current line

    const size_t n = strSource.size();
    for (size_t p = 0; p < n; ++p) {
        const unsigned char ch = static_cast<unsigned char>(strSource[p]);
        // A quotation mark at the start of a word opens direct speech, any other closes it.
        if (ch == '"')
            bInQuote = p == 0 || IsBlank(strSource[p - 1]) || strSource[p - 1] == '(';
        else if (ch == '\n')
            bInQuote = false;
        bool bEnds = separator[ch];
        if (bEnds && s.m_nMode == kPhrases)
            ++nSeparators;
        if (bEnds && s.m_nMode == kPhrases && ch == ' ' && !(nSeparators >= 4 || bBad)) {
            bEnds = false;
        } else if (bEnds && s.m_nMode == kPhrases && !IsBlank(static_cast<char>(ch))) {
            // A separator inside a token ("1.000", "E-Mail", "Jakob's") or the full stop of an
            // abbreviation or ordinal does not end the phrase; the phrase holds it and so a
            // character that is not allowed.
            if ((p > 0 && p + 1 < n && IsWordChar(strSource[p - 1]) && IsWordChar(strSource[p + 1])) ||
                DotOfAbbreviationOrOrdinal(strSource, p, cut))
                bEnds = false;
        }
        // Closing quotation marks after a sentence's end belong to the sentence.
        size_t nClosing = 0;
        if (bEnds && s.m_nMode == kSentences && !IsBlank(static_cast<char>(ch))) {
            size_t f = nStart;
            while (f < p && !IsWordChar(strSource[f]))
                ++f;
            const bool bCapitalStart = f < p && Cp1250IsUpper(static_cast<unsigned char>(strSource[f]));
            bEnds = EndsSentence(strSource, p, nClosing, cut, bInQuote, bCapitalStart);
            if (bEnds)
                for (size_t q = p + 1; q <= p + nClosing; ++q) {
                    bBad = bBad || !allowed[mapping[static_cast<unsigned char>(strSource[q])]];
                    if (strSource[q] == '"')
                        bInQuote = false;
                }
        }
        if (!bEnds) {
            if (requiredIndex[ch] >= 0 && !seen[requiredIndex[ch]]) {
                seen[requiredIndex[ch]] = true;
                ++nSeen;
            }
            if (!allowed[mapping[ch]]) {
                bBad = true;
                nSeparators = 0;
            }
            continue;
        }

        const size_t nLength = p - nStart;
        bool bStop = false;
        if (!bBad && nLength >= static_cast<size_t>(std::max(0, s.m_nMinLength)) &&
            static_cast<long long>(nLength) <= s.m_nMaxLength && nSeen == nRequired) {
            std::string word = strSource.substr(nStart, nLength);
            if (s.m_nMode == kSentences && allowed[ch])
                word += static_cast<char>(ch);
            word.append(strSource, p + 1, nClosing);
            for (char& c : word)
                c = static_cast<char>(mapping[static_cast<unsigned char>(c)]);
            if (!FindWord(word, false)) {
                bool bKeep = true;
                if (s.m_nMode == kPhrases) {
                    const size_t nLastSpace = word.rfind(' ');
                    bKeep = nSeparators >= 4 && nLastSpace != std::string::npos && nLastSpace >= 5 &&
                            word.size() - nLastSpace - 1 >= 3 && !StartsWithContinuation(word);
                }
                nSeparators = 0;
                if (bKeep) {
                    nTotal += static_cast<long long>(word.size()) + (bSpaceAllowed ? 1 : 0);
                    if (nTotal >= s.m_nTotal) {
                        bStop = true;
                    } else {
                        FindWord(word, true);
                        m_arrWords.push_back(std::move(word));
                        m_arrStarts.push_back(nStart);
                    }
                }
            }
        }
        if (nSeen > 0) {
            std::fill(seen.begin(), seen.end(), false);
            nSeen = 0;
        }
        bBad = false;
        p += nClosing;
        nStart = p + 1;
        if (bStop)
            break;
    }

    for (const std::string& word : m_arrWords) {
        if (Contains(word, ' ')) {
            std::string item = word;
            TrimBlanks(item);
            strOut += item;
            if (bLfAllowed)
                strOut += '\n';
            else if (bSpaceAllowed)
                strOut += ' ';
        } else {
            strOut += word;
            if (bSpaceAllowed)
                strOut += ' ';
            else if (bLfAllowed)
                strOut += '\n';
        }
    }
    return static_cast<int32_t>(m_arrWords.size());
}

// ---------------------------------------------------------------------------
// Fitting and drills

std::string FitText(std::string strText, int32_t nVariation, int32_t nLength)
{
    if (nLength <= 0)
        return std::string();
    const size_t n = static_cast<size_t>(nLength);
    const size_t nTextLength = strText.size();
    const size_t nCopies = nTextLength / n;
    const size_t nRepeats = nTextLength > 0 ? n / nTextLength : 0;
    const bool bSpace = Contains(strText, ' ');
    const bool bLf = Contains(strText, '\n');
    const std::string copy = strText;

    if (nCopies > 1 && nVariation > 0) {
        const size_t r = static_cast<size_t>(nVariation) % nCopies;
        if (r > 0) {
            long long g = static_cast<long long>(n * r);
            if (bSpace || bLf) {
                const size_t hit = strText.find(bLf ? '\n' : ' ', static_cast<size_t>(g));
                g = hit == std::string::npos ? -1 : static_cast<long long>(hit);
            }
            if (static_cast<long long>(nTextLength) - g - 1 > 0)
                strText = strText.substr(static_cast<size_t>(g + 1));
        }
    }

    const std::string sep = bSpace ? " " : (bLf ? "\n" : "");
    strText += sep;
    for (size_t i = 0; i < std::min<size_t>(nRepeats, 4); ++i) {
        strText += copy;
        strText += sep;
    }

    if (bSpace) {
        TrimBlanks(strText);
        strText += ' ';
        if (strText.size() > n) {
            strText.resize(n);
            const size_t last = strText.rfind(' ');
            if (last != std::string::npos)
                strText.resize(last + 1);
        }
        TrimBlanks(strText);
        strText += ' ';
    } else if (bLf) {
        TrimChar(strText, '\n');
        strText += '\n';
        if (strText.size() > n) {
            strText.resize(n);
            const size_t last = strText.rfind('\n');
            if (last != std::string::npos)
                strText.resize(last + 1);
        }
    } else if (strText.size() > n) {
        // Nothing to cut at: cut at the length itself.
        strText.resize(n);
    }
    return strText;
}

std::string MakeDrill(int32_t nVariation, const std::string& strChars)
{
    std::string result;
    for (const std::string& line : MakeDrillLines(nVariation, strChars))
        result += line;
    return result;
}

std::vector<std::string> MakeDrillLines(int32_t nVariation, const std::string& strChars)
{
    TvkRandDiscard(nVariation);

    std::vector<std::string> result;
    const std::string reversed(strChars.rbegin(), strChars.rend());
    if (reversed.size() <= 1)
        return result;

    size_t nCount = reversed.size() <= 4 ? 1 : reversed.size() <= 8 ? 2 : reversed.size() <= 16 ? 3 : 4;
    const size_t nLimit = 2 * nCount;
    const size_t nGroups = 6 * nCount;
    const bool bCharsSpace = Contains(strChars, ' ');
    const bool bCharsLf = Contains(strChars, '\n');

    for (size_t c = 0; c < nGroups; ++c) {
        if ((c + 1) % 3 == 0)
            ++nCount;
        nCount = std::min(nCount, nLimit);

        std::string pool = reversed.substr(0, nCount) + reversed.substr(0, 2 * nCount);
        bool bWordMode = false;
        bool bLineMode = false;
        if (Contains(pool, ' ')) {
            bWordMode = true;
        } else if (bCharsSpace) {
            pool += ' ';
            bWordMode = true;
        } else {
            bLineMode = bCharsLf;
        }

        std::string line;
        size_t nRun = 0; // characters since the last word or line break
        const int32_t nStep = kTvkRandMax / static_cast<int32_t>(pool.size());
        for (int round = 0; round < 50 && line.size() <= 60; ++round) {
            for (size_t pick = 0; pick < nCount && line.size() <= 60; ++pick) {
                const int32_t w = TvkRand() / nStep;
                if (w >= static_cast<int32_t>(pool.size()))
                    continue;
                char ch = pool[static_cast<size_t>(w)];
                const size_t len = line.size();
                if (len >= 2 && line[len - 1] == ch && line[len - 2] == ch) {
                    for (char other : pool) {
                        if (other != ch) {
                            ch = other;
                            break;
                        }
                    }
                }
                if (bWordMode && ch != ' ' && nRun > 5)
                    ch = ' ';
                else if (bLineMode && ch != '\n' && nRun > 10)
                    ch = '\n';
                if ((bWordMode && ch == ' ') || (bLineMode && ch == '\n'))
                    nRun = 0;
                else
                    ++nRun;
                line += ch;
            }
        }
        result.push_back(std::move(line));
    }
    return result;
}

// ---------------------------------------------------------------------------
// Lessons

std::string GetAllowedCharacters(const CDataLessons& series, int32_t nLessonIndex,
                                 std::string& strWordSeparators, std::string& strNewChars)
{
    std::string allowed;
    strNewChars.clear();
    const int32_t nLessons = static_cast<int32_t>(series.m_arrDataLessonParameters.size());
    const int32_t nEnd = std::min(nLessonIndex + 1, nLessons);
    for (int32_t i = 0; i < nEnd; ++i) {
        for (const std::string& entry : series.m_arrDataLessonParameters[i].m_arrstrNewCharacters) {
            char ch = 0;
            if (entry.size() == 1) {
                ch = entry[0];
                if (ch == 0)
                    continue;
            } else if (entry == "Space") {
                ch = ' ';
            } else if (entry == "Enter") {
                ch = '\n';
            } else if (entry == "Tab") {
                ch = '\t';
            } else {
                continue;
            }
            allowed += ch;
            if (i == nLessonIndex)
                strNewChars += ch;
            if (ch != ' ' && ch != '\n')
                strWordSeparators.erase(std::remove(strWordSeparators.begin(), strWordSeparators.end(), ch),
                                        strWordSeparators.end());
        }
    }
    return allowed;
}

void NormalizeLessonText(std::string& strText)
{
    TrimBlanks(strText);
    ReplaceUntilGone(strText, "  ", " ");
    ReplaceUntilGone(strText, "\r\n", "\n");
    ReplaceUntilGone(strText, "\n\n", "\n");
    ReplaceUntilGone(strText, " \n", "\n");
    ReplaceUntilGone(strText, "\n ", "\n");
}

int32_t LessonTargetLength(const CDataLessons& series, int32_t nLessonIndex)
{
    if (nLessonIndex < 0 || nLessonIndex >= static_cast<int32_t>(series.m_arrDataLessonParameters.size()))
        return 1000;
    const CDataLessonParameters& lesson = series.m_arrDataLessonParameters[nLessonIndex];
    const long long nTarget = static_cast<long long>(lesson.m_nLessonMinuteLength) * lesson.m_nSpeedLimit;
    return static_cast<int32_t>(std::clamp<long long>(nTarget, 0, 1200));
}

int32_t LessonVariation(const CDataLessons& series, int32_t nLessonIndex)
{
    if (nLessonIndex < 0 || nLessonIndex >= static_cast<int32_t>(series.m_arrDataLessonParameters.size()) ||
        nLessonIndex >= static_cast<int32_t>(series.m_arrDataOneLessonResults.size()))
        return 0;
    return std::max(0, series.m_arrDataOneLessonResults[nLessonIndex].m_nTry);
}

std::string JoinSourceLines(const std::vector<std::string>& arrLines)
{
    size_t nSize = 0;
    for (const std::string& line : arrLines)
        nSize += line.size() + 1;
    std::string text;
    text.reserve(nSize);
    for (const std::string& line : arrLines) {
        text += line;
        text += '\n';
    }
    return text;
}

namespace {

// The separator after a served item, as the word collector writes it: an item with a blank
// (a sentence or phrase) ends its line where line ends are taught, a word is followed by a blank.
std::string ItemSeparator(const std::string& strItem, bool bSpace, bool bLf)
{
    if (Contains(strItem, ' '))
        return bLf ? "\n" : (bSpace ? " " : "");
    return bSpace ? " " : (bLf ? "\n" : "");
}

// Whether the word at nStart is a whole token of the text: blanks around it, with only opening
// marks before it and closing marks or punctuation after it ("(Kassa)", "nennen?\""), never a
// part of a longer token ("https://...", "heidi.amrein@gmx.ch", "C2:C60").
bool IsWholeToken(const std::string& strSource, size_t nStart, size_t nLength)
{
    size_t b = nStart;
    while (b > 0 && std::string("\"'([{<").find(strSource[b - 1]) != std::string::npos)
        --b;
    if (b > 0 && !IsBlank(strSource[b - 1]))
        return false;
    size_t e = nStart + nLength;
    while (e < strSource.size() && std::string(".,;:!?\"')]}>").find(strSource[e]) != std::string::npos)
        ++e;
    return e >= strSource.size() || IsBlank(strSource[e]);
}

// Whether a word of a new character's list is a word: not glued to the punctuation after it ("\xB5m;", "\x80.") and not only punctuation around the character
// ("7}", "[0]"): it holds a letter besides the character, or a number of at least two digits.
bool IsWholeCharWord(const std::string& strWord, char chRequired)
{
    if (strWord.empty())
        return false;
    const char chLast = strWord.back();
    if (chLast != chRequired && std::string(",;:.!?").find(chLast) != std::string::npos)
        return false;
    int32_t nDigits = 0;
    for (char c : strWord) {
        if (IsLetter(c) && c != chRequired)
            return true;
        if (c >= '0' && c <= '9')
            ++nDigits;
    }
    return nDigits >= 2;
}

// A part of the lesson built from whole items up to a length, each item at most twice in the
// lesson.
class CPartBuilder
{
public:
    CPartBuilder(int32_t nBudget, bool bSpace, bool bLf, std::map<std::string, int32_t>& uses,
                 SLessonMakeup* pMakeup)
        : m_nBudget(std::max(0, nBudget)), m_bSpace(bSpace), m_bLf(bLf), m_uses(uses), m_pMakeup(pMakeup)
    {
    }

    // Adds the item when it fits and was used fewer than nMaxUses times.
    bool Add(const std::string& strItem, int32_t nMaxUses, int32_t nKind, size_t nStart, bool bPiece = true)
    {
        if (strItem.empty())
            return false;
        const std::string sep = ItemSeparator(strItem, m_bSpace, m_bLf);
        if (m_strText.size() + strItem.size() + sep.size() > static_cast<size_t>(m_nBudget))
            return false;
        int32_t& nUses = m_uses[strItem];
        if (nUses >= nMaxUses)
            return false;
        ++nUses;
        m_strText += strItem;
        m_strText += sep;
        if (m_pMakeup && bPiece) {
            SLessonPiece piece;
            piece.m_nKind = nKind;
            piece.m_strText = strItem;
            piece.m_nSourceStart = nStart;
            m_pMakeup->m_arrPieces.push_back(std::move(piece));
        }
        return true;
    }
    // Room left for one more item of at least this length.
    bool HasRoom(size_t nLength) const
    {
        return m_strText.size() + nLength + 1 <= static_cast<size_t>(m_nBudget);
    }

    const std::string& Text() const { return m_strText; }

private:
    int32_t m_nBudget;
    bool m_bSpace;
    bool m_bLf;
    std::map<std::string, int32_t>& m_uses;
    SLessonMakeup* m_pMakeup;
    std::string m_strText;
};

// The items of the last search of a collector, trimmed, with where they start.
struct SItems
{
    std::vector<std::string> m_arrTexts;
    std::vector<size_t> m_arrStarts;
};

SItems TrimmedItems(const CWordCollector& collector)
{
    SItems items;
    for (size_t i = 0; i < collector.Words().size(); ++i) {
        std::string text = collector.Words()[i];
        TrimBlanks(text);
        items.m_arrTexts.push_back(std::move(text));
        items.m_arrStarts.push_back(collector.Starts()[i]);
    }
    return items;
}

// Offers the items in turn from nFirst on, wrapping round, each at most nMaxUses times; stops
// when no item of the minimum length fits any more.
void OfferItems(CPartBuilder& part, const SItems& items, const std::vector<size_t>& order, size_t nFirst,
                int32_t nMaxUses, int32_t nKind, size_t nMinLength, bool bPiece = true)
{
    for (size_t k = 0; k < order.size() && part.HasRoom(nMinLength); ++k) {
        const size_t idx = order[(nFirst + k) % order.size()];
        part.Add(items.m_arrTexts[idx], nMaxUses, nKind, items.m_arrStarts[idx], bPiece);
    }
}

std::vector<size_t> AllIndices(size_t n)
{
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    return order;
}

// What a lesson's text is made from: the collections of the source for its characters.
struct SLessonMaterial
{
    std::string m_strWords;         // words of 4 to 20 characters, as the collector writes them
    SItems m_words;
    std::string m_strWordsWithAllNew;
    SItems m_sentences;             // every sentence of the whole text made of allowed characters
    std::vector<SItems> m_arrCharLists; // whole words of each new character that has some
    std::string m_strMissing;       // new characters without such words
    SItems m_phrases;
};

// The inputs the material was collected for.
struct SMaterialKey
{
    std::string m_strSource, m_strAllowed, m_strNew, m_strWordSeparators, m_strSentenceSeparators,
        m_strLowerUpper, m_strAbbreviations;
    bool operator==(const SMaterialKey& o) const
    {
        return m_strAllowed == o.m_strAllowed && m_strNew == o.m_strNew &&
               m_strWordSeparators == o.m_strWordSeparators && m_strSentenceSeparators == o.m_strSentenceSeparators &&
               m_strLowerUpper == o.m_strLowerUpper && m_strAbbreviations == o.m_strAbbreviations &&
               m_strSource == o.m_strSource;
    }
};

// The tries of one lesson collect the same material: the last lesson's is kept.
const SLessonMaterial& CollectLessonMaterial(const std::string& strSource, const std::string& allowed,
                                             const std::string& newChars, const std::string& wordSeparators,
                                             const CDataAbcd& abcd)
{
    thread_local SMaterialKey lastKey;
    thread_local SLessonMaterial lastMaterial;
    thread_local bool bLast = false;
    SMaterialKey key{strSource, allowed, newChars, wordSeparators, abcd.m_strSentenceSeparators,
                     abcd.m_strLowerUpperCombination, abcd.m_strAbbreviations};
    if (bLast && key == lastKey)
        return lastMaterial;

    SLessonMaterial m;
    CWordCollector collector;
    SWordCollectorSettings s;
    s.m_strAllowed = allowed;
    s.m_strLowerUpper = abcd.m_strLowerUpperCombination;
    s.m_strAbbreviations = abcd.m_strAbbreviations;
    auto collect = [&](const std::string& required, const std::string& separators, int32_t nMin, int32_t nMax,
                       int32_t nTotal, int32_t nMode) {
        s.m_strRequired = required;
        s.m_strSeparators = separators;
        s.m_nMinLength = nMin;
        s.m_nMaxLength = nMax;
        s.m_nTotal = nTotal;
        s.m_nMode = nMode;
        std::string out;
        collector.CollectWords(s, strSource, out);
        return out;
    };

    m.m_strWords = collect("", wordSeparators, 4, 20, 2000, CWordCollector::kWords);
    m.m_words = TrimmedItems(collector);
    if (newChars.size() > 1)
        m.m_strWordsWithAllNew = collect(newChars, wordSeparators, 2, 20, 2000, CWordCollector::kWords);
    collect("", abcd.m_strSentenceSeparators, 15, 200, 2147483647, CWordCollector::kSentences);
    m.m_sentences = TrimmedItems(collector);
    collect("", wordSeparators, 12, 40, 2000, CWordCollector::kPhrases);
    m.m_phrases = TrimmedItems(collector);

    // The words of each new character: whole words only.
    for (char x : newChars) {
        collect(std::string(1, x), wordSeparators, 2, 20, 1500, CWordCollector::kWords);
        SItems list;
        size_t nChars = 0;
        for (size_t i = 0; i < collector.Words().size(); ++i) {
            if (!IsWholeToken(strSource, collector.Starts()[i], collector.Words()[i].size()) ||
                !IsWholeCharWord(collector.Words()[i], x))
                continue;
            list.m_arrTexts.push_back(collector.Words()[i]);
            list.m_arrStarts.push_back(collector.Starts()[i]);
            nChars += collector.Words()[i].size();
        }
        if (nChars < 2)
            m.m_strMissing += x;
        else
            m.m_arrCharLists.push_back(std::move(list));
    }

    lastKey = std::move(key);
    lastMaterial = std::move(m);
    bLast = true;
    return lastMaterial;
}

} // namespace

namespace {

// The lesson's share of a length: the fractional parts of the lesson index times the golden
// section lie evenly spread for any number of lessons.
uint64_t GoldenShare(int32_t nLessonIndex, uint64_t nLength)
{
    const uint64_t nFraction = (static_cast<uint64_t>(static_cast<uint32_t>(std::max(0, nLessonIndex))) * 2654435769u) &
                               0xFFFFFFFFu;
    return nFraction * nLength >> 32;
}

// The lessons before a lesson whose sentences it still prefers.
constexpr int32_t kRecentLessons = 4;

// For every character the index of the lesson up to nLessonIndex that teaches it, -1 for none.
std::array<int32_t, 256> TeachingLessons(const CDataLessons& series, int32_t nLessonIndex)
{
    std::array<int32_t, 256> taughtIn;
    taughtIn.fill(-1);
    const int32_t nEnd = std::min(nLessonIndex + 1, static_cast<int32_t>(series.m_arrDataLessonParameters.size()));
    for (int32_t i = 0; i < nEnd; ++i) {
        for (const std::string& entry : series.m_arrDataLessonParameters[static_cast<size_t>(i)].m_arrstrNewCharacters) {
            const char ch = entry.size() == 1 ? entry[0] : entry == "Space" ? ' ' : entry == "Enter" ? '\n'
                                                                                    : entry == "Tab" ? '\t' : 0;
            if (ch != 0 && taughtIn[static_cast<unsigned char>(ch)] < 0)
                taughtIn[static_cast<unsigned char>(ch)] = i;
        }
    }
    return taughtIn;
}

} // namespace

size_t SentenceWalkStart(const std::string& strSource, int32_t nLessonIndex, int32_t nVariation)
{
    const uint64_t n = strSource.size();
    if (n == 0)
        return 0;
    // Each lesson starts at its own point (the golden section spreads the lessons evenly); each
    // try moves a twentieth of the text further.
    const uint64_t nLessonShift = GoldenShare(nLessonIndex, n);
    const uint64_t nTryShift = static_cast<uint64_t>(std::max(0, nVariation)) % 20 * (n / 20);
    const size_t nAt = static_cast<size_t>((nLessonShift + nTryShift) % n);
    if (nAt == 0 || strSource[nAt - 1] == '\n')
        return nAt;
    const size_t nLf = strSource.find('\n', nAt);
    return nLf == std::string::npos || nLf + 1 >= n ? 0 : nLf + 1;
}

bool GenerateLessonText(const CDataLessons& series, int32_t nLessonIndex, const std::string& strSource,
                        std::string& strText, SLessonMakeup* pMakeup)
{
    if (pMakeup)
        *pMakeup = SLessonMakeup();
    const int32_t v = LessonVariation(series, nLessonIndex);
    const int32_t T = LessonTargetLength(series, nLessonIndex);
    const bool bNumeric = series.m_strSourceTextFileName.rfind("num", 0) == 0;

    std::string wordSeparators;
    for (char c : series.m_dataAbcd.m_strWordSeparators) {
        if (c != ' ')
            wordSeparators += c;
    }
    wordSeparators += ' ';
    if (bNumeric)
        wordSeparators += '\n';
    std::string newChars;
    const std::string allowed = GetAllowedCharacters(series, nLessonIndex, wordSeparators, newChars);
    const bool bSpace = Contains(allowed, ' ');
    const bool bLf = Contains(allowed, '\n');

    const SLessonMaterial& material =
        CollectLessonMaterial(strSource, allowed, newChars, wordSeparators, series.m_dataAbcd);
    const std::string& words = material.m_strWords;
    const SItems& wordItems = material.m_words;
    const std::string& wordsWithAllNew = material.m_strWordsWithAllNew;
    const SItems& sentences = material.m_sentences;
    const std::vector<SItems>& charLists = material.m_arrCharLists;
    const std::string& missing = material.m_strMissing;
    const SItems& phrases = material.m_phrases;

    std::map<std::string, int32_t> uses; // how often each sentence and phrase is in the lesson
    int32_t l = charLists.empty() ? 6 : 3;
    std::string output;
    if (sentences.m_arrTexts.empty() && phrases.m_arrTexts.empty())
        l += 2;
    if (!sentences.m_arrTexts.empty() || !phrases.m_arrTexts.empty()) {
        const int32_t nBudget = l * T / 10;
        CPartBuilder part(nBudget, bSpace, bLf, uses, pMakeup);
        const size_t nMinSentence = 15;
        const size_t nCount = sentences.m_arrTexts.size();
        // First the sentences that use the lesson's new characters, then those that use the
        // characters of the lessons just before it: of each group a stretch that moves on with
        // every try, so that the tries of a lesson go through all of them.
        const std::array<int32_t, 256> taughtIn = TeachingLessons(series, nLessonIndex);
        std::vector<size_t> newest, recent;
        for (size_t i = 0; i < nCount; ++i) {
            int32_t nLatest = -1;
            for (char c : sentences.m_arrTexts[i])
                nLatest = std::max(nLatest, taughtIn[static_cast<unsigned char>(c)]);
            if (nLatest == nLessonIndex && !newChars.empty())
                newest.push_back(i);
            else if (nLatest >= nLessonIndex - kRecentLessons)
                recent.push_back(i);
        }
        for (const std::vector<size_t>* pGroup : {&newest, &recent}) {
            const std::vector<size_t>& group = *pGroup;
            if (group.empty())
                continue;
            uint64_t nLength = 0;
            for (size_t idx : group)
                nLength += sentences.m_arrTexts[idx].size() + 1;
            const uint64_t nStep = static_cast<uint64_t>(std::max(1, nBudget));
            const uint64_t nOffset =
                (GoldenShare(nLessonIndex, nLength) + static_cast<uint64_t>(std::max(0, v)) * nStep) % nLength;
            size_t nFirst = 0;
            for (uint64_t nAt = 0; nFirst < group.size(); ++nFirst) {
                if (nAt >= nOffset)
                    break;
                nAt += sentences.m_arrTexts[group[nFirst]].size() + 1;
            }
            OfferItems(part, sentences, group, nFirst % group.size(), 1, SLessonPiece::kSentence, nMinSentence);
        }
        // Then the sentences from the line where this try's walk starts, as many as the pool of
        // 5000 characters holds.
        if (nCount > 0) {
            const size_t nWalk = SentenceWalkStart(strSource, nLessonIndex, v);
            if (pMakeup)
                pMakeup->m_nWalkStart = nWalk;
            const size_t nFirst = static_cast<size_t>(
                std::lower_bound(sentences.m_arrStarts.begin(), sentences.m_arrStarts.end(), nWalk) -
                sentences.m_arrStarts.begin()) % nCount;
            std::vector<size_t> pool;
            size_t nPool = 0;
            for (size_t k = 0; k < nCount; ++k) {
                const size_t idx = (nFirst + k) % nCount;
                nPool += sentences.m_arrTexts[idx].size() + (bSpace ? 1 : 0);
                if (nPool >= 5000)
                    break;
                pool.push_back(idx);
            }
            OfferItems(part, sentences, pool, 0, 1, SLessonPiece::kSentence, nMinSentence);
        }
        // A short pool: the phrases, then every sentence and phrase a second time, then words.
        if (part.HasRoom(nMinSentence)) {
            const std::vector<size_t> order = AllIndices(phrases.m_arrTexts.size());
            const size_t nFirst = order.empty() ? 0 : static_cast<size_t>(std::max(0, v)) % order.size();
            OfferItems(part, phrases, order, nFirst, 1, SLessonPiece::kPhrase, 12);
            OfferItems(part, sentences, AllIndices(nCount), 0, 2, SLessonPiece::kSentence, nMinSentence);
            OfferItems(part, phrases, order, nFirst, 2, SLessonPiece::kPhrase, 12);
        }
        if (part.HasRoom(4)) {
            const std::vector<size_t> order = AllIndices(wordItems.m_arrTexts.size());
            const size_t nFirst = order.empty() ? 0 : static_cast<size_t>(std::max(0, v)) % order.size();
            OfferItems(part, wordItems, order, nFirst, 2, SLessonPiece::kCharWord, 4, false);
        }
        output = part.Text();
        if (pMakeup) {
            pMakeup->m_strSentencePart = output;
            pMakeup->m_nSentenceBudget = nBudget;
        }
    }

    if (!wordsWithAllNew.empty()) {
        output = FitText(words, v, l * T / 10) + output;
        output = FitText(wordsWithAllNew, v, 2 * T / 10) + output;
    } else {
        output = FitText(words, v, (l + 2) * T / 10) + output;
    }

    auto remaining = [&]() { return T - static_cast<int32_t>(output.size()); };
    if (!newChars.empty()) {
        const int32_t share = remaining() / static_cast<int32_t>(newChars.size());
        // Whole words, each at most twice, from a place that moves on with the try.
        std::map<std::string, int32_t> wordUses;
        for (const SItems& list : charLists) {
            CPartBuilder part(share, bSpace, bLf, wordUses, pMakeup);
            const std::vector<size_t> order = AllIndices(list.m_arrTexts.size());
            const size_t nFirst = static_cast<size_t>(std::max(0, v)) % order.size();
            OfferItems(part, list, order, nFirst, 1, SLessonPiece::kCharWord, 2);
            OfferItems(part, list, order, nFirst, 2, SLessonPiece::kCharWord, 2);
            output = part.Text() + output;
        }
        if (!missing.empty())
            output = FitText(MakeDrill(v, allowed + missing), 0, remaining()) + output;
    }

    if (remaining() > 17)
        output = FitText(MakeDrill(v, allowed), 0, remaining()) + output;
    if (output.size() < 10) {
        strText = "ERROR: LESSON ENGINE FAILED - TEXT < 10\r\nallowed:" + allowed + "\r\nnew:" + newChars;
        return false;
    }

    NormalizeLessonText(output);
    strText = std::move(output);
    return true;
}

bool CDataLessons::GenerateLessonTextFromCodedFile(std::string& strText, int32_t nLessonIndex,
                                                    const std::string& strFileName) const
{
    strText.clear();
    // The name comes from the student's record: it must stay a plain file name.
    const bool bPlainName = !strFileName.empty() && strFileName.find('/') == std::string::npos &&
                            strFileName.find('\\') == std::string::npos && strFileName != "." &&
                            strFileName != "..";
    CData_tvkCoding file;
    CDataStore store;
    if (!bPlainName || !ReadCodedFile(store, DataFilePath("config\\text", strFileName), kSetReadLimits, file)) {
        WriteToAppLog(1, kLogLessonData, "CDataLessons::GenerateLessonTextFromCodedFile cRedFile.ReadFile() failed");
        return false;
    }
    return GenerateLessonText(*this, nLessonIndex, JoinSourceLines(file.Lines()), strText);
}
