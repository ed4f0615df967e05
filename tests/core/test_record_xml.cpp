/*
 * Checks the XML layer and the config sets built on it. EscapeXml and DecodeXmlText convert
 * between the program's single-byte text and multi-byte sequences with XML references, XmlAtoi and
 * XmlAtof read numbers the way the C library does, and MakeFileNameSafe removes characters that no
 * file name may hold. A config set is loaded from a coded file under config, written back with
 * WriteXml and SaveConfigSetToPath, or loaded as a whole folder with LoadArrayDataConfigSet. The
 * fixture gives each test its own program folder and reads its log, so that failures and dropped
 * characters can be checked.
 */
#include "../shared/StoreDevices.h"
#include "../shared/TestFiles.h"

#include "common/Cp1250.h"
#include "common/Log.h"
#include "data/DataConfigSet.h"
#include "format/DataXml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A program folder of its own with "log", "config" and "students".
class ProgramFolderTest : public ::testing::Test
{
protected:
    // Returns the whole application.log as one string.
    std::string Log() const { return m_folder.ReadLog(); }
    // Deleting the log file lets the next Log() check see only what is written afterwards.
    void ClearLog() const { fs::remove(m_dir / "log" / "application.log"); }

    // Stores lines in a coded file below the program folder.
    void WriteCoded(const std::string& rel, const std::vector<std::string>& lines) const
    {
        // Each AddLine becomes one line of the coded file.
        CData_tvkCoding c;
        for (const auto& l : lines)
            c.AddLine(l);
        // An ASSERT inside a void helper ends only the helper, not the calling test.
        ASSERT_TRUE(testfiles::WriteCoded((m_dir / rel).string(), c));
    }

    // m_folder is declared before m_dir, so the folder already exists when m_dir is initialised
    // from it; swapping the two declarations would read a folder that is not built yet.
    testfiles::CTestProgramFolder m_folder{"xml", {"log", "config", "students"}};
    const fs::path m_dir = m_folder.Dir();
};

using XmlTextTest = ProgramFolderTest;
using ConfigSetTest = ProgramFolderTest;

} // namespace

TEST_F(XmlTextTest, EscapingTable)
{
    struct Case
    {
        std::string in, out;
    } cases[] = {
        {"a<b&\"c\"", "a&lt;b&amp;&quot;c&quot;"},
        {">'", "&gt;&apos;"},
        {"\xE4", "\xC3\xA4"},
        {"\x80", "\xE2\x82\xAC"},
        {"\x81", "\xC2\x81"},
        {"\xA0\x01\x1F", "___"},
        {"\b", "&#x8;"},
        {"x\r\ny\tz", "x&#xD;&#xA;y&#x9;z"},
        {"\x7F~", "\x7F~"},
    };
    // The five markup characters become named entities, and high bytes become multi-byte
    // sequences. 0xA0 and the controls 0x01 and 0x1F become underscores, backspace, CR, LF and tab
    // become hex references, and 0x7F passes through.
    for (const auto& c : cases)
        EXPECT_EQ(EscapeXml(c.in), c.out) << c.in;
    // EscapeXmlChar applies the same table to a single character.
    EXPECT_EQ(EscapeXmlChar('\xE4'), "\xC3\xA4");
    // Element text keeps LF and tab; CR is still a reference.
    EXPECT_EQ(EscapeXmlText("a\nb\tc\rd<"), "a\nb\tc&#xD;d&lt;");
}

TEST_F(XmlTextTest, TableCoversTheHighHalfBothWays)
{
    int entries = 0;
    for (int b = 0x80; b <= 0xFF; ++b) {
        // 0xA0 has no table entry, as checked below, so it is skipped.
        if (b == 0xA0)
            continue;
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(DecodeXmlText(EscapeXml(one)), one) << b;
        EXPECT_EQ(Cp1250FromPackedUtf8(Cp1250PackedUtf8(static_cast<unsigned char>(b))), b);
        ++entries;
    }
    // 0x80 through 0xFF is 128 bytes, and leaving out 0xA0 gives 127.
    EXPECT_EQ(entries, 127);
    EXPECT_EQ(Cp1250FromPackedUtf8(Cp1250PackedUtf8(0xA0)), -1);
    // A full round trip logs nothing.
    EXPECT_EQ(Log(), "");
}

TEST_F(XmlTextTest, DecodingDropsAndLogsUnknownCharacters)
{
    // A two-byte sequence that is not in the table is dropped.
    EXPECT_EQ(DecodeXmlText("a\xC3\xB1" "b"), "ab");
    // The logged code is the two bytes read as one number: 0xC3 * 256 + 0xB1 = 49920 + 177 =
    // 50097.
    EXPECT_NE(Log().find("Char Code not allowed: 50097; "), std::string::npos);
    ClearLog();
    // Other lead bytes and a lead byte at the very end are copied unchanged.
    EXPECT_EQ(DecodeXmlText("\xF0\x41\xC3"), "\xF0\x41\xC3");
    EXPECT_EQ(Log(), "");
}

TEST_F(XmlTextTest, NumbersReadLikeTheCLibrary)
{
    // As with atoi, reading stops at the first non-digit, leading blanks are skipped and an empty
    // string gives 0.
    EXPECT_EQ(XmlAtoi("12abc"), 12);
    EXPECT_EQ(XmlAtoi(""), 0);
    EXPECT_EQ(XmlAtoi("  -7"), -7);
    EXPECT_DOUBLE_EQ(XmlAtof("0.125x"), 0.125);
    EXPECT_DOUBLE_EQ(XmlAtof(" -2.5"), -2.5);
    EXPECT_DOUBLE_EQ(XmlAtof("abc"), 0.0);
    EXPECT_EQ(FormatFixed(10.0, 3), "10.000");
    // Rounding to one place carries into the whole number: 179.96 becomes 180.0.
    EXPECT_EQ(FormatFixed(179.96, 1), "180.0");
}

TEST_F(XmlTextTest, MakeFileNameSafe)
{
    std::string name = "a b/c<d>e?f\\g\"h*i|j:k";
    MakeFileNameSafe(name);
    EXPECT_EQ(name, "abcdefghijk");
    // Once every character is removed, the name is replaced by a time stamp.
    std::string empty = " :: ";
    MakeFileNameSafe(empty);
    EXPECT_EQ(empty.size(), 15u); // "%d%m%Y_%H%M%S"
    // The day, month and four-digit year take indices 0 to 7, so the underscore falls at 8 and six
    // time digits follow, 15 characters in all.
    EXPECT_EQ(empty[8], '_');
}

namespace {

// Each string is one line of the file. The four Key_Sequence elements share one line, and the Tab
// line also carries an unknown element, which loading ignores.
const std::vector<std::string> kSetLines = {
    "<_tvk_CDataConfigSet m_strName=\"Deutsch\" m_strDescription=\"Deutsche Tastatur\" "
    "m_strSourceTextFileName=\"de_text\" unknown=\"x\" >",
    "<_tvk_CDataAbcd m_strName=\"abc\" m_strAbcd=\"abc\xC3\xA4\" >",
    "</_tvk_CDataAbcd>",
    "<_tvk_CDataAbcdKeyboard m_strAbcdFileName=\"a\" m_strKeyboardFileName=\"k\" >",
    "<Key_Sequence key=\"\xC3\xA2\" sequence=\"^a\"></Key_Sequence>"
    "<Key_Sequence key=\"x\" sequence=\"\"></Key_Sequence>"
    "<Key_Sequence sequence=\"^e\" key=\"\xC3\xA9\"></Key_Sequence>"
    "<Key_Sequence key=\"\xC3\xA2\" sequence=\"`a\"></Key_Sequence>",
    "</_tvk_CDataAbcdKeyboard>",
    "<_tvk_CDataKeyboard m_strKeyboardNr=\"00000407\" m_strKeyboardName=\"Deutsch\" >",
    "<_tvk_CDataKey m_strMainChar=\"a\" m_chShiftChar=\"A\" m_nFingerType=\"0\" "
    "m_nKeyPriority=\"1\" m_nFrequencyKeyPriority=\"2\" ></_tvk_CDataKey>",
    "<_tvk_CDataKey m_strMainChar=\"shift\" m_nFingerType=\"7\" ></_tvk_CDataKey>",
    "<_tvk_CDataKey m_strMainChar=\"Shift\" m_nFingerType=\"0\" ></_tvk_CDataKey>",
    "<_tvk_CDataKey m_strMainChar=\"Windows\" ></_tvk_CDataKey>",
    "<_tvk_CDataKey m_strMainChar=\"Windows\" ></_tvk_CDataKey>",
    "<_tvk_CDataKey m_strMainChar=\"Windows\" m_chShiftChar=\"\" ></_tvk_CDataKey>",
    "<_tvk_CDataKey m_strMainChar=\"Alt\" m_nFingerType=\"5\" ></_tvk_CDataKey>",
    "<_tvk_CDataKey m_strMainChar=\"Tab\" ></_tvk_CDataKey><unknown/>",
    "</_tvk_CDataKeyboard>",
    "<_tvk_CDataTextTranslation m_strLanguageCode=\"de\" >",
    "<translation id=\"5\" text=\"first\"></translation>",
    "<translation id=\"7\" text=\"second\"></translation>",
    "<translation id=\"5\" text=\"again\"></translation>",
    "</_tvk_CDataTextTranslation>",
    "</_tvk_CDataConfigSet>",
};

} // namespace

TEST_F(ConfigSetTest, LoadsEveryPartWithTheReplacementRules)
{
    WriteCoded("config/de.config_set_a", kSetLines);
    CDataConfigSet set;
    // LoadData takes the file name relative to the config folder.
    ASSERT_TRUE(set.LoadData("de.config_set_a"));
    EXPECT_EQ(set.m_strName, "Deutsch");
    EXPECT_EQ(set.m_strSourceTextFileName, "de_text");
    EXPECT_EQ(set.m_strFileName, "de.config_set_a");
    EXPECT_EQ(set.m_dataAbcd.m_strAbcd, "abc\xE4");
    // After parsing, m_nCurrentChild is back at 0.
    EXPECT_EQ(set.m_nCurrentChild, 0);

    const auto& bind = set.m_dataAbcdKeyboard;
    // The sequence with empty text is dropped and attributes are read in any order. A key seen
    // again keeps its first place but takes the later sequence, so "`a" replaces "^a".
    EXPECT_EQ(bind.m_strSequenceChars, "\xE2\xE9");
    EXPECT_EQ(bind.m_arrSequences, (std::vector<std::string>{"`a", "^e"}));

    const auto& kb = set.m_dataKeyboard;
    // Eight key elements give 8 keys; the unknown element adds none.
    ASSERT_EQ(kb.GetKeyCount(), 8);
    EXPECT_EQ(kb.GetKey(0).m_chShiftChar, 'A');
    EXPECT_EQ(kb.GetKey(0).m_nFrequencyKeyPriority, 2);
    // A key without m_nKeyPriority gets -1.
    EXPECT_EQ(kb.GetKey(1).m_nKeyPriority, -1);
    // Lowercase "shift" with finger 7 becomes the right shift, and "Shift" with finger 0 becomes
    // the left.
    EXPECT_EQ(kb.m_nShiftRight, 1); // "shift" with finger 7
    EXPECT_EQ(kb.m_nShiftLeft, 2);
    EXPECT_EQ(kb.m_nWindows1, 3);
    // The first Windows key, at index 3, fills m_nWindows1.
    EXPECT_EQ(kb.m_nWindows2, 5); // the third replaces the second
    // An empty m_chShiftChar reads as 0.
    EXPECT_EQ(kb.GetKey(5).m_chShiftChar, 0);
    EXPECT_EQ(kb.m_nAltRight, 6);
    // Alt with finger 5 is taken as the right Alt, so the left stays -1.
    EXPECT_EQ(kb.m_nAltLeft, -1);
    EXPECT_EQ(kb.m_nTab, 7);
    // There is no Backspace key, so the index stays -1.
    EXPECT_EQ(kb.m_nBackspace, -1);

    const auto& tr = set.m_dataTextTranslation;
    // A repeated id keeps its first place but takes the later text, so the ids stay {5, 7}.
    EXPECT_EQ(tr.m_arrIds, (std::vector<int32_t>{5, 7}));
    // GetText takes an index into m_arrIds, not an id, and returns empty past the end.
    EXPECT_EQ(tr.GetText(0), "again");
    EXPECT_EQ(tr.GetText(1), "second");
    EXPECT_EQ(tr.GetText(2), "");
}

TEST_F(ConfigSetTest, WrittenSetReadsBackAndWritesTheSameBytes)
{
    WriteCoded("config/de.config_set_a", kSetLines);
    CDataConfigSet set;
    ASSERT_TRUE(set.LoadData("de.config_set_a"));
    // SetText adds id 9 as the third entry, index 2, with CR LF, a high byte and markup characters
    // that must survive the round trip.
    set.m_dataTextTranslation.SetText(9, "Zeile 1\r\nZeile 2 \xE4<>");
    std::string first;
    WriteXml(set, first);
    ASSERT_TRUE(SaveConfigSetToPath(set, (m_dir / "config" / "again.config_set_a").string()));
    CDataConfigSet again;
    ASSERT_TRUE(again.LoadData("again.config_set_a"));
    std::string second;
    WriteXml(again, second);
    // The reloaded set writes exactly the same bytes as the first one.
    EXPECT_EQ(first, second);
    EXPECT_EQ(again.m_dataTextTranslation.GetText(2), "Zeile 1\r\nZeile 2 \xE4<>");
}

TEST_F(ConfigSetTest, TagOverTwoLinesFailsBecauseLinesAreTrimmedAndJoined)
{
    WriteCoded("config/split.config_set_a",
               {"<_tvk_CDataConfigSet m_strName=\"x\"", "m_strDescription=\"y\" >",
                "</_tvk_CDataConfigSet>"});
    CDataConfigSet set;
    // The loader trims the lines and joins them, and the tag split across two lines then fails to
    // parse.
    EXPECT_FALSE(set.LoadData("split.config_set_a"));
    EXPECT_NE(Log().find("CDataConfigSet::LoadData - XML_Parse failed: "), std::string::npos);
    EXPECT_NE(Log().find(" at line 1"), std::string::npos);
    EXPECT_EQ(set.m_strName, "");
    // The file name is kept even though loading failed, while m_strName stays empty.
    EXPECT_EQ(set.m_strFileName, "split.config_set_a");
}

TEST_F(ConfigSetTest, ArrayLoadSkipsFoldersAndBrokenFiles)
{
    std::vector<CDataConfigSet> sets;
    // An empty config folder yields 0.
    EXPECT_EQ(LoadArrayDataConfigSet(sets), 0);

    WriteCoded("config/b.config_set_a", kSetLines);
    // The name is stored on disk in UTF-8; m_strFileName gets it back in the program's single-byte
    // form.
    WriteCoded("config/a\xC3\xA4.config_set_a", kSetLines); // UTF-8 name on disk
    WriteCoded("config/other.txt", kSetLines);
    fs::create_directories(m_dir / "config" / "dir.config_set_a");
    std::ofstream(m_dir / "config" / "broken.config_set_a") << "tvk_a___garbage";
    // Only files ending in .config_set_a are loaded; other.txt, the folder with that ending and
    // the broken file are skipped.
    EXPECT_EQ(LoadArrayDataConfigSet(sets), 2);
    ASSERT_EQ(sets.size(), 2u);
    // The sets come back in file name order.
    EXPECT_EQ(sets[0].m_strFileName, "a\xE4.config_set_a");
    EXPECT_EQ(sets[1].m_strFileName, "b.config_set_a");
    // A broken file is logged and skipped without failing the whole load.
    EXPECT_NE(Log().find("LoadArrayDataConfigSet cData.LoadData() failed"), std::string::npos);

    CDataConfigSet missing;
    EXPECT_FALSE(missing.LoadData("none.config_set_a"));
    // A missing file already fails at ReadFile.
    EXPECT_NE(Log().find("CDataConfigSet::LoadData cRedFile.ReadFile() failed"), std::string::npos);
}

#include "app/ConfigSetTyping.h"

TEST_F(ConfigSetTest, TypingEngineTakesItsKeyboardFromALoadedSet)
{
    WriteCoded("config/de.config_set_a", kSetLines);
    std::vector<CDataConfigSet> sets;
    ASSERT_EQ(LoadArrayDataConfigSet(sets), 1);

    CTypingEngine engine;
    // An unknown set name gives -1 and selects nothing.
    EXPECT_EQ(SelectConfigSetKeyboard(engine, sets, "Nichts"), -1);
    EXPECT_EQ(SelectConfigSetKeyboard(engine, sets, "Deutsch"), 0);
    EXPECT_EQ(engine.GetConfigSetIndex(), 0);
    const CTypingKeyboard& kb = engine.GetKeyboard();
    EXPECT_EQ(kb.GetKeys().size(), 8u);
    ASSERT_NE(kb.FindSequence('\xE2'), nullptr);
    // FindSequence returns a pointer, which is null for a character without a sequence.
    EXPECT_EQ(*kb.FindSequence('\xE2'), "`a");
    // 'a' and 'A' are on the keyboard, the composed characters have sequences, 'q' has neither.
    EXPECT_EQ(kb.PrepareText("aqA\xE2\xE9"), "aA\xE2\xE9");
    int32_t finger = -2, strokes = 0;
    // Capital A uses the finger of the a key and takes 2 strokes, shift plus the key.
    kb.GetFingerAndStrokes('A', finger, strokes);
    EXPECT_EQ(finger, 0);
    EXPECT_EQ(strokes, 2);
}
