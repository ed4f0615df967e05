/*
 * Runs the uninstaller end to end against a throwaway environment. Each fixture first installs the
 * sample package with the real copy engine and the real start-menu and registry steps, then adds
 * student records and a log. Each test then builds a CUninstaller, calls ReadConfig before Remove,
 * and checks three things: what stays on disk, what stays in the file-backed registry, and which
 * messages the recording host collected. The tests fix which names count as student data, how list
 * entries match paths, which folders are reported, and how missing or unsafe list lines are
 * handled. A few standalone tests cover the keep-list predicate and a fixed text.
 */
#include "SetupFixture.h"

#include "installer/CopyEngine.h"
#include "installer/InstallSteps.h"
#include "platform/SetupPlatform.h"
#include "uninstaller/Uninstaller.h"
#include "uninstaller/UninstallerStrings.h"

#include <gtest/gtest.h>

using namespace setup_test;

namespace {

// Copy-engine host that discards every log line, progress value and message, so the fixture's
// install runs with no user interface at all.
class CNullCopyHost : public ICopyEngineHost
{
public:
    void Log(const std::string&) override {}
    void SetFileProgress(int) override {}
    void SetTotalProgress(int) override {}
    void ShowMessage(uint32_t, const std::string&, EMessageIcon) override {}
    void EnableOk(bool) override {}
    void EnableCancel(bool) override {}
};

// Uninstall host that records each message with its id in arrival order, so tests can count by id,
// look for an exact text, or inspect the first and last message.
class CRecordingUninstallHost : public IUninstallHost
{
public:
    std::vector<std::pair<uint32_t, std::string>> m_arrMessages;
    void ShowMessage(uint32_t id, const std::string& text) override
    {
        m_arrMessages.emplace_back(id, text);
    }
    int Count(uint32_t id) const
    {
        // Adds each comparison as 0 or 1; for example, two matching ids among five messages give
        // 2.
        int n = 0;
        for (const auto& m : m_arrMessages)
            n += m.first == id;
        return n;
    }
    bool HasText(const std::string& text) const
    {
        // Compares whole texts exactly, not as substrings; tests that need part of a message call
        // find on the stored text instead.
        for (const auto& m : m_arrMessages)
            if (m.second == text)
                return true;
        return false;
    }
};

// An installation made from the sample package with the installer's engine and steps,
// then used by a student for a while.
class CUninstallerTest : public ::testing::Test
{
protected:
    // The environment is named after the running test, so each test gets its own temporary tree,
    // and the whole install happens here before any test body runs.
    CUninstallerTest() : m_env(::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        MakeSamplePackage(m_env.Package());
        // All three folders are given with a trailing slash.
        SCopyJob job{m_env.Package().string() + "/", Install().string() + "/",
                     m_env.System().string() + "/", "Anna"};
        CNullCopyHost host;
        // Never set, so the copy always runs to the end.
        std::atomic<bool> stop{false};
        SSetupPlatform platform = m_platform.Services();
        CCopyEngine engine(job, host, platform.m_versions, platform.m_delayed, stop);
        EXPECT_EQ(engine.Run(), ECopyResult::Success);
        InstallConfig config;
        // The menu and registry steps read the installed package's config file, so they must come
        // after the copy.
        ReadInstallConfig((m_env.Package() / "config.txt").string(), config);
        // The menu string returned here is handed on to the registry step.
        const std::string menu = CreateStartMenuEntries(platform, config, job.m_strInstallFolder);
        EXPECT_TRUE(WriteInstallRegistry(platform, config, job.m_strInstallFolder, menu));
        // These files are written after the install, so no list names them; the tests expect the
        // uninstaller to keep the records and the log.
        WriteFile(Install() / "students" / "Anna.student_a", "record");
        WriteFile(Install() / "students" / "Tastino.student_a", "a student called Tastino");
        WriteFile(Install() / "log" / "application.log", "log line\r\n");
    }

    fs::path Install() const { return m_env.Home() / "Tastino"; }

    // The services live in the fixture rather than in a local, so they outlast this call for the
    // uninstaller built on them; each call replaces the object made by the previous one.
    CUninstaller Uninstaller()
    {
        m_services = std::make_unique<SSetupPlatform>(m_platform.Services());
        return CUninstaller(*m_services, m_host, Install().string());
    }

    CTempEnvironment m_env;
    CDefaultSetupPlatform m_platform;
    std::unique_ptr<SSetupPlatform> m_services;
    CRecordingUninstallHost m_host;
};

// Lists every file and folder below the folder, relative to it and sorted, so comparisons do not
// depend on directory order; a missing folder gives an empty list rather than letting the iterator
// throw.
std::vector<std::string> FilesBelow(const fs::path& folder)
{
    std::vector<std::string> files;
    if (!fs::exists(folder))
        return files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
         ++it)
        files.push_back(fs::relative(it->path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST_F(CUninstallerTest, RemovesProgramMenuAndKeysButKeepsTheStudentsData)
{
    CUninstaller uninstaller = Uninstaller();
    ASSERT_TRUE(uninstaller.ReadConfig());
    // The menu entries of the tutor and of the class overview go with the installation.
    for (const char* entry : {"Tastino.desktop", "Tastino Klassen\xC3\xBC" "bersicht.desktop"})
        EXPECT_TRUE(fs::exists(m_env.Menu() / "Tastino" / entry)) << entry;
    EXPECT_EQ(uninstaller.QuestionText(),
              "Vorsicht! Wollen Sie wirklich das ganze Programm \"Tastino\" deinstallieren? "
              "Falls ja, dann wird das gesamte Programm von Ihrem Computer entfernt.");
    // Remove runs the whole sweep: listed files and folders, menu entries, registry keys and
    // settings, then the final message.
    uninstaller.Remove();

    // Only the student records, the log and their two folders remain; the installation folder
    // itself stays because they are inside it.
    EXPECT_EQ(FilesBelow(Install()),
              (std::vector<std::string>{"log", "log/application.log", "students",
                                        "students/Anna.student_a", "students/Tastino.student_a"}));
    EXPECT_FALSE(fs::exists(m_env.Menu() / "Tastino"));
    // The shared menu root survives; only the program's own subfolder goes.
    EXPECT_TRUE(fs::exists(m_env.Menu()));
    // The file-backed registry held nothing but the installation's keys: its emptied folders
    // are gone with them.
    EXPECT_FALSE(fs::exists(m_env.Registry()));
    CFileRegistry registry;
    EXPECT_FALSE(registry.KeyExists("SOFTWARE\\tvk SOFTWARE\\Tastino"));
    EXPECT_FALSE(registry.KeyExists(std::string(kUninstallKey) + "\\Tastino"));
    // The two folders that still hold the student's files stay without a complaint; the last
    // word says that the removal has finished and where the students' data stays.
    EXPECT_EQ(m_host.Count(IDS_UNINST_CANNOT_REMOVE_FOLDER), 0);
    // Exactly one message is sent: the finishing one, which quotes the program name and names the
    // students folder with a trailing slash.
    ASSERT_EQ(m_host.m_arrMessages.size(), 1u);
    EXPECT_EQ(m_host.m_arrMessages[0].first, IDS_UNINST_FINISHED);
    EXPECT_NE(m_host.m_arrMessages[0].second.find("\"Tastino\""), std::string::npos);
    EXPECT_NE(m_host.m_arrMessages[0].second.find(Install().string() + "/students/"), std::string::npos);
}

// Other programs' keys in the registry and other settings of the company stay; only what
// became empty goes.
TEST_F(CUninstallerTest, RegistryAndSettingsOfOthersStay)
{
    // A second program's key and settings file are placed beside the installed ones before
    // removal.
    CFileRegistry().CreateKey("SOFTWARE\\tvk SOFTWARE\\Rechnino");
    CFileRegistry().SetValue("SOFTWARE\\tvk SOFTWARE\\Rechnino", "Version", "1.0");
    WriteFile(m_env.Root() / "config" / "tvk SOFTWARE" / "Tastino5.conf", "[Settings]\n");
    WriteFile(m_env.Root() / "config" / "tvk SOFTWARE" / "Rechnino.conf", "[Settings]\n");
    CUninstaller uninstaller = Uninstaller();
    ASSERT_TRUE(uninstaller.ReadConfig());
    uninstaller.Remove();
    EXPECT_FALSE(fs::exists(m_env.Root() / "config" / "tvk SOFTWARE" / "Tastino5.conf"));
    EXPECT_TRUE(fs::exists(m_env.Root() / "config" / "tvk SOFTWARE" / "Rechnino.conf"));
    // This other branch of the file-backed registry, filled only by the installation's entries, is
    // gone entirely.
    EXPECT_FALSE(fs::exists(m_env.Registry() / "SOFTWARE" / "Microsoft"));
    CFileRegistry registry;
    std::string version;
    // Reading the value back shows the other program's key survived with its contents, not just
    // its name.
    EXPECT_TRUE(registry.GetValue("SOFTWARE\\tvk SOFTWARE\\Rechnino", "Version", version));
    EXPECT_FALSE(registry.KeyExists("SOFTWARE\\tvk SOFTWARE\\Tastino"));
}

// Paths keep their letter case in what the uninstaller does and says: a folder that must stay
// because it holds files the lists do not name is reported as it is called.
TEST_F(CUninstallerTest, MessagesNameFoldersAsTheyAreCalled)
{
    // A file that no list names keeps its folder, which must then be reported exactly once.
    WriteFile(Install() / "config" / "Meine Notizen.txt", "the user's own");
    WriteFile(Install() / "log" / "application.log.lock", "");
    CUninstaller uninstaller = Uninstaller();
    ASSERT_TRUE(uninstaller.ReadConfig());
    uninstaller.Remove();
    EXPECT_TRUE(fs::exists(Install() / "config" / "Meine Notizen.txt"));
    ASSERT_EQ(m_host.Count(IDS_UNINST_CANNOT_REMOVE_FOLDER), 1);
    // The report is the first message and names the folder in the same letter case as on disk,
    // with a trailing slash.
    EXPECT_NE(m_host.m_arrMessages[0].second.find(Install().string() + "/config/"), std::string::npos)
        << m_host.m_arrMessages[0].second;
    // The log's lock file is the tutor's own and goes; the log stays.
    EXPECT_EQ(FilesBelow(Install() / "log"), std::vector<std::string>{"application.log"});
    // The finishing message still comes last, after the report.
    EXPECT_EQ(m_host.m_arrMessages.back().first, IDS_UNINST_FINISHED);
}

// A log folder on a share holds one log per computer: each stays like "application.log".
TEST_F(CUninstallerTest, LogsOfEveryComputerStay)
{
    // Only per-computer logs remain, with a lock file beside one of them.
    fs::remove(Install() / "log" / "application.log");
    WriteFile(Install() / "log" / "application.PC-07.log", "line\r\n");
    WriteFile(Install() / "log" / "application.pc-12.schule.local.log", "line\r\n");
    WriteFile(Install() / "log" / "application.PC-07.log.lock", "");
    CUninstaller uninstaller = Uninstaller();
    ASSERT_TRUE(uninstaller.ReadConfig());
    uninstaller.Remove();
    // Both logs stay, whatever the letter case of the computer name and however many dots it
    // holds; the lock goes, and the log folder is kept without a report but named in the last
    // message.
    EXPECT_EQ(FilesBelow(Install() / "log"),
              (std::vector<std::string>{"application.PC-07.log", "application.pc-12.schule.local.log"}));
    EXPECT_EQ(m_host.Count(IDS_UNINST_CANNOT_REMOVE_FOLDER), 0);
    EXPECT_NE(m_host.m_arrMessages.back().second.find(Install().string() + "/log/"), std::string::npos);
}

TEST(UninstallerKeepList, StudentDataFileNames)
{
    // The kept names mix letter cases, so matching ignores case; a log name may carry one middle
    // part of any length, with dots inside it.
    for (const char* kept : {"Anna.student_a", "anna.BCK_A", "anna.student_a.tvk_new", "anna.conflict_a",
                             "anna.summary", "application.log", "Application.PC-07.LOG",
                             "application.pc-12.schule.local.log"})
        EXPECT_TRUE(IsStudentDataFile(kept)) << kept;
    // Near misses are not kept: a lock suffix, an empty middle part, a prefix before the log name,
    // a longer extension, another extension, and a bare program file name.
    for (const char* removed : {"application.log.lock", "application.PC-07.log.lock", "application..log",
                                "myapplication.log", "application.logs", "application.txt", "Tastino"})
        EXPECT_FALSE(IsStudentDataFile(removed)) << removed;
}

TEST_F(CUninstallerTest, WithoutStudentsNothingIsLeftBehind)
{
    // With the records and the log gone, nothing outside the lists stays, so the installation
    // folder itself is removed.
    fs::remove_all(Install() / "students" / "Anna.student_a");
    fs::remove_all(Install() / "students" / "Tastino.student_a");
    fs::remove_all(Install() / "log" / "application.log");
    CUninstaller uninstaller = Uninstaller();
    ASSERT_TRUE(uninstaller.ReadConfig());
    uninstaller.Remove();
    EXPECT_FALSE(fs::exists(Install()));
    ASSERT_EQ(m_host.m_arrMessages.size(), 1u);
    EXPECT_EQ(m_host.m_arrMessages[0].first, IDS_UNINST_FINISHED);
    // No student data remain, so the finishing text leaves out its passage about kept data.
    EXPECT_EQ(m_host.m_arrMessages[0].second.find("Benutzerdaten"), std::string::npos);
}

TEST_F(CUninstallerTest, MissingListsAreReportedAndTheSweepGoesOn)
{
    // With the file list gone, the sweep reports it and goes on with the folder list, the menu
    // entries and its own files.
    fs::remove(Install() / "files.txt");
    CUninstaller uninstaller = Uninstaller();
    ASSERT_TRUE(uninstaller.ReadConfig());
    uninstaller.Remove();
    EXPECT_TRUE(m_host.HasText("CANNOT OPEN files.txt"));
    EXPECT_FALSE(m_host.HasText("CANNOT OPEN dirs.txt"));
    EXPECT_TRUE(fs::exists(Install() / "Tastino"));      // no list entry names it
    EXPECT_FALSE(fs::exists(Install() / "tvkUnInstall")); // its own file goes anyway
    EXPECT_FALSE(fs::exists(m_env.Menu() / "Tastino"));   // the menu entries still go

    // A second uninstaller, with its own host and local services, takes the first one's
    // configuration through SetConfig instead of ReadConfig; the registry keys are created again
    // because the first run removed them.
    CRecordingUninstallHost second;
    SSetupPlatform platform = m_platform.Services();
    fs::remove(Install() / "dirs.txt");
    CFileRegistry().CreateKey("SOFTWARE\\tvk SOFTWARE"); // emptied and removed by the first run
    CFileRegistry().CreateKey("SOFTWARE\\tvk SOFTWARE\\Tastino");
    CFileRegistry().SetValue("SOFTWARE\\tvk SOFTWARE\\Tastino", "ProgramPath", Install().string());
    CUninstaller again(platform, second, Install().string());
    again.SetConfig(uninstaller.Config());
    again.Remove();
    // Each missing list is reported with its own message.
    EXPECT_TRUE(second.HasText("CANNOT OPEN files.txt"));
    EXPECT_TRUE(second.HasText("CANNOT OPEN dirs.txt"));
}

TEST_F(CUninstallerTest, EmptyAndOutsideEntriesAreSkipped)
{
    // As written, an empty entry would match every file: records and log included.
    WriteFile(Install() / "files.txt",
              "Tastino\r\n\r\n/home\r\n..\\..\\data\r\nconfig\\german.config_set_a\r\n");
    // Together the lists hold two empty lines, an absolute path and an entry climbing out of the
    // folder; the check at the end expects two unsafe-line messages for these four lines, and the
    // file outside stays.
    WriteFile(Install() / "dirs.txt", "\r\nconfig\r\n");
    WriteFile(m_env.Home() / "data", "outside the installation");
    CUninstaller uninstaller = Uninstaller();
    ASSERT_TRUE(uninstaller.ReadConfig());
    uninstaller.Remove();
    EXPECT_FALSE(fs::exists(Install() / "Tastino"));
    EXPECT_FALSE(fs::exists(Install() / "config" / "german.config_set_a"));
    EXPECT_TRUE(fs::exists(Install() / "students" / "Anna.student_a"));
    EXPECT_TRUE(fs::exists(Install() / "log" / "application.log"));
    EXPECT_TRUE(fs::exists(Install() / "config" / "text" / "lesson.text_a")); // not listed now
    EXPECT_TRUE(fs::exists(m_env.Home() / "data"));
    EXPECT_EQ(m_host.Count(IDS_UNINST_UNSAFE_LIST_LINE), 2);
}

TEST_F(CUninstallerTest, FileMatchingIsByTheEndOfTheLowerCasedPath)
{
    // Three files sit around the listed name: matching lower-cases the path and compares its end,
    // so a longer name ending in the entry and a file in a subfolder both go, while a name with
    // more after it stays.
    WriteFile(Install() / "Old-CONFIG.TXT", "a longer name ending in the entry");
    WriteFile(Install() / "help" / "config.txt", "a path ending in the entry");
    WriteFile(Install() / "config.txt.bak", "does not end in it");
    CUninstaller uninstaller = Uninstaller();
    ASSERT_TRUE(uninstaller.ReadConfig());
    uninstaller.Remove();
    EXPECT_FALSE(fs::exists(Install() / "Old-CONFIG.TXT"));
    // The help folder is gone as well, so a folder emptied by the sweep is removed.
    EXPECT_FALSE(fs::exists(Install() / "help"));
    EXPECT_TRUE(fs::exists(Install() / "config.txt.bak"));
}

TEST_F(CUninstallerTest, FoldersTheListsDoNotNameAreLeftAlone)
{
    // Installed into a folder that also holds the user's own work: files there whose names
    // end like program files are not the installation's.
    WriteFile(Install() / "Projekte" / "config.txt", "the user's own settings");
    WriteFile(Install() / "Projekte" / "alt" / "Tastino", "the user's own file");
    // A subfolder below a listed folder is not listed itself, so its file stays even though its
    // name ends like a program file.
    WriteFile(Install() / "config" / "mine" / "files.txt", "in an unlisted folder below a listed one");
    CUninstaller uninstaller = Uninstaller();
    ASSERT_TRUE(uninstaller.ReadConfig());
    uninstaller.Remove();
    EXPECT_TRUE(fs::exists(Install() / "Projekte" / "config.txt"));
    EXPECT_TRUE(fs::exists(Install() / "Projekte" / "alt" / "Tastino"));
    EXPECT_TRUE(fs::exists(Install() / "config" / "mine" / "files.txt"));
    EXPECT_FALSE(fs::exists(Install() / "config" / "text"));
    EXPECT_FALSE(fs::exists(Install() / "Tastino"));
    EXPECT_FALSE(fs::exists(Install() / "config.txt"));
    // The last word names every folder that stays: the students' data and the folders the
    // user's own files keep.
    ASSERT_EQ(m_host.m_arrMessages.back().first, IDS_UNINST_FINISHED);
    // A line break is appended so that every folder, the last one included, can be matched as its
    // path plus a slash plus a line break; this keeps a parent path from matching a longer child
    // path.
    const std::string last = m_host.m_arrMessages.back().second + "\r\n";
    for (const fs::path& stays : {Install() / "students", Install() / "log", Install() / "config", Install()})
        EXPECT_NE(last.find(stays.string() + "/\r\n"), std::string::npos) << stays << "\n" << last;
}

TEST_F(CUninstallerTest, WithoutConfigNothingIsRemoved)
{
    const std::string config = ReadAll(Install() / "config.txt");
    fs::remove(Install() / "config.txt");
    CUninstaller uninstaller = Uninstaller();
    // Without the config file, ReadConfig fails and reports it once, naming the installation
    // folder.
    EXPECT_FALSE(uninstaller.ReadConfig());
    ASSERT_EQ(m_host.Count(IDS_UNINST_NO_CONFIG), 1);
    EXPECT_NE(m_host.m_arrMessages[0].second.find(Install().string() + "/"), std::string::npos);
    // The program name in the question is then empty.
    EXPECT_NE(uninstaller.QuestionText().find("Programm \"\" deinstallieren"), std::string::npos);
    // Remove is still called; files and keys stay untouched.
    uninstaller.Remove();
    EXPECT_TRUE(fs::exists(Install() / "Tastino"));
    EXPECT_TRUE(CFileRegistry().KeyExists("SOFTWARE\\tvk SOFTWARE\\Tastino"));
    EXPECT_TRUE(CFileRegistry().KeyExists(std::string(kUninstallKey) + "\\Tastino"));
    EXPECT_EQ(m_host.Count(IDS_UNINST_REGISTRY_FAILED), 2); // no program key, no entry
}

TEST(UninstallerTexts, NeinAnswer)
{
    // The text for declining the question is static and names the program with no config read.
    EXPECT_EQ(CUninstaller::NotRemovedText(), "Das Programm \"Tastino\" wurde nicht gelöscht!");
}
