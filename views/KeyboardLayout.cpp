/*
 * Builds keyboard pictures from layout tables and drives the blinking hint for the next key. Eight
 * tables cover two shapes, plain or colour, and normal or highlighted pictures. Each lists
 * key-type indices row by row with row-end and keypad markers. WalkKeyboardLayout places the slots
 * using the key types' sizes, and BindKeyPositions writes the cells into the keys. CKeySelection
 * then finds the key for a character with FindKeyForChar and gathers its rectangle, covering
 * parts, helper keys and fingers. BlinkStep turns that state into draw lists on each timer step.
 * Keys without bound positions add no rectangles.
 */
#include "views/KeyboardLayout.h"

#include "common/Log.h"
#include "common/StringTable.h"
#include "data/DataConfigSet.h"
#include "data/DescriptionFile.h"

#include <algorithm>
#include <cctype>

namespace {

std::vector<int32_t> Repeat(int32_t value, int32_t count)
{
    return std::vector<int32_t>(static_cast<size_t>(count), value);
}

// Concatenates the pieces in order, so a table reads row by row.
std::vector<int32_t> Join(std::initializer_list<std::vector<int32_t>> parts)
{
    std::vector<int32_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<int32_t> PlainNormal()
{
    const int32_t E = kLayoutRowEnd;
    // The main rows hold 14, 14, 13, 12 and 5 slots, which is 58 keys. The fifth row ends with the
    // keypad marker instead of a row end. The keypad rows that follow hold 17 slots, and the last
    // has no row end.
    return Join({Repeat(22, 13), {0, E},
                 {44}, Repeat(22, 12), {48, E},
                 {4}, Repeat(22, 11), {12, E},
                 {34}, Repeat(22, 10), {38, E},
                 {8, 8, 42, 8, 8, kLayoutKeypadStart},
                 {22, 22, 22, 22, E},
                 {22, 22, 22, 28, E},
                 {22, 22, 22, E},
                 {22, 22, 22, 28, E},
                 {32, 22}});
}

std::vector<int32_t> ColorNormal()
{
    const int32_t E = kLayoutRowEnd;
    // The same ten-slot run starts each of the four upper rows after their first slot. The main
    // rows again total 14 + 14 + 13 + 12 + 5 = 58.
    const std::vector<int32_t> fingers = {26, 20, 24, 16, 16, 18, 18, 24, 20, 26};
    return Join({{26}, fingers, {26, 26, 2, E},
                 {46}, fingers, {26, 26, 50, E},
                 {6}, fingers, {26, 14, E},
                 {36}, fingers, {40, E},
                 {10, 8, 42, 8, 10, kLayoutKeypadStart},
                 {18, 24, 20, 26, E},
                 {18, 24, 20, 30, E},
                 {18, 24, 20, E},
                 {18, 24, 20, 30, E},
                 {32, 20}});
}

// The ISO (105-key) shape. Row 2 ends with the two-row Enter (type 52, drawn down into row 3,
// whose notch the # key of row 3 covers), row 3 ends with the key left of Enter, row 4 starts
// with the short left Shift (type 56) and the key left of Y.
std::vector<int32_t> IsoPlainNormal()
{
    const int32_t E = kLayoutRowEnd;
    // The main rows here hold 14, 14, 13, 13 and 5 slots, which is 59 keys.
    return Join({Repeat(22, 13), {0, E},
                 {44}, Repeat(22, 12), {52, E},
                 {4}, Repeat(22, 12), {E},
                 {56}, Repeat(22, 11), {38, E},
                 {8, 8, 42, 8, 8, kLayoutKeypadStart},
                 {22, 22, 22, 22, E},
                 {22, 22, 22, 28, E},
                 {22, 22, 22, E},
                 {22, 22, 22, 28, E},
                 {32, 22}});
}

std::vector<int32_t> IsoColorNormal()
{
    const int32_t E = kLayoutRowEnd;
    const std::vector<int32_t> fingers = {26, 20, 24, 16, 16, 18, 18, 24, 20, 26};
    // The main rows total 14 + 14 + 13 + 13 + 5 = 59, with two slots before the shared run in row
    // 4.
    return Join({{26}, fingers, {26, 26, 2, E},
                 {46}, fingers, {26, 26, 54, E},
                 {6}, fingers, {26, 26, E},
                 {58, 26}, fingers, {40, E},
                 {10, 8, 42, 8, 10, kLayoutKeypadStart},
                 {18, 24, 20, 26, E},
                 {18, 24, 20, 30, E},
                 {18, 24, 20, E},
                 {18, 24, 20, 30, E},
                 {32, 20}});
}

// A highlighted picture uses the key type one above the normal one, so 22 becomes 23. The two
// markers are left unchanged.
std::vector<int32_t> Highlighted(std::vector<int32_t> table)
{
    for (int32_t& slot : table)
        if (slot != kLayoutRowEnd && slot != kLayoutKeypadStart)
            ++slot;
    return table;
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    // Lengths are compared first, then each byte in ASCII case-insensitive form.
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

SViewRect RectOfKey(const CDataKey& key)
{
    const SKeyPoint& p0 = key.m_arrPosition[0];
    const SKeyPoint& p1 = key.m_arrPosition[1];
    // Reads the corner from point 0 and the size from point 1, so callers check for at least two
    // points.
    return SViewRect{p0.x, p0.y, p0.x + p1.x, p0.y + p1.y};
}

} // namespace

int32_t MainBlockKeyCount(const CDataKeyboard& keyboard)
{
    const int32_t n = static_cast<int32_t>(keyboard.m_arrKeys.size());
    for (int32_t i = 0; i < n; ++i)
        if (EqualsNoCase(keyboard.m_arrKeys[static_cast<size_t>(i)].m_strMainChar, "NumLock"))
            return i;
    return n;
}

EKeyboardShape KeyboardShapeOf(const CDataKeyboard& keyboard)
{
    // 58 main-block keys or fewer select Wide58, and 59 or more select Iso.
    return MainBlockKeyCount(keyboard) > kWideMainBlockKeys ? EKeyboardShape::Iso : EKeyboardShape::Wide58;
}

const std::vector<int32_t>& KeyboardLayoutTable(bool bColorKeyboard, bool bHighlighted, EKeyboardShape eShape)
{
    // Built once on first use. The index is 4 for Iso, plus 2 for colour, plus 1 for highlighted,
    // so an Iso colour highlighted table is entry 7.
    static const std::vector<int32_t> tables[8] = {PlainNormal(),    Highlighted(PlainNormal()),
                                                   ColorNormal(),    Highlighted(ColorNormal()),
                                                   IsoPlainNormal(), Highlighted(IsoPlainNormal()),
                                                   IsoColorNormal(), Highlighted(IsoColorNormal())};
    const size_t family = eShape == EKeyboardShape::Iso ? 4 : 0;
    return tables[family + (bColorKeyboard ? 2 : 0) + (bHighlighted ? 1 : 0)];
}

SLayoutResult WalkKeyboardLayout(const std::vector<int32_t>& arrTable,
                                 const std::vector<SKeyType>& arrTypes, int32_t nKeyCount,
                                 const char* pszMethod)
{
    SLayoutResult result;
    // Every row takes the height of the first slot's key type. If that slot is not a valid type,
    // the row height stays 0.
    if (!arrTable.empty() && arrTable[0] >= 0 && arrTable[0] < static_cast<int32_t>(arrTypes.size()))
        result.m_nRowHeight = arrTypes[static_cast<size_t>(arrTable[0])].m_nHeight;
    const int32_t rowHeight = result.m_nRowHeight;
    int32_t x = 0;
    int32_t y = 0;
    int32_t n = 0;
    bool keypad = false;
    for (int32_t slot : arrTable) {
        // The last main row ends with this marker instead of a row end, so its height is added
        // here. x and y restart so the keypad begins at the top.
        if (slot == kLayoutKeypadStart) {
            result.m_nMainKeyCount = n;
            result.m_nHeight += rowHeight;
            x = y = 0;
            keypad = true;
            continue;
        }
        if (slot == kLayoutRowEnd) {
            // Keypad rows sit beside the main rows, so they add width but no height.
            if (keypad) {
                result.m_nKeypadWidth = std::max(result.m_nKeypadWidth, x);
            } else {
                result.m_nHeight += rowHeight;
                result.m_nMainWidth = std::max(result.m_nMainWidth, x);
            }
            y += rowHeight;
            x = 0;
            continue;
        }
        // A bad slot advances neither x nor the key index, so the following keys shift one slot
        // earlier.
        if (slot < 0 || slot >= static_cast<int32_t>(arrTypes.size())) {
            ++result.m_nBadSlots;
            WriteToAppLog(1, kLogTypingTutorial,
                          std::string(pszMethod) +
                              " Size of key type is smaller then index defined in class CViewKeyboardHands");
            continue;
        }
        SLayoutCell cell;
        cell.m_nKeyType = slot;
        // All main rows have ended by now, so the main width is final when it offsets the keypad.
        cell.m_nX = keypad ? result.m_nMainWidth + x + kLayoutKeypadGap : x;
        cell.m_nY = y;
        // Keys are bound in slot order. Slots after the last key stay unbound at -1.
        if (n < nKeyCount)
            cell.m_nKeyIndex = n++;
        result.m_arrCells.push_back(cell);
        x += arrTypes[static_cast<size_t>(slot)].m_nWidth;
    }
    // Without a keypad marker, every bound key counts as main block.
    if (!keypad)
        result.m_nMainKeyCount = n;
    return result;
}

void BindKeyPositions(const SLayoutResult& layout, const std::vector<SKeyType>& arrTypes,
                      CDataKeyboard& keyboard)
{
    for (const SLayoutCell& cell : layout.m_arrCells) {
        // Skips unbound cells and indices beyond the keyboard's keys.
        if (cell.m_nKeyIndex < 0 || cell.m_nKeyIndex >= static_cast<int32_t>(keyboard.m_arrKeys.size()))
            continue;
        const SKeyType& type = arrTypes[static_cast<size_t>(cell.m_nKeyType)];
        CDataKey& key = keyboard.m_arrKeys[static_cast<size_t>(cell.m_nKeyIndex)];
        key.m_arrPosition = {SKeyPoint{cell.m_nX, cell.m_nY}, SKeyPoint{type.m_nWidth, type.m_nHeight},
                             SKeyPoint{type.m_nLabelX, type.m_nLabelY},
                             SKeyPoint{type.m_nLabelWidth, type.m_nLabelHeight}};
    }
}

SKeyMatch FindKeyForChar(const CDataKeyboard& keyboard, char c, int32_t nFirst, int32_t nEnd)
{
    SKeyMatch match;
    // The range is clipped to the key list, and the first key that matches wins. A one-character
    // key is tried as plain, Shift, AltGr and then Shift+AltGr. A zero c never matches a second
    // character.
    nFirst = std::max(nFirst, 0);
    nEnd = std::min(nEnd, static_cast<int32_t>(keyboard.m_arrKeys.size()));
    for (int32_t i = nFirst; i < nEnd; ++i) {
        const CDataKey& key = keyboard.m_arrKeys[static_cast<size_t>(i)];
        if (key.m_strMainChar.size() == 1) {
            if (c == key.m_strMainChar[0]) {
                match.m_nKey = i;
            } else if (c == key.m_chShiftChar && c != 0) {
                match.m_nKey = i;
                match.m_bShift = true;
            } else if (c == key.m_chAltChar && c != 0) {
                match.m_nKey = i;
                match.m_bAltGr = true;
            } else if (c == key.m_chAltShiftChar && c != 0) {
                match.m_nKey = i;
                match.m_bShift = match.m_bAltGr = true;
            }
        } else if ((c == ' ' && key.m_strMainChar == "Space") ||
                   (c == '\n' && key.m_strMainChar == "Enter") ||
                   (c == '\t' && key.m_strMainChar == "Tab") ||
                   (c == '\b' && key.m_strMainChar == "Backspace")) {
            match.m_nKey = i;
        }
        // Returns as soon as a key in this pass has matched.
        if (match.m_nKey >= 0)
            return match;
    }
    return match;
}

void CKeySelection::BeginNewSelection()
{
    m_arrFingers.clear();
    // A restore list that BlinkStep has not yet drawn is kept, so those keys are still painted
    // back to normal later.
    if (m_arrRestore.empty())
        m_arrRestore = m_arrHighlight;
    m_arrHighlight.clear();
    m_arrCover.clear();
}

namespace {
// The parts of keys after nKey (drawn over it) that lie inside its cell.
void AddCover(const CDataKeyboard& keyboard, int32_t nKey, std::vector<SViewRect>& arrCover)
{
    // Later keys are drawn over nKey. Each overlap of positive area with nKey's cell is kept: a
    // cell at x 0 to 40 and a later key at 30 to 50 give a cut from 30 to 40.
    const SViewRect cell = RectOfKey(keyboard.m_arrKeys[static_cast<size_t>(nKey)]);
    for (size_t j = static_cast<size_t>(nKey) + 1; j < keyboard.m_arrKeys.size(); ++j) {
        const CDataKey& later = keyboard.m_arrKeys[j];
        // Later keys without a size point are skipped.
        if (later.m_arrPosition.size() < 2)
            continue;
        const SViewRect other = RectOfKey(later);
        const SViewRect cut{std::max(cell.m_nLeft, other.m_nLeft), std::max(cell.m_nTop, other.m_nTop),
                            std::min(cell.m_nRight, other.m_nRight), std::min(cell.m_nBottom, other.m_nBottom)};
        if (cut.m_nLeft < cut.m_nRight && cut.m_nTop < cut.m_nBottom)
            arrCover.push_back(cut);
    }
}
} // namespace

void CKeySelection::SetCharacter(char ch, const SKeyboardInfo& info)
{
    // A zero character empties the selection. The current highlight moves to the restore list if
    // that list was empty.
    if (ch == 0) {
        BeginNewSelection();
        m_strSequence.clear();
        m_nSequencePos = 0;
        return;
    }
    m_strSequence = std::string(1, ch);
    // The character is its own sequence unless it appears in m_strSequenceChars. In that case the
    // sequence at the same position is used.
    size_t pos = info.m_strSequenceChars.find(ch);
    if (pos != std::string::npos) {
        if (pos < info.m_arrSequences.size())
            m_strSequence = info.m_arrSequences[pos];
        else
            WriteToAppLog(1, kLogTypingTutorial,
                          "CViewKeyboardHands::SetNextSelection There must be sequence for selected character");
    }
    m_nSequencePos = 0;
    SelectNextSequenceChar(info);
}

void CKeySelection::SelectNextSequenceChar(const SKeyboardInfo& info)
{
    // An empty sequence leaves the selection unchanged.
    if (m_nSequencePos >= m_strSequence.size())
        return;
    const char c = m_strSequence[m_nSequencePos];
    // The position wraps to 0 after the last character, so a one-character sequence always stays
    // at 0.
    m_nSequencePos = (m_nSequencePos + 1 >= m_strSequence.size()) ? 0 : m_nSequencePos + 1;
    BeginNewSelection();

    const CDataKeyboard& keyboard = info.m_cKeyboard;
    SKeyMatch match = FindKeyForChar(keyboard, c, m_nRangeFirst, m_nRangeEnd);
    // No matching key leaves the selection without fingers or highlights. Only the restore list
    // may remain.
    if (match.m_nKey < 0)
        return;
    const CDataKey& key = keyboard.m_arrKeys[static_cast<size_t>(match.m_nKey)];
    // A finger type above 4 takes the left Shift, otherwise the right one.
    const bool leftShift = match.m_bShift && key.m_nFingerType > 4;
    const bool rightShift = match.m_bShift && key.m_nFingerType <= 4;

    if (key.m_arrPosition.size() >= 2) {
        m_arrHighlight.push_back(RectOfKey(key));
        // Covering parts are collected only for the matched key, not for helper keys.
        AddCover(keyboard, match.m_nKey, m_arrCover);
    }
    // The key's finger is added once. Helper fingers are appended without a duplicate check.
    if (std::find(m_arrFingers.begin(), m_arrFingers.end(), key.m_nFingerType) == m_arrFingers.end())
        m_arrFingers.push_back(key.m_nFingerType);

    auto addHelper = [&](int32_t index) {
        // Out-of-range indices such as -1 add nothing.
        if (index < 0 || index >= static_cast<int32_t>(keyboard.m_arrKeys.size()))
            return;
        const CDataKey& helper = keyboard.m_arrKeys[static_cast<size_t>(index)];
        if (helper.m_arrPosition.size() >= 2)
            m_arrHighlight.push_back(RectOfKey(helper));
        m_arrFingers.push_back(helper.m_nFingerType);
    };
    if (leftShift)
        addHelper(keyboard.m_nShiftLeft);
    if (rightShift)
        addHelper(keyboard.m_nShiftRight);
    if (match.m_bAltGr)
        addHelper(keyboard.m_nAltRight);
}

SBlinkPlan BlinkStep(CKeySelection& selection, const SKeyboardInfo& info, bool bKeyboardDrawn,
                     bool bHandsShown)
{
    SBlinkPlan plan;
    // A quiet selection returns an empty plan and leaves the phase unchanged.
    if (selection.IsQuiet())
        return plan;
    plan.m_bPaint = true;
    if (bKeyboardDrawn) {
        // The restore list is drawn normal and emptied only when the keyboard is drawn. Otherwise
        // it waits for a later step.
        plan.m_arrNormal = selection.m_arrRestore;
        selection.m_arrRestore.clear();
        // Phase 1 lights the key and then repaints the covering parts. Phase 0 paints the
        // highlight rectangles normal.
        if (selection.m_nBlinkPhase == 1) {
            plan.m_arrHighlight = selection.m_arrHighlight;
            plan.m_arrCover = selection.m_arrCover;
        }
        else
            plan.m_arrNormal.insert(plan.m_arrNormal.end(), selection.m_arrHighlight.begin(),
                                    selection.m_arrHighlight.end());
    }
    if (bHandsShown) {
        plan.m_bRedrawHands = true;
        if (selection.m_nBlinkPhase == 1)
            plan.m_arrFingerOverlays = selection.m_arrFingers;
    }
    // The keys of a sequence one after the other, one per lit phase, whether the hands or only
    // the keyboard show them: the lesson's description names every key of it.
    if (selection.m_nBlinkPhase == 1 && (bHandsShown || bKeyboardDrawn) && selection.m_strSequence.size() > 1)
        selection.SelectNextSequenceChar(info);
    // The phase toggles on every call. Starting at 1, steps go lit, unlit, lit and so on.
    selection.m_nBlinkPhase = selection.m_nBlinkPhase == 1 ? 0 : 1;
    return plan;
}

SMainLabel MainLabelOf(const std::string& strMainChar)
{
    struct SName
    {
        const char* m_pszName;
        uint32_t m_nId;
    };
    static const SName names[] = {{"Shift", 214}, {"Tab", 177},     {"Backspace", 178}, {"Ctrl", 215},
                                  {"Alt", 213},   {"CapsLock", 216}, {"NumLock", 217}};
    SMainLabel label;
    label.m_strText = strMainChar;
    // AltGr gets fixed text and no resource lookup.
    if (EqualsNoCase(strMainChar, "AltGr")) {
        // The right Alt key of keyboards that type characters with it, labelled as on them.
        label.m_strText = "Alt Gr";
        label.m_ePlace = SMainLabel::EPlace::LeftAligned;
        return label;
    }
    // Special-key names use the string resource when it loads and keep the key's own text
    // otherwise. Both cases are left aligned.
    for (const SName& name : names) {
        if (EqualsNoCase(strMainChar, name.m_pszName)) {
            std::string text;
            if (LoadStringResource(name.m_nId, text))
                label.m_strText = text;
            label.m_ePlace = SMainLabel::EPlace::LeftAligned;
            return label;
        }
    }
    // Space uses its resource text and is centred. Any other key keeps its text with normal
    // placement.
    if (EqualsNoCase(strMainChar, "Space")) {
        std::string text;
        if (LoadStringResource(175, text))
            label.m_strText = text;
        label.m_ePlace = SMainLabel::EPlace::Centred;
    }
    return label;
}

SKeyboardInfo KeyboardInfoOf(const CDataConfigSet& set)
{
    SKeyboardInfo info;
    info.m_cKeyboard = set.m_dataKeyboard;
    info.m_strSequenceChars = set.m_dataAbcdKeyboard.m_strSequenceChars;
    info.m_arrSequences = set.m_dataAbcdKeyboard.m_arrSequences;
    // Only the copied sequences are adapted, and the const set is left as it was.
    AdaptSequencesToDesktop(info.m_arrSequences, info.m_strSequenceChars, kThisDesktop);
    return info;
}

bool FindKeyboardInfo(const std::vector<CDataConfigSet>& arrSets, const std::string& strSetName,
                      SKeyboardInfo& out)
{
    // The first set whose name matches exactly, with case counted, is used. out is left untouched
    // when none matches.
    for (const CDataConfigSet& set : arrSets) {
        if (set.m_strName == strSetName) {
            out = KeyboardInfoOf(set);
            return true;
        }
    }
    return false;
}
