// Layout tables, key selection and blinking, the speed graph's samples, the indicator maths,
// the metronome pattern and the font fitting.

#include "../shared/SampleKeyboard.h"
#include "views/ChartAxis.h"
#include "views/GraphSamples.h"
#include "views/IndicatorValues.h"
#include "views/KeyboardLayout.h"
#include "data/MetronomePattern.h"
#include "../shared/TestFiles.h"
#include "TestPaths.h"
#include "data/ConfigSetSource.h"
#include "data/DataConfigSet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include <cstdio>
#include <fstream>

namespace {

// Key types with the widths the shipped sets use (type t and t+1 alike).
std::vector<SKeyType> ShippedLikeTypes()
{
    // Sixty types, even ones for normal keys and odd ones for their highlighted twins, all
    // starting as 40 by 40 keys with a 32 by 33 label area at offset (4, 3); the calls below widen
    // or heighten selected pairs.
    std::vector<SKeyType> types(60);
    for (size_t t = 0; t < types.size(); ++t) {
        types[t].m_nWidth = 40;
        types[t].m_nHeight = 40;
        types[t].m_nLabelX = 4;
        types[t].m_nLabelY = 3;
        types[t].m_nLabelWidth = 32;
        types[t].m_nLabelHeight = 33;
    }
    // Writes the size to both type t and t + 1, so a key and its highlighted variant always draw
    // at the same size; t must be even and at most 58, or t + 1 runs past the 60 types.
    auto set = [&](int t, int w, int h) {
        types[t].m_nWidth = types[t + 1].m_nWidth = w;
        types[t].m_nHeight = types[t + 1].m_nHeight = h;
    };
    // Widths in pixels per pair, for example types 42 and 43 give the 360-pixel space bar that
    // WalkPlacesMainBlockAndKeypad reads back as space[1].x.
    for (int t : {0, 2}) set(t, 80, 40);
    for (int t : {4, 6}) set(t, 70, 40);
    for (int t : {8, 10}) set(t, 60, 40);
    for (int t : {12, 14, 34, 36}) set(t, 90, 40);
    for (int t : {28, 30}) set(t, 40, 80);
    set(32, 80, 40);
    for (int t : {38, 40}) set(t, 110, 40);
    set(42, 360, 40);
    for (int t : {44, 46, 48, 50}) set(t, 60, 40);
    for (int t : {52, 54}) set(t, 60, 80); // the two-row Enter of the ISO shape
    for (int t : {56, 58}) set(t, 50, 40); // its short left Shift
    return types;
}

// The German keyboard of the shipped set, in the ISO shape, bound to the ISO tables.
SKeyboardInfo BoundIsoGermanKeyboard(SLayoutResult* pLayout = nullptr)
{
    // EXPECT rather than ASSERT is used below because gtest's ASSERT macros only compile in
    // functions returning void, and this helper returns the keyboard.
    CDataConfigSet set;
    std::string output, error;
    const std::string source =
        testfiles::ReadFileBytes(std::string(TASTINO_SOURCE_DIR) + "/content/config/deutsch-deutschland.set");
    EXPECT_TRUE(ParseConfigSetSource(source, set, output, error, true)) << error;
    SKeyboardInfo info = KeyboardInfoOf(set);
    const auto types = ShippedLikeTypes();
    // The table is picked by the shape the parsed keyboard reports, so the 59-key main block of
    // this set walks the ISO table; the key count tells the walk how many cells receive a key
    // index.
    SLayoutResult layout =
        WalkKeyboardLayout(KeyboardLayoutTable(false, false, KeyboardShapeOf(info.m_cKeyboard)), types,
                           static_cast<int32_t>(info.m_cKeyboard.m_arrKeys.size()), "test");
    // Binding writes each bound cell's rectangle into its key's m_arrPosition, which RectOfKey and
    // the key selection read afterwards, so it must run before any of them.
    BindKeyPositions(layout, types, info.m_cKeyboard);
    // The layout is copied out only on request; tests that need just the keyboard pass nothing.
    if (pLayout)
        *pLayout = layout;
    return info;
}

SKeyboardInfo BoundGermanKeyboard(SLayoutResult* pLayout = nullptr)
{
    SKeyboardInfo info = sample::GermanKeyboard();
    const auto types = ShippedLikeTypes();
    // The two-argument table equals the Wide58 one (see the address check in the next test), which
    // suits the sample keyboard's 58-key main block.
    SLayoutResult layout = WalkKeyboardLayout(KeyboardLayoutTable(false, false), types,
                                              static_cast<int32_t>(info.m_cKeyboard.m_arrKeys.size()), "test");
    BindKeyPositions(layout, types, info.m_cKeyboard);
    if (pLayout)
        *pLayout = layout;
    return info;
}

SViewRect RectOfKey(const SKeyboardInfo& info, int index)
{
    // Point 0 is the key's top-left corner and point 1 its size, so the rectangle is left, top,
    // right, bottom; the space bar at (120, 160) sized 360 by 40 gives {120, 160, 480, 200}.
    const auto& p = info.m_cKeyboard.m_arrKeys[static_cast<size_t>(index)].m_arrPosition;
    return {p[0].x, p[0].y, p[0].x + p[1].x, p[0].y + p[1].y};
}

int IndexOf(const SKeyboardInfo& info, const std::string& main)
{
    // Linear search by main character: the first match wins, and -1 comes back when none matches,
    // so callers must check before indexing with the result.
    const auto& keys = info.m_cKeyboard.m_arrKeys;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].m_strMainChar == main)
            return static_cast<int>(i);
    return -1;
}

TEST(KeyboardLayout, TablesHave75KeySlotsAndHighlightedTypesOneHigher)
{
    for (bool colour : {false, true}) {
        const auto& normal = KeyboardLayoutTable(colour, false);
        const auto& high = KeyboardLayoutTable(colour, true);
        // Both references point to the same object, so Wide58 is the shape used when none is
        // given.
        EXPECT_EQ(&normal, &KeyboardLayoutTable(colour, false, EKeyboardShape::Wide58));
        ASSERT_EQ(normal.size(), 84u);
        ASSERT_EQ(high.size(), 84u);
        int slots = 0;
        // Entries at or above kLayoutRowEnd are control entries rather than key slots; they must
        // match in both tables, and the remaining 75 of the 84 entries must be even in the normal
        // table and one higher in the highlighted one.
        for (size_t i = 0; i < normal.size(); ++i) {
            if (normal[i] >= kLayoutRowEnd) {
                EXPECT_EQ(high[i], normal[i]);
            } else {
                ++slots;
                EXPECT_EQ(high[i], normal[i] + 1);
                EXPECT_EQ(normal[i] % 2, 0);
            }
        }
        EXPECT_EQ(slots, 75);
    }
}

TEST(KeyboardLayout, WalkPlacesMainBlockAndKeypad)
{
    SLayoutResult layout;
    const SKeyboardInfo info = BoundGermanKeyboard(&layout);
    // 600 pixels of main block plus a 15-pixel gap plus the 160-pixel keypad give the picture
    // width of 775; five rows of 40 pixels give the height of 200.
    EXPECT_EQ(layout.m_nMainWidth, 600);
    EXPECT_EQ(layout.m_nKeypadWidth, 160);
    EXPECT_EQ(layout.PictureWidth(), 775);
    EXPECT_EQ(layout.m_nHeight, 200);
    // The main block ends at key 58, the NumLock slot checked just below.
    EXPECT_EQ(layout.m_nMainKeyCount, 58);
    EXPECT_EQ(layout.m_arrCells.size(), 75u);
    // The first keypad key starts 15 pixels right of the main block.
    const auto& numLock = info.m_cKeyboard.m_arrKeys[58].m_arrPosition;
    ASSERT_EQ(numLock.size(), 4u);
    // 615 is the 600-pixel main block plus the 15-pixel gap.
    EXPECT_EQ(numLock[0].x, 615);
    EXPECT_EQ(numLock[0].y, 0);
    // The space bar: fifth row, after two 60-pixel keys.
    const auto& space = info.m_cKeyboard.m_arrKeys[static_cast<size_t>(IndexOf(info, "Space"))].m_arrPosition;
    // x is 2 * 60 and y is 4 * 40; point 3 holds 32, the label width every shipped-like type
    // carries.
    EXPECT_EQ(space[0].x, 120);
    EXPECT_EQ(space[0].y, 160);
    EXPECT_EQ(space[1].x, 360);
    EXPECT_EQ(space[3].x, 32);
}

TEST(KeyboardLayout, IsoTablesHave76KeySlotsTheColourOnesInTheSameCells)
{
    const auto types = ShippedLikeTypes();
    // The plain ISO walk is the reference for the cells each colour and highlighted variant must
    // reproduce.
    const SLayoutResult plain =
        WalkKeyboardLayout(KeyboardLayoutTable(false, false, EKeyboardShape::Iso), types, 76, "test");
    for (bool colour : {false, true}) {
        for (bool highlighted : {false, true}) {
            const auto& table = KeyboardLayoutTable(colour, highlighted, EKeyboardShape::Iso);
            const SLayoutResult layout = WalkKeyboardLayout(table, types, 76, "test");
            // No bad slots means every slot's type lies among the 60 types given.
            EXPECT_EQ(layout.m_nBadSlots, 0);
            ASSERT_EQ(layout.m_arrCells.size(), 76u);
            EXPECT_EQ(layout.m_nMainKeyCount, 59);
            for (size_t i = 0; i < layout.m_arrCells.size(); ++i) {
                const SLayoutCell& cell = layout.m_arrCells[i];
                // Highlighted tables use the odd types, normal tables the even ones.
                EXPECT_EQ(cell.m_nKeyType % 2, highlighted ? 1 : 0);
                // The colour table draws every key in the cell the plain table gives it.
                EXPECT_EQ(cell.m_nX, plain.m_arrCells[i].m_nX) << i;
                EXPECT_EQ(cell.m_nY, plain.m_arrCells[i].m_nY) << i;
                // Widths are compared through the type table because the colour table may name a
                // different type of the same width.
                EXPECT_EQ(types[static_cast<size_t>(cell.m_nKeyType)].m_nWidth,
                          types[static_cast<size_t>(plain.m_arrCells[i].m_nKeyType)].m_nWidth) << i;
            }
        }
    }
}

TEST(KeyboardLayout, ShapeFollowsTheKeysOfTheMainBlock)
{
    // Keys before the first "NumLock" make the main block; 58 or fewer keep the 58-key tables.
    struct SCase
    {
        int32_t m_nKeys;
        int32_t m_nNumLockAt; // -1: no NumLock key
        int32_t m_nMain;
        EKeyboardShape m_eShape;
    } cases[] = {{75, 58, 58, EKeyboardShape::Wide58}, {76, 59, 59, EKeyboardShape::Iso},
                 {10, -1, 10, EKeyboardShape::Wide58}, {58, -1, 58, EKeyboardShape::Wide58},
                 {59, -1, 59, EKeyboardShape::Iso},    {90, 58, 58, EKeyboardShape::Wide58},
                 {0, -1, 0, EKeyboardShape::Wide58}};
    // Every key reads "x" except an optional lowercase "numlock", which still ends the main block,
    // so the lookup accepts that spelling; for example 90 keys with it at 58 give a 58-key block
    // and the wide shape, 59 keys without it give 59 and ISO.
    for (const SCase& c : cases) {
        CDataKeyboard kb;
        kb.m_arrKeys.resize(static_cast<size_t>(c.m_nKeys));
        for (auto& key : kb.m_arrKeys)
            key.m_strMainChar = "x";
        if (c.m_nNumLockAt >= 0)
            kb.m_arrKeys[static_cast<size_t>(c.m_nNumLockAt)].m_strMainChar = "numlock";
        EXPECT_EQ(MainBlockKeyCount(kb), c.m_nMain) << c.m_nKeys;
        EXPECT_EQ(KeyboardShapeOf(kb), c.m_eShape) << c.m_nKeys;
    }
    EXPECT_EQ(KeyboardShapeOf(sample::GermanKeyboard().m_cKeyboard), EKeyboardShape::Wide58);
}

TEST(KeyboardLayout, IsoShapePlacesTheKeysAsTheRealKeyboard)
{
    SLayoutResult layout;
    const SKeyboardInfo info = BoundIsoGermanKeyboard(&layout);
    EXPECT_EQ(KeyboardShapeOf(info.m_cKeyboard), EKeyboardShape::Iso);
    // The ISO walk keeps the outer sizes of the wide shape although it places 59 main keys.
    EXPECT_EQ(layout.m_nMainWidth, 600);
    EXPECT_EQ(layout.m_nHeight, 200);
    EXPECT_EQ(layout.m_nMainKeyCount, 59);
    EXPECT_EQ(layout.PictureWidth(), 775);
    const CDataKeyboard& kb = info.m_cKeyboard;
    struct SCell
    {
        const char* m_pszMain;
        int32_t x, y, w, h;
    } cells[] = {
        {"Enter", 540, 40, 60, 80}, // two rows high, right of ü and +
        {"#", 510, 80, 40, 40},     // left of Enter's lower part, right of ä
        {"a", 70, 80, 40, 40},      {"Shift", 0, 120, 50, 40},
        {"<", 50, 120, 40, 40},     // left of Y
        {"y", 90, 120, 40, 40},     {"q", 60, 40, 40, 40},
        {"AltGr", 480, 160, 60, 40}, {"NumLock", 615, 0, 40, 40},
    };
    // Each listed key must sit exactly in its cell, for example Enter spanning x 540 to 600 and y
    // 40 to 120 across two rows.
    for (const SCell& c : cells) {
        const int index = IndexOf(info, c.m_pszMain);
        ASSERT_GE(index, 0) << c.m_pszMain;
        EXPECT_EQ(RectOfKey(info, index), (SViewRect{c.x, c.y, c.x + c.w, c.y + c.h})) << c.m_pszMain;
    }
    // Binding records the AltGr key as the right Alt, and the right Shift lands at index 53 in
    // this set.
    EXPECT_EQ(kb.m_nAltRight, IndexOf(info, "AltGr"));
    EXPECT_EQ(kb.m_nShiftRight, 53);
}

TEST(KeySelection, IsoKeyLeftOfYAndTheCoveredNotchOfEnter)
{
    const SKeyboardInfo info = BoundIsoGermanKeyboard();
    const CDataKeyboard& kb = info.m_cKeyboard;
    const int less = IndexOf(info, "<");
    struct SCase
    {
        char ch;
        std::vector<int32_t> helpers;
        std::vector<int32_t> fingers;
    } cases[] = {
        {'<', {}, {0}},
        {'>', {kb.m_nShiftRight}, {0, 9}}, // left little finger: Shift of the right hand
        {'|', {kb.m_nAltRight}, {0, 5}},
    };
    for (const SCase& c : cases) {
        CKeySelection selection;
        // Searching up to 59 covers the whole ISO main block, so the extra key at the left of Y
        // can be found.
        selection.m_nRangeEnd = 59;
        selection.SetCharacter(c.ch, info);
        // The expected highlight is the key first, then any helper key in order; the finger list
        // holds the key's finger first, then the helper's.
        std::vector<SViewRect> want = {RectOfKey(info, less)};
        for (int32_t h : c.helpers)
            want.push_back(RectOfKey(info, h));
        EXPECT_EQ(selection.m_arrHighlight, want) << c.ch;
        EXPECT_EQ(selection.m_arrFingers, c.fingers) << c.ch;
        // Only keys overlapped by another key's cell get a cover; these three have none.
        EXPECT_TRUE(selection.m_arrCover.empty()) << c.ch;
    }
    // Enter blinks as a whole, but the part of # inside its cell stays normal.
    CKeySelection selection;
    selection.m_nRangeEnd = 59;
    selection.SetCharacter('\n', info);
    EXPECT_EQ(selection.m_arrHighlight, (std::vector<SViewRect>{RectOfKey(info, IndexOf(info, "Enter"))}));
    // Enter's cell spans x 540 to 600 and # spans 510 to 550 at y 80 to 120, so their overlap
    // {540, 80, 550, 120} is the part of # drawn normally over Enter.
    EXPECT_EQ(selection.m_arrCover, (std::vector<SViewRect>{{540, 80, 550, 120}}));
    // BlinkStep alternates phases: the first call after SetCharacter is the lit one that carries
    // the cover, the second the dark one without it.
    const SBlinkPlan lit = BlinkStep(selection, info, true, true);
    EXPECT_EQ(lit.m_arrCover, selection.m_arrCover);
    const SBlinkPlan dark = BlinkStep(selection, info, true, true);
    EXPECT_TRUE(dark.m_arrCover.empty());
}

TEST(KeySelection, DeadKeySequenceShowsItsKeysOneAfterTheOther)
{
    const SKeyboardInfo info = BoundIsoGermanKeyboard();
    struct SCase
    {
        char ch;
        std::vector<std::string> keys; // main characters of the keys lit step by step
    } cases[] = {
        {'^', {"^", "Space"}},
        {'\xE9', {"\xB4", "e"}},       // é: acute, then e
        {'`', {"\xB4", "Space"}},       // grave: Shift + acute key, then Space
        {'\xB4', {"\xB4", kThisDesktop == EDesktop::X11 ? "\xB4" : "Space"}},
    };
    for (const SCase& c : cases) {
        CKeySelection selection;
        selection.m_nRangeEnd = 59;
        selection.SetCharacter(c.ch, info);
        // Each key needs two steps, lit then dark, before the next key shows; the second round
        // checks that the sequence starts over after its last key.
        for (int round = 0; round < 2; ++round) {
            for (const std::string& key : c.keys) {
                ASSERT_FALSE(selection.m_arrHighlight.empty()) << c.ch;
                EXPECT_EQ(selection.m_arrHighlight[0], RectOfKey(info, IndexOf(info, key))) << c.ch << " " << key;
                BlinkStep(selection, info, true, true); // lit: moves on to the next key
                BlinkStep(selection, info, true, true); // dark
            }
        }
    }
}

TEST(KeySelection, DesktopRuleForTheAccentsAlone)
{
    // The strings run in parallel: the i-th sequence types the i-th character.
    const std::string chars = "\xB4\xA8^`~\xE9";
    const std::vector<std::string> sequences = {"\xB4 ", "\xA8 ", "^ ", "` ", "~ ", "\xB4" "e"};
    std::vector<std::string> windows = sequences;
    // On Windows the sequences stay as they are.
    AdaptSequencesToDesktop(windows, chars, EDesktop::Windows);
    EXPECT_EQ(windows, sequences);
    std::vector<std::string> x11 = sequences;
    AdaptSequencesToDesktop(x11, chars, EDesktop::X11);
    // On X11 the first two sequences, each an accent then a space, become that accent twice; those
    // starting with ^, ` and ~ keep their space, and the last one, which ends in e, is left alone.
    EXPECT_EQ(x11, (std::vector<std::string>{"\xB4\xB4", "\xA8\xA8", "^ ", "` ", "~ ", "\xB4" "e"}));
    // Fewer sequences than characters, or the other way round: nothing breaks.
    std::vector<std::string> shortList = {"\xB4 "};
    // An empty character list with one sequence leaves that sequence unchanged.
    AdaptSequencesToDesktop(shortList, "", EDesktop::X11);
    EXPECT_EQ(shortList, std::vector<std::string>{"\xB4 "});
}

TEST(KeyboardLayout, FewerKeysThanSlotsAndUnknownKeyTypes)
{
    CDataKeyboard keyboard;
    keyboard.m_arrKeys.resize(10);
    const auto types = ShippedLikeTypes();
    // The walk gets 10 keys but still lays out all 75 slots.
    SLayoutResult layout = WalkKeyboardLayout(KeyboardLayoutTable(false, false), types, 10, "test");
    BindKeyPositions(layout, types, keyboard);
    EXPECT_EQ(layout.m_arrCells.size(), 75u) << "unbound slots are still drawn";
    EXPECT_EQ(layout.m_nMainKeyCount, 10);
    // Even the last of the 10 keys receives its four position points.
    EXPECT_EQ(keyboard.m_arrKeys[9].m_arrPosition.size(), 4u);
    // Cells past the key count carry -1 as key index.
    EXPECT_EQ(layout.m_arrCells[10].m_nKeyIndex, -1);

    // With only 22 key types, every slot of type 22 and above is skipped without moving on.
    std::vector<SKeyType> few(types.begin(), types.begin() + 22);
    // Slots naming types from 22 up count as bad and leave the walk's position where it was.
    SLayoutResult skipped = WalkKeyboardLayout(KeyboardLayoutTable(false, false), few, 75, "test");
    EXPECT_GT(skipped.m_nBadSlots, 0);
    EXPECT_EQ(skipped.m_nMainWidth, 70 + 90) << "row 3: CapsLock and the key at its end remain";
}

TEST(KeySelection, EarlierKeyWithShiftWinsOverLaterMainCharacter)
{
    CDataKeyboard keyboard;
    keyboard.m_arrKeys = {sample::Key("1", 0, '!'), sample::Key("!", 6)};
    const SKeyMatch match = FindKeyForChar(keyboard, '!', 0, 2);
    // The range is searched from its start, so key 0, which gives the character with Shift, is
    // found before key 1, whose main character it is.
    EXPECT_EQ(match.m_nKey, 0);
    EXPECT_TRUE(match.m_bShift);
    EXPECT_FALSE(match.m_bAltGr);
    // Starting the search at 1 leaves key 0 outside, so key 1 is found.
    EXPECT_EQ(FindKeyForChar(keyboard, '!', 1, 2).m_nKey, 1) << "outside the range it is not seen";
}

TEST(KeySelection, NamedKeysMatchTheirCharacters)
{
    const SKeyboardInfo info = sample::GermanKeyboard();
    const CDataKeyboard& kb = info.m_cKeyboard;
    // Space, Enter, Tab and Backspace are matched by their character codes rather than by their
    // main-character text.
    EXPECT_EQ(FindKeyForChar(kb, ' ', 0, 58).m_nKey, IndexOf(info, "Space"));
    EXPECT_EQ(FindKeyForChar(kb, '\n', 0, 58).m_nKey, IndexOf(info, "Enter"));
    EXPECT_EQ(FindKeyForChar(kb, '\t', 0, 58).m_nKey, IndexOf(info, "Tab"));
    EXPECT_EQ(FindKeyForChar(kb, '\b', 0, 58).m_nKey, IndexOf(info, "Backspace")); // a correction due
    // A character typed with AltGr reports the key and the AltGr flag together.
    const SKeyMatch altShift = FindKeyForChar(kb, '\xB5', 0, 58); // micro sign: AltGr + m
    EXPECT_EQ(altShift.m_nKey, IndexOf(info, "m"));
    EXPECT_TRUE(altShift.m_bAltGr);
}

TEST(KeySelection, ShiftComesFromTheOppositeHand)
{
    const SKeyboardInfo info = BoundGermanKeyboard();
    const CDataKeyboard& kb = info.m_cKeyboard;
    struct SCase
    {
        char ch;
        const char* key;
        int32_t helper;
        std::vector<int32_t> fingers;
    } cases[] = {
        {'A', "a", kb.m_nShiftRight, {0, 9}},  // left little finger: right Shift
        {'K', "k", kb.m_nShiftLeft, {7, 0}},   // right middle finger: left Shift
        {'F', "f", kb.m_nShiftRight, {3, 9}},
        {'@', "q", kb.m_nAltRight, {0, 5}},
    };
    for (const SCase& c : cases) {
        CKeySelection selection;
        // 58 covers the main block of the wide shape.
        selection.m_nRangeEnd = 58;
        selection.SetCharacter(c.ch, info);
        EXPECT_EQ(selection.m_arrHighlight,
                  (std::vector<SViewRect>{RectOfKey(info, IndexOf(info, c.key)), RectOfKey(info, c.helper)}))
            << c.ch;
        EXPECT_EQ(selection.m_arrFingers, c.fingers) << c.ch;
    }
}

TEST(KeySelection, ClearingRestoresOnceAndTheTimerStaysQuiet)
{
    const SKeyboardInfo info = BoundGermanKeyboard();
    CKeySelection selection;
    selection.m_nRangeEnd = 58;
    selection.SetCharacter('d', info);
    // The first step is the lit phase: one highlighted key and the overlay of finger 2.
    SBlinkPlan first = BlinkStep(selection, info, true, true);
    EXPECT_EQ(first.m_arrHighlight.size(), 1u);
    EXPECT_EQ(first.m_arrFingerOverlays, std::vector<int32_t>{2});

    // Setting character 0 clears the selection; the phase is set to 1 so the next step is the one
    // that repaints the cleared key.
    selection.SetCharacter(0, info);
    selection.m_nBlinkPhase = 1;
    SBlinkPlan cleared = BlinkStep(selection, info, true, true);
    ASSERT_TRUE(cleared.m_bPaint);
    // The previously lit key is restored to normal exactly once.
    EXPECT_EQ(cleared.m_arrNormal, (std::vector<SViewRect>{RectOfKey(info, IndexOf(info, "d"))}));
    EXPECT_TRUE(cleared.m_arrHighlight.empty());
    EXPECT_TRUE(cleared.m_arrFingerOverlays.empty());
    const int32_t phase = selection.m_nBlinkPhase;
    // After the restore every further step paints nothing and leaves the phase untouched, so an
    // idle timer causes no drawing.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(BlinkStep(selection, info, true, true).m_bPaint);
    EXPECT_EQ(selection.m_nBlinkPhase, phase);
}

TEST(KeySelection, SequenceWithoutItsEntryShowsTheCharacterItself)
{
    SKeyboardInfo info = BoundGermanKeyboard();
    // The sequence list is shorter than the character list, so 'a' at position 1 has no sequence
    // and falls back to the character itself.
    info.m_strSequenceChars = "xa"; // 'a' has no sequence entry
    info.m_arrSequences = {"qq"};
    CKeySelection selection;
    selection.m_nRangeEnd = 58;
    selection.SetCharacter('a', info);
    EXPECT_EQ(selection.m_strSequence, "a");
    EXPECT_EQ(selection.m_arrHighlight, (std::vector<SViewRect>{RectOfKey(info, IndexOf(info, "a"))}));
}

TEST(KeySelection, KeyboardWithoutHandsShowsTheSequenceKeyByKey)
{
    // As the lesson's description tells it: ^, then e; the keyboard alone shows both as well.
    const SKeyboardInfo info = BoundGermanKeyboard();
    CKeySelection selection;
    selection.m_nRangeEnd = 58;
    // The fourth BlinkStep argument is false here, the case named in the test title, so no step
    // asks for the hands to be redrawn.
    selection.SetCharacter('\xEA', info); // ^ then e
    for (int round = 0; round < 2; ++round) {
        for (const char* key : {"^", "e"}) {
            const SBlinkPlan lit = BlinkStep(selection, info, true, false);
            EXPECT_EQ(lit.m_arrHighlight, (std::vector<SViewRect>{RectOfKey(info, IndexOf(info, key))})) << key;
            EXPECT_FALSE(lit.m_bRedrawHands);
            // Every second step is the dark phase with nothing highlighted.
            EXPECT_TRUE(BlinkStep(selection, info, true, false).m_arrHighlight.empty()); // dark
        }
    }
}

TEST(MainLabel, SpecialNamesWithoutResourcesKeepTheirText)
{
    // Names without a resource keep their text as written; only the placement follows the name,
    // and AltGr gets a space in its text.
    EXPECT_EQ(MainLabelOf("capslock").m_ePlace, SMainLabel::EPlace::LeftAligned);
    EXPECT_EQ(MainLabelOf("capslock").m_strText, "capslock");
    EXPECT_EQ(MainLabelOf("Space").m_ePlace, SMainLabel::EPlace::Centred);
    EXPECT_EQ(MainLabelOf("Enter").m_ePlace, SMainLabel::EPlace::Normal);
    EXPECT_EQ(MainLabelOf("AltGr").m_strText, "Alt Gr");
    EXPECT_EQ(MainLabelOf("AltGr").m_ePlace, SMainLabel::EPlace::LeftAligned);
}

TEST(GraphSamples, SamplesEveryCellWidthAndWraps)
{
    CGraphSamples graph;
    // Start sets the limit and empties the samples; a sample is due once per cell width of ticks.
    graph.Start(60);
    graph.SetCurrentValue(120);
    const int w = 20;
    // 80 ticks with a 20-tick cell give four samples, and the value set once is taken only by the
    // first.
    for (int tick = 0; tick < 4 * w; ++tick) {
        graph.TakeSample(w);
        graph.Advance(w);
    }
    // One keystroke, four samples: the first cell has its dot, the cells without a keystroke
    // (a hesitation, a pause) have none.
    const int32_t gap = CGraphSamples::kNoSample;
    EXPECT_EQ(graph.m_arrSamples, (std::vector<int32_t>{120, gap, gap, gap}));
    // The tick counter wraps at the cell width, so after four whole cells it is back at 0.
    EXPECT_EQ(graph.m_nTickCounter, 0);
    // A cell width of 0 yields no sample.
    EXPECT_FALSE(graph.TakeSample(0));
    graph.SetCurrentValue(999);
    graph.TakeSample(w);
    EXPECT_EQ(graph.m_arrSamples.back(), 999) << "no ceiling: the scale grows instead";
    // The highest sample is tracked for the scale; Start resets it together with the samples.
    EXPECT_EQ(graph.m_nHighest, 999);
    graph.Start(80);
    EXPECT_TRUE(graph.m_arrSamples.empty());
    EXPECT_EQ(graph.m_nHighest, 0);
    EXPECT_EQ(graph.m_nLimit, 80);
}

TEST(GraphSamples, MarkersNewestRightmost)
{
    CGraphSamples graph;
    graph.Start(50);
    // Limit 50: the scale runs to 100 (twice the limit), so a speed lies at H * speed / 100.
    graph.m_arrSamples = {10, 50, 49, CGraphSamples::kNoSample, 0};
    ASSERT_EQ(graph.ScaleTop(), 100);
    // W 100, cells 20: m = 5, newest in column 3, at most 4 samples, the gap without a marker.
    const auto markers = graph.Markers(100, 200, 20);
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0].m_nX, 60);
    EXPECT_EQ(markers[0].m_nY, 200) << "without a marker height: 0 on the bottom line";
    EXPECT_EQ(markers[1].m_nX, 20) << "column 2 is the gap";
    EXPECT_EQ(markers[1].m_nY, 200 - 98);
    EXPECT_FALSE(markers[1].m_bAtOrAboveLimit);
    EXPECT_TRUE(markers[2].m_bAtOrAboveLimit) << "50 is at the limit";
    EXPECT_EQ(markers[2].m_nX, 0);
    // A cell wider than the pane leaves no column at all.
    EXPECT_TRUE(graph.Markers(30, 200, 40).empty()) << "a cell wider than the pane";
}

// A marker is centred on its speed and stays inside the pane: neither the fastest sample nor
// a speed of 0 sticks to an edge half outside; the scale grows with the fastest sample, so a
// quick typist's dots spread over the pane instead of lining up at the top.
TEST(GraphSamples, MarkersStayInsideOnAGrowingScale)
{
    CGraphSamples graph;
    graph.Start(40);
    // Each speed is sampled once and then a full cell of 20 ticks passes, so every speed gets
    // exactly one sample.
    for (int32_t speed : {60, 300, 0}) {
        graph.SetCurrentValue(speed);
        graph.TakeSample(20);
        graph.Advance(20);
        for (int i = 1; i < 20; ++i)
            graph.Advance(20);
    }
    EXPECT_EQ(graph.m_arrSamples, (std::vector<int32_t>{60, 300, 0}));
    EXPECT_EQ(graph.ScaleTop(), 400) << "300 and a tenth above it, on a round value";
    const int H = 200;
    const int mh = 10;
    // With marker height 10 the top edge is H - H * v / top - 5, kept inside 0 to H - 10: speed 0
    // gives 195, clamped to 190; 300 gives 200 - 150 - 5 = 45; 60 gives 165.
    const auto markers = graph.Markers(200, H, 20, mh);
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_EQ(markers[0].m_nY, H - mh) << "0: on the bottom, inside";
    EXPECT_EQ(markers[1].m_nY, H - H * 300 / 400 - mh / 2) << "300: centred on its height";
    EXPECT_EQ(markers[2].m_nY, H - H * 60 / 400 - mh / 2);
    for (const auto& marker : markers) {
        EXPECT_GE(marker.m_nY, 0);
        EXPECT_LE(marker.m_nY + mh, H);
    }
    // A sample equal to the scale top would give 200 - 200 - 5 = -5, which is clamped to 0.
    graph.m_arrSamples = {graph.ScaleTop()};
    EXPECT_EQ(graph.Markers(200, H, 20, mh).at(0).m_nY, 0) << "the fastest at the top, inside";
}

TEST(GraphSamples, GridColumnsMoveLeftEveryCell)
{
    CGraphSamples graph;
    // With the counter at 0, columns 0 and 4 are grid columns.
    EXPECT_TRUE(graph.IsGridColumn(0, 20));
    EXPECT_TRUE(graph.IsGridColumn(4, 20));
    graph.m_nTickCounter = 25; // one cell on: the grid column is now the third
    EXPECT_TRUE(graph.IsGridColumn(3, 20));
    // The 5 ticks past the full cell (25 minus 20) shift the drawing 5 pixels left.
    EXPECT_EQ(graph.DrawOffset(20), -5);
}

TEST(Indicators, LimitRuleAndBars)
{
    // Error rates pass up to 50 and speeds from 51 on, so the boundary value itself passes only
    // for error rates.
    EXPECT_TRUE(IsWithinLimit(EGaugeKind::ErrorRate, 50));
    EXPECT_FALSE(IsWithinLimit(EGaugeKind::ErrorRate, 51));
    EXPECT_FALSE(IsWithinLimit(EGaugeKind::Speed, 50));
    EXPECT_TRUE(IsWithinLimit(EGaugeKind::Speed, 51));

    EXPECT_FALSE(LayoutValueBar(0, 10, 5, 5).m_bBegin);
    // The middle starts at 5 and is 50 wide, so the end piece starts at 5 + 50 = 55.
    const SBarLayout full = LayoutValueBar(50, 10, 5, 5);
    EXPECT_TRUE(full.m_bBegin && full.m_bMiddle && full.m_bEnd);
    EXPECT_EQ(full.m_nMiddleX, 5);
    EXPECT_EQ(full.m_nMiddleWidth, 50);
    EXPECT_EQ(full.m_nEndX, 55);
    // A bar too short for its end pieces keeps only its beginning.
    const SBarLayout shortBar = LayoutValueBar(1, 0, 5, 5); // shorter than its ends
    EXPECT_TRUE(shortBar.m_bBegin);
    EXPECT_FALSE(shortBar.m_bMiddle);
    EXPECT_FALSE(shortBar.m_bEnd);
    // Indicator values are clamped into 0 to 100.
    EXPECT_EQ(ClampIndicatorValue(140), 100);
    EXPECT_EQ(ClampIndicatorValue(-3), 0);
}

TEST(Indicators, Texts)
{
    // Every text starts with a space; 3723 seconds are 1 hour, 2 minutes and 3 seconds.
    EXPECT_EQ(FormatElapsedTime(0), " 00:00:00");
    EXPECT_EQ(FormatElapsedTime(3723), " 01:02:03");
    EXPECT_EQ(FormatCounterPair("%ld/%ld", 3, 12), " 3/12");
    EXPECT_EQ(FormatCounterPair("%d von %d", 3, 12), " 3 von 12");
    // Only numeric conversions are filled: %s stays as text and the first number goes into %ld.
    EXPECT_EQ(FormatCounterPair("%s/%ld", 3, 12), " %s/3") << "only numbers are filled in";
    EXPECT_EQ(FormatSpeedLimit(120), "120");
    // The error limit uses a decimal comma and a percent sign.
    EXPECT_EQ(FormatErrorLimit(2.5), "2,5 %");
}

TEST(MetronomePattern, ConfigurationAndPosition)
{
    const std::string path = std::string(::testing::TempDir()) + "tastino_metronome_config.txt";
    // The file holds the declared count, then one pattern entry per line, with CRLF line ends.
    std::ofstream(path, std::ios::binary) << "2\r\n0\r\n1\r\n";
    CMetronomePattern pattern;
    std::string error;
    ASSERT_TRUE(pattern.ReadConfig(path, error));
    EXPECT_EQ(pattern.m_nDeclaredCount, 2);
    EXPECT_EQ(pattern.m_arrPattern, (std::vector<int32_t>{0, 1}));
    // NextBeat cycles through the pattern; its argument is the number of loaded samples, and an
    // entry not below it yields -1, as the fourth call shows with entry 1 against 1.
    EXPECT_EQ(pattern.NextBeat(2), 0);
    EXPECT_EQ(pattern.NextBeat(2), 1);
    EXPECT_EQ(pattern.NextBeat(2), 0);
    EXPECT_EQ(pattern.NextBeat(1), -1) << "index beyond the loaded samples";
    std::remove(path.c_str());
    // Once the file is gone, reading fails and describes the failure in the error text.
    EXPECT_FALSE(pattern.ReadConfig(path, error));
    EXPECT_FALSE(error.empty());

    CMetronomePattern countOnly;
    // With a declared count but no pattern, every beat is -1 and the position does not run off.
    countOnly.m_nDeclaredCount = 3;
    EXPECT_EQ(countOnly.NextBeat(3), -1);
    EXPECT_EQ(countOnly.NextBeat(3), -1);
    EXPECT_LE(countOnly.m_nPosition, 1u);
}

TEST(FontFitting, StepsTowardsTheTargetForBothSigns)
{
    // A font whose "Aq" is its character height plus 3 pixels.
    auto measure = [](int32_t height) { return (height < 0 ? -height : height * 4 / 5) + 3; };
    // Starting above or below the answer, the fitting steps to -13 from either side, and a start
    // already at the answer stays there.
    EXPECT_EQ(FitFontHeight(-19, 16, measure), -13);
    EXPECT_EQ(FitFontHeight(-10, 16, measure), -13);
    EXPECT_EQ(FitFontHeight(-13, 16, measure), -13);
    // For positive heights only the measured result is checked, since several heights measure the
    // same after integer division.
    const int32_t positive = FitFontHeight(30, 16, measure);
    EXPECT_EQ(measure(positive), 16) << positive;
    // A measure that never reaches the target stops after 149 steps.
    EXPECT_EQ(FitFontHeight(-200, 1, [](int32_t) { return 10; }), -200 + 148);
}

} // namespace

#include "data/DataConfigSet.h"
#include "data/DataSettings.h"

namespace {

TEST(KeyboardLookup, FindsTheSetByNameWithItsSequences)
{
    // Only the second set has a keyboard; its sequences come from m_dataAbcdKeyboard and must
    // reach the info found by name.
    std::vector<CDataConfigSet> sets(2);
    sets[0].m_strName = "english";
    sets[1].m_strName = "deutsch";
    sets[1].m_dataKeyboard = sample::GermanKeyboard().m_cKeyboard;
    sets[1].m_dataAbcdKeyboard.m_strSequenceChars = "\xEA";
    sets[1].m_dataAbcdKeyboard.m_arrSequences = {"^e"};
    SKeyboardInfo info;
    // The lookup copies the keyboard, including its Shift index, and the sequences.
    ASSERT_TRUE(FindKeyboardInfo(sets, "deutsch", info));
    EXPECT_EQ(info.m_cKeyboard.m_arrKeys.size(), 75u);
    EXPECT_EQ(info.m_cKeyboard.m_nShiftRight, sets[1].m_dataKeyboard.m_nShiftRight);
    EXPECT_EQ(info.m_arrSequences, std::vector<std::string>{"^e"});
    // An unknown name returns false.
    EXPECT_FALSE(FindKeyboardInfo(sets, "francais", info));
}

TEST(MetronomePeriod, FromTheStudentsSettings)
{
    CDataSettings settings;
    settings.m_bUseSoundMetronome = 1;
    // The 120 flag gives a period of 500 milliseconds, 60000 / 120; a speed of 120 gives the same,
    // and turning the sound metronome off gives 0.
    settings.m_bSetMetronome120 = 1;
    EXPECT_EQ(MetronomePeriodOf(settings, 100), 500);
    settings.m_bSetMetronome120 = 0;
    settings.m_nMetronomeSpeed = 120;
    EXPECT_EQ(MetronomePeriodOf(settings, 100), 500);
    settings.m_bUseSoundMetronome = 0;
    EXPECT_EQ(MetronomePeriodOf(settings, 100), 0);
}

} // namespace

// Axis ticks on round values whose labels all differ: never "0 1 1 2 2" for an axis up to 2.
TEST(ChartAxis, RoundTicksWithDistinctLabels)
{
    struct SCase
    {
        const char* m_pszName;
        double m_fHighest;
        double m_fMinimumTop;
        double m_fCap;
        double m_fTop;
        double m_fStep;
        int32_t m_nTicks;
        int32_t m_nDecimals;
    };
    // Fields per case: highest value, minimum top, cap, then the expected top, step, tick count
    // and decimals; a cap of 0 appears only in the millisecond cases.
    const SCase cases[] = {
        {"an error rate of at most 1 %", 1.0, 1.0, 100.0, 1.0, 0.2, 6, 1},
        {"up to 2 %", 2.0, 1.0, 100.0, 2.0, 0.5, 5, 1},
        {"1.15 % needs quarters", 1.15, 1.0, 100.0, 1.25, 0.25, 6, 2},
        {"40 %", 40.0, 1.0, 100.0, 40.0, 10.0, 5, 0},
        {"every try wrong: ends at 100 %, not 150 %", 100.0, 1.0, 100.0, 100.0, 20.0, 6, 0},
        {"95 %: still 100 %", 95.0, 1.0, 100.0, 100.0, 20.0, 6, 0},
        {"above the cap: past it", 130.0, 1.0, 100.0, 150.0, 50.0, 4, 0},
        {"milliseconds", 450.0, 100.0, 0.0, 500.0, 100.0, 6, 0},
        {"nothing yet: the minimum", 0.0, 100.0, 0.0, 100.0, 20.0, 6, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        // 1.15 needs quarter steps: top 1.25, ticks at 0 to 1.25 in six steps of 0.25, two
        // decimals; 130 passes the cap of 100 and ends at 150 with four ticks 0, 50, 100, 150.
        const SChartAxis axis = NiceChartAxis(c.m_fHighest, 5, c.m_fMinimumTop, c.m_fCap);
        EXPECT_DOUBLE_EQ(axis.m_fTop, c.m_fTop);
        EXPECT_DOUBLE_EQ(axis.m_fStep, c.m_fStep);
        EXPECT_EQ(axis.m_nTicks, c.m_nTicks);
        EXPECT_EQ(axis.m_nDecimals, c.m_nDecimals);
        // The top never falls below the highest value.
        EXPECT_GE(axis.m_fTop, c.m_fHighest);
        // Every label, with the decimals given, reads differently.
        std::set<std::string> labels;
        // Each tick label i * step is printed with the axis's decimals; the set drops duplicates,
        // so its size equals the tick count only if all labels differ.
        for (int32_t i = 0; i < axis.m_nTicks; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%.*f", axis.m_nDecimals, i * axis.m_fStep);
            labels.insert(text);
        }
        EXPECT_EQ(static_cast<int32_t>(labels.size()), axis.m_nTicks);
    }
}

TEST(ChartAxis, SpeedGraphScale)
{
    // The top leaves room for twice the limit and for the fastest sample on a round value: limit
    // 60 gives 150, with 300 added it is 400, and limit 200 alone reaches 400.
    EXPECT_EQ(SpeedGraphTop(60, 0), 150) << "room for twice the limit";
    EXPECT_EQ(SpeedGraphTop(60, 300), 400) << "and for the fastest sample";
    // With no limit and no samples the top stays at 20.
    EXPECT_EQ(SpeedGraphTop(0, 0), 20);
    EXPECT_EQ(SpeedGraphTop(200, 100), 400);
}
