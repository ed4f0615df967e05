#pragma once

#include "data/DeadKeys.h"
#include "data/ViewTypes.h"
#include "views/DataKeyTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// Markers in the layout tables: end of a row, end of the main block (start of the keypad).
inline constexpr int32_t kLayoutRowEnd = 2000;
inline constexpr int32_t kLayoutKeypadStart = 2001;
// Gap between the main block and the numeric keypad.
inline constexpr int32_t kLayoutKeypadGap = 15;

// The two families of layout tables. Wide58: 58 main-block keys, the wide shape with a one-row
// Enter and no key left of Y. Iso: 59 main-block keys, the 105-key shape with the key left of Y
// in row 4, a key left of a two-row Enter in row 3 and a short left Shift.
enum class EKeyboardShape { Wide58, Iso };

// Main-block keys of the Wide58 tables; a keyboard with more takes the Iso tables.
inline constexpr int32_t kWideMainBlockKeys = 58;

// Keys of the main block: those before the first key named "NumLock" (the keypad's first key),
// all keys when there is none.
int32_t MainBlockKeyCount(const CDataKeyboard& keyboard);
// Up to 58 main-block keys: Wide58; 59 or more: Iso.
EKeyboardShape KeyboardShapeOf(const CDataKeyboard& keyboard);

// One of the four built-in tables of a family: plain or colour keyboard, normal or highlighted
// picture.
const std::vector<int32_t>& KeyboardLayoutTable(bool bColorKeyboard, bool bHighlighted,
                                                EKeyboardShape eShape = EKeyboardShape::Wide58);

// A key cell placed by walking a table.
struct SLayoutCell
{
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nKeyType = 0;
    int32_t m_nKeyIndex = -1; // the key bound to this slot, -1 when the keyboard has fewer keys
};

struct SLayoutResult
{
    std::vector<SLayoutCell> m_arrCells;
    int32_t m_nMainWidth = 0;
    int32_t m_nKeypadWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nMainKeyCount = 0;
    int32_t m_nRowHeight = 0;
    int32_t m_nBadSlots = 0; // slots whose key type does not exist (skipped)

    int32_t PictureWidth() const { return m_nMainWidth + m_nKeypadWidth + kLayoutKeypadGap; }
};

// Walks a table: places every valid slot, binds the n-th slot to key n while there are keys.
// Slots with an unknown key type are skipped and logged with pszMethod at the front.
SLayoutResult WalkKeyboardLayout(const std::vector<int32_t>& arrTable,
                                 const std::vector<SKeyType>& arrTypes, int32_t nKeyCount,
                                 const char* pszMethod);

// Writes the four position points into every bound key: [0] cell corner, [1] cell size,
// [2] label offset, [3] label size. Keys beyond the slots keep no positions.
void BindKeyPositions(const SLayoutResult& layout, const std::vector<SKeyType>& arrTypes,
                      CDataKeyboard& keyboard);

// Picks the keys and fingers of the character the student types next and keeps the
// rectangles to blink. Rectangles are in full keyboard picture coordinates.
class CKeySelection
{
public:
    std::vector<SViewRect> m_arrHighlight;
    std::vector<SViewRect> m_arrRestore;
    // Parts of later keys that lie inside a highlighted key's cell (the # key under the notch
    // of the two-row Enter); they stay normal while their neighbour blinks.
    std::vector<SViewRect> m_arrCover;
    std::vector<int32_t> m_arrFingers;
    std::string m_strSequence;
    size_t m_nSequencePos = 0;
    int32_t m_nBlinkPhase = 1;

    // The keys searched: [first, end) of the keyboard's keys.
    int32_t m_nRangeFirst = 0;
    int32_t m_nRangeEnd = 0;

    void Reset() { *this = CKeySelection(); }

    // Steps 1 to 3 of showing a character (0 clears). Painting is the caller's part.
    void SetCharacter(char ch, const SKeyboardInfo& info);

    // Shows the next character of the sequence and moves on (back to the start after the end).
    void SelectNextSequenceChar(const SKeyboardInfo& info);

    bool IsQuiet() const
    {
        return m_arrFingers.empty() && m_arrHighlight.empty() && m_arrRestore.empty();
    }

private:
    void BeginNewSelection();
};

// The index of the first key in [first, end) that types c, and what else it needs.
struct SKeyMatch
{
    int32_t m_nKey = -1;
    bool m_bShift = false;
    bool m_bAltGr = false;
};
SKeyMatch FindKeyForChar(const CDataKeyboard& keyboard, char c, int32_t nFirst, int32_t nEnd);

// One step of the blink timer (or the paint right after a new selection): what to draw.
struct SBlinkPlan
{
    bool m_bPaint = false;                 // false: nothing at all happens
    std::vector<SViewRect> m_arrNormal;    // copy from the normal picture
    std::vector<SViewRect> m_arrHighlight; // copy from the highlighted picture
    std::vector<SViewRect> m_arrCover;     // then copy from the normal picture again
    bool m_bRedrawHands = false;
    std::vector<int32_t> m_arrFingerOverlays; // overlays to lay over the hands
};

// Computes the step and advances the selection's state (restore list, phase, sequence).
SBlinkPlan BlinkStep(CKeySelection& selection, const SKeyboardInfo& info, bool bKeyboardDrawn,
                     bool bHandsShown);

// Label text of a key's main character: the names of the special keys are replaced by
// their German labels (string resources, the key's own text when missing).
struct SMainLabel
{
    std::string m_strText;
    enum class EPlace { LeftAligned, Centred, Normal } m_ePlace = EPlace::Normal;
};
SMainLabel MainLabelOf(const std::string& strMainChar);

// Fits a font to a pixel height by stepping its LOGFONT height one unit at a time. pMeasure
// returns the height of "Aq" for a LOGFONT height. Returns the fitted LOGFONT height.
template <class Measure>
int32_t FitFontHeight(int32_t nStartHeight, int32_t nTarget, Measure measure)
{
    int32_t height = nStartHeight;
    int32_t measured = measure(height);
    if (measured == nTarget)
        return height;
    const bool shrink = measured > nTarget;
    // A negative LOGFONT height grows in magnitude towards -infinity; a positive one towards
    // +infinity. Step so that the font shrinks or grows as needed for either sign.
    const int32_t step = ((height < 0) == shrink) ? 1 : -1;
    int32_t previous = height;
    for (int32_t i = 0; i < 149; ++i) {
        previous = height;
        height += step;
        if (height == 0)
            break;
        measured = measure(height);
        if (shrink ? measured < nTarget : measured > nTarget)
            break;
        if (measured == nTarget)
            return height;
    }
    return previous;
}

class CDataConfigSet;
// The keyboard view's copy of a configuration set's keyboard with its key sequences.
// The sequences are those the desktop types (AdaptSequencesToDesktop).
SKeyboardInfo KeyboardInfoOf(const CDataConfigSet& set);

// Finds the set of that name among loaded sets (the keyboard view's lookup); false if none.
bool FindKeyboardInfo(const std::vector<CDataConfigSet>& arrSets, const std::string& strSetName,
                      SKeyboardInfo& out);
