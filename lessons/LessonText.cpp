#include "lessons/LessonText.h"

#include "common/Log.h"
#include "common/Cp1250.h"
#include "store/DataFiles.h"
#include "data/DataLessons.h"
#include "format/Data_tvkCoding.h"
#include "store/CodedFile.h"

#include <algorithm>
#include <array>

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

// Whether the sentence separator at p (not a blank) ends a sentence, and how many closing marks
// right after it belong to that sentence. A separator inside a token ("2.50", "www.sbb.ch",
// "z.B.", "?\",") ends none.
bool EndsSentence(const std::string& strSource, size_t p, size_t& nClosing)
{
    const size_t n = strSource.size();
    size_t q = p + 1;
    while (q < n && IsClosingMark(strSource[q]))
        ++q;
    nClosing = 0;
    if (q < n && !IsBlank(strSource[q]))
        return false;
    nClosing = q - p - 1;
    return true;
}

} // namespace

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
    strOut.clear();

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

    const size_t n = strSource.size();
    for (size_t p = 0; p < n; ++p) {
        const unsigned char ch = static_cast<unsigned char>(strSource[p]);
        bool bEnds = separator[ch];
        if (bEnds && s.m_nMode == kPhrases) {
            ++nSeparators;
            if (ch == ' ' && !(nSeparators >= 4 || bBad))
                bEnds = false;
            // A separator inside a token ("1.000", "E-Mail", "Jakob's") does not end the phrase;
            // the phrase holds it and so a character that is not allowed.
            else if (!IsBlank(static_cast<char>(ch)) && p > 0 && p + 1 < n && IsWordChar(strSource[p - 1]) &&
                     IsWordChar(strSource[p + 1]))
                bEnds = false;
        }
        // Closing quotation marks after a sentence's end belong to the sentence.
        size_t nClosing = 0;
        if (bEnds && s.m_nMode == kSentences && !IsBlank(static_cast<char>(ch))) {
            bEnds = EndsSentence(strSource, p, nClosing);
            if (bEnds)
                for (size_t q = p + 1; q <= p + nClosing; ++q)
                    bBad = bBad || !allowed[mapping[static_cast<unsigned char>(strSource[q])]];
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

bool GenerateLessonText(const CDataLessons& series, int32_t nLessonIndex, const std::string& strSource,
                        std::string& strText)
{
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

    CWordCollector collector;
    SWordCollectorSettings s;
    s.m_strAllowed = allowed;
    s.m_strLowerUpper = series.m_dataAbcd.m_strLowerUpperCombination;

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

    const std::string words = collect("", wordSeparators, 4, 20, 2000, CWordCollector::kWords);
    std::string wordsWithAllNew;
    if (newChars.size() > 1)
        wordsWithAllNew = collect(newChars, wordSeparators, 2, 20, 2000, CWordCollector::kWords);
    const std::string sentences =
        collect("", series.m_dataAbcd.m_strSentenceSeparators, 15, 200, 5000, CWordCollector::kSentences);

    std::vector<std::string> charLists;
    std::string missing;
    for (char x : newChars) {
        std::string list = collect(std::string(1, x), wordSeparators, 2, 20, 1500, CWordCollector::kWords);
        std::string trimmed = list;
        TrimBlanks(trimmed);
        // The list keeps the separator after its last word: a list of one word trimmed bare
        // would be repeated without gaps and glued to the text after it.
        if (trimmed.size() < 2)
            missing += x;
        else
            charLists.push_back(std::move(list));
    }

    std::string output;
    int32_t l = charLists.empty() ? 6 : 3;
    if (!sentences.empty()) {
        output = FitText(sentences, v, l * T / 10);
    } else {
        const std::string phrases = collect("", wordSeparators, 12, 40, 2000, CWordCollector::kPhrases);
        if (!phrases.empty())
            output = FitText(phrases, v, l * T / 10);
        else
            l += 2;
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
        for (const std::string& list : charLists)
            output = FitText(list, v, share) + output;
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
