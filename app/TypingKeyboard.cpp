#include "app/TypingKeyboard.h"

#include <algorithm>

namespace {

size_t Index(char ch)
{
    return static_cast<unsigned char>(ch);
}

// Replaces every occurrence left to right, once.
bool ReplaceOnce(std::string& s, const std::string& from, const std::string& to)
{
    size_t pos = s.find(from);
    if (pos == std::string::npos)
        return false;
    std::string out;
    out.reserve(s.size() + (to.size() > from.size() ? s.size() : 0));
    size_t start = 0;
    while (pos != std::string::npos) {
        out.append(s, start, pos - start);
        out += to;
        start = pos + from.size();
        pos = s.find(from, start);
    }
    out.append(s, start, std::string::npos);
    s.swap(out);
    return true;
}

// Replaces until nothing is found any more (the replacement is always shorter).
void ReplaceRepeated(std::string& s, const std::string& from, const std::string& to)
{
    while (ReplaceOnce(s, from, to)) {
    }
}

bool IsTrimmed(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\v' || ch == '\f';
}

} // namespace

void CTypingKeyboard::Set(const std::vector<CDataKey>& arrKeys, const std::string& strSequenceChars,
                          const std::vector<std::string>& arrSequences)
{
    m_arrKeys = arrKeys;
    m_strSequenceChars = strSequenceChars;
    m_arrSequences = arrSequences;

    m_arrKeyHits.fill(SKeyHit());
    for (const CDataKey& key : m_arrKeys) {
        if (key.m_strMainChar.size() != 1)
            continue;
        const int8_t finger = static_cast<int8_t>(std::clamp<int32_t>(key.m_nFingerType, -1, 9));
        auto hit = [&](char ch, int8_t strokes) {
            SKeyHit& h = m_arrKeyHits[Index(ch)];
            if (ch != 0 && h.nStrokes == 0) {
                h.nFinger = finger;
                h.nStrokes = strokes;
            }
        };
        // Within one key the main character comes first, then Shift and AltGr, then both.
        hit(key.m_strMainChar[0], 1);
        hit(key.m_chShiftChar, 2);
        hit(key.m_chAltChar, 2);
        hit(key.m_chAltShiftChar, 3);
    }

    m_arrSequenceIndex.fill(-1);
    for (size_t i = 0; i < m_strSequenceChars.size(); ++i) {
        int32_t& index = m_arrSequenceIndex[Index(m_strSequenceChars[i])];
        if (index < 0)
            index = static_cast<int32_t>(i);
    }
}

const std::string* CTypingKeyboard::FindSequence(char ch) const
{
    const int32_t index = m_arrSequenceIndex[Index(ch)];
    // A sequence list shorter than the characters counts as empty sequences.
    if (index < 0 || static_cast<size_t>(index) >= m_arrSequences.size() ||
        m_arrSequences[index].empty())
        return nullptr;
    return &m_arrSequences[index];
}

bool CTypingKeyboard::IsAllowed(char ch) const
{
    if (ch == '\t' || ch == '\n' || ch == ' ')
        return true;
    if (ch == kCharOutsideCodePage)
        return false;
    if (FindSequence(ch))
        return true;
    return m_arrKeyHits[Index(ch)].nStrokes != 0;
}

void CTypingKeyboard::FingerAndStrokesOfKey(char ch, int32_t& nFinger, int32_t& nStrokes) const
{
    switch (ch) {
    case ' ': nFinger = 4; nStrokes = 1; return;
    case '\n': nFinger = 9; nStrokes = 1; return;
    case '\t': nFinger = 0; nStrokes = 1; return;
    default: break;
    }
    const SKeyHit& h = m_arrKeyHits[Index(ch)];
    if (h.nStrokes == 0) {
        nFinger = -1;
        nStrokes = 1;
    } else {
        nFinger = h.nFinger;
        nStrokes = h.nStrokes;
    }
}

void CTypingKeyboard::GetFingerAndStrokes(char ch, int32_t& nFinger, int32_t& nStrokes) const
{
    const std::string* sequence = FindSequence(ch);
    if (!sequence) {
        FingerAndStrokesOfKey(ch, nFinger, nStrokes);
        return;
    }
    nStrokes = 0;
    for (size_t i = 0; i < sequence->size(); ++i) {
        int32_t finger = -1, strokes = 1;
        FingerAndStrokesOfKey((*sequence)[i], finger, strokes);
        if (i == 0)
            nFinger = finger;
        nStrokes += strokes;
    }
    nStrokes = std::max(nStrokes, 1);
}

std::string CTypingKeyboard::PrepareText(const std::string& strText) const
{
    std::string text;
    text.reserve(strText.size());
    for (char ch : strText)
        if (IsAllowed(ch))
            text += ch;
    std::replace(text.begin(), text.end(), '\r', '\n');

    if (strText.find(' ') != std::string::npos) {
        ReplaceOnce(text, ",", ", ");
        ReplaceOnce(text, ".", ". ");
    }

    static const char* const kCollapse[][2] = {
        {"\t ", "\t"}, {" \t", "\t"}, {"\n ", "\n"}, {" \n", "\n"}, {"\n\n", "\n"},
        {"\t\t", "\t"}, {" ,", ","},  {"  ", " "},   {"\t,", ","},  {"\n,", ","},
    };
    for (const auto& pair : kCollapse)
        ReplaceRepeated(text, pair[0], pair[1]);

    size_t end = text.size();
    while (end > 0 && IsTrimmed(text[end - 1]))
        --end;
    size_t start = 0;
    while (start < end && IsTrimmed(text[start]))
        ++start;
    return text.substr(start, end - start);
}
