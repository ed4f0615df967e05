// The shipped configuration sets and lesson texts: every series of every set generates, and
// every lesson's text holds only what was taught up to that lesson.
#include "../shared/TestFiles.h"
#include "TestPaths.h"

#include "common/Cp1250.h"
#include "common/ProgramPath.h"
#include "data/ConfigSetSource.h"
#include "lessons/LessonGenerator.h"
#include "lessons/LessonText.h"
#include "views/KeyboardLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using testfiles::ReadFileBytes;

struct SShipped
{
    const char* m_pszSource;   // content/config/...
    const char* m_pszOutput;   // its file in build/Tastino/config
    const char* m_pszName;
    const char* m_pszText;     // its lesson text in content/text (without ".txt")
    int32_t m_nMainKeys;       // keys of the main block: 58 wide shape, 59 ISO shape
    size_t m_nLessons[2][3];   // [order][level] after empty lessons are removed
};

// Counts of the lessons per order (0 by frequency, 1 from the middle) and level. The keyboard
// series keep all N lessons of their level; the keypad's N = 16, 11 and 8 lose the lessons of
// phases B and C, which find no groups left (16 keys, all taught in phase A).
const SShipped kShipped[] = {
    {"deutsch-deutschland.set", "0407.config_set_a", "Deutsch (Deutschland)", "0407", 59, {{83, 59, 41}, {83, 59, 41}}},
    {"deutsch-schweiz.set", "0807.config_set_a", "Deutsch (Schweiz)", "0807", 59, {{83, 59, 41}, {83, 59, 41}}},
    {"deutsch-oesterreich.set", "0c07.config_set_a", "Deutsch (Österreich)", "0c07", 59, {{83, 59, 41}, {83, 59, 41}}},
    {"englisch-usa.set", "0409.config_set_a", "Englisch (USA)", "0409", 58, {{76, 54, 38}, {76, 54, 38}}},
    {"englisch-grossbritannien.set", "0809.config_set_a", "Englisch (Großbritannien)", "0809", 59, {{76, 54, 38}, {76, 54, 38}}},
    {"ziffernblock.set", "num0407.config_set_a", "Ziffernblock (Deutschland)", "num0407", 58, {{11, 7, 5}, {11, 7, 5}}},
};

bool TextExists(const SShipped& shipped)
{
    return std::filesystem::exists(std::string(TASTINO_SOURCE_DIR) + "/content/text/" + shipped.m_pszText + ".txt");
}

// The sets whose lesson text is there; the build leaves the others out too.
std::vector<const SShipped*> PresentSets()
{
    std::vector<const SShipped*> present;
    for (const SShipped& shipped : kShipped) {
        if (TextExists(shipped))
            present.push_back(&shipped);
        else
            std::printf("note: %s is left out, its text %s.txt is missing\n", shipped.m_pszName, shipped.m_pszText);
    }
    return present;
}

CDataConfigSet ParseShipped(const SShipped& shipped)
{
    CDataConfigSet set;
    std::string output, error;
    const std::string source = ReadFileBytes(std::string(TASTINO_SOURCE_DIR) + "/content/config/" + shipped.m_pszSource);
    // A set whose text is still missing has no frequency column yet.
    EXPECT_TRUE(ParseConfigSetSource(source, set, output, error, !TextExists(shipped)))
        << shipped.m_pszSource << ": " << error;
    EXPECT_EQ(output, shipped.m_pszOutput);
    return set;
}

std::string SourceText(const std::string& name)
{
    std::vector<std::string> lines;
    std::string error;
    const std::string utf8 = ReadFileBytes(std::string(TASTINO_SOURCE_DIR) + "/content/text/" + name + ".txt");
    EXPECT_TRUE(ConvertTextSource(utf8, lines, error)) << error;
    return JoinSourceLines(lines);
}

// A character of a taught group: the group's text, or the character a key name types.
std::string TaughtCharacters(const std::vector<std::string>& arrNew)
{
    std::string out;
    for (const std::string& c : arrNew)
        out += c == "Space" ? std::string(" ") : c == "Enter" ? std::string("\n") : c == "Tab" ? std::string("\t") : c;
    return out;
}

} // namespace

TEST(ShippedContent, SetsHaveTheirKeysAndTexts)
{
    for (const SShipped* pShipped : PresentSets()) {
        const SShipped& shipped = *pShipped;
        SCOPED_TRACE(shipped.m_pszName);
        const CDataConfigSet set = ParseShipped(shipped);
        EXPECT_EQ(Cp1250ToUtf8(set.m_strName), shipped.m_pszName);
        EXPECT_EQ(set.m_strSourceTextFileName, shipped.m_pszText);
        // One key per slot of the keyboard view (the main block of its shape and the 17 keypad
        // keys), both Shift keys and AltGr found.
        EXPECT_EQ(MainBlockKeyCount(set.m_dataKeyboard), shipped.m_nMainKeys);
        EXPECT_EQ(KeyboardShapeOf(set.m_dataKeyboard),
                  shipped.m_nMainKeys > 58 ? EKeyboardShape::Iso : EKeyboardShape::Wide58);
        EXPECT_EQ(set.m_dataKeyboard.GetKeyCount(), shipped.m_nMainKeys + 17);
        EXPECT_GE(set.m_dataKeyboard.m_nShiftLeft, 0);
        EXPECT_GE(set.m_dataKeyboard.m_nShiftRight, 0);
        EXPECT_GE(set.m_dataKeyboard.m_nAltRight, 0);
        EXPECT_GE(set.m_dataTextTranslation.GetTextCount(), 17);
        const bool bNumeric = set.m_dataKeyboard.m_strKeyboardNr.rfind("num", 0) == 0;
        EXPECT_EQ(bNumeric, set.m_strSourceTextFileName.rfind("num", 0) == 0);
        for (const CDataKey& key : set.m_dataKeyboard.m_arrKeys) {
            EXPECT_GE(key.m_nFingerType, 0) << key.m_strMainChar;
            // Only keys of one teaching order are in the other.
            EXPECT_EQ(key.m_nKeyPriority < 0 && key.m_nFrequencyKeyPriority >= 0, false) << key.m_strMainChar;
        }
        // Every character of the alphabet is on a key or has a key sequence, and every sequence
        // is made of characters on keys.
        const std::string& abcd = set.m_dataAbcd.m_strAbcd;
        const CDataKeyboard& kb = set.m_dataKeyboard;
        for (char c : abcd) {
            const bool onKey = FindKeyForChar(kb, c, 0, MainBlockKeyCount(kb)).m_nKey >= 0;
            const bool bySequence = set.m_dataAbcdKeyboard.m_strSequenceChars.find(c) != std::string::npos;
            EXPECT_TRUE(onKey || bySequence) << Cp1250ToUtf8(std::string(1, c));
        }
        for (const std::string& seq : set.m_dataAbcdKeyboard.m_arrSequences)
            for (char c : seq)
                EXPECT_TRUE(c == ' ' || FindKeyForChar(kb, c, 0, MainBlockKeyCount(kb)).m_nKey >= 0)
                    << Cp1250ToUtf8(seq);
        // The texts are long enough.
        if (!bNumeric) {
            EXPECT_GE(SourceText(shipped.m_pszText).size(), 40000u);
        }
    }
    // The Swiss keyboard has no ß.
    const CDataConfigSet swiss = ParseShipped(kShipped[1]);
    EXPECT_EQ(swiss.m_dataAbcd.m_strAbcd.find('\xdf'), std::string::npos);
}

TEST(ShippedContent, KeysSitWhereTheRealKeyboardsHaveThem)
{
    // Slots of the ISO main block: row 1 from 0, row 2 from 14 (Enter at 27), row 3 from 28
    // (the key left of Enter at 40), row 4 from 41 (the key left of Y or Z at 42), row 5 from
    // 54; the keypad from 59. The 58-key block: rows from 0, 14, 28, 41, 53, keypad from 58.
    // Characters in UTF-8, "" for none.
    struct SKeyCheck
    {
        int32_t m_nSlot;
        const char* m_pszMain;
        const char* m_pszShift;
        const char* m_pszAltGr;
        int32_t m_nFinger;
    };
    struct SSetCheck
    {
        size_t m_nShipped;
        std::vector<SKeyCheck> m_arrKeys;
    };
    const std::vector<SKeyCheck> german = {
        {0, "^", "°", "", 0},        {2, "2", "\"", "", 1},       {3, "3", "§", "", 2},
        {7, "7", "/", "{", 6},       {11, "ß", "?", "\\", 9},     {12, "´", "`", "", 9},
        {15, "q", "Q", "@", 0},      {17, "e", "E", "€", 2},      {20, "z", "Z", "", 6},
        {25, "ü", "Ü", "", 9},       {26, "+", "*", "~", 9},      {27, "Enter", "", "", 9},
        {29, "a", "A", "", 0},       {32, "f", "F", "", 3},       {35, "j", "J", "", 6},
        {38, "ö", "Ö", "", 9},       {39, "ä", "Ä", "", 9},       {40, "#", "'", "", 9},
        {41, "Shift", "", "", 0},    {42, "<", ">", "|", 0},      {43, "y", "Y", "", 0},
        {49, "m", "M", "µ", 6},      {50, ",", ";", "", 7},       {51, ".", ":", "", 8},
        {52, "-", "_", "", 9},       {53, "Shift", "", "", 9},    {56, "Space", "", "", 4},
        {57, "AltGr", "", "", 5},    {59, "NumLock", "", "", 6},  {74, "0", "", "", 5}};
    const SSetCheck checks[] = {
        {0, german},
        {2, german},
        {1,
         {{0, "§", "°", "", 0},        {1, "1", "+", "", 0},       {2, "2", "\"", "@", 1},
          {3, "3", "*", "#", 2},       {4, "4", "ç", "", 3},        {6, "6", "&", "¬", 6},
          {7, "7", "/", "|", 6},       {11, "'", "?", "´", 9},      {12, "^", "`", "~", 9},
          {20, "z", "Z", "", 6},       {25, "ü", "", "[", 9},       {26, "¨", "!", "]", 9},
          {27, "Enter", "", "", 9},    {38, "ö", "é", "", 9},       {39, "ä", "", "{", 9},
          {40, "$", "", "}", 9},       {42, "<", ">", "\\", 0},     {43, "y", "Y", "", 0},
          {56, "Space", "", "", 4},    {57, "AltGr", "", "", 5}}},
        {3,
         {{0, "`", "~", "", 0},        {2, "2", "@", "", 1},        {6, "6", "^", "", 6},
          {11, "-", "_", "", 9},       {12, "=", "+", "", 9},       {20, "y", "Y", "", 6},
          {25, "[", "{", "", 9},       {26, "]", "}", "", 9},       {27, "\\", "|", "", 9},
          {38, ";", ":", "", 9},       {39, "'", "\"", "", 9},      {40, "Enter", "", "", 9},
          {42, "z", "Z", "", 0},       {49, ",", "<", "", 7},       {51, "/", "?", "", 9},
          {55, "Space", "", "", 4},    {56, "Alt", "", "", 5},      {58, "NumLock", "", "", 6}}},
        {4,
         {{0, "`", "¬", "", 0},       {2, "2", "\"", "", 1},       {3, "3", "", "", 2},
          {4, "4", "$", "€", 3},       {17, "e", "E", "", 2},      {21, "u", "U", "", 6},
          {27, "Enter", "", "", 9},    {29, "a", "A", "", 0},      {39, "'", "@", "", 9},
          {40, "#", "~", "", 9},       {42, "\\", "|", "", 0},     {43, "z", "Z", "", 0},
          {57, "AltGr", "", "", 5}}},
        {5,
         {{58, "NumLock", "", "", 6},  {59, "/", "", "", 7},        {62, "7", "", "", 6},
          {66, "4", "", "", 6},        {67, "5", "", "", 7},        {72, "Enter", "", "", 9},
          {73, "0", "", "", 5},        {74, ",", "", "", 8}}},
    };
    const auto Char = [](char ch) { return ch ? Cp1250ToUtf8(std::string(1, ch)) : std::string(); };
    for (const SSetCheck& check : checks) {
        const CDataConfigSet set = ParseShipped(kShipped[check.m_nShipped]);
        for (const SKeyCheck& want : check.m_arrKeys) {
            SCOPED_TRACE(std::string(kShipped[check.m_nShipped].m_pszName) + " slot " + std::to_string(want.m_nSlot));
            ASSERT_LT(want.m_nSlot, set.m_dataKeyboard.GetKeyCount());
            const CDataKey& key = set.m_dataKeyboard.GetKey(want.m_nSlot);
            EXPECT_EQ(Cp1250ToUtf8(key.m_strMainChar), want.m_pszMain);
            EXPECT_EQ(Char(key.m_chShiftChar), want.m_pszShift);
            EXPECT_EQ(Char(key.m_chAltChar), want.m_pszAltGr);
            EXPECT_EQ(key.m_nFingerType, want.m_nFinger);
        }
    }
}

TEST(ShippedContent, DeadKeysAreTypedAsSequences)
{
    // The accent alone: the dead key and then Space; an accented letter: the accent, the letter.
    struct SCase
    {
        size_t m_nShipped;
        const char* m_pszChar;
        const char* m_pszSequence;
    };
    const SCase cases[] = {{0, "^", "^ "}, {0, "´", "´ "}, {0, "`", "` "}, {0, "é", "´e"}, {0, "Ô", "^O"},
                           {1, "^", "^ "}, {1, "~", "~ "}, {1, "¨", "¨ "}, {1, "´", "´ "}, {1, "Ä", "¨A"},
                           {1, "ë", "¨e"}, {1, "É", "´E"}, {0, "î", "^i"}, {2, "Î", "^I"},
                           {1, "î", "^i"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(kShipped[c.m_nShipped].m_pszName) + " " + c.m_pszChar);
        // Parsed even when the set's text is still missing: the sequences do not depend on it.
        CDataConfigSet set;
        std::string output, error;
        const std::string source = ReadFileBytes(std::string(TASTINO_SOURCE_DIR) + "/content/config/" +
                                                 kShipped[c.m_nShipped].m_pszSource);
        ASSERT_TRUE(ParseConfigSetSource(source, set, output, error, true)) << error;
        std::string ch, seq;
        ASSERT_TRUE(Utf8ToCp1250(c.m_pszChar, ch));
        ASSERT_TRUE(Utf8ToCp1250(c.m_pszSequence, seq));
        const size_t at = set.m_dataAbcdKeyboard.m_strSequenceChars.find(ch);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(set.m_dataAbcdKeyboard.m_arrSequences[at], seq);
    }
}

// What a lesson's description tells about a character typed with several keys, and what the
// keyboard view shows for it, are the same keys in the same order on this desktop.
TEST(ShippedContent, DescriptionAndKeyboardShowTheSameKeySequence)
{
    for (const SShipped& shipped : kShipped) {
        SCOPED_TRACE(shipped.m_pszName);
        CDataConfigSet set;
        std::string output, error;
        const std::string source =
            ReadFileBytes(std::string(TASTINO_SOURCE_DIR) + "/content/config/" + shipped.m_pszSource);
        ASSERT_TRUE(ParseConfigSetSource(source, set, output, error, true)) << error;
        std::vector<SKeyGroup> list1, list2;
        BuildKeyGroups(set, true, list1, list2);
        list1.insert(list1.end(), list2.begin(), list2.end());
        const SKeyboardInfo info = KeyboardInfoOf(set);
        const CDataKeyboard& kb = info.m_cKeyboard;
        int nSequences = 0;
        for (const SKeyGroup& group : list1) {
            if (group.m_strText.size() != 1 || info.m_strSequenceChars.find(group.m_strText[0]) == std::string::npos)
                continue;
            ++nSequences;
            SCOPED_TRACE(Cp1250ToUtf8(group.m_strText));
            std::string described;
            for (const std::string& step : group.m_arrSteps)
                described += step;
            CKeySelection selection;
            selection.m_nRangeEnd = MainBlockKeyCount(kb);
            selection.SetCharacter(group.m_strText[0], info);
            EXPECT_EQ(Cp1250ToUtf8(described), Cp1250ToUtf8(selection.m_strSequence));
            for (size_t i = 0; i < described.size() && i < group.m_arrFingers.size(); ++i) {
                const SKeyMatch match = FindKeyForChar(kb, described[i], 0, selection.m_nRangeEnd);
                ASSERT_GE(match.m_nKey, 0) << i;
                EXPECT_EQ(group.m_arrFingers[i], kb.m_arrKeys[static_cast<size_t>(match.m_nKey)].m_nFingerType) << i;
                const int32_t modifier = (match.m_bAltGr ? 2 : 0) + (match.m_bShift ? 1 : 0);
                EXPECT_EQ(group.m_arrModifiers[i], modifier) << i; // 1 Shift, 2 AltGr, 3 both
            }
        }
        if (std::string(shipped.m_pszSource).rfind("deutsch", 0) == 0) {
            EXPECT_GT(nSequences, 0); // the German sets teach their dead keys
        }
    }
}

TEST(ShippedContent, FrequencyOrderIsTheCountOfTheSourceText)
{
    for (const SShipped* pShipped : PresentSets()) {
        const SShipped& shipped = *pShipped;
        const CDataConfigSet set = ParseShipped(shipped);
        const std::vector<int32_t> counted =
            ComputeFrequencyPriorities(set.m_dataKeyboard, SourceText(set.m_strSourceTextFileName));
        ASSERT_EQ(counted.size(), static_cast<size_t>(set.m_dataKeyboard.GetKeyCount()));
        for (int32_t k = 0; k < set.m_dataKeyboard.GetKeyCount(); ++k)
            EXPECT_EQ(set.m_dataKeyboard.GetKey(k).m_nFrequencyKeyPriority, counted[k])
                << shipped.m_pszName << " slot " << k << " "
                << Cp1250ToUtf8(set.m_dataKeyboard.GetKey(k).m_strMainChar);
    }
}

TEST(ShippedContent, EverySeriesAndLessonText)
{
    for (const SShipped* pShipped : PresentSets()) {
        const SShipped& shipped = *pShipped;
        const CDataConfigSet set = ParseShipped(shipped);
        const std::string source = SourceText(set.m_strSourceTextFileName);
        for (int32_t order = 0; order < 2; ++order) {
            for (int32_t level = 0; level < kLessonLevelCount; ++level) {
                SCOPED_TRACE(std::string(shipped.m_pszName) + " order " + std::to_string(order) + " level " +
                             std::to_string(level));
                CDataLessons series;
                ASSERT_EQ(CreateLessonSeries({}, set, level, order, series), 0);
                const auto& lessons = series.m_arrDataLessonParameters;
                EXPECT_EQ(lessons.size(), shipped.m_nLessons[order][level]);

                std::vector<SKeyGroup> list1, list2;
                BuildKeyGroups(set, order == 0, list1, list2);
                EXPECT_LE(lessons.size(), static_cast<size_t>(GetLessonLevel(level)->LessonCount(
                                              static_cast<int32_t>(list1.size()))));
                // Every group of both lists is taught once.
                size_t nTaught = 0;
                for (const CDataLessonParameters& l : lessons)
                    nTaught += l.m_arrstrNewCharacters.size();
                EXPECT_EQ(nTaught, list1.size() + list2.size());
                // Every character of the alphabet is taught in this series.
                std::string taught;
                for (const CDataLessonParameters& l : lessons)
                    taught += TaughtCharacters(l.m_arrstrNewCharacters);
                for (char c : set.m_dataAbcd.m_strAbcd)
                    EXPECT_NE(taught.find(c), std::string::npos)
                        << "never taught: " << Cp1250ToUtf8(std::string(1, c));

                std::string allowed;
                for (size_t i = 0; i < lessons.size(); ++i) {
                    allowed += TaughtCharacters(lessons[i].m_arrstrNewCharacters);
                    for (int32_t v : {0, 3}) {
                        series.m_arrDataOneLessonResults.assign(i + 1, CDataOneLessonResults());
                        series.m_arrDataOneLessonResults[i].m_nTry = v;
                        std::string text;
                        ASSERT_TRUE(GenerateLessonText(series, static_cast<int32_t>(i), source, text))
                            << "lesson " << i + 1 << ": " << text;
                        EXPECT_GE(text.size(), 10u);
                        const size_t bad = text.find_first_not_of(allowed);
                        EXPECT_EQ(bad, std::string::npos)
                            << "lesson " << i + 1 << " has '" << (bad < text.size() ? text[bad] : ' ') << "'";
                    }
                }
            }
        }
    }
}

namespace {

// The first character of a lesson piece that begins broken: a closing quotation mark or a
// punctuation mark (the rest of what another piece ended), or a digit that continues a number
// ("1.000", "2,50") where the piece first occurs in the source. Empty when the piece is sound.
std::string BrokenStart(const std::string& strPiece, const std::string& strSource, const std::string& strLowered)
{
    const size_t nFirst = strPiece.find_first_not_of(" \t\n");
    if (nFirst == std::string::npos)
        return std::string();
    const std::string piece = strPiece.substr(nFirst);
    const auto c0 = static_cast<unsigned char>(piece[0]);
    const auto isWordChar = [](unsigned char c) {
        return (c >= '0' && c <= '9') || Cp1250IsUpper(c) || Cp1250IsLower(c);
    };
    const bool bQuote = std::string("\"'\x91\x92\x93\x94\xAB\xBB)").find(static_cast<char>(c0)) != std::string::npos;
    if (bQuote && (piece.size() == 1 || !isWordChar(static_cast<unsigned char>(piece[1]))))
        return "a closing mark";
    if (std::string(",;:.!?").find(static_cast<char>(c0)) != std::string::npos)
        return "a punctuation mark";
    if (c0 >= '0' && c0 <= '9') {
        size_t at = strSource.find(piece);
        if (at == std::string::npos)
            at = strLowered.find(piece); // collected in lower case
        if (at != std::string::npos && at >= 2 && (strSource[at - 1] == '.' || strSource[at - 1] == ',') &&
            strSource[at - 2] >= '0' && strSource[at - 2] <= '9')
            return "the middle of a number";
    }
    return std::string();
}

} // namespace

// The sentences and phrases that lessons are made of begin where a sentence or phrase of the
// text begins: never with a closing quotation mark, the punctuation of the piece before, or in
// the middle of a number, for every lesson of every series.
TEST(ShippedContent, LessonPiecesBeginWhole)
{
    for (const SShipped* pShipped : PresentSets()) {
        const SShipped& shipped = *pShipped;
        const CDataConfigSet set = ParseShipped(shipped);
        if (set.m_strSourceTextFileName.rfind("num", 0) == 0)
            continue;
        const std::string source = SourceText(set.m_strSourceTextFileName);
        std::string lowered = source;
        for (char& c : lowered)
            c = static_cast<char>(Cp1250ToLower(static_cast<unsigned char>(c)));
        for (int32_t order = 0; order < 2; ++order) {
            CDataLessons series;
            ASSERT_EQ(CreateLessonSeries({}, set, 0, order, series), 0);
            for (int32_t i = 0; i < static_cast<int32_t>(series.m_arrDataLessonParameters.size()); ++i) {
                std::string separators;
                for (char c : series.m_dataAbcd.m_strWordSeparators)
                    if (c != ' ')
                        separators += c;
                separators += ' ';
                std::string newChars;
                SWordCollectorSettings s;
                s.m_strAllowed = GetAllowedCharacters(series, i, separators, newChars);
                s.m_strLowerUpper = series.m_dataAbcd.m_strLowerUpperCombination;
                const std::pair<int32_t, std::string> searches[] = {
                    {CWordCollector::kSentences, series.m_dataAbcd.m_strSentenceSeparators},
                    {CWordCollector::kPhrases, separators}};
                for (const auto& [nMode, strSeparators] : searches) {
                    s.m_nMode = nMode;
                    s.m_strSeparators = strSeparators;
                    s.m_nMinLength = nMode == CWordCollector::kSentences ? 15 : 12;
                    s.m_nMaxLength = nMode == CWordCollector::kSentences ? 200 : 40;
                    s.m_nTotal = nMode == CWordCollector::kSentences ? 5000 : 2000;
                    CWordCollector collector;
                    std::string out;
                    collector.CollectWords(s, source, out);
                    for (const std::string& piece : collector.Words()) {
                        const std::string strWhy = BrokenStart(piece, source, lowered);
                        EXPECT_TRUE(strWhy.empty()) << shipped.m_pszName << " order " << order << " lesson " << i + 1
                                                    << (nMode == CWordCollector::kSentences ? " sentence" : " phrase")
                                                    << " begins with " << strWhy << ": " << Cp1250ToUtf8(piece);
                    }
                }
            }
        }
    }
}

TEST(ShippedContent, BuiltFilesLoadAsTheTutorLoadsThem)
{
    SetProgramFolder(std::string(TASTINO_PROGRAM_DIR) + "/");
    std::vector<CDataConfigSet> sets;
    const std::vector<const SShipped*> present = PresentSets();
    EXPECT_GE(LoadArrayDataConfigSet(sets), static_cast<int32_t>(present.size()));
    for (const SShipped* pShipped : present) {
        const SShipped& shipped = *pShipped;
        const CDataConfigSet parsed = ParseShipped(shipped);
        auto it = std::find_if(sets.begin(), sets.end(),
                               [&](const CDataConfigSet& s) { return Cp1250ToUtf8(s.m_strName) == shipped.m_pszName; });
        ASSERT_NE(it, sets.end()) << shipped.m_pszName;
        EXPECT_EQ(it->m_strFileName, shipped.m_pszOutput);
        EXPECT_EQ(it->m_dataAbcd.m_strAbcd, parsed.m_dataAbcd.m_strAbcd);
        EXPECT_EQ(it->m_dataAbcd.m_strWordSeparators, parsed.m_dataAbcd.m_strWordSeparators);
        EXPECT_EQ(it->m_dataAbcdKeyboard.m_strSequenceChars, parsed.m_dataAbcdKeyboard.m_strSequenceChars);
        EXPECT_EQ(it->m_dataTextTranslation.m_arrTexts, parsed.m_dataTextTranslation.m_arrTexts);
        ASSERT_EQ(it->m_dataKeyboard.GetKeyCount(), parsed.m_dataKeyboard.GetKeyCount());
        for (int32_t k = 0; k < parsed.m_dataKeyboard.GetKeyCount(); ++k) {
            const CDataKey& a = it->m_dataKeyboard.GetKey(k);
            const CDataKey& b = parsed.m_dataKeyboard.GetKey(k);
            EXPECT_EQ(a.m_strMainChar, b.m_strMainChar);
            EXPECT_EQ(a.m_chShiftChar, b.m_chShiftChar);
            EXPECT_EQ(a.m_chAltChar, b.m_chAltChar);
            EXPECT_EQ(a.m_nFingerType, b.m_nFingerType);
            EXPECT_EQ(a.m_nKeyPriority, b.m_nKeyPriority);
            EXPECT_EQ(a.m_nFrequencyKeyPriority, b.m_nFrequencyKeyPriority);
        }

        // A lesson text from the built text file, as the frame asks for it.
        CDataLessons series;
        ASSERT_EQ(CreateLessonSeries({}, *it, 1, 1, series), 0);
        std::string text;
        EXPECT_TRUE(series.GenerateLessonTextFromCodedFile(text, 2, series.m_strSourceTextFileName + ".text_a"));
        EXPECT_GE(text.size(), 10u);
    }
    SetProgramFolder("");
}

namespace {

bool IsLetterOrDigit(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    return (c >= '0' && c <= '9') || Cp1250IsUpper(c) || Cp1250IsLower(c);
}

bool IsLowerLetter(char ch)
{
    return Cp1250IsLower(static_cast<unsigned char>(ch));
}

std::vector<std::string> SplitAtBlanks(const std::string& str)
{
    std::vector<std::string> out;
    std::istringstream in(str);
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// What a reader takes for the end of a sentence, told apart from a full stop that only closes an
// abbreviation ("Dr.", "z. B.") or an ordinal ("am 14. Mai", "7. bis"), for the pieces that
// lessons serve.
class CSentenceReader
{
public:
    CSentenceReader(const std::string& strSource, const std::string& strAbbreviations)
        : m_source(strSource), m_entries(SplitAtBlanks(strAbbreviations))
    {
    }

    // Why a sentence served from nStart (leading blanks included) with this length is broken,
    // or "" when it starts and ends where the text's sentences do.
    std::string BrokenSentence(size_t nStart, size_t nLength) const
    {
        size_t b = nStart;
        while (b < m_source.size() && (m_source[b] == ' ' || m_source[b] == '\t'))
            ++b;
        const size_t nEnd = b + nLength;
        if (nEnd > m_source.size())
            return "not in the text";
        // Its start: the text's start, a line start (which may begin in lower case, as a letter
        // does after its salutation) or a sentence end before it.
        size_t k = b;
        while (k > 0 && m_source[k - 1] == ' ')
            --k;
        const bool bLineStart = k == 0 || m_source[k - 1] == '\n';
        if (!bLineStart) {
            size_t m = k - 1;
            while (m > 0 && std::string("\"')").find(m_source[m]) != std::string::npos)
                --m;
            if (std::string(".!?").find(m_source[m]) == std::string::npos)
                return "starts inside a sentence";
            if (m_source[m] == '.' && DotContinues(m))
                return "starts after an abbreviation or ordinal";
        }
        if (InsideQuote(b))
            return "starts inside direct speech";
        size_t f = b;
        while (f < nEnd && std::string("\"'(").find(m_source[f]) != std::string::npos)
            ++f;
        if (!bLineStart && f < nEnd && IsLowerLetter(m_source[f]))
            return "starts with a lower-case word";
        // Its end: a line end or a sentence mark, with nothing of the sentence after it. A mark
        // the lesson does not teach yet is left out of the piece.
        size_t e = nEnd;
        while (e < m_source.size() && std::string(".!?\"')").find(m_source[e]) != std::string::npos)
            ++e;
        if (e < m_source.size() && m_source[e] == '\n')
            return std::string();
        if (e < m_source.size() && m_source[e] != ' ' && m_source[e] != '\t')
            return "ends inside a token";
        size_t m = e - 1;
        while (m > b && std::string("\"')").find(m_source[m]) != std::string::npos)
            --m;
        if (std::string(".!?").find(m_source[m]) == std::string::npos)
            return "ends inside a sentence";
        if (m_source[m] == '.' && DotContinues(m))
            return "ends at an abbreviation or ordinal";
        if (InsideQuote(e))
            return "ends inside direct speech";
        if (IsLowerLetter(NextWord(e)[0]))
            return "ends before its speech tag or the rest of its sentence";
        return std::string();
    }

    // A phrase that ends right before the full stop of an abbreviation or ordinal.
    bool PhraseEndsAtAbbreviation(size_t nStart, size_t nLength) const
    {
        size_t b = nStart;
        while (b < m_source.size() && m_source[b] == ' ')
            ++b;
        const size_t e = b + nLength;
        return e < m_source.size() && m_source[e] == '.' && DotContinues(e);
    }

private:
    std::string NextWord(size_t p) const
    {
        while (p < m_source.size() && m_source[p] == ' ')
            ++p;
        size_t q = p;
        while (q < m_source.size() && IsLetterOrDigit(m_source[q]))
            ++q;
        return m_source.substr(p, q - p) + '\0';
    }

    // The word that ends at position p (exclusive), back to the blank before it.
    std::string WordBefore(size_t p) const
    {
        size_t b = p;
        while (b > 0 && m_source[b - 1] != ' ' && m_source[b - 1] != '\n')
            --b;
        return m_source.substr(b, p - b);
    }

    bool Listed(const std::string& word) const
    {
        return std::find(m_entries.begin(), m_entries.end(), word) != m_entries.end();
    }

    // The full stop at p belongs to an abbreviation of the list or closes an ordinal.
    bool DotContinues(size_t p) const
    {
        const std::string word = WordBefore(p + 1);
        if (Listed(word))
            return true;
        // The first or the last part of "z. B.".
        const std::string next = NextWord(p + 1);
        const std::string nextWord = next.substr(0, next.size() - 1);
        if (p + 1 < m_source.size() && Listed(word + nextWord + "."))
            return true;
        const size_t b = p + 1 - word.size();
        if (b >= 2 && m_source[b - 1] == ' ' && m_source[b - 2] == '.' && Listed(WordBefore(b - 1) + word))
            return true;
        const bool bNumber = word.size() > 1 && word.find_first_not_of("0123456789", 0) == word.size() - 1;
        return bNumber && (IsLowerLetter(next[0]) || Listed(nextWord));
    }

    // An odd number of quotation marks from the line start up to p.
    bool InsideQuote(size_t p) const
    {
        size_t b = m_source.rfind('\n', p > 0 ? p - 1 : 0);
        b = b == std::string::npos || b >= p ? 0 : b + 1;
        return std::count(m_source.begin() + static_cast<std::ptrdiff_t>(b),
                          m_source.begin() + static_cast<std::ptrdiff_t>(p), '"') % 2 == 1;
    }

    const std::string& m_source;
    std::vector<std::string> m_entries;
};

// A word of a new character's list that is no whole word: a part of a longer token, glued to
// the punctuation after it, or only punctuation around the character.
bool BrokenCharWord(const std::string& strSource, size_t nStart, const std::string& strWord,
                    const std::string& strNewChars)
{
    const size_t e = nStart + strWord.size();
    if (strSource.compare(nStart, strWord.size(), strWord) != 0)
        return false; // served in lower case: the text's token is checked by its letters below
    const bool bBefore = nStart >= 2 && !IsLetterOrDigit(strSource[nStart - 1]) && strSource[nStart - 1] != ' ' &&
                         strSource[nStart - 1] != '\n' && IsLetterOrDigit(strSource[nStart - 2]);
    const bool bAfter = e + 1 < strSource.size() && !IsLetterOrDigit(strSource[e]) && strSource[e] != ' ' &&
                        strSource[e] != '\n' && IsLetterOrDigit(strSource[e + 1]);
    if (bBefore || bAfter || (e < strSource.size() && IsLetterOrDigit(strSource[e])))
        return true;
    const char chLast = strWord.back();
    if (std::string(",;:.!?").find(chLast) != std::string::npos && strNewChars.find(chLast) == std::string::npos)
        return true;
    // A letter, or a number of two digits or more.
    size_t nLetters = 0, nDigits = 0;
    for (char c : strWord) {
        const bool bDigit = c >= '0' && c <= '9';
        nLetters += IsLetterOrDigit(c) && !bDigit ? 1 : 0;
        nDigits += bDigit ? 1 : 0;
    }
    return nLetters == 0 && nDigits < 2;
}

std::string Lowered(std::string str)
{
    for (char& c : str)
        c = static_cast<char>(Cp1250ToLower(static_cast<unsigned char>(c)));
    return str;
}

std::string Trimmed(const std::string& str)
{
    const size_t b = str.find_first_not_of(" \n");
    return b == std::string::npos ? std::string() : str.substr(b, str.find_last_not_of(" \n") - b + 1);
}

// A sentence without the sentence marks among the closing characters at its end.
std::string WithoutMarks(const std::string& str)
{
    size_t e = str.size();
    while (e > 0 && std::string(".!?\"')").find(str[e - 1]) != std::string::npos)
        --e;
    std::string out = str.substr(0, e);
    for (size_t i = e; i < str.size(); ++i)
        if (std::string(".!?").find(str[i]) == std::string::npos)
            out += str[i];
    return out;
}

struct SServedFigures
{
    size_t m_nUsable = 0;
    size_t m_nServed = 0;         // usable sentences served at least once in the series
    size_t m_nCharsNeverMet = 0;  // characters with a usable sentence never met in a served one
    size_t m_nBroken = 0;
    size_t m_nRepeats = 0;        // pieces more than twice in a lesson
    size_t m_nCutParts = 0;       // sentences served cut
    size_t m_nLessons = 0;
};

} // namespace

// Over the tries of a series the lessons serve the whole text: every sentence that can be
// typed with the set's characters reaches the student, every character is met in a sentence,
// no piece is cut at an abbreviation, an ordinal or inside direct speech, none comes more than
// twice in a lesson.
TEST(ShippedContent, LessonsServeTheWholeText)
{
    constexpr int32_t kTries = 20;
    for (const SShipped* pShipped : PresentSets()) {
        const SShipped& shipped = *pShipped;
        const CDataConfigSet set = ParseShipped(shipped);
        const std::string source = SourceText(set.m_strSourceTextFileName);
        const CDataAbcd& abcd = set.m_dataAbcd;
        const CSentenceReader reader(source, abcd.m_strAbbreviations);

        // The usable sentences: those the finished series can serve.
        SWordCollectorSettings s;
        s.m_strAllowed = abcd.m_strAbcd + " ";
        s.m_strSeparators = abcd.m_strSentenceSeparators;
        s.m_strAbbreviations = abcd.m_strAbbreviations;
        s.m_nMinLength = 15;
        s.m_nMaxLength = 200;
        s.m_nTotal = 2147483647;
        s.m_nMode = CWordCollector::kSentences;
        CWordCollector collector;
        std::string out;
        collector.CollectWords(s, source, out);
        std::map<size_t, std::string> usable;
        std::set<char> inUsable;
        std::map<char, int32_t> sentencesWith;
        for (size_t i = 0; i < collector.Words().size(); ++i) {
            usable[collector.Starts()[i]] = collector.Words()[i];
            for (char c : std::set<char>(collector.Words()[i].begin(), collector.Words()[i].end()))
                if (c != ' ') {
                    inUsable.insert(c);
                    ++sentencesWith[c];
                }
        }
        // Every character of the alphabet stands in at least three sentences a lesson can serve,
        // so that a student meets it in running text and not only in drills.
        std::string strRare;
        int32_t nFewest = 2147483647;
        for (char c : abcd.m_strAbcd) {
            nFewest = std::min(nFewest, sentencesWith[c]);
            if (sentencesWith[c] < 3)
                strRare += " " + Cp1250ToUtf8(std::string(1, c)) + "(" + std::to_string(sentencesWith[c]) + ")";
        }
        EXPECT_TRUE(strRare.empty()) << shipped.m_pszName << ": in fewer than three sentences:" << strRare;

        SServedFigures total;
        double fLeastShare = 1.0;
        std::set<size_t> servedInSet;
        for (int32_t order = 0; order < 2; ++order) {
            for (int32_t level = 0; level < kLessonLevelCount; ++level) {
                SCOPED_TRACE(std::string(shipped.m_pszName) + " order " + std::to_string(order) + " level " +
                             std::to_string(level));
                CDataLessons series;
                ASSERT_EQ(CreateLessonSeries({}, set, level, order, series), 0);
                const size_t nLessons = series.m_arrDataLessonParameters.size();
                std::set<size_t> served;
                std::set<char> met;
                for (size_t i = 0; i < nLessons; ++i) {
                    series.m_arrDataOneLessonResults.assign(i + 1, CDataOneLessonResults());
                    std::string sep, newChars;
                    GetAllowedCharacters(series, static_cast<int32_t>(i), sep, newChars);
                    for (int32_t v = 0; v < kTries; ++v) {
                        series.m_arrDataOneLessonResults[i].m_nTry = v;
                        std::string text;
                        SLessonMakeup makeup;
                        ASSERT_TRUE(GenerateLessonText(series, static_cast<int32_t>(i), source, text, &makeup));
                        std::map<std::pair<int32_t, std::string>, int32_t> counts;
                        for (const SLessonPiece& piece : makeup.m_arrPieces) {
                            if (++counts[{piece.m_nKind, piece.m_strText}] == 3)
                                ++total.m_nRepeats;
                            std::string why;
                            if (piece.m_nKind == SLessonPiece::kSentence) {
                                // A whole sentence of the text, never one cut to fit the part.
                                const auto it = usable.find(piece.m_nSourceStart);
                                if (it != usable.end()) {
                                    served.insert(it->first);
                                    const std::string whole = Lowered(Trimmed(it->second));
                                    const std::string text = Lowered(piece.m_strText);
                                    // Without its mark while the lesson does not teach it yet.
                                    if (WithoutMarks(whole) != WithoutMarks(text)) {
                                        ++total.m_nCutParts;
                                        ADD_FAILURE() << "lesson " << i + 1 << " try " << v << " serves a cut sentence: "
                                                      << Cp1250ToUtf8(piece.m_strText) << " | whole: " << Cp1250ToUtf8(whole);
                                    }
                                }
                                for (char c : piece.m_strText)
                                    met.insert(c);
                                why = reader.BrokenSentence(piece.m_nSourceStart, piece.m_strText.size());
                            } else if (piece.m_nKind == SLessonPiece::kPhrase) {
                                if (reader.PhraseEndsAtAbbreviation(piece.m_nSourceStart, piece.m_strText.size()))
                                    why = "phrase ends at an abbreviation";
                            } else if (BrokenCharWord(source, piece.m_nSourceStart, piece.m_strText, newChars)) {
                                why = "word is no whole word";
                            }
                            if (!why.empty()) {
                                ++total.m_nBroken;
                                ADD_FAILURE() << "lesson " << i + 1 << " try " << v << ": " << why << ": "
                                              << Cp1250ToUtf8(piece.m_strText) << " | in the text: "
                                              << Cp1250ToUtf8(source.substr(piece.m_nSourceStart, 80));
                            }
                        }
                    }
                }
                size_t nNeverMet = 0;
                for (char c : inUsable)
                    if (!met.count(c)) {
                        ++nNeverMet;
                        ADD_FAILURE() << "never met in a sentence: " << Cp1250ToUtf8(std::string(1, c));
                    }
                const double fShare = usable.empty() ? 1.0 : static_cast<double>(served.size()) / usable.size();
                fLeastShare = std::min(fLeastShare, fShare);
                servedInSet.insert(served.begin(), served.end());
                total.m_nCharsNeverMet += nNeverMet;
                total.m_nLessons += nLessons;
            }
        }
        total.m_nUsable = usable.size();
        // Across the series of the set, every sentence it can serve reaches a student.
        std::string strUnserved;
        for (const auto& [nStart, strSentence] : usable)
            if (!servedInSet.count(nStart) && strUnserved.size() < 3000)
                strUnserved += "\n  " + Cp1250ToUtf8(strSentence);
        const double fServed = usable.empty() ? 1.0 : static_cast<double>(servedInSet.size()) / usable.size();
        EXPECT_GE(fServed, 0.95) << shipped.m_pszName << ": " << servedInSet.size() << " of " << usable.size()
                                 << " sentences served; never:" << strUnserved;
        EXPECT_EQ(total.m_nRepeats, 0u);
        EXPECT_EQ(total.m_nCutParts, 0u);
        std::printf("%s: %zu usable sentences, %.1f %% served (%.1f %% in its series with the fewest), characters "
                    "never met %zu, broken pieces %zu, pieces more than twice in a lesson %zu, fewest sentences "
                    "with one character %d\n",
                    Cp1250ToUtf8(set.m_strName).c_str(), total.m_nUsable, 100.0 * fServed, 100.0 * fLeastShare,
                    total.m_nCharsNeverMet, total.m_nBroken, total.m_nRepeats, nFewest);
    }
}
