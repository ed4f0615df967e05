/*
 * Checks CreateTextArray, which gives each STextChar a left pixel position, a width, a character
 * type and a line-end flag, and returns the number of lines. Widths come from the given function,
 * but blanks, tabs and line breaks take the width given as the third argument. Lines turns that
 * layout back into strings so the cases can state where each line breaks. LineStartOf and
 * LineNumberOf then read lines back from the flags.
 */
#include "app/EditorLayout.h"
#include "common/ProgramPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::vector<STextChar> Chars(const std::string& text)
{
    std::vector<STextChar> arr(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        arr[i].m_chChar = text[i];
    return arr;
}

// Lays out with every character 10 pixels wide ("W" 20) and returns the lines as text.
std::vector<std::string> Lines(const std::string& text, int32_t nAvailable, int32_t* pnLines = nullptr)
{
    std::vector<STextChar> arr = Chars(text);
    // The 10 here is the width of spaces, tabs and line breaks.
    const int32_t n = CreateTextArray(arr, [](char ch) { return ch == 'W' ? 20 : 10; }, 10, nAvailable);
    if (pnLines)
        *pnLines = n;
    std::vector<std::string> lines(1);
    for (const STextChar& c : arr) {
        // Every character must end inside the pane, unless the character alone is wider than the
        // pane.
        EXPECT_LE(c.m_nLeft + c.m_nWidth, std::max(nAvailable, c.m_nWidth)) << text;
        // A line break is shown as '|' so the expected strings show which line it ends.
        lines.back() += c.m_chChar == '\n' ? '|' : c.m_chChar;
        if (c.m_nLineEnd == 1)
            lines.emplace_back();
    }
    return lines;
}

} // namespace

TEST(EditorLayout, LinesBreakAfterTheLastBlankThatFits)
{
    struct Case
    {
        std::string text;
        int32_t width;
        std::vector<std::string> lines;
    };
    // Worked example "WWW a" at 50: WW takes 40 pixels, and a third W would end at 60. No blank
    // precedes it, so the line breaks before it, and "W a" then fills 40 pixels.
    const Case cases[] = {
        {"abc def", 100, {"abc def"}},
        {"abc def ghi", 80, {"abc def ", "ghi"}},
        {"abc\ndef", 100, {"abc|", "def"}},
        {"ab cd\tef gh", 60, {"ab cd\t", "ef gh"}},
        // A word longer than the line breaks before its first character that does not fit.
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"ab abcdefghij", 40, {"ab ", "abcd", "efgh", "ij"}},
        {"WWW a", 50, {"WW", "W a"}},
        // A line break that does not fit still ends its line.
        {"abc ab\nx", 60, {"abc ", "ab|", "x"}},
    };
    for (const Case& c : cases) {
        int32_t n = 0;
        EXPECT_EQ(Lines(c.text, c.width, &n), c.lines) << c.text;
        EXPECT_EQ(n, static_cast<int32_t>(c.lines.size())) << c.text;
    }
}

TEST(EditorLayout, PositionsAndTypes)
{
    std::vector<STextChar> arr = Chars("aW \tb\nc");
    CreateTextArray(arr, [](char ch) { return ch == 'W' ? 20 : 9; }, 10, 1000);
    // Traced: a covers 0 to 9, W 9 to 29, the space 29 to 39, the tab 39 to 49, b 49 to 58 and the
    // break 58 to 68. After the break, c starts the next line at 0.
    const int32_t left[] = {0, 9, 29, 39, 49, 58, 0};
    const int32_t width[] = {9, 20, 10, 10, 9, 10, 9};
    const int32_t type[] = {kCharOrdinary, kCharOrdinary, kCharSpace, kCharTab, kCharOrdinary, kCharLineBreak,
                            kCharOrdinary};
    for (size_t i = 0; i < arr.size(); ++i) {
        EXPECT_EQ(arr[i].m_nLeft, left[i]) << i;
        EXPECT_EQ(arr[i].m_nWidth, width[i]) << i;
        EXPECT_EQ(arr[i].m_nCharType, type[i]) << i;
        EXPECT_EQ(arr[i].m_nLineEnd, i == 5 ? 1 : 0) << i;
    }
    // The break at index 5 belongs to the first line, so its line starts at 0. Index 7, one past
    // the end, still counts as the last line.
    EXPECT_EQ(LineStartOf(arr, 6), 6);
    EXPECT_EQ(LineStartOf(arr, 5), 0);
    EXPECT_EQ(LineNumberOf(arr, 6), 1);
    EXPECT_EQ(LineNumberOf(arr, 7), 1);
    EXPECT_EQ(LineNumberOf(arr, 0), 0);
}

TEST(EditorLayout, PaneNarrowerThanOneCharacterLogsAndPutsEachCharacterOnItsOwnLine)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tastino_editor_layout";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "log");
    // The log line about a too-narrow pane is written under this program folder, where the check
    // below reads it.
    SetProgramFolder(dir.string());
    int32_t n = 0;
    EXPECT_EQ(Lines("abc", 5, &n), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(n, 3);
    SetProgramFolder(std::string());
    std::ifstream log(dir / "log" / "application.log");
    std::stringstream content;
    content << log.rdbuf();
    EXPECT_NE(content.str().find("CViewEditorTT::CreateTextArray wrong size of text array"), std::string::npos);
    std::filesystem::remove_all(dir);
}
