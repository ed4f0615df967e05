/*
 * Tests the log writer, the program-path helpers and the colon-field readers through their public
 * calls. FormatLogLine must give six tab-separated columns: date, time, epoch seconds, "ERROR" or
 * nothing, category, and a one-line message ending in CR LF. JoinLogPath and GetProgramFilePath
 * are checked for how they join folder, sub-folder and name. The fWriteToLog family is checked by
 * appending to real files in fresh temporary folders. Several tests change process-wide state (TZ,
 * locale, TMPDIR, program folder, registered string modules); all of it except TZ is reset before
 * the test ends.
 */
#include "../shared/TestFiles.h"

#include "common/Fields.h"
#include "common/Log.h"
#include "common/ProgramPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Splits a line at every tab and keeps empty columns, so N tabs always give N+1 columns; "a\t\tb"
// gives "a", "", "b".
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> cols;
    std::string col;
    for (char ch : line) {
        if (ch == '\t') {
            cols.push_back(col);
            col.clear();
        } else {
            col += ch;
        }
    }
    // The text after the last tab is pushed here, so a trailing tab yields an empty last column,
    // and the CR left by std::getline stays in it.
    cols.push_back(col);
    return cols;
}

using testfiles::ReadFileBytes;

// The process id in the name keeps parallel test runs apart; removing the folder first clears what
// an earlier run with the same pid left behind.
fs::path TempDir(const char* name)
{
    fs::path dir = fs::temp_directory_path() / (std::string("tastino_") + name + "_" +
                                                std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(LogLine, ColumnsOfErrorAndInformationalEntries)
{
    // Fixing the zone to UTC makes the date and time columns of the fixed epoch value the same on
    // every machine.
    setenv("TZ", "UTC", 1);
    tzset();
    // 5 August 2005 07:08:09 UTC
    const std::time_t t = 1123225689;
    std::string err = FormatLogLine(t, 1, "TypingTutorial", "CFrameTT::EndOfTyping SaveData failed");
    EXPECT_EQ(err, "August 05, 2005\t07:08:09\t1123225689\tERROR\tTypingTutorial\t"
                   "CFrameTT::EndOfTyping SaveData failed\r\n");

    std::string info = FormatLogLine(t, 0, "TypingTutorial", "login");
    // An informational entry leaves the flag column empty, hence the two adjacent tabs after the
    // epoch seconds.
    EXPECT_NE(info.find("\t1123225689\t\tTypingTutorial\tlogin\r\n"), std::string::npos);

    // Any non-zero flag is an error; null category and message are empty.
    std::string nulls = FormatLogLine(t, -7, nullptr, nullptr);
    // Date, time and seconds fill columns 0 to 2, so column 3 is the flag word.
    EXPECT_EQ(SplitTabs(nulls).at(3), "ERROR");
    // With null category and message the last two columns are empty, so the line ends in two tabs
    // and CR LF.
    EXPECT_EQ(nulls.substr(nulls.size() - 4), "\t\t\r\n");
}

TEST(LogLine, MessageBecomesOneLine)
{
    std::string line = FormatLogLine(0, 1, "LessonData", "first\r\nsecond\nthird\r");
    auto cols = SplitTabs(line);
    // CR LF, a lone LF and a lone CR each become one space, so the message stays in the sixth
    // column.
    ASSERT_EQ(cols.size(), 6u);
    EXPECT_EQ(cols[5], "first second third\r\n");
    // The only LF left is the one closing the line.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
}

TEST(LogLine, MonthNamesAreEnglishWhateverTheLocale)
{
    setenv("TZ", "UTC", 1);
    tzset();
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may not exist; the writer must not care
    // 1420070400 is 1 January 2015 00:00 UTC; two days of 86400 seconds later is 3 January.
    std::string line = FormatLogLine(1420070400 + 2 * 86400, 1, "c", "m"); // 3 January 2015
    std::setlocale(LC_ALL, "C");
    // "January 03, 2015" fills exactly the first 16 characters; a translated month name would
    // change them.
    EXPECT_EQ(line.substr(0, 16), "January 03, 2015");
}

TEST(LogPath, JoinedPathOfTheExForms)
{
    struct Case { const char* folder; const char* sub; const char* file; const char* expected; };
    // A trailing slash or backslash on the folder is not doubled, a backslash in the sub-folder
    // becomes a slash, and a null or empty part is dropped with its separator.
    const Case cases[] = {
        {"/a/b", "log", "application.log", "/a/b/log/application.log"},
        {"/a/b/", "log", "application.log", "/a/b/log/application.log"},
        {"/a/b\\", "log", "application.log", "/a/b/log/application.log"},
        {"/a/b", nullptr, "application.log", "/a/b/application.log"},
        {nullptr, "log", "application.log", "log/application.log"},
        {"", nullptr, "application.log", "application.log"},
        {"/a", "config\\text", "x.log", "/a/config/text/x.log"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JoinLogPath(c.folder, c.sub, c.file), c.expected) << c.expected;
}

TEST(LogWriter, AppendsAndNeverTruncates)
{
    fs::path dir = TempDir("log_append");
    fWriteToLogEx(1, "TypingTutorial", dir.c_str(), nullptr, "application.log", "one");
    // The folder with a trailing slash must reach the same file as the one without.
    fWriteToLogEx(0, "TypingTutorial", (dir.string() + "/").c_str(), nullptr, "application.log", "two");
    std::string text = ReadFileBytes(dir / "application.log");
    auto first = text.find("\tERROR\tTypingTutorial\tone\r\n");
    auto second = text.find("\t\tTypingTutorial\ttwo\r\n");
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    // Entries appear in call order, so the second write appended rather than replaced.
    EXPECT_LT(first, second);
    // A missing folder drops the entry silently.
    fWriteToLogEx(1, "x", (dir / "missing").c_str(), "log", "application.log", "lost");
    // The writer creates no folders, so the missing one still does not exist.
    EXPECT_FALSE(fs::exists(dir / "missing"));
    fs::remove_all(dir);
}

TEST(LogWriter, StringResourceForms)
{
    static SStringModule module;
    module.m_pszName = "test";
    module.m_mapStrings = {{4711, "Format %s here"}, {4712, "Number %u"}, {4713, "plain"}};
    // Registration lets the forms without a module argument resolve ids; the module is
    // unregistered before the file is read.
    RegisterStringModule(&module);
    fs::path dir = TempDir("log_res");
    const char* d = dir.c_str();
    fWriteToLogExR(1, "c", d, nullptr, "a.log", 4713);
    fWriteToLogExR(1, "c", d, nullptr, "a.log", 99999); // unknown: empty message
    fWriteToLogExRsz(1, "c", d, nullptr, "a.log", 4711, "arg");
    fWriteToLogExRdw(1, "c", d, nullptr, "a.log", 4712, 42);
    fWriteToLogExHR(&module, 1, "c", d, nullptr, "a.log", 4713);
    fWriteToLogExHR(nullptr, 1, "c", d, nullptr, "a.log", 4713);
    fWriteToLogExHRsz(&module, 1, "c", d, nullptr, "a.log", 99999, "arg");
    fWriteToLogExHRdw(&module, 1, "c", d, nullptr, "a.log", 4712, 7);
    UnregisterStringModule(&module);

    std::vector<std::string> messages;
    std::istringstream in(ReadFileBytes(dir / "a.log"));
    for (std::string line; std::getline(in, line);)
        messages.push_back(SplitTabs(line).at(5));
    // Each message keeps the CR from CR LF. An unknown id with no argument gives an empty message,
    // while an argument form with an unknown id writes the fixed error text instead.
    const std::vector<std::string> expected = {
        "plain\r", "\r", "Format arg here\r", "Number 42\r", "plain\r",
        ".......error: to long\r", ".......error: to long\r", "Number 7\r"};
    EXPECT_EQ(messages, expected);
    fs::remove_all(dir);
}

TEST(LogWriter, TwoProcessesWriteWholeLines)
{
    fs::path dir = TempDir("log_procs");
    const std::string path = (dir / "application.log").string();
    // Two forked children each append 400 lines. Each message is 'A' or 'B' plus 300 x, so a whole
    // line's message column is 302 characters with its CR.
    const int kLines = 400;
    std::string longText(300, 'x');
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            std::string msg = std::string(1, char('A' + c)) + longText;
            for (int i = 0; i < kLines; ++i)
                fWriteToLog(1, "TypingTutorial", path.c_str(), msg.c_str());
            // _exit ends the child without running exit handlers or flushing inherited stdio
            // buffers, so test output and teardown happen only in the parent.
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        // Both children are awaited before reading, so the file holds every line.
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::istringstream in(ReadFileBytes(path));
    int counts[2] = {0, 0};
    for (std::string line; std::getline(in, line);) {
        auto cols = SplitTabs(line);
        ASSERT_EQ(cols.size(), 6u) << line;
        // Any mixing of two processes' writes would change this length or the column count.
        ASSERT_EQ(cols[5].size(), longText.size() + 2) << "interleaved line";
        ASSERT_EQ(cols[5].back(), '\r');
        // The first message character 'A' or 'B' indexes the count as 0 or 1.
        ++counts[cols[5][0] - 'A'];
    }
    EXPECT_EQ(counts[0], kLines);
    EXPECT_EQ(counts[1], kLines);
    fs::remove_all(dir);
}

TEST(ProgramPath, BothFormsBelowTheProgramFolder)
{
    SetProgramFolder("/opt/tastino");
    // The folder gets a trailing slash, and backslashes in the sub-path become slashes.
    EXPECT_EQ(GetProgramFolder(), "/opt/tastino/");
    EXPECT_EQ(GetProgramFilePath("config\\text\\0407.text_a"), "/opt/tastino/config/text/0407.text_a");
    EXPECT_EQ(GetProgramFilePath("log", "application.log"), "/opt/tastino/log/application.log");
    EXPECT_EQ(GetProgramFilePath("config\\text", "0407.text_a"), "/opt/tastino/config/text/0407.text_a");
    EXPECT_EQ(GetProgramFilePath("", "basic.txt"), "/opt/tastino/basic.txt");
    // An empty string clears the override.
    SetProgramFolder("");
    // Without an override the folder is the test executable's own.
    std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::exists(folder));
}

// The program folder stays as the file system names it (UTF-8 here, "Überprüfung"); the
// part below it is the program's 8-bit text and is turned into the same form, once.
TEST(ProgramPath, NonAsciiFolderAndEightBitNames)
{
    const std::string folder = "/home/j\xC3\xBCrgen/\xC3\x9C" "berpr\xC3\xBC" "fung/";
    // Each byte above 0x7F in sub-folder and name becomes its two-byte UTF-8 form, e.g. 0xFC
    // becomes 0xC3 0xBC, while the folder's bytes are not converted a second time.
    SetProgramFolder(folder);
    const struct
    {
        const char* pszSub;
        const char* pszName;
        const char* pszExpected;
    } cases[] = {
        {"image", "keys.png", "image/keys.png"},
        {"image\\Gr\xFCn", "h\xE4nde.png", "image/Gr\xC3\xBCn/h\xC3\xA4nde.png"},
        {"students", "j\xFCrgen_J\xFCrgen_Gro\xDF.student_a",
         "students/j\xC3\xBCrgen_J\xC3\xBCrgen_Gro\xC3\x9F.student_a"},
        {"", "basic.txt", "basic.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetProgramFilePath(c.pszSub, c.pszName), folder + c.pszExpected) << c.pszExpected;
    EXPECT_EQ(GetProgramFilePath("config\\text\\0407.text_a"), folder + "config/text/0407.text_a");
    SetProgramFolder("");
}

TEST(FieldReaders, PopFieldCases)
{
    struct Case { const char* line; bool ok; int32_t value; const char* rest; };
    // A field runs to the first colon and the line keeps the rest. Without a colon the call fails
    // and leaves line and value alone. Non-numeric text reads as 0, leading blanks and a sign are
    // accepted, trailing non-digits are ignored ("-12x" gives -12), and too large a number is
    // clamped to INT32_MAX.
    const Case cases[] = {
        {"7:abc:", true, 7, "abc:"},
        {"7", false, -1, "7"},
        {"x:", true, 0, ""},
        {"", false, -1, ""},
        {"  -12x:5:", true, -12, "5:"},
        {"+3:", true, 3, ""},
        {"99999999999:", true, INT32_MAX, ""},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        // Resetting to -1 before each call shows that a failed call leaves the value untouched.
        int32_t value = -1;
        EXPECT_EQ(PopFieldInt(line, value), c.ok) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
        line = c.line;
        value = -1;
        // PopFieldLong must give the same result and value for every case.
        EXPECT_EQ(PopFieldLong(line, value), c.ok) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
    std::string line = " a b :c:";
    std::string field = "old";
    EXPECT_TRUE(PopFieldString(line, field));
    // A string field keeps its blanks; on failure both field and line stay as they were.
    EXPECT_EQ(field, " a b ");
    EXPECT_EQ(line, "c:");
    line = "no colon";
    EXPECT_FALSE(PopFieldString(line, field));
    EXPECT_EQ(field, " a b ");
    EXPECT_EQ(line, "no colon");
}

TEST(LogWriter, NumberFormsReadTheArgumentAsTheFormatSays)
{
    // The string tables write "%ld" for a 32-bit number; it must print that number.
    static SStringModule module;
    module.m_pszName = "numbers";
    module.m_mapStrings = {{4801, "Code %ld"}, {4802, "Size %lu"}, {4803, "Plain %d, 100%%"},
                           {4804, "%5ld|"}};
    RegisterStringModule(&module);
    fs::path dir = TempDir("log_numbers");
    const char* d = dir.c_str();
    // static_cast<uint32_t>(-5) is 4294967291; printing -5 through "%ld" shows a signed format
    // reads the 32-bit argument as signed, while 4000000000u through "%lu" stays unsigned. "%%"
    // gives one percent sign, and "%5ld" pads 42 to five characters.
    fWriteToLogExRdw(1, "c", d, nullptr, "a.log", 4801, static_cast<uint32_t>(-5));
    fWriteToLogExRdw(1, "c", d, nullptr, "a.log", 4802, 4000000000u);
    fWriteToLogExRdw(1, "c", d, nullptr, "a.log", 4803, static_cast<uint32_t>(-7));
    fWriteToLogExHRdw(&module, 1, "c", d, nullptr, "a.log", 4804, 42);
    UnregisterStringModule(&module);

    std::vector<std::string> messages;
    std::istringstream in(ReadFileBytes(dir / "a.log"));
    for (std::string line; std::getline(in, line);)
        messages.push_back(SplitTabs(line).at(5));
    const std::vector<std::string> expected = {"Code -5\r", "Size 4000000000\r",
                                               "Plain -7, 100%\r", "   42|\r"};
    EXPECT_EQ(messages, expected);
    fs::remove_all(dir);
}

// The lock that serialises the writers lies beside the log, not in the shared temporary
// folder; a link planted under its name is not followed, and the entry is still written.
TEST(LogWriter, LockLivesBesideTheLogAndFollowsNoLink)
{
    const fs::path dir = TempDir("log_lock");
    fs::create_directories(dir / "tmp");
    fs::create_directories(dir / "log");
    const char* oldTmp = std::getenv("TMPDIR");
    // TMPDIR is saved for restoring and pointed at an empty folder that must stay empty.
    const std::string savedTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    const std::string log = (dir / "log" / "application.log").string();

    fWriteToLog(1, "TypingTutorial", log.c_str(), "one");
    // The lock is the log path with ".lock" appended.
    EXPECT_TRUE(fs::is_regular_file(dir / "log" / "application.log.lock"));
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));

    fs::remove(dir / "log" / "application.log.lock");
    // The lock is replaced by a link to a path that does not exist; following it would create
    // "elsewhere".
    fs::create_symlink(dir / "elsewhere", dir / "log" / "application.log.lock");
    fWriteToLog(1, "TypingTutorial", log.c_str(), "two");
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
    // The entry is still appended even though the link is refused.
    EXPECT_NE(ReadFileBytes(log).find("\tTypingTutorial\ttwo\r\n"), std::string::npos);

    // The old TMPDIR is restored, or removed if there was none, so later tests see the environment
    // unchanged.
    if (oldTmp)
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    fs::remove_all(dir);
}
