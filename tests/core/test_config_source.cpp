/*
 * Checks the text form of a config set. ParseConfigSetSource fills a CDataConfigSet from setting,
 * key, seq and text lines, and it reports the first bad line. ComputeFrequencyPriorities ranks the
 * keys by how often a sample text uses them, and FillFrequencyColumn writes those ranks into the
 * source's open last column so that a strict parse accepts it. ConvertTextSource splits UTF-8 text
 * into Windows-1250 lines.
 */
#include "data/ConfigSetSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char kSource[] =
    "# a small set\n"
    "output = probe.config_set_a\n"
    "name = Probe (Test)\n"
    "source-text = 0407\n"
    "alphabet.abcd = fj\xc3\xb6\xc3\x96\n"           // f j o-umlaut O-umlaut
    "alphabet.word-separators = \\s.,\\n\\t\n"
    "alphabet.lower-upper = \xc3\xb6\xc3\x96\n"
    "keyboard.nr = 0407\n"
    "language = de\n"
    "key f   F  --  --  3  0  ?\n"
    "key \xc3\xb6   \xc3\x96  --  --  9  1  ?\n"
    "key ß   ?  \\\\  --  9  2  ?\n"
    "key Shift --  --  --  0  -1  -1\n"
    "key Space --  --  --  4  3  ?\n"
    "key Shift --  --  --  9  -1  -1\n"
    "key Alt   --  --  --  5  -1  -1\n"
    "seq \xc3\xa9 \xc2\xb4" "e\n"
    "text 0 %s mit dem linken Zeigefinger\n"
    "text 10 \\s(links)\n";

} // namespace

TEST(ConfigSetSource, ParsesSettingsKeysSequencesAndTexts)
{
    CDataConfigSet set;
    std::string output, error;
    // The last argument allows '?' in the frequency column, and such keys get -1.
    ASSERT_TRUE(ParseConfigSetSource(kSource, set, output, error, true)) << error;
    EXPECT_EQ(output, "probe.config_set_a");
    EXPECT_EQ(set.m_strName, "Probe (Test)");
    EXPECT_EQ(set.m_dataAbcd.m_strAbcd, "fj\xf6\xd6");
    EXPECT_EQ(set.m_dataAbcd.m_strWordSeparators, " .,\n\t");
    // Keys keep source order: f 0, ö 1, ß 2, Shift 3, Space 4, Shift 5, Alt 6.
    ASSERT_EQ(set.m_dataKeyboard.GetKeyCount(), 7);
    EXPECT_EQ(set.m_dataKeyboard.GetKey(1).m_strMainChar, "\xf6");
    EXPECT_EQ(set.m_dataKeyboard.GetKey(1).m_chShiftChar, '\xd6');
    EXPECT_EQ(set.m_dataKeyboard.GetKey(2).m_chAltChar, '\\');
    EXPECT_EQ(set.m_dataKeyboard.GetKey(0).m_chAltChar, 0);
    EXPECT_EQ(set.m_dataKeyboard.GetKey(0).m_nFrequencyKeyPriority, -1);
    // The first Shift line becomes the left Shift and the second the right one; both, like Alt,
    // are stored as key indexes.
    EXPECT_EQ(set.m_dataKeyboard.m_nShiftLeft, 3);
    EXPECT_EQ(set.m_dataKeyboard.m_nShiftRight, 5);
    EXPECT_EQ(set.m_dataKeyboard.m_nAltRight, 6);
    EXPECT_EQ(set.m_dataAbcdKeyboard.m_strSequenceChars, "\xe9");
    EXPECT_EQ(set.m_dataAbcdKeyboard.m_arrSequences.at(0), "\xb4" "e");
    // The second text line, numbered 10, is read back at index 1 with \s turned into a blank.
    EXPECT_EQ(set.m_dataTextTranslation.GetText(1), " (links)");

    // Unless allowed, an open frequency column is an error.
    EXPECT_FALSE(ParseConfigSetSource(kSource, set, output, error));
    EXPECT_NE(error.find("line 10"), std::string::npos) << error;
}

TEST(ConfigSetSource, ErrorsNameTheLine)
{
    // Each source must fail with a message holding the given words; the last two fail as a whole
    // set, lacking keys or a name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"name = A\ncolour = red\n", "line 2: unknown setting"},
        {"name = A\nkey f F\n", "line 2: a key line needs"},
        {"name = A\nkey f FF -- -- 3 0 0\n", "is not one character"},
        {"name = A\nkey f F -- -- 12 0 0\n", "is not a number from -1 to 9"},
        {"name = A\nkey \xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xf0\x9f\x98\x80 -- -- -- 3 0 0\n", "Windows-1250"},
        {"name = A\nalphabet.abcd = a\\qb\n", "unknown escape"},
        {"name = A\n", "the set has no keys"},
        {"key f F -- -- 3 0 0\n", "the set has no name"},
    };
    for (const auto& [source, expected] : cases) {
        CDataConfigSet set;
        std::string output, error;
        EXPECT_FALSE(ParseConfigSetSource(source, set, output, error)) << source;
        EXPECT_NE(error.find(expected), std::string::npos) << source << " gave: " << error;
    }
}

TEST(ConfigSetSource, FrequencyColumnFromTheText)
{
    CDataConfigSet set;
    std::string output, error;
    ASSERT_TRUE(ParseConfigSetSource(kSource, set, output, error, true));
    // Blanks outnumber everything; o-umlaut and its capital count together; ß counts its
    // Shift character '?'; Shift keys and keys not in the text stay -1.
    const std::string text = "f f \xf6\xd6\xf6 ? \xdf";
    const std::vector<int32_t> priorities = ComputeFrequencyPriorities(set.m_dataKeyboard, text);
    EXPECT_EQ(priorities, (std::vector<int32_t>{2, 1, 3, -1, 0, -1, -1}));

    std::string filled;
    // The seven ranks replace the seven '?' in order and keep each line's spacing, so the filled
    // source passes the strict parse.
    ASSERT_TRUE(FillFrequencyColumn(kSource, priorities, filled, error)) << error;
    ASSERT_TRUE(ParseConfigSetSource(filled, set, output, error)) << error;
    EXPECT_EQ(set.m_dataKeyboard.GetKey(4).m_nFrequencyKeyPriority, 0);
    EXPECT_NE(filled.find("key f   F  --  --  3  0  2\n"), std::string::npos);
    // Two ranks for seven open columns are refused.
    EXPECT_FALSE(FillFrequencyColumn(kSource, {1, 2}, filled, error));
}

TEST(ConfigSetSource, TextLinesInWindows1250)
{
    std::vector<std::string> lines;
    std::string error;
    // A leading UTF-8 byte order mark is dropped; CRLF, CR and LF each end a line, an empty line
    // stays, and a last line without a break is kept.
    ASSERT_TRUE(ConvertTextSource("\xef\xbb\xbf" "Gr\xc3\xbc\xc3\x9f" "e\r\nzwei\rdrei\n\nf\xc3\xbcnf", lines, error));
    EXPECT_EQ(lines, (std::vector<std::string>{"Gr\xfc\xdf" "e", "zwei", "drei", "", "f\xfcnf"}));
    // On failure the error names the line and the output vector is left empty.
    EXPECT_FALSE(ConvertTextSource("ok\nsmile \xf0\x9f\x98\x80\n", lines, error));
    EXPECT_EQ(error, "line 2 holds a character that Windows-1250 has not");
    EXPECT_TRUE(lines.empty());
}
