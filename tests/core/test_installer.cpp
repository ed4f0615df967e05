/*
 * Tests for the installer core: reading the install configuration and page texts, writing the
 * basic file, the shared-file version rule, the checks on list lines, the copy engine, and the
 * start-menu and registry steps. A copy test builds a package in a per-test temporary environment,
 * hands the engine a job of slash-terminated folders, and runs it against a recording host. The
 * host stores every log line, message and progress value, so each test checks the outcome only
 * through the files on disk, those records and the returned result. Engine subclasses and a
 * replacement delayed-operations service inject short writes, refused opens and arranged or
 * refused replacements.
 */
#include "SetupFixture.h"

#include "installer/CopyEngine.h"
#include "installer/InstallConfig.h"
#include "installer/InstallSteps.h"
#include "installer/InstallerStrings.h"
#include "platform/SetupPlatform.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace setup_test;

namespace {

// ParseInstallConfig fills the config it is given, so the starting value decides every field no
// line sets. For the uninstaller it starts from EmptyUninstallConfig, so the installer's defaults
// never show up there.
InstallConfig Parse(const std::vector<std::string>& lines, bool uninstaller = false)
{
    InstallConfig config = uninstaller ? EmptyUninstallConfig() : InstallConfig();
    ParseInstallConfig(lines, config, uninstaller);
    return config;
}

// Answers the engine's requests and records them; an optional hook runs on every
// progress step of the file bar.
class CRecordingCopyHost : public ICopyEngineHost
{
public:
    // Every log line the engine emits, in order. The full-install test looks for the folder, copy
    // and size lines here.
    std::vector<std::string> m_arrLog;
    std::vector<std::pair<uint32_t, std::string>> m_arrMessages;
    // Stays -1 until the engine reports total progress, so a test can tell whether a final 100 was
    // ever sent.
    int m_nTotal = -1;
    int m_nFileCalls = 0;
    // OK starts disabled and Cancel enabled, the opposite of a finished install, so the success
    // checks only pass if the engine changed both.
    bool m_bOk = false, m_bCancel = true;
    std::function<void(int)> m_fnOnFileProgress;

    void Log(const std::string& line) override { m_arrLog.push_back(line); }
    // Counts every file-progress call and forwards the percent to the optional hook. The stop test
    // treats a 0 percent call as the start of a new file.
    void SetFileProgress(int percent) override
    {
        ++m_nFileCalls;
        if (m_fnOnFileProgress)
            m_fnOnFileProgress(percent);
    }
    void SetTotalProgress(int percent) override { m_nTotal = percent; }
    void ShowMessage(uint32_t id, const std::string& text, EMessageIcon) override
    {
        m_arrMessages.emplace_back(id, text);
    }
    void EnableOk(bool enable) override { m_bOk = enable; }
    void EnableCancel(bool enable) override { m_bCancel = enable; }

    // Linear scan by message id. Duplicates are fine, because one match is enough.
    bool Has(uint32_t id) const
    {
        for (const auto& m : m_arrMessages)
            if (m.first == id)
                return true;
        return false;
    }
};

class CInstallerTest : public ::testing::Test
{
protected:
    // Names the environment after the running test, so each test gets its own folders and
    // leftovers from one test never reach another.
    CInstallerTest() : m_env(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    // Every folder in the job ends with a slash. The first log line and the registry's program
    // path are expected in exactly that slash-terminated form.
    SCopyJob Job() const
    {
        SCopyJob job;
        job.m_strPackageFolder = m_env.Package().string() + "/";
        job.m_strInstallFolder = (m_env.Home() / "Tastino").string() + "/";
        job.m_strSystemFolder = m_env.System().string() + "/";
        job.m_strUserName = "Anna";
        return job;
    }
    fs::path Install() const { return m_env.Home() / "Tastino"; }

    CTempEnvironment m_env;
    CDefaultSetupPlatform m_platform;
    CRecordingCopyHost m_host;
    // Shared stop flag that the engine reads while copying. The stop test sets it from inside the
    // progress hook, so the stop arrives in the middle of a file.
    std::atomic<bool> m_bStop{false};
};

// Stores fewer bytes than asked for in every block of one file.
class CShortWriteEngine : public CCopyEngine
{
public:
    using CCopyEngine::CCopyEngine;
    std::string m_strShortFile;
    std::string m_strRefuseTarget;

protected:
    // While the current target matches, each block is passed on at half its size, for example 4096
    // bytes as 2048, so the engine gets back fewer bytes than it asked to write.
    size_t WriteBlock(int fd, const char* data, size_t size) override
    {
        return CCopyEngine::WriteBlock(fd, data, m_bShort ? size / 2 : size);
    }
    int OpenTarget(const std::string& path, unsigned mode) override
    {
        // Recomputed on every open by a suffix match on the target path, so only the named file's
        // blocks are shortened and the flag is reset for the next file. An empty m_strShortFile
        // never matches.
        m_bShort = !m_strShortFile.empty() && path.size() >= m_strShortFile.size() &&
                   path.compare(path.size() - m_strShortFile.size(), m_strShortFile.size(),
                                m_strShortFile) == 0;
        // Refuses only the exact path given, setting errno to ETXTBSY before returning -1. This is
        // how the shared-file test makes a direct write fail.
        if (!m_strRefuseTarget.empty() && path == m_strRefuseTarget) {
            errno = ETXTBSY;
            return -1;
        }
        return CCopyEngine::OpenTarget(path, mode);
    }

private:
    bool m_bShort = false;
};

} // namespace

// Keys match case-insensitively and a value runs up to its next colon. For a repeated single key,
// the later line overwrites the earlier one. Link lines keep the whole rest of the line, inner
// colons included. A URL line is taken whole even without a closing colon. Unknown keys and lines
// without a colon change nothing.
TEST(InstallConfigReading, KeysValuesAndLists)
{
    const InstallConfig config = Parse({
        "DEFAULTPATH:Tastino:",
        "StartMenu:Tastino Menu:",
        "programversion:5.0:",
        "ProgramRootReg:SOFTWARE:",
        "CompanyName:tvk SOFTWARE:",
        "ProgramName:Tastino:",
        "InstallTitle:Tastino Installation:",
        "startmenulink:Tastino:Tastino:",
        "STARTMENULINK:help\\index.html:Hilfe:",
        "startmenuurl:www.example.org",
        "startimmediately:Tastino:",
        "colourful:ignored:",
        "a line without colon",
        "startmenu:Tastino:",
    });
    EXPECT_EQ(config.m_strDefaultPath, "Tastino");
    EXPECT_EQ(config.m_strStartMenu, "Tastino"); // the later line wins
    EXPECT_EQ(config.m_strProgramVersion, "5.0");
    EXPECT_EQ(config.m_strProgramRootReg, "SOFTWARE");
    EXPECT_EQ(config.m_strCompanyName, "tvk SOFTWARE");
    EXPECT_EQ(config.m_strProgramName, "Tastino");
    EXPECT_EQ(config.m_strInstallTitle, "Tastino Installation");
    EXPECT_EQ(config.m_strStartImmediately, "Tastino");
    ASSERT_EQ(config.m_arrStartMenuLinks.size(), 2u);
    EXPECT_EQ(config.m_arrStartMenuLinks[0], "Tastino:Tastino:");
    EXPECT_EQ(config.m_arrStartMenuLinks[1], "help\\index.html:Hilfe:");
    ASSERT_EQ(config.m_arrStartMenuUrls.size(), 1u);
    EXPECT_EQ(config.m_arrStartMenuUrls[0], "www.example.org");
    EXPECT_FALSE(config.m_bUnicodeOnly);
}

TEST(InstallConfigReading, DefaultsMissingColonAndUnicodeOnly)
{
    // No lines at all yields the built-in defaults, and the program name stays empty.
    const InstallConfig defaults = Parse({});
    EXPECT_EQ(defaults.m_strDefaultPath, "program alfa");
    EXPECT_EQ(defaults.m_strStartMenu, "program alfa");
    EXPECT_EQ(defaults.m_strInstallTitle, "Install");
    EXPECT_TRUE(defaults.m_strProgramName.empty());

    // Without the value's colon the field keeps the key's own text.
    EXPECT_EQ(Parse({"defaultpath:Tastino"}).m_strDefaultPath, "defaultpath");
    EXPECT_EQ(Parse({"DefaultPath:Tastino"}).m_strDefaultPath, "DefaultPath");

    // unicodeonly reads a number: 1 and " 7x" count as true, 0 and "abc" as false. The last case
    // shows that a later 0 does not clear an earlier 1.
    const std::pair<const char*, bool> unicode[] = {
        {"unicodeonly:0", false}, {"unicodeonly:1", true}, {"UNICODEONLY: 7x", true},
        {"unicodeonly:abc", false}, {"unicodeonly:1\nunicodeonly:0", true}};
    for (const auto& [line, expected] : unicode) {
        std::vector<std::string> lines;
        std::string text = line;
        // Splits each case on '\n' into separate lines, because Parse takes lines and not one
        // text. Whatever follows the last '\n' becomes the final line.
        for (size_t pos; (pos = text.find('\n')) != std::string::npos; text.erase(0, pos + 1))
            lines.push_back(text.substr(0, pos));
        lines.push_back(text);
        EXPECT_EQ(Parse(lines).m_bUnicodeOnly, expected) << line;
    }
}

// Reading from a file drops a CR only when it directly precedes LF, keeps a lone CR inside a
// value, and still reads a last line that has no line end. With the uninstaller flag, only keys
// such as the program name are taken; the title, unicodeonly and start-immediately keys stay empty
// or false. A missing file returns false.
TEST(InstallConfigReading, FileLinesAndTheUninstallersKeys)
{
    CTempEnvironment env("config_file");
    WriteFile(env.Root() / "config.txt",
              "ProgramName:Tastino:\r\nInstallTitle:Titel:\r\nunicodeonly:1\r\nstartmenuurl:a.b\r\n"
              "startmenu:Menu\r:\nstartimmediately:Tastino:");
    InstallConfig config;
    ASSERT_TRUE(ReadInstallConfig((env.Root() / "config.txt").string(), config));
    EXPECT_EQ(config.m_strInstallTitle, "Titel");
    EXPECT_EQ(config.m_arrStartMenuUrls.at(0), "a.b"); // CR LF dropped
    EXPECT_EQ(config.m_strStartMenu, "Menu\r");         // a lone CR stays
    EXPECT_EQ(config.m_strStartImmediately, "Tastino"); // last line without line end

    InstallConfig uninstall = EmptyUninstallConfig();
    ASSERT_TRUE(ReadInstallConfig((env.Root() / "config.txt").string(), uninstall, true));
    EXPECT_EQ(uninstall.m_strProgramName, "Tastino");
    EXPECT_TRUE(uninstall.m_strInstallTitle.empty());
    EXPECT_FALSE(uninstall.m_bUnicodeOnly);
    EXPECT_TRUE(uninstall.m_strStartImmediately.empty());

    EXPECT_FALSE(ReadInstallConfig((env.Root() / "missing.txt").string(), config));
}

// A page text that exists comes back with CRLF appended after its last line. A missing page yields
// the default text passed in.
TEST(InstallConfigReading, PageTextsAndTheirDefaults)
{
    CTempEnvironment env("page_texts");
    WriteFile(env.Root() / "wellcome.txt", "Willkommen\r\nbei Tastino");
    EXPECT_EQ(ReadPageText((env.Root() / "wellcome.txt").string(), kDefaultWelcomeText),
              "Willkommen\r\nbei Tastino\r\n");
    EXPECT_EQ(ReadPageText((env.Root() / "final.txt").string(), kDefaultFinalText),
              "Installation ready?!");
}

// The basic file holds the user name, CRLF, and the seconds with no trailing line end. A
// 25-character name is stored in full.
TEST(BasicFile, TwoLinesNameAndSecondsWithoutLineEnd)
{
    CTempEnvironment env("basic");
    const std::string folder = env.Root().string() + "/";
    const std::string name25 = "Annabella Maria Kowalczyk";
    ASSERT_EQ(name25.size(), 25u);
    ASSERT_TRUE(WriteBasicFile(folder, name25, 1123225689));
    EXPECT_EQ(ReadAll(env.Root() / "basic.txt"), name25 + "\r\n1123225689");

    // A name containing the marker anywhere, at the start, middle or end, removes an existing
    // basic file. WriteBasicFile still reports success in that case.
    for (const char* name : {"*^+", "Anna*^+", "*^+Anna", "An*^+na"}) {
        WriteFile(env.Root() / "basic.txt", "old");
        ASSERT_TRUE(WriteBasicFile(folder, name, 1));
        EXPECT_FALSE(fs::exists(env.Root() / "basic.txt")) << name;
    }
    ASSERT_TRUE(WriteBasicFile(folder, "*^ +", 2)); // not the marker
    EXPECT_EQ(ReadAll(env.Root() / "basic.txt"), "*^ +\r\n2");
}

TEST(VersionRule, SharedFileIsCopiedOnlyWhenNewer)
{
    struct Case
    {
        bool sourceHas;
        const char* source;
        bool targetHas;
        const char* target;
        bool copy;
    };
    // Versions compare part by part as numbers, which is why "1.10" is newer than "1.9". Text
    // after a number, such as " beta", is ignored. A missing target version counts as "0", and a
    // missing source version always copies.
    const Case cases[] = {
        {true, "1.9", true, "2.0", false},
        {true, "2.0", true, "1.9", true},
        {true, "2.0", true, "2.0", false},
        {true, "5.0.0", true, "5.0.0", false},
        {true, "1.0", false, "", true},  // no target version: "0"
        {true, "0.9", false, "", false}, // first part 0 against "0"
        {false, "", true, "9.9", true},  // no source version
        {true, "1.10", true, "1.9", true},
        {true, "1.2.3", true, "1.2", false}, // last pair "2.3" against "2": both read as 2
        {true, "2.0 beta", true, "2.0", false},
        {true, "3", true, "2.9", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShouldCopySystemFile(c.sourceHas, c.source, c.targetHas, c.target), c.copy)
            << c.source << " against " << c.target;
}

TEST(ListLines, OnlyPathsInsideTheirFolder)
{
    // Both slash kinds are separators. Absolute paths, drive prefixes and any ".." component are
    // refused. A name that only begins with dots is accepted, and so is the empty line.
    const std::pair<const char*, bool> cases[] = {
        {"Tastino", true},          {"config\\text\\a.text_a", true},
        {"config/text", true},      {"..name", true},
        {"", true},                 {"/etc/passwd", false},
        {"\\windows\\x", false},    {"C:\\x", false},
        {"..", false},              {"..\\..\\.bashrc", false},
        {"config\\..\\..\\x", false}, {"a/../b", false},
    };
    for (const auto& [line, inside] : cases)
        EXPECT_EQ(IsInsideRelativePath(line), inside) << line;
    EXPECT_TRUE(IsPlainName("Tastino"));
    EXPECT_FALSE(IsPlainName("a\\b"));
    EXPECT_FALSE(IsPlainName("a/b"));
    EXPECT_FALSE(IsPlainName(".."));
}

// Every listed file must arrive byte for byte, the empty folders must be created, and the program
// file must stay executable. Afterwards the copied bytes match the scanned total, total progress
// is 100, OK is enabled, Cancel is disabled and no message was shown.
TEST_F(CInstallerTest, FullInstallCopiesEverythingAndWritesBasicFile)
{
    MakeSamplePackage(m_env.Package());
    CCopyEngine engine(Job(), m_host, m_platform.Services().m_versions,
                       m_platform.Services().m_delayed, m_bStop);
    ASSERT_EQ(engine.Run(), ECopyResult::Success);

    for (const char* file : {"Tastino", "tvkUnInstall", "config/german.config_set_a",
                             "config/text/lesson.text_a", "help/empty.html", "config.txt",
                             "files.txt", "dirs.txt"})
        EXPECT_EQ(ReadAll(Install() / file), ReadAll(m_env.Package() / file)) << file;
    for (const char* folder : {"log", "students"})
        EXPECT_TRUE(fs::is_directory(Install() / folder));
    EXPECT_NE(fs::status(Install() / "Tastino").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    // Only the first six bytes are compared, since the seconds that follow depend on the clock.
    EXPECT_EQ(ReadAll(Install() / "basic.txt").substr(0, 6), "Anna\r\n");
    EXPECT_EQ(engine.CopiedBytes(), engine.ExpectedBytes());
    EXPECT_EQ(m_host.m_nTotal, 100);
    EXPECT_TRUE(m_host.m_bOk);
    EXPECT_FALSE(m_host.m_bCancel);
    EXPECT_TRUE(m_host.m_arrMessages.empty());
    // The log: the folders, the size scan, one line per file; the empty file noted twice.
    EXPECT_EQ(m_host.m_arrLog.front(), "Lege das Verzeichnis an: " + Install().string() + "/");
    EXPECT_NE(std::find(m_host.m_arrLog.begin(), m_host.m_arrLog.end(),
                        "Kopiere die Datei: " + (Install() / "Tastino").string()),
              m_host.m_arrLog.end());
    EXPECT_NE(std::find(m_host.m_arrLog.begin(), m_host.m_arrLog.end(),
                        "Gr\xC3\xB6\xC3\x9F" "e 2: -> 0 " + (Install() / "help/empty.html").string()),
              m_host.m_arrLog.end());
}

// The files copied before the stop stay, but the file that was cut in half is removed, nothing
// after it is written, and the basic file is never created. A stop is not an error, so no message
// appears and OK stays disabled.
TEST_F(CInstallerTest, StopDuringCopyKeepsEarlierFilesAndLeavesNoPartialFile)
{
    MakeSamplePackage(m_env.Package());
    // Stop once the third file ("config/german.config_set_a", 9000 bytes) is half written.
    int filesStarted = 0;
    // Each file starts with a 0 percent call, so the third 0 marks the third file. The first later
    // call with a positive percent sets the stop flag while that file is partly written.
    m_host.m_fnOnFileProgress = [&](int percent) {
        if (percent == 0)
            ++filesStarted;
        if (filesStarted == 3 && percent > 0)
            m_bStop = true;
    };
    CCopyEngine engine(Job(), m_host, m_platform.Services().m_versions,
                       m_platform.Services().m_delayed, m_bStop);
    EXPECT_EQ(engine.Run(), ECopyResult::Stopped);
    EXPECT_TRUE(fs::exists(Install() / "Tastino"));
    EXPECT_TRUE(fs::exists(Install() / "tvkUnInstall"));
    EXPECT_FALSE(fs::exists(Install() / "config/german.config_set_a"));
    EXPECT_FALSE(fs::exists(Install() / "config/text/lesson.text_a"));
    EXPECT_FALSE(fs::exists(Install() / "basic.txt"));
    EXPECT_FALSE(m_host.m_bOk);
    EXPECT_TRUE(m_host.m_arrMessages.empty());
}

// A short write ends in Failed with the not-all-copied message, but the engine keeps copying: the
// last list file still arrives. OK stays disabled and the basic file is not written.
TEST_F(CInstallerTest, ShortWriteEndsWithMessage104AndOkDisabled)
{
    MakeSamplePackage(m_env.Package());
    CShortWriteEngine engine(Job(), m_host, m_platform.Services().m_versions,
                             m_platform.Services().m_delayed, m_bStop);
    engine.m_strShortFile = "german.config_set_a";
    EXPECT_EQ(engine.Run(), ECopyResult::Failed);
    EXPECT_TRUE(m_host.Has(IDS_INST_NOT_ALL_COPIED));
    EXPECT_FALSE(m_host.m_bOk);
    EXPECT_FALSE(fs::exists(Install() / "basic.txt"));
    EXPECT_TRUE(fs::exists(Install() / "dirs.txt")); // the copy went on to the end
}

// A 0444 target already in place is still replaced with the package's content.
TEST_F(CInstallerTest, ReadOnlyTargetIsOverwritten)
{
    MakeSamplePackage(m_env.Package());
    fs::create_directories(Install());
    WriteFile(Install() / "Tastino", "old version");
    fs::permissions(Install() / "Tastino", fs::perms(0444));
    CCopyEngine engine(Job(), m_host, m_platform.Services().m_versions,
                       m_platform.Services().m_delayed, m_bStop);
    ASSERT_EQ(engine.Run(), ECopyResult::Success);
    EXPECT_EQ(ReadAll(Install() / "Tastino"), ReadAll(m_env.Package() / "Tastino"));
}

// A package without a folder list must still create the installation folder before its files are
// copied.
TEST_F(CInstallerTest, PackageWithoutDirsStillCreatesTheInstallationFolder)
{
    WriteFile(m_env.Package() / "Tastino", Bytes(100, 'x'));
    WriteFile(m_env.Package() / "files.txt", "Tastino\r\n");
    CCopyEngine engine(Job(), m_host, m_platform.Services().m_versions,
                       m_platform.Services().m_delayed, m_bStop);
    ASSERT_EQ(engine.Run(), ECopyResult::Success);
    EXPECT_TRUE(fs::exists(Install() / "Tastino"));
    EXPECT_TRUE(fs::exists(Install() / "basic.txt"));
}

TEST_F(CInstallerTest, MissingSourceAndEmptyLineStopTheCopy)
{
    // One pass has a source file that is missing, the other an empty line, which names no file.
    // Both end the copy with the same messages.
    const std::pair<const char*, const char*> cases[] = {{"Tastino\r\nmissing.bin\r\n", "missing.bin"},
                                                         {"Tastino\r\n\r\n", ""}};
    for (const auto& [files, bad] : cases) {
        // A new host for each pass keeps the message records of the two passes apart. The package
        // folder itself is reused, and files.txt is overwritten each time.
        CRecordingCopyHost host;
        WriteFile(m_env.Package() / "Tastino", Bytes(100, 'x'));
        WriteFile(m_env.Package() / "files.txt", files);
        CCopyEngine engine(Job(), host, m_platform.Services().m_versions,
                           m_platform.Services().m_delayed, m_bStop);
        EXPECT_EQ(engine.Run(), ECopyResult::Failed) << bad;
        ASSERT_GE(host.m_arrMessages.size(), 2u);
        // The messages come in order: first the missing-file text, then a line with the copy error
        // detail, and last the copy-error id.
        EXPECT_EQ(host.m_arrMessages[0].second.rfind("Following file dosn't exist!\r\n", 0), 0u);
        EXPECT_NE(host.m_arrMessages[1].second.find("CopyFileEx95 ERROR"), std::string::npos);
        EXPECT_EQ(host.m_arrMessages.back().first, IDS_INST_COPY_ERROR);
        EXPECT_FALSE(host.m_bOk);
        EXPECT_FALSE(fs::exists(Install() / "basic.txt"));
    }
}

// Each of the three lists is checked before anything is written. One bad line gives exactly one
// unsafe-line message naming that list, and the installation folder is never created.
TEST_F(CInstallerTest, ListLineOutsideTheFolderIsRefusedBeforeAnythingIsWritten)
{
    const std::pair<const char*, const char*> cases[] = {
        {"files.txt", "Tastino\r\n..\\..\\outside.txt\r\n"},
        {"dirs.txt", "config\r\n/tmp/evil\r\n"},
        {"systemfiles.txt", "..\\escape.dll\r\n"},
    };
    for (const auto& [list, lines] : cases) {
        // Clears the package between passes, so a bad list left by the previous case cannot cause
        // the next failure.
        fs::remove_all(m_env.Package());
        WriteFile(m_env.Package() / "Tastino", Bytes(100, 'x'));
        WriteFile(m_env.Package() / "files.txt", "Tastino\r\n");
        WriteFile(m_env.Package() / list, lines);
        CRecordingCopyHost host;
        CCopyEngine engine(Job(), host, m_platform.Services().m_versions,
                           m_platform.Services().m_delayed, m_bStop);
        EXPECT_EQ(engine.Run(), ECopyResult::Failed) << list;
        ASSERT_EQ(host.m_arrMessages.size(), 1u) << list;
        EXPECT_EQ(host.m_arrMessages[0].first, IDS_INST_UNSAFE_LIST_LINE);
        EXPECT_NE(host.m_arrMessages[0].second.find(list), std::string::npos);
        EXPECT_FALSE(fs::exists(Install())) << list;
        EXPECT_FALSE(host.m_bOk);
    }
}

TEST_F(CInstallerTest, SharedFilesFollowTheVersionRule)
{
    // Builds a shared file whose version follows the marker and ends at a NUL byte, with filler
    // before and after. The seed byte lets a test tell the source's content from the target's.
    auto versioned = [](const std::string& version, char seed) {
        return Bytes(500, seed) + std::string(kFileVersionMarker) + version + std::string(1, '\0') +
               Bytes(200, seed);
    };
    // An empty file list means only shared files are copied. Their sources sit in the package's
    // system32 folder.
    WriteFile(m_env.Package() / "files.txt", "");
    WriteFile(m_env.Package() / "systemfiles.txt", "same.so\r\nnewer.so\r\nolder.so\r\nplain.so\r\n");
    WriteFile(m_env.Package() / "system32" / "same.so", versioned("2.0", 'a'));
    WriteFile(m_env.Package() / "system32" / "newer.so", versioned("2.1", 'b'));
    WriteFile(m_env.Package() / "system32" / "older.so", versioned("1.9", 'c'));
    WriteFile(m_env.Package() / "system32" / "plain.so", Bytes(300, 'd'));
    WriteFile(m_env.System() / "same.so", versioned("2.0", 'x'));
    WriteFile(m_env.System() / "newer.so", versioned("2.0", 'x'));
    WriteFile(m_env.System() / "older.so", versioned("2.0", 'x'));

    CCopyEngine engine(Job(), m_host, m_platform.Services().m_versions,
                       m_platform.Services().m_delayed, m_bStop);
    ASSERT_EQ(engine.Run(), ECopyResult::Success);
    // An equal or older source leaves the target as it was, a newer source replaces it, and a file
    // with no target at all is copied.
    EXPECT_EQ(ReadAll(m_env.System() / "same.so"), versioned("2.0", 'x'));
    EXPECT_EQ(ReadAll(m_env.System() / "newer.so"), versioned("2.1", 'b'));
    EXPECT_EQ(ReadAll(m_env.System() / "older.so"), versioned("2.0", 'x'));
    EXPECT_EQ(ReadAll(m_env.System() / "plain.so"), Bytes(300, 'd'));
    EXPECT_EQ(m_host.m_nTotal, 100);
    EXPECT_TRUE(m_host.m_bOk);
}

// Replacement services that only arrange the work for the next system start, or fail.
class CArrangedFileOps : public IDelayedFileOps
{
public:
    explicit CArrangedFileOps(bool bArranges) : m_bArranges(bArranges) {}
    bool DeleteLater(const std::string&) override { return m_bArranges; }
    bool ReplaceLater(const std::string& strSource, const std::string& strTarget) override
    {
        m_arrReplaced.emplace_back(strSource, strTarget);
        return m_bArranges;
    }
    bool NeedsRestart() const override { return true; }
    std::vector<std::pair<std::string, std::string>> m_arrReplaced;

private:
    bool m_bArranges;
};

// A shared file that cannot be written is copied beside it and put in its place. Message 108
// ("restart needed") comes only when the replacement really waits for the next start; one
// that can be neither done nor arranged is a failed copy.
TEST_F(CInstallerTest, SharedFileThatCannotBeWrittenIsReplacedThroughTheCopyBesideIt)
{
    // Immediate uses the platform's own delayed operations, Arranged records the replacement and
    // accepts it, and Refused turns it down.
    enum EOps { Immediate, Arranged, Refused };
    for (EOps ops : {Immediate, Arranged, Refused}) {
        SCOPED_TRACE(static_cast<int>(ops));
        CRecordingCopyHost host;
        // Removes the "__" copy a previous pass may have left beside the target.
        fs::remove(m_env.System() / "busy.so__");
        WriteFile(m_env.Package() / "files.txt", "");
        WriteFile(m_env.Package() / "systemfiles.txt", "busy.so\r\n");
        WriteFile(m_env.Package() / "system32" / "busy.so", Bytes(5000, 'n'));
        WriteFile(m_env.System() / "busy.so", "old");
        CArrangedFileOps arranged(ops == Arranged);
        // The cast gives both branches of the conditional the same reference type, so either
        // service can be passed to the engine.
        IDelayedFileOps& delayed = ops == Immediate ? m_platform.Services().m_delayed
                                                    : static_cast<IDelayedFileOps&>(arranged);
        CShortWriteEngine engine(Job(), host, m_platform.Services().m_versions, delayed, m_bStop);
        // Refusing the target's open makes the direct write fail, which sends the engine down the
        // copy-beside path.
        engine.m_strRefuseTarget = (m_env.System() / "busy.so").string();
        const ECopyResult result = engine.Run();
        const std::string target = (m_env.System() / "busy.so").string();
        switch (ops) {
        case Immediate:
            // Replaced at once on this system: the "__" copy took the target's place.
            EXPECT_EQ(result, ECopyResult::Success);
            EXPECT_FALSE(host.Has(IDS_INST_RESTART_NEEDED));
            EXPECT_EQ(ReadAll(m_env.System() / "busy.so"), Bytes(5000, 'n'));
            EXPECT_FALSE(fs::exists(m_env.System() / "busy.so__"));
            EXPECT_TRUE(host.m_bOk);
            break;
        case Arranged:
            EXPECT_EQ(result, ECopyResult::Success);
            ASSERT_TRUE(host.Has(IDS_INST_RESTART_NEEDED));
            // The restart message is expected second and must name the target. The "__" copy keeps
            // the new content until the next start puts it in place.
            EXPECT_NE(host.m_arrMessages[1].second.find(target), std::string::npos);
            ASSERT_EQ(arranged.m_arrReplaced.size(), 1u);
            EXPECT_EQ(arranged.m_arrReplaced[0].second, target);
            EXPECT_EQ(ReadAll(m_env.System() / "busy.so__"), Bytes(5000, 'n'));
            EXPECT_TRUE(host.m_bOk);
            break;
        case Refused:
            EXPECT_EQ(result, ECopyResult::Failed);
            EXPECT_FALSE(host.Has(IDS_INST_RESTART_NEEDED));
            EXPECT_TRUE(host.Has(IDS_INST_COPY_ERROR));
            EXPECT_FALSE(host.m_bOk);
            break;
        }
    }
}

// A link found in the place of a target file is not written through: what it points to
// stays as it was.
TEST_F(CInstallerTest, LinkInTheTargetsPlaceIsNotFollowed)
{
    MakeSamplePackage(m_env.Package());
    WriteFile(m_env.Root() / "victim", "keep me");
    fs::create_directories(Install() / "config");
    fs::create_symlink(m_env.Root() / "victim", Install() / "config" / "german.config_set_a");
    CCopyEngine engine(Job(), m_host, m_platform.Services().m_versions,
                       m_platform.Services().m_delayed, m_bStop);
    EXPECT_EQ(engine.Run(), ECopyResult::Failed);
    EXPECT_EQ(ReadAll(m_env.Root() / "victim"), "keep me");
    EXPECT_TRUE(m_host.Has(IDS_INST_COPY_ERROR));
    EXPECT_FALSE(m_host.m_bOk);
}

TEST_F(CInstallerTest, MenuEntriesAndRegistryValues)
{
    // Link lines list target, name, optional comment and optional icon. The cases include an icon
    // path outside the installation, a link name that climbs out of the menu folder, and a URL
    // containing a slash.
    InstallConfig config = Parse({"ProgramName:Tastino:", "ProgramVersion:5.0:",
                                  "CompanyName:tvk SOFTWARE:", "ProgramRootReg:SOFTWARE:",
                                  "startmenu:Tastino:",
                                  "startmenulink:Tastino:Tastino:Zehnfingersystem lernen:"
                                  "icons\\hicolor\\256x256\\apps\\tastino.png:",
                                  "startmenulink:tvkKlasse:Tastino Klassen\xFC" "bersicht:",
                                  "startmenulink:help\\index.html:Hilfe:Hilfe:..\\..\\evil.png:",
                                  "startmenulink:Tastino:..\\..\\evil:",
                                  "startmenuurl:www.tastino.example", "startmenuurl:a/b"});
    SSetupPlatform platform = m_platform.Services();
    const std::string install = Install().string() + "/";
    const std::string menu = CreateStartMenuEntries(platform, config, install);
    // The returned menu folder ends with a slash, and the same string is later stored as the
    // registry's menu path.
    EXPECT_EQ(menu, (m_env.Menu() / "Tastino").string() + "/");
    const std::string link = ReadAll(m_env.Menu() / "Tastino" / "Tastino.desktop");
    EXPECT_NE(link.find("Type=Application\n"), std::string::npos);
    EXPECT_NE(link.find("Exec=\"" + install + "Tastino\"\n"), std::string::npos);
    // The entry's optional comment and icon (a picture of the installation).
    EXPECT_NE(link.find("Comment=Zehnfingersystem lernen\n"), std::string::npos) << link;
    // Backslashes in the icon path become slashes, and the path is made absolute below the
    // installation folder.
    EXPECT_NE(link.find("Icon=" + install + "icons/hicolor/256x256/apps/tastino.png\n"),
              std::string::npos) << link;
    // A second program of the installation; the 8-bit name becomes UTF-8.
    const std::string klasse = ReadAll(m_env.Menu() / "Tastino" / "Tastino Klassen\xC3\xBC" "bersicht.desktop");
    EXPECT_NE(klasse.find("Name=Tastino Klassen\xC3\xBC" "bersicht\n"), std::string::npos) << klasse;
    EXPECT_NE(klasse.find("Exec=\"" + install + "tvkKlasse\"\n"), std::string::npos) << klasse;
    const std::string help = ReadAll(m_env.Menu() / "Tastino" / "Hilfe.desktop");
    EXPECT_NE(help.find(install + "help/index.html"), std::string::npos);
    EXPECT_NE(help.find("Comment=Hilfe\n"), std::string::npos);
    EXPECT_EQ(help.find("Icon="), std::string::npos) << "an icon outside the installation";
    const std::string url = ReadAll(m_env.Menu() / "Tastino" / "www.tastino.example.desktop");
    EXPECT_NE(url.find("Type=Link\n"), std::string::npos);
    EXPECT_NE(url.find("URL=http://www.tastino.example\n"), std::string::npos);
    size_t entries = 0;
    for (auto it = fs::recursive_directory_iterator(m_env.Root() / "data");
         it != fs::recursive_directory_iterator(); ++it)
        entries += it->is_regular_file();
    // Counts regular files under the data folder. Four entries means the link with the climbing
    // name and the URL with a slash produced no file.
    EXPECT_EQ(entries, 4u); // the unsafe link name and the address with a slash are not made

    ASSERT_TRUE(WriteInstallRegistry(platform, config, install, menu));
    std::string value;
    IRegistry& registry = platform.m_registry;
    ASSERT_TRUE(registry.GetValue("SOFTWARE\\tvk SOFTWARE\\Tastino", "ProgramPath", value));
    EXPECT_EQ(value, install);
    // Lower-case key and value names read the same values, so registry lookups ignore case here.
    ASSERT_TRUE(registry.GetValue("software\\TVK software\\tastino", "menupath", value));
    EXPECT_EQ(value, menu);
    ASSERT_TRUE(registry.GetValue("SOFTWARE\\tvk SOFTWARE\\Tastino", "Version", value));
    EXPECT_EQ(value, "5.0");
    const std::string entry = std::string(kUninstallKey) + "\\Tastino";
    ASSERT_TRUE(registry.GetValue(entry, "DisplayName", value));
    EXPECT_EQ(value, "Tastino 5.0");
    ASSERT_TRUE(registry.GetValue(entry, "UninstallString", value));
    EXPECT_EQ(value, install + "tvkUnInstall");

    // A root key that does not exist leaves the uninstall entry; no name writes nothing.
    config.m_strProgramRootReg = "NOSUCHROOT";
    EXPECT_TRUE(WriteInstallRegistry(platform, config, install, menu));
    config.m_strProgramName.clear();
    EXPECT_FALSE(WriteInstallRegistry(platform, config, install, menu));
}

TEST(InstallSteps, FolderPageComposition)
{
    // The chosen folder has no trailing slash, and InstallFolderFromChosen adds one. An empty name
    // yields the selected folder itself, not a doubled slash.
    EXPECT_EQ(ComposeChosenFolder("/home/anna/", "Tastino"), "/home/anna/Tastino");
    EXPECT_EQ(InstallFolderFromChosen(ComposeChosenFolder("/home/anna/", "Tastino")),
              "/home/anna/Tastino/");
    // A cleared name installs straight into the selected folder.
    EXPECT_EQ(InstallFolderFromChosen(ComposeChosenFolder("/home/anna/", "")), "/home/anna/");
    InstallConfig config;
    // The cases show that values of zero or three characters are not offered, while four or more
    // characters are.
    for (const auto& [value, offered] : std::vector<std::pair<std::string, bool>>{
             {"", false}, {"abc", false}, {"abcd", true}, {"Tastino", true}}) {
        config.m_strStartImmediately = value;
        EXPECT_EQ(OffersStartImmediately(config), offered) << value;
    }
}
