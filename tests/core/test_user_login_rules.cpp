/*
 * Tests the rules around student log-in: preselecting a student by last save time, building full
 * names, cleaning user names, checking log-ins against loaded record heads, checking new or
 * changed user data, deleting a student, and refusing a name that two records carry. The fixture
 * points the program folder at a per-process temporary tree with log and students subfolders and
 * saves real records there. LoadArrayDataUserInfo therefore reads heads from disk, and a
 * successful CheckUserLogin reads the full record. CheckUserLogin and CheckUserData return
 * numbers, with zero on success; the tests compare them against fixed values.
 */
#include "../shared/StoreDevices.h"
#include "common/ProgramPath.h"
#include "format/Data_tvkCoding.h"
#include "data/UserLoginRules.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class UserLoginRulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the name keeps concurrent test processes apart; any tree left by an
        // earlier run is removed first.
        m_dir = fs::temp_directory_path() / ("tastino_login_" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        for (const char* sub : {"log", "students"})
            fs::create_directories(m_dir / sub);
        // Set with a trailing slash; TearDown resets it to empty before removing the tree.
        SetProgramFolder(m_dir.string() + "/");
    }
    void TearDown() override
    {
        SetProgramFolder("");
        fs::remove_all(m_dir);
    }
    // Saves a record with a password and one lesson, so a successful log-in can be seen to load
    // the full record rather than just the head; the returned copy carries the file name the tests
    // use to find it on disk.
    CDataUserInfo SavedStudent(const std::string& strName, const std::string& strPassword)
    {
        CDataUserInfo user;
        user.m_strUserName = strName;
        user.m_strFirstName = "Anna";
        user.m_strLastName = "Lang";
        user.SetPassword(strPassword);
        user.m_arrDataLessons.resize(1);
        user.m_arrDataLessons[0].m_strLessonsName = "Deutsch - Standard";
        EXPECT_TRUE(user.SaveData());
        return user;
    }
    fs::path m_dir;
};

// A head holding only a name and a modification time, which is all the preselection rule reads.
CDataUserInfo Head(const std::string& strName, CTvkDateTime tm)
{
    CDataUserInfo head;
    head.m_strUserName = strName;
    head.m_tmLastModification = tm;
    return head;
}

} // namespace

TEST(UserLoginRules, LastSavedStudentIsPreselected)
{
    std::vector<CDataUserInfo> heads = {
        Head("a", CTvkDateTime(2006, 1, 1, 0, 0, 0)), Head("b", CTvkDateTime(2007, 5, 1, 0, 0, 0)),
        Head("c", CTvkDateTime(2007, 5, 1, 0, 0, 0)), Head("d", CTvkDateTime()),
    };
    // b and c share the latest time, and the earlier one wins with index 1; the
    // default-constructed time of d never wins.
    EXPECT_EQ(FindLastSavedStudent(heads), 1) << "ties keep the earlier head";
    // A default time and a 1949 time both yield -1 here, and so does an empty list.
    EXPECT_EQ(FindLastSavedStudent({Head("x", CTvkDateTime()), Head("y", CTvkDateTime(1949, 1, 1, 0, 0, 0))}), -1);
    EXPECT_EQ(FindLastSavedStudent({}), -1);
}

TEST(UserLoginRules, NamesAndForbiddenCharacters)
{
    CDataUserInfo user;
    user.m_strFirstName = "Anna";
    user.m_strLastName = "Lang";
    // Parts are joined by single spaces; an empty first name adds no leading space.
    EXPECT_EQ(JoinFullName(user), "Anna Lang");
    user.m_strMiddleName = "Maria";
    EXPECT_EQ(JoinFullName(user), "Anna Maria Lang");
    user.m_strFirstName.clear();
    EXPECT_EQ(JoinFullName(user), "Maria Lang");

    struct { const char* pszIn; const char* pszOut; bool bChanged; } cases[] = {
        {"anna", "anna", false}, {"an na", "anna", true}, {"a:n/n\\a", "anna", true},
        {"<a>?*\"|b", "ab", true}, {"J\xF6rg", "J\xF6rg", false},
    };
    for (const auto& c : cases) {
        std::string name = c.pszIn;
        EXPECT_EQ(RemoveForbiddenUserNameChars(name), c.bChanged) << c.pszIn;
        EXPECT_EQ(name, c.pszOut);
    }
}

TEST_F(UserLoginRulesTest, LoginCheck)
{
    SavedStudent("anna", "geheim");
    SavedStudent("bert", "");
    std::vector<CDataUserInfo> heads;
    // Both saved records are listed as heads, and the checks below look names up in them.
    ASSERT_EQ(LoadArrayDataUserInfo(heads), 2);

    CDataUserInfo record;
    // An unknown name and a name differing only in case give the same result, 212; a wrong
    // password gives 211.
    EXPECT_EQ(CheckUserLogin(0, heads, "otto", "", record), 212u);
    EXPECT_EQ(CheckUserLogin(0, heads, "Anna", "geheim", record), 212u) << "names compare exactly";
    EXPECT_EQ(CheckUserLogin(0, heads, "anna", "Geheim", record), 211u);
    EXPECT_EQ(CheckUserLogin(0, heads, "bert", "x", record), 211u) << "no password accepts only an empty one";
    EXPECT_TRUE(record.m_strUserName.empty()) << "a failed check leaves the record";

    // Set beforehand to show that a successful log-in clears the new-student flag.
    record.m_bNewStudent = 1;
    ASSERT_EQ(CheckUserLogin(0, heads, "anna", "geheim", record), 0u);
    EXPECT_EQ(record.m_strUserName, "anna");
    EXPECT_EQ(record.m_bNewStudent, 0);
    EXPECT_EQ(record.m_strPassword, "geheim") << "kept in memory for the user-data page";
    ASSERT_EQ(record.m_arrDataLessons.size(), 1u) << "the full record is read";
    EXPECT_EQ(CheckUserLogin(0, heads, "bert", "", record), 0u);

    // Registration resets the record once.
    ASSERT_EQ(CheckUserLogin(1, heads, "", "", record), 0u);
    EXPECT_EQ(record.m_bNewStudent, 1);
    EXPECT_TRUE(record.m_strUserName.empty());
    // The name typed in after the first registration call must survive the second call.
    record.m_strUserName = "neu";
    ASSERT_EQ(CheckUserLogin(1, heads, "", "", record), 0u);
    EXPECT_EQ(record.m_strUserName, "neu");
}

TEST_F(UserLoginRulesTest, BrokenRecordIsListedButCannotLogIn)
{
    CDataUserInfo user = SavedStudent("anna", "");
    // Keep the head, break the rest of the XML.
    CData_tvkCoding lines;
    // Reads the coded file as lines, joins them, keeps everything up to the end of the head's
    // opening tag, and appends a malformed settings tag, so the head still parses but the full
    // record does not.
    ASSERT_TRUE(testfiles::ReadCoded((m_dir / "students" / user.m_strFileName).string(), lines));
    std::string xml;
    for (const std::string& line : lines.Lines())
        xml += line;
    const size_t nHead = xml.find("<_tvk_CDataUserInfo");
    ASSERT_NE(nHead, std::string::npos);
    CData_tvkCoding broken;
    broken.AddLine(xml.substr(0, xml.find('>', nHead) + 1));
    broken.AddLine("<_tvk_CDataSettings <<<");
    ASSERT_TRUE(testfiles::WriteCoded((m_dir / "students" / user.m_strFileName).string(), broken));

    std::vector<CDataUserInfo> heads;
    // The broken record is still listed.
    ASSERT_EQ(LoadArrayDataUserInfo(heads), 1);
    CDataUserInfo record;
    record.m_strUserName = "vorher";
    // Reading the full record fails with 209, and the record passed in keeps its previous name.
    EXPECT_EQ(CheckUserLogin(0, heads, "anna", "", record), 209u);
    EXPECT_EQ(record.m_strUserName, "vorher");
}

TEST_F(UserLoginRulesTest, UserDataChecksAndDelete)
{
    CDataUserInfo anna = SavedStudent("anna", "");
    std::vector<CDataUserInfo> heads;
    ASSERT_EQ(LoadArrayDataUserInfo(heads), 1);

    CDataUserInfo record;
    record.m_bNewStudent = 1;
    record.m_strUserName = "ab";
    // Results seen here: 205 for a two-letter name, 206 when the second argument differs from the
    // set password, and 207 when the name is already among the heads.
    EXPECT_EQ(CheckUserData(record, "", heads), 205u);
    record.m_strUserName = "anna";
    record.SetPassword("eins");
    EXPECT_EQ(CheckUserData(record, "zwei", heads), 206u);
    EXPECT_EQ(CheckUserData(record, "eins", heads), 207u);
    // Names that differ only in letter case would share a file on a case-insensitive share.
    for (const char* pszName : {"Anna", "ANNA", "aNNa"}) {
        record.m_strUserName = pszName;
        EXPECT_EQ(CheckUserData(record, "eins", heads), 207u) << pszName;
    }
    record.m_strUserName = "anna2";
    EXPECT_EQ(CheckUserData(record, "eins", heads), 0u);
    // For a student no longer flagged as new, a name already among the heads is accepted.
    record.m_bNewStudent = 0;
    record.m_strUserName = "anna";
    EXPECT_EQ(CheckUserData(record, "eins", heads), 0u) << "an existing student keeps the name";

    // Deletion removes the head from the list, marks the in-memory record as deleted and leaves a
    // .bck_a copy in place of the file, so a reload lists nothing.
    EXPECT_TRUE(DeleteStudent(anna, heads));
    EXPECT_TRUE(heads.empty());
    // The record still in memory is not written again.
    EXPECT_TRUE(anna.m_bDeleted);
    EXPECT_FALSE(anna.SaveData());
    EXPECT_FALSE(fs::exists(m_dir / "students" / anna.m_strFileName));
    EXPECT_FALSE(fs::exists(m_dir / "students" / anna.m_strFileName));
    EXPECT_TRUE(fs::exists(m_dir / "students" / (anna.m_strFileName + ".bck_a")));
    std::vector<CDataUserInfo> reloaded;
    EXPECT_EQ(LoadArrayDataUserInfo(reloaded), 0);
}

// A classmate plants a record with Anna's log-in name beside hers (with a password of their own,
// without one, or the name in other letter case): neither record opens with any password and no
// lease is taken, until the teacher moves the planted one aside.
TEST_F(UserLoginRulesTest, NameThatTwoRecordsCarryLetsNobodyIn)
{
    // Each case plants a second record under a different file name, with a user name equal to the
    // saved one or differing from it only in case.
    struct SCase
    {
        const char* decoyName;
        const char* decoyPassword;
    } cases[] = {{"anna", "x"}, {"anna", ""}, {"ANNA", "x"}};
    ReleaseStudentLeases(); // of the tests before
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.decoyName) + "/" + c.decoyPassword);
        // The students folder is rebuilt for each case so the previous decoy does not linger.
        fs::remove_all(m_dir / "students");
        fs::create_directories(m_dir / "students");
        SavedStudent("anna", "geheim");
        CDataUserInfo decoy;
        decoy.m_strUserName = c.decoyName;
        decoy.SetPassword(c.decoyPassword);
        decoy.m_strFileName = std::string(c.decoyName) + "_Klassenkamerad.student_a";
        ASSERT_TRUE(decoy.SaveData().Ok());
        std::vector<CDataUserInfo> heads;
        ASSERT_EQ(LoadArrayDataUserInfo(heads), 2);

        // Every password tried, including the decoy's own and an empty one, gives
        // kMessageNameNotUnique and leaves the record empty; when the decoy has no password, the
        // empty case simply runs twice.
        for (const char* password : {"geheim", c.decoyPassword, ""}) {
            CDataUserInfo record;
            EXPECT_EQ(CheckUserLogin(0, heads, "anna", password, record), kMessageNameNotUnique) << password;
            EXPECT_TRUE(record.m_strUserName.empty());
        }
        // No file with a .lock extension appears, so no lease was taken on either record.
        for (const auto& e : fs::directory_iterator(m_dir / "students"))
            EXPECT_NE(e.path().extension(), ".lock") << "no lease taken: " << e.path();
        CDataUserInfo newcomer;
        newcomer.m_strUserName = "Anna";
        newcomer.m_bNewStudent = 1;
        // A newcomer choosing the name in another letter case is refused as taken.
        EXPECT_EQ(CheckUserData(newcomer, "", heads), 207u);

        // The decoy moved aside: Anna's own password opens her record again, the decoy's does not.
        fs::rename(m_dir / "students" / decoy.m_strFileName, m_dir / "students" / (decoy.m_strFileName + ".beiseite_a"));
        heads.clear();
        ASSERT_EQ(LoadArrayDataUserInfo(heads), 1);
        CDataUserInfo record;
        // A decoy password is tried only when the case has one, and it now fails as a wrong
        // password.
        if (*c.decoyPassword)
            EXPECT_EQ(CheckUserLogin(0, heads, "anna", c.decoyPassword, record), 211u);
        EXPECT_EQ(CheckUserLogin(0, heads, "anna", "geheim", record), 0u);
        // Leases from the successful log-in are released before the next case.
        ReleaseStudentLeases();
    }
}
