/*
 * Checks where the tutor keeps records and logs. DecideDataFolder picks a folder from plain
 * inputs: the program folder's state, HOME, XDG_DATA_HOME, TASTINO_DATA_DIR and an administrator's
 * file. PrepareDataFolder then makes that folder and its students and log sub-folders, with modes
 * that suit a private or a shared folder. OpenDataFolder does both from the environment and makes
 * the result the data folder. SetUpClassFolder prepares a class folder for an administrator, and
 * records and logs written afterwards must land in the chosen folder only.
 */
#include "../shared/TestFiles.h"

#include "store/ClassFolder.h"
#include "store/DataFolder.h"
#include "store/DataStore.h"
#include "common/HostName.h"
#include "common/Log.h"
#include "store/DataFiles.h"
#include "data/DataUserInfo.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <grp.h>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A program folder path with umlauts (UTF-8 on the file system): /home/jürgen/Übungen/Tastino/
const std::string kUmlautHome = "/home/j\xC3\xBCrgen";
// The path bytes are UTF-8, and the decision must hand them back unchanged.
const std::string kUmlautProgram = kUmlautHome + "/\xC3\x9C" "bungen/Tastino/";

// HOME and the current folder are fixed, so relative variables resolve below /home/anna/work and
// the user folder is /home/anna/.local/share/tastino/.
SDataFolderInputs Inputs(const std::string& program, bool writable, bool students)
{
    SDataFolderInputs in;
    in.m_strProgramFolder = program;
    in.m_bProgramFolderWritable = writable;
    in.m_bProgramFolderHasStudents = students;
    in.m_strHome = "/home/anna";
    in.m_strCurrentFolder = "/home/anna/work";
    return in;
}

// Takes the inputs by value and a captureless lambda as a function pointer, so each table row can
// change fields of a fresh copy.
SDataFolderInputs With(SDataFolderInputs in, void (*change)(SDataFolderInputs&))
{
    change(in);
    return in;
}

// Permission bits only; a failed stat leaves the zeroed struct, so a missing path reads as 0.
mode_t Mode(const fs::path& p)
{
    struct stat st{};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

// Returns the whole struct, for the setgid and sticky bits (07777) and the group.
struct stat Stat(const fs::path& p)
{
    struct stat st{};
    ::stat(p.c_str(), &st);
    return st;
}

// Sets the process's umask for the scope's life.
class CUmask
{
public:
    // umask returns the old mask, which the destructor puts back; the mask is process-wide, so it
    // holds for every file made in the scope.
    explicit CUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~CUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

TEST(DataFolder, Decision)
{
    using S = EDataFolderSource;
    const std::string portable = "/media/stick/Tastino/";
    const std::string system = "/usr/share/tastino/";
    // Results end in a slash. A relative TASTINO_DATA_DIR resolves below the current folder with
    // ./ dropped, and a relative DataFolder resolves below the program folder
    // (/media/stick/Tastino/ plus ../Daten gives /media/stick/Daten/). A relative XDG_DATA_HOME is
    // ignored, and only the kUserData rows are private.
    const struct
    {
        const char* pszCase;
        SDataFolderInputs in;
        std::string strFolder;
        S eSource;
        bool bPrivate;
    } cases[] = {
        {"writable program folder with students", Inputs(portable, true, true), portable, S::kProgramFolder, false},
        {"read-only program folder with students", Inputs(portable, false, true),
         "/home/anna/.local/share/tastino/", S::kUserData, true},
        {"writable program folder without students (system-wide, run as root)", Inputs(system, true, false),
         "/home/anna/.local/share/tastino/", S::kUserData, true},
        {"XDG_DATA_HOME",
         With(Inputs(system, false, false), [](SDataFolderInputs& i) { i.m_strXdgDataHome = "/data/anna"; }),
         "/data/anna/tastino/", S::kUserData, true},
        {"relative XDG_DATA_HOME is ignored",
         With(Inputs(system, false, false), [](SDataFolderInputs& i) { i.m_strXdgDataHome = "data"; }),
         "/home/anna/.local/share/tastino/", S::kUserData, true},
        {"TASTINO_DATA_DIR beats a portable folder",
         With(Inputs(portable, true, true), [](SDataFolderInputs& i) { i.m_strEnvironment = "/srv/anna/"; }),
         "/srv/anna/", S::kEnvironment, false},
        {"relative TASTINO_DATA_DIR below the current folder",
         With(Inputs(system, false, false),
              [](SDataFolderInputs& i) { i.m_strEnvironment = "daten/./tastino"; }),
         "/home/anna/work/daten/tastino/", S::kEnvironment, false},
        {"administrator's file beats a portable folder",
         With(Inputs(portable, true, true),
              [](SDataFolderInputs& i) {
                  // A comment line, a blank line and blanks around the value are skipped.
                  i.m_strAdministratorFile = "# Klassenraum\n\nDataFolder = /srv/schule/tastino \n";
              }),
         "/srv/schule/tastino/", S::kAdministrator, false},
        {"relative folder of the administrator below the program folder",
         With(Inputs(portable, false, true),
              [](SDataFolderInputs& i) { i.m_strAdministratorFile = "DataFolder=../Daten\r\n"; }),
         "/media/stick/Daten/", S::kAdministrator, false},
        {"administrator's file without a folder changes nothing",
         With(Inputs(portable, true, true),
              [](SDataFolderInputs& i) { i.m_strAdministratorFile = "# DataFolder=/srv/x\nOther=1\nDataFolder=\n"; }),
         portable, S::kProgramFolder, false},
        {"TASTINO_DATA_DIR beats the administrator",
         With(Inputs(system, false, false),
              [](SDataFolderInputs& i) {
                  // With both given, the variable wins over the administrator's file.
                  i.m_strEnvironment = "/srv/anna";
                  i.m_strAdministratorFile = "DataFolder=/srv/schule";
              }),
         "/srv/anna/", S::kEnvironment, false},
        {"program folder with umlauts, writable", Inputs(kUmlautProgram, true, true), kUmlautProgram,
         S::kProgramFolder, false},
        {"program folder with umlauts, read-only",
         With(Inputs(kUmlautProgram, false, true), [](SDataFolderInputs& i) { i.m_strHome = kUmlautHome; }),
         kUmlautHome + "/.local/share/tastino/", S::kUserData, true},
        {"neither HOME nor XDG_DATA_HOME",
         With(Inputs(system, false, false), [](SDataFolderInputs& i) { i.m_strHome.clear(); }), "", S::kNone, false},
    };
    for (const auto& c : cases) {
        const SDataFolderChoice choice = DecideDataFolder(c.in);
        EXPECT_EQ(choice.m_strFolder, c.strFolder) << c.pszCase;
        EXPECT_EQ(choice.m_eSource, c.eSource) << c.pszCase;
        EXPECT_EQ(choice.m_bPrivate, c.bPrivate) << c.pszCase;
    }
}

class DataFolderFiles : public ::testing::Test
{
protected:
    // Resets the data folder and unsets the variable, so the next test starts from the program
    // folder again.
    ~DataFolderFiles() override
    {
        SetDataFolder("");
        ::unsetenv(kDataFolderVariable);
    }
    // Adds the trailing slash that DecideDataFolder's folders carry.
    SDataFolderChoice Choice(const fs::path& folder, EDataFolderSource source, bool bPrivate) const
    {
        SDataFolderChoice c;
        c.m_strFolder = folder.string() + "/";
        c.m_eSource = source;
        c.m_bPrivate = bPrivate;
        return c;
    }

    // Declared before m_dir, which is initialised from it; members are built in declaration order.
    testfiles::CTestProgramFolder m_folder{"datafolder", {"log", "students"}};
    const fs::path m_dir = m_folder.Dir();
};

TEST_F(DataFolderFiles, FreshUserFolderIsMadePrivate)
{
    // A read-only program folder without students, so the choice is the user folder below a HOME
    // made inside the test folder.
    SDataFolderInputs in = Inputs("/usr/share/tastino/", false, false);
    in.m_strHome = (m_dir / "home").string();
    const SDataFolderChoice choice = DecideDataFolder(in);
    std::string reason;
    ASSERT_TRUE(PrepareDataFolder(choice, reason)) << reason;
    const fs::path data = m_dir / "home" / ".local" / "share" / "tastino";
    // Each checked level, .local included, is made with mode 0700.
    for (const fs::path& p : {m_dir / "home" / ".local", data, data / "students", data / "log"}) {
        EXPECT_TRUE(fs::is_directory(p)) << p;
        EXPECT_EQ(Mode(p), 0700u) << p;
    }
    // A second start finds it ready.
    EXPECT_TRUE(PrepareDataFolder(choice, reason)) << reason;
}

// The sub-folders of a shared folder are made for all its users, whatever the umask of the first
// user who starts the tutor: the folder's group, writable for it, setgid, and what the folder
// grants everybody else, its sticky bit too. The folder TASTINO_DATA_DIR names is made alike.
TEST_F(DataFolderFiles, SharedFoldersAreMadeForTheGroupWhateverTheUmask)
{
    // Root may give the folder any group; anybody else a group of their own.
    const gid_t group = ::geteuid() == 0 ? 100 : ::getegid();
    // Setgid is added to a world-writable sticky folder (01777 gives 03777), and group folders
    // keep their mode. A record is readable for the group and gets read for others only where the
    // folder grants it: 0644 under 01777 or 02775, 0640 under 02770.
    const struct
    {
        const char* pszCase;
        mode_t nTopMode;
        mode_t nUmask;
        mode_t nExpected;
        mode_t nFileMode; // of a record saved there: readable for the class, whatever the umask
    } cases[] = {
        {"writable for all, sticky; umask 022", 01777, 022, 03777, 0644},
        {"writable for all, sticky; umask 077", 01777, 077, 03777, 0644},
        {"the class's group; umask 022", 02770, 022, 02770, 0640},
        {"the class's group; umask 077", 02770, 077, 02770, 0640},
        {"the class's group, readable for all; umask 077", 02775, 077, 02775, 0644},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        // A fresh folder for each case: class1, class2 and so on.
        const fs::path top = m_dir / ("class" + std::to_string(++n));
        fs::create_directory(top);
        // A uid of -1 leaves the owner as it is and sets only the group.
        ASSERT_EQ(::chown(top.c_str(), static_cast<uid_t>(-1), group), 0);
        ASSERT_EQ(::chmod(top.c_str(), c.nTopMode), 0);
        // The mask holds until the end of this iteration.
        CUmask mask(c.nUmask);
        SDataFolderProblem problem;
        ASSERT_TRUE(PrepareDataFolder(Choice(top, EDataFolderSource::kAdministrator, false), problem))
            << problem.LogText();
        for (const char* sub : {"students", "log"}) {
            const struct stat st = Stat(top / sub);
            EXPECT_EQ(st.st_mode & 07777, c.nExpected) << sub;
            EXPECT_EQ(st.st_gid, group) << sub;
        }
        CDataStore store;
        const fs::path record = top / "students" / "anna.student_a";
        ASSERT_TRUE(store.WriteFile(record.string(), std::string("v1")));
        EXPECT_EQ(Stat(record).st_mode & 07777, c.nFileMode);
        EXPECT_EQ(Stat(record).st_gid, group);
        ::chmod(record.c_str(), 0600); // made by an older version under umask 077
        // Rewriting the record brings back the class mode, so the mode is set on each write, not
        // only when the file is made.
        ASSERT_TRUE(store.WriteFile(record.string(), std::string("v2")));
        EXPECT_EQ(Stat(record).st_mode & 07777, c.nFileMode);
    }
    // In a folder of this user alone the umask decides, as before.
    {
        CUmask mask(077);
        CDataStore store;
        ASSERT_TRUE(store.WriteFile((m_dir / "students" / "own.student_a").string(), std::string("v1")));
        EXPECT_EQ(Stat(m_dir / "students" / "own.student_a").st_mode & 07777, 0600u);
    }
    // Each computer and user writes a log of its own there (another user's file could not be
    // written).
    SetDataFolder((m_dir / "class1").string());
    WriteToAppLog(0, kLogTypingTutorial, "one of several users");
    EXPECT_NE(testfiles::ReadFileBytes(m_dir / "class1" / "log" / ("application." + LocalHostName() + "." +
                                                                   LocalUserName() + ".log"))
                  .find("one of several users"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(m_dir / "class1" / "log" / "application.log"));

    // A folder TASTINO_DATA_DIR names, made with its parents under umask 077.
    CUmask mask(077);
    const fs::path parent = m_dir / "schule";
    fs::create_directory(parent);
    ASSERT_EQ(::chmod(parent.c_str(), 0755), 0);
    ::setenv(kDataFolderVariable, (parent / "klasse" / "daten").c_str(), 1);
    SDataFolderChoice choice;
    SDataFolderProblem problem;
    ASSERT_TRUE(OpenDataFolder(choice, problem)) << problem.LogText();
    for (const fs::path& p : {parent / "klasse", parent / "klasse" / "daten", parent / "klasse" / "daten" / "students"})
        EXPECT_EQ(Stat(p).st_mode & 07777, 02775u) << p;
}

// A folder that cannot be used is named exactly, with the system's reason.
TEST_F(DataFolderFiles, TheFolderThatFailsIsNamedWithTheReason)
{
    fs::create_directories(m_dir / "class");
    // A file named log stands where a sub-folder must be, so the problem names it with a trailing
    // slash and the ENOTDIR text.
    std::ofstream(m_dir / "class" / "log") << "x";
    SDataFolderProblem problem;
    EXPECT_FALSE(PrepareDataFolder(Choice(m_dir / "class", EDataFolderSource::kAdministrator, false), problem));
    EXPECT_EQ(problem.m_strFolder, (m_dir / "class" / "log").string() + "/");
    EXPECT_EQ(problem.m_strReason, std::strerror(ENOTDIR));
    if (::geteuid() != 0) { // root writes everywhere
        fs::remove(m_dir / "class" / "log");
        fs::create_directories(m_dir / "class" / "log");
        ::chmod((m_dir / "class" / "students").c_str(), 0555);
        EXPECT_FALSE(PrepareDataFolder(Choice(m_dir / "class", EDataFolderSource::kAdministrator, false), problem));
        EXPECT_EQ(problem.m_strFolder, (m_dir / "class" / "students").string() + "/");
        EXPECT_EQ(problem.m_strReason, std::strerror(EACCES));
        ::chmod((m_dir / "class" / "students").c_str(), 0755);
    }
}

// The administrator's set-up of a class folder: the class folder readable, "students" and "log"
// writable for the class with the sticky bit, "teacher" for the teacher alone; a folder changed
// by hand is put right by a second run; an unknown group is named.
TEST_F(DataFolderFiles, ClassFolderSetUp)
{
    // Root can give the folders group 100; other users use their own effective group, whose name
    // the set-up is given.
    const group* pGroup = ::getgrgid(::geteuid() == 0 ? 100 : ::getegid());
    ASSERT_NE(pGroup, nullptr);
    const std::string groupName = pGroup->gr_name;
    const gid_t gid = pGroup->gr_gid;
    const struct
    {
        const char* pszCase;
        std::string strGroup;
        mode_t nTop, nShared, nTeacher;
    } cases[] = {
        {"for everybody", "", 0755, 01777, 0755},
        {"for a group", groupName, 02750, 03770, 02750},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        SClassFolderSetup setup;
        setup.m_strFolder = (m_dir / ("schule" + std::to_string(++n)) / "7a").string();
        setup.m_strGroup = c.strGroup;
        std::string report, error;
        // The set-up must reach the table's modes even under umask 077.
        CUmask mask(077);
        ASSERT_TRUE(SetUpClassFolder(setup, report, error)) << error;
        ::chmod((setup.m_strFolder + "/students").c_str(), 0700); // changed by hand
        // The second run must put the students folder, closed to 0700 by hand, back to the table's
        // mode.
        ASSERT_TRUE(SetUpClassFolder(setup, report, error)) << error;
        const fs::path top = setup.m_strFolder;
        EXPECT_EQ(Stat(top).st_mode & 07777, c.nTop);
        EXPECT_EQ(Stat(top / "students").st_mode & 07777, c.nShared);
        EXPECT_EQ(Stat(top / "log").st_mode & 07777, c.nShared);
        EXPECT_EQ(Stat(top / "teacher").st_mode & 07777, c.nTeacher);
        if (!c.strGroup.empty())
            for (const char* sub : {"students", "log", "teacher"})
                EXPECT_EQ(Stat(top / sub).st_gid, gid) << sub;
        // The report names the teacher folder, and the advice text must hold each listed word.
        EXPECT_NE(report.find(setup.m_strFolder + "/teacher"), std::string::npos) << report;
        const std::string advice = ClassFolderAdvice(setup);
        for (const char* pszWord : {"tastino-klasse --lehrerpasswort", "create mask", "directory mask", "force group",
                                    "multiuser", "nfs"})
            EXPECT_NE(advice.find(pszWord), std::string::npos) << pszWord;
    }
    SClassFolderSetup unknown;
    unknown.m_strFolder = (m_dir / "schule3").string();
    unknown.m_strGroup = "keine-solche-gruppe";
    std::string report, error;
    // An unknown group fails before anything is made: the error names it, and schule3 does not
    // exist.
    EXPECT_FALSE(SetUpClassFolder(unknown, report, error));
    EXPECT_NE(error.find("keine-solche-gruppe"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(m_dir / "schule3"));
}

// A folder of this user alone keeps the user's own log name and the teacher password beside the
// records; group write is allowed only for the user's private group.
TEST_F(DataFolderFiles, FolderOfThisUserAlone)
{
    const fs::path folder = m_dir / "own";
    fs::create_directory(folder);
    const group* pOwn = ::getgrgid(::getegid());
    // The user's group counts as private when it bears the user's name and lists no members;
    // gr_mem is a null-ended array, so an empty list has a null first entry.
    const bool bPrivateGroup = pOwn && LocalUserName() == pOwn->gr_name && !(pOwn->gr_mem && pOwn->gr_mem[0]);
    // Group write counts as alone only with the private group found above; a class's group or
    // write for everybody never does.
    const struct
    {
        const char* pszCase;
        mode_t nMode;
        gid_t group;
        bool bAlone;
    } cases[] = {
        {"the user's, closed", 0755, ::getegid(), true},
        {"writable for everybody", 01777, ::getegid(), false},
        {"writable for the user's own group", 02775, ::getegid(), bPrivateGroup},
        {"writable for a class's group", 02775, 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        if (c.group != ::getegid() && ::geteuid() != 0)
            continue; // only root gives a folder another group
        ASSERT_EQ(::chown(folder.c_str(), static_cast<uid_t>(-1), c.group), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.nMode), 0);
        EXPECT_EQ(FolderOfThisUserAlone(folder.string()), c.bAlone);
    }
}

TEST_F(DataFolderFiles, UnusableFoldersAreReportedAndNothingIsMade)
{
    std::ofstream(m_dir / "file") << "x";
    // A folder below a file, a folder that is a file and an empty choice each fail with a
    // non-empty reason.
    const struct
    {
        const char* pszCase;
        SDataFolderChoice choice;
    } cases[] = {
        {"below a file", Choice(m_dir / "file" / "tastino", EDataFolderSource::kEnvironment, true)},
        {"the folder is a file", Choice(m_dir / "file", EDataFolderSource::kAdministrator, false)},
        {"no folder at all", SDataFolderChoice{}},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(PrepareDataFolder(c.choice, reason)) << c.pszCase;
        EXPECT_FALSE(reason.empty()) << c.pszCase;
    }
    // "students" as a file in an otherwise fine folder.
    fs::create_directories(m_dir / "shared");
    std::ofstream(m_dir / "shared" / "students") << "x";
    std::string reason;
    // A file called students in an otherwise usable folder fails with a reason that names
    // students.
    EXPECT_FALSE(PrepareDataFolder(Choice(m_dir / "shared", EDataFolderSource::kAdministrator, false), reason));
    EXPECT_NE(reason.find("students"), std::string::npos) << reason;
}

TEST_F(DataFolderFiles, ProgramFolderIsUsedAsItIs)
{
    // With the program folder as source nothing is made, so the removed log folder stays away.
    fs::remove_all(m_dir / "log");
    std::string reason;
    EXPECT_TRUE(PrepareDataFolder(Choice(m_dir, EDataFolderSource::kProgramFolder, false), reason)) << reason;
    EXPECT_FALSE(fs::exists(m_dir / "log"));
}

TEST_F(DataFolderFiles, OpenFollowsTheEnvironmentOrLeavesEverythingAsItWas)
{
    // Not opened: the data folder is the program folder.
    EXPECT_EQ(GetDataFolder(), m_dir.string() + "/");
    std::ofstream(m_dir / "file") << "x";
    ::setenv(kDataFolderVariable, (m_dir / "file" / "sub").c_str(), 1);
    SDataFolderChoice choice;
    std::string reason;
    // The variable names a path below a file, so opening fails; the message still shows that path
    // with a slash, and the data folder stays the program folder.
    EXPECT_FALSE(OpenDataFolder(choice, reason));
    EXPECT_EQ(DataFolderForMessage(choice), (m_dir / "file" / "sub").string() + "/");
    EXPECT_EQ(GetDataFolder(), m_dir.string() + "/");

    const fs::path data = m_dir / "me";
    ::setenv(kDataFolderVariable, data.c_str(), 1);
    // A missing folder named by the variable is made and becomes the data folder, and the log line
    // names its source.
    ASSERT_TRUE(OpenDataFolder(choice, reason)) << reason;
    EXPECT_EQ(GetDataFolder(), data.string() + "/");
    EXPECT_EQ(DataFolderLogLine(choice), "RunTastino data folder " + data.string() + "/ (named by TASTINO_DATA_DIR)");
}

TEST_F(DataFolderFiles, RecordsAndLogGoToTheDataFolderOnly)
{
    // A data folder with umlauts and a student whose names are 8-bit text.
    const fs::path data = m_dir / "J\xC3\xBCrgens Daten";
    fs::create_directories(data / "students");
    fs::create_directories(data / "log");
    SetDataFolder(data.string());
    // The 8-bit file name is turned into UTF-8 for the path, so 0xFC becomes 0xC3 0xBC, while the
    // folder part stays as given.
    EXPECT_EQ(GetDataFilePath("students", "j\xFCrgen.student_a"), data.string() + "/students/j\xC3\xBCrgen.student_a");

    CDataUserInfo user;
    user.m_strUserName = "j\xFCrgen";
    user.m_strFirstName = "J\xFCrgen";
    user.m_strLastName = "Gro\xDF";
    // SaveData without a store writes below the data folder set above.
    ASSERT_TRUE(user.SaveData());
    WriteToAppLog(0, kLogTypingTutorial, "written to the data folder");

    EXPECT_TRUE(fs::exists(data / "students" / FileNameToSystem(user.m_strFileName)));
    // The program folder's own students and log folders stay empty.
    EXPECT_TRUE(fs::is_empty(m_dir / "students"));
    EXPECT_TRUE(fs::is_empty(m_dir / "log"));
    // In this folder the log keeps the plain application.log name.
    EXPECT_NE(testfiles::ReadFileBytes(data / "log" / "application.log").find("written to the data folder"),
              std::string::npos);
    std::vector<CDataUserInfo> heads;
    // Loading all records finds exactly the one saved.
    EXPECT_EQ(LoadArrayDataUserInfo(heads), 1);
}
