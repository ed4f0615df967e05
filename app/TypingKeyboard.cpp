#include "app/TypingKeyboard.h"

#include "common/Cp1250.h"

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
        auto hit = [&](char ch, int8_t strokes, bool bShift, bool bAltGr) {
            SKeyHit& h = m_arrKeyHits[Index(ch)];
            if (ch != 0 && h.nStrokes == 0) {
                h.nFinger = finger;
                h.nStrokes = strokes;
                h.bShift = bShift;
                h.bAltGr = bAltGr;
            }
        };
        // Within one key the main character comes first, then Shift and AltGr, then both.
        hit(key.m_strMainChar[0], 1, false, false);
        hit(key.m_chShiftChar, 2, true, false);
        hit(key.m_chAltChar, 2, false, true);
        hit(key.m_chAltShiftChar, 3, true, true);
    }

    // The modifier keys by their names, the hand by their finger (as the keyboard view takes them).
    m_nLeftShiftFinger = m_nRightShiftFinger = m_nAltGrFinger = -1;
    for (const CDataKey& key : m_arrKeys) {
        std::string name = key.m_strMainChar;
        for (char& c : name)
            c = static_cast<char>(Cp1250ToLower(static_cast<unsigned char>(c)));
        const bool bRight = key.m_nFingerType > 4;
        if (name == "shift")
            (bRight ? m_nRightShiftFinger : m_nLeftShiftFinger) = key.m_nFingerType;
        else if ((name == "alt" && bRight) || name == "altgr")
            m_nAltGrFinger = key.m_nFingerType;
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

namespace {

// The nearest typeable form of a Windows-1250 character that a keyboard may lack.
const char* NearestForm(unsigned char ch)
{
    switch (ch) {
    case 0x96: // en dash
    case 0x97: // em dash
        return "-";
    case 0x84: // low double quotation mark
    case 0x93: // left double quotation mark
    case 0x94: // right double quotation mark
    case 0xAB: // double angle quotation marks
    case 0xBB:
        return "\"";
    case 0x82: // low single quotation mark
    case 0x91: // left single quotation mark
    case 0x92: // right single quotation mark
    case 0x8B: // single angle quotation marks
    case 0x9B:
        return "'";
    case 0x85: // horizontal ellipsis
        return "...";
    case 0xA0: // no-break space
        return " ";
    case 0xAD: // soft hyphen: a hint for line breaking, nothing to type
        return "";
    default:
        return nullptr;
    }
}

bool IsLetter(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    return Cp1250IsUpper(c) || Cp1250IsLower(c);
}

} // namespace

void CTypingKeyboard::AppendStrokeFingers(char ch, std::vector<int32_t>& arrFingers) const
{
    int32_t nFinger = -1, nStrokes = 1;
    FingerAndStrokesOfKey(ch, nFinger, nStrokes);
    arrFingers.push_back(nFinger);
    const SKeyHit& h = m_arrKeyHits[Index(ch)];
    if (h.nStrokes == 0 || ch == ' ' || ch == '\n' || ch == '\t')
        return;
    if (h.bShift) // the Shift key of the other hand
        arrFingers.push_back(h.nFinger > 4 ? m_nLeftShiftFinger : m_nRightShiftFinger);
    if (h.bAltGr)
        arrFingers.push_back(m_nAltGrFinger);
}

std::vector<int32_t> CTypingKeyboard::GetStrokeFingers(char ch) const
{
    std::vector<int32_t> arrFingers;
    if (const std::string* sequence = FindSequence(ch)) {
        for (char key : *sequence)
            AppendStrokeFingers(key, arrFingers);
    } else {
        AppendStrokeFingers(ch, arrFingers);
    }
    if (arrFingers.empty())
        arrFingers.push_back(-1);
    return arrFingers;
}

std::string CTypingKeyboard::PrepareText(const std::string& strText, SLeftOutChars* pLeftOut) const
{
    std::string text;
    text.reserve(strText.size());
    for (char ch : strText) {
        if (IsAllowed(ch)) {
            text += ch;
            continue;
        }
        const auto c = static_cast<unsigned char>(ch);
        if (const char* pszForm = NearestForm(c)) {
            const std::string form = pszForm;
            if (std::all_of(form.begin(), form.end(), [this](char f) { return IsAllowed(f); })) {
                text += form;
                continue;
            }
        }
        if (pLeftOut && c >= 0x20 && c != 0x7F)
            pLeftOut->Add(static_cast<char32_t>(Cp1250ToUnicode(c)));
    }
    std::replace(text.begin(), text.end(), '\r', '\n');

    if (text.find(' ') != std::string::npos) { // blanks of the text or from no-break spaces
        // A text that lacks the blank after a comma or a full stop gets it, but only where a
        // word follows: "1,5", "2.49", "web.de" and "datei.txt" stay as written.
        std::string spaced;
        spaced.reserve(text.size() + text.size() / 8);
        for (size_t i = 0; i < text.size(); ++i) {
            spaced += text[i];
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            if ((text[i] == ',' && IsLetter(next)) ||
                (text[i] == '.' && Cp1250IsUpper(static_cast<unsigned char>(next))))
                spaced += ' ';
        }
        text.swap(spaced);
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
