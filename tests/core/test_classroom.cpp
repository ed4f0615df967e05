#include "../shared/StoreDevices.h"
#include "../shared/ClassroomFixtures.h"
#include "../shared/TestFiles.h"

#include "classroom/ClassTable.h"
#include "classroom/StudentFigures.h"
#include "store/TeacherPassword.h"
#include "store/DataFiles.h"
#include "data/StudentSummary.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <map>

namespace fs = std::filesystem;
using namespace classroom_fixtures;

namespace {

class ClassroomTest : public ::testing::Test
{
protected:
    fs::path Students() const { return m_folder.Dir() / "students"; }
    std::string Folder() const { return Students().string(); }
    std::string Save(CDataUserInfo& user)
    {
        EXPECT_TRUE(user.SaveData());
        return (Students() / FileNameToSystem(user.m_strFileName)).string();
    }
    // Every file of the folder with its size and time: the overview must leave them as they are.
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Snapshot() const
    {
        std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
        for (const auto& e : fs::directory_iterator(Students()))
            files[e.path().filename().string()] = {e.file_size(), e.last_write_time()};
        return files;
    }

    testfiles::CTestProgramFolder m_folder{"classroom", {"log", "students"}};
    CDataStore m_store;
};

// A class with every kind of record: summaries that fit, a summary missing, a summary that no
// longer fits its record (the record was copied in by hand), and a file that is no record.
TEST_F(ClassroomTest, GeneratedClassReadsEveryKindOfRecord)
{
    std::vector<CDataUserInfo> students;
    for (int i = 0; i < 5; ++i) {
        students.push_back(MakeClassStudent(i, 3 * i));
        Save(students.back());
    }
    fs::remove(StudentSummaryPath(Save(students[1])));
    // Student 2's record replaced by another version without its program: the summary is stale.
    {
        CDataUserInfo newer = students[2];
        AddNumberedTry(newer, 6);
        std::string xml;
        WriteXml(newer, xml);
        CData_tvkCoding file;
        file.AddLine(xml);
        ASSERT_TRUE(testfiles::WriteCoded((Students() / FileNameToSystem(newer.m_strFileName)).string(), file));
        students[2] = newer;
    }
    std::ofstream(Students() / "kaputt.student_a") << "no record";
    const auto before = Snapshot();

    std::vector<SClassRow> rows = ReadClass(m_store, Folder(), 3);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(Snapshot(), before) << "the overview wrote into the folder";

    int unreadable = 0;
    for (const SClassRow& row : rows) {
        if (!row.m_bReadable) {
            ++unreadable;
            EXPECT_EQ(row.m_strSystemName, "kaputt.student_a");
            EXPECT_EQ(ClassCellText(row, kColName), "nicht lesbar: kaputt.student_a");
            EXPECT_EQ(ClassCellText(row, kColTries), "");
            continue;
        }
        const int i = std::atoi(row.m_summary.m_strUserName.substr(1).c_str());
        SCOPED_TRACE(row.m_summary.m_strUserName);
        SStudentSummary expected = MakeStudentSummary(students[static_cast<size_t>(i)]);
        SStudentSummary got = row.m_summary;
        got.m_nRecordSize = got.m_nRecordMtimeNs = expected.m_nRecordSize = expected.m_nRecordMtimeNs = -1;
        got.m_nRecordOwner = expected.m_nRecordOwner = -1;
        got.m_strRecordTail = expected.m_strRecordTail = "";
        EXPECT_EQ(got, expected);
        EXPECT_EQ(row.m_bFromSummary, i != 1 && i != 2);
        EXPECT_EQ(row.m_bSummaryMismatch, i == 2) << "a summary that lay there but did not fit is marked";
    }
    EXPECT_EQ(unreadable, 1);

    const SClassRow& s4 = *std::find_if(rows.begin(), rows.end(), [](const SClassRow& r) {
        return r.m_summary.m_strUserName == "s0004";
    });
    const std::vector<std::pair<int, std::string>> cells = {
        {kColName, "s0004 (Sch\xC3\xBCler 4)"}, {kColKeyboard, "Deutsch"}, {kColLevel, "2"},
        {kColLesson, "4 von 20"},               {kColTries, "12"},           {kColLastSpeed, "163,0"},
        {kColLimitsMet, "ja"},                  {kColLastError, "0,80"},     {kColTime, "0:09:06"},
        {kColBestSpeed, "177,0"},               {kColLastPractice, "01.01.2026 17:09"},
    };
    for (const auto& [column, text] : cells)
        EXPECT_EQ(ClassCellText(s4, column), text) << ClassColumnTitle(column);
}

// A record replaced by its student's computer while the overview reads it is read again: the
// row shows the new record whole, never a mixture.
TEST_F(ClassroomTest, RecordReplacedWhileReadIsReadAgain)
{
    CDataUserInfo student = MakeClassStudent(7, 4);
    const std::string path = Save(student);
    fs::remove(StudentSummaryPath(path));
    // The device of the overview's store replaces the record right after each read of it.
    int replaced = 0;
    testfiles::CFaultyDevice device;
    CDataStore store(device);
    device.m_fnAfterReadClose = [&](const std::string& p) {
        if (p.find(".student_a") == std::string::npos || p.find(".summary") != std::string::npos)
            return;
        if (replaced++ == 0) {
            AddNumberedTry(student, 4);
            AddNumberedTry(student, 5);
            ASSERT_TRUE(student.SaveData());
            fs::remove(StudentSummaryPath(p));
            // A different time even on a coarse clock.
            fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(2));
        }
    };
    const SClassRow row = ReadClassRow(store, Folder(), FileNameToSystem(student.m_strFileName));
    EXPECT_GE(replaced, 2);
    ASSERT_TRUE(row.m_bReadable);
    EXPECT_EQ(row.m_summary.m_nTries, 6);
}

TEST_F(ClassroomTest, SortAndFilter)
{
    std::vector<SClassRow> rows;
    const int tries[] = {5, 0, 9, 2};
    for (int i = 0; i < 4; ++i) {
        SClassRow row;
        row.m_bReadable = true;
        row.m_summary = MakeStudentSummary(MakeClassStudent(i, tries[i]));
        rows.push_back(row);
    }
    rows[3].m_summary.m_strFullName = "\xC4nne \xD6zdemir"; // 8-bit: Änne Özdemir
    SClassRow broken;
    broken.m_strSystemName = "zz.student_a";
    rows.insert(rows.begin(), broken);

    auto names = [](const std::vector<SClassRow>& r) {
        std::string out;
        for (const SClassRow& row : r)
            out += (row.m_bReadable ? row.m_summary.m_strUserName : std::string("?")) + " ";
        return out;
    };
    struct SSort
    {
        int nColumn;
        bool bAscending;
        const char* pszOrder;
    } sorts[] = {
        {kColTries, true, "s0001 s0003 s0000 s0002 ? "},
        {kColTries, false, "s0002 s0000 s0003 s0001 ? "},
        {kColName, false, "s0003 s0002 s0001 s0000 ? "},
        {kColLastSpeed, true, "s0001 s0003 s0000 s0002 ? "},
    };
    for (const SSort& s : sorts) {
        SortClassRows(rows, s.nColumn, s.bAscending);
        EXPECT_EQ(names(rows), s.pszOrder) << ClassColumnTitle(s.nColumn) << " " << s.bAscending;
    }
    struct SFilter
    {
        const char* pszSearch;
        const char* pszMatches;
    } filters[] = {
        {"", "s0002 s0000 s0003 s0001 ? "}, {"S0003", "s0003 "}, {"\xC3\xB6zdem", "s0003 "}, // "özdem"
        {"SCH\xC3\x9C", "s0002 s0000 s0001 "}, {"zz.stud", "? "}, {"nobody", ""},
    };
    SortClassRows(rows, kColTries, false);
    for (const SFilter& f : filters) {
        std::vector<SClassRow> shown;
        for (const SClassRow& row : rows)
            if (ClassRowMatches(row, f.pszSearch))
                shown.push_back(row);
        EXPECT_EQ(names(shown), f.pszMatches) << f.pszSearch;
    }
}

TEST_F(ClassroomTest, CsvExport)
{
    SClassRow row;
    row.m_bReadable = true;
    row.m_summary = MakeStudentSummary(MakeClassStudent(3, 4));
    row.m_summary.m_strKeyboard = "Deutsch; \"neu\"";
    SClassRow broken;
    broken.m_strSystemName = "x.student_a";
    const std::string path = (m_folder.Dir() / "klasse.csv").string();
    SStoreResult result = WriteClassTableCsv(m_store, path, {row, broken});
    ASSERT_TRUE(result.Ok()) << result.LogText();
    const std::string text = testfiles::ReadFileBytes(path);
    const std::string header = "\xEF\xBB\xBFName;Tastatur;Stufe;Lektion;Versuche;\xC3\x9C"
                               "bungszeit;Letzte Geschwindigkeit;Beste Geschwindigkeit;"
                               "Letzte Fehlerrate [%];Limits erreicht;Zuletzt ge\xC3\xBC" "bt\r\n";
    ASSERT_EQ(text.substr(0, header.size()), header);
    const std::string first = text.substr(header.size(), text.find("\r\n", header.size()) + 2 - header.size());
    EXPECT_EQ(first, "s0003 (Sch\xC3\xBCler 3);\"Deutsch; \"\"neu\"\"\";2;2 von 20;4;0:02:46;121,0;121,0;0,80;ja;"
                     "01.01.2026 11:03\r\n");
    EXPECT_TRUE(text.ends_with("nicht lesbar: x.student_a;;;;;;;;;;\r\n"));
    result = WriteClassTableCsv(m_store, (m_folder.Dir() / "nofolder" / "k.csv").string(), {row});
    EXPECT_EQ(result.m_eFailure, EStoreFailure::kMissing);
    EXPECT_FALSE(result.LogText().empty());
}

TEST_F(ClassroomTest, SummaryFollowsTheRecord)
{
    CDataUserInfo student = MakeClassStudent(5, 2);
    const std::string path = Save(student);
    SStudentSummary summary;
    ASSERT_TRUE(ReadStudentSummary(path, summary));
    EXPECT_TRUE(StudentSummaryIsFresh(summary, path));
    EXPECT_EQ(summary.m_nTries, 2);
    // Round trip with awkward names; a summary cut short is none.
    SStudentSummary odd = summary;
    odd.m_strFullName = "a%b\r\nc=d";
    SStudentSummary back;
    ASSERT_TRUE(ParseStudentSummary(FormatStudentSummary(odd), back));
    EXPECT_EQ(back, odd);
    const std::string text = FormatStudentSummary(odd);
    EXPECT_FALSE(ParseStudentSummary(text.substr(0, text.size() - 4), back));
    // The record changes: the old summary no longer fits.
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
    EXPECT_FALSE(StudentSummaryIsFresh(summary, path));
}

// The student's page: every character over all tries, and every try of every series in time order.
TEST(StudentFigures, CharactersAndTriesOverAllSeries)
{
    CDataUserInfo user;
    CDataLessonResults a, b;
    a.m_strOriginalText = "aab";
    a.m_mapErrorCharacters['a'] = "sq";
    a.m_mapAverageCharacterSpeed['a'] = 600;
    a.m_mapAverageCharacterSpeed['b'] = 100;
    a.m_tmLessonCompleted = CTvkDateTime(2026, 3, 2, 10, 0, 0);
    b.m_strOriginalText = "b";
    b.m_mapAverageCharacterSpeed['b'] = 300;
    b.m_tmLessonCompleted = CTvkDateTime(2026, 3, 1, 10, 0, 0);
    for (const CDataLessonResults* r : {&a, &b}) {
        CDataLessons series;
        series.m_strLessonsName = r == &a ? "eins" : "zwei";
        series.m_arrDataOneLessonResults.emplace_back().AddTry(*r, 0, false, true);
        user.m_arrDataLessons.push_back(series);
    }
    const std::vector<SCharacterFigure> figures = StudentCharacterFigures(user);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].m_ch, 'a');
    EXPECT_EQ(figures[0].m_nCount, 2);
    EXPECT_EQ(figures[0].m_nErrors, 2);
    EXPECT_DOUBLE_EQ(figures[0].m_fErrorPercent, 100.0);
    EXPECT_DOUBLE_EQ(figures[0].m_fAverageMs, 300.0);
    EXPECT_EQ(figures[1].m_nCount, 2);
    EXPECT_DOUBLE_EQ(figures[1].m_fAverageMs, 200.0);
    const std::vector<STryListEntry> tries = StudentTryList(user);
    ASSERT_EQ(tries.size(), 2u);
    EXPECT_EQ(tries[0].m_strSeries, "zwei");
    EXPECT_EQ(tries[1].m_strSeries, "eins");
}

TEST_F(ClassroomTest, TeacherPassword)
{
    EXPECT_FALSE(TeacherPasswordIsSet());
    EXPECT_FALSE(CheckTeacherPassword(""));
    EXPECT_FALSE(SetTeacherPassword("abc")) << "too short";
    EXPECT_FALSE(TeacherPasswordIsSet());
    ASSERT_TRUE(SetTeacherPassword("L\xC3\xA4rm42"));
    EXPECT_TRUE(TeacherPasswordIsSet());
    struct SCase
    {
        const char* pszTyped;
        bool bAccepted;
    } cases[] = {{"L\xC3\xA4rm42", true}, {"l\xC3\xA4rm42", false}, {"", false}, {"L\xC3\xA4rm42 ", false}};
    for (const SCase& c : cases)
        EXPECT_EQ(CheckTeacherPassword(c.pszTyped), c.bAccepted) << c.pszTyped;
    EXPECT_EQ(testfiles::ReadFileBytes(TeacherPasswordPath()).find("rm42"), std::string::npos);
    EXPECT_FALSE(ChangeTeacherPassword("falsch", "neues1"));
    EXPECT_TRUE(ChangeTeacherPassword("L\xC3\xA4rm42", "neues1"));
    EXPECT_TRUE(CheckTeacherPassword("neues1"));
    EXPECT_FALSE(CheckTeacherPassword("L\xC3\xA4rm42"));
}

// Where the teacher's password lives and when it is trusted: in the teacher folder of a class
// folder, in a data folder of this user alone, else in the computer's configuration folder; a
// file or folder another user could write is refused, and a missing or garbled password is no
// first use where students' records are at stake.
TEST_F(ClassroomTest, TeacherPasswordLivesWhereStudentsCannotWrite)
{
    const fs::path data = m_folder.Dir();
    const fs::path config = data / "etc";
    fs::create_directories(config);
    ::setenv("TASTINO_CONFIG_DIR", config.c_str(), 1);
    struct SEnvironment
    {
        ~SEnvironment() { ::unsetenv("TASTINO_CONFIG_DIR"); }
    } restore;
    CDataUserInfo student = MakeClassStudent(1, 1);
    Save(student);

    // The user's own folder: the password beside the records, set on first use.
    EXPECT_TRUE(DataFolderIsPrivate());
    EXPECT_EQ(TeacherPasswordPath(), (data / "teacher.password").string());
    EXPECT_TRUE(TeacherPasswordFirstUseAllowed(m_store));

    // A class folder (writable for others): the computer's configuration folder; an old file in
    // the data folder is no longer read, and with records there is no first use.
    ASSERT_TRUE(SetTeacherPassword(m_store, "alt-geheim"));
    fs::permissions(data, fs::perms::all);
    EXPECT_FALSE(DataFolderIsPrivate());
    EXPECT_EQ(TeacherPasswordPath(), (config / "teacher.password").string());
    EXPECT_EQ(IgnoredOldTeacherPasswordPath(), (data / "teacher.password").string());
    EXPECT_EQ(TeacherPasswordState(m_store), ETeacherPasswordState::kMissing);
    EXPECT_FALSE(TeacherPasswordFirstUseAllowed(m_store));
    EXPECT_FALSE(CheckTeacherPassword(m_store, "alt-geheim"));
    std::ofstream(config / "teacher.password") << "kaputt";
    EXPECT_EQ(TeacherPasswordState(m_store), ETeacherPasswordState::kGarbled);
    EXPECT_FALSE(TeacherPasswordFirstUseAllowed(m_store));

    // The teacher folder of a class folder.
    fs::create_directories(data / "teacher");
    fs::permissions(data / "teacher", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    const fs::path file = data / "teacher" / "teacher.password";
    EXPECT_EQ(TeacherPasswordPath(), file.string());
    ASSERT_TRUE(SetTeacherPassword(m_store, "Lehrer-42"));
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(TeacherPasswordState(m_store), ETeacherPasswordState::kSet);
    EXPECT_TRUE(CheckTeacherPassword(m_store, "Lehrer-42"));

    struct SCase
    {
        const char* pszWhat;
        std::function<void()> fnBreak, fnMend;
        const char* pszWhy;
        bool bRootOnly;
    } cases[] = {
        {"file writable for others", [&] { fs::permissions(file, fs::perms::others_write, fs::perm_options::add); },
         [&] { fs::permissions(file, fs::perms::others_write, fs::perm_options::remove); }, "Rechte 0646", false},
        {"teacher folder writable for the group",
         [&] { fs::permissions(data / "teacher", fs::perms::group_write, fs::perm_options::add); },
         [&] { fs::permissions(data / "teacher", fs::perms::group_write, fs::perm_options::remove); },
         "kann von anderen Benutzern beschrieben werden (Rechte 0775)", false},
        {"file of a student", [&] { ASSERT_EQ(::chown(file.c_str(), 4711, static_cast<gid_t>(-1)), 0); },
         [&] { ASSERT_EQ(::chown(file.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0); }, "gehört dem Benutzer",
         true},
        {"teacher folder of a student",
         [&] { ASSERT_EQ(::chown((data / "teacher").c_str(), 4711, static_cast<gid_t>(-1)), 0); },
         [&] { ASSERT_EQ(::chown((data / "teacher").c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0); },
         "gehört dem Benutzer", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        if (c.bRootOnly && ::geteuid() != 0)
            continue;
        c.fnBreak();
        std::string why;
        EXPECT_EQ(TeacherPasswordState(m_store, &why), ETeacherPasswordState::kUntrusted);
        EXPECT_NE(why.find(c.pszWhy), std::string::npos) << why;
        EXPECT_FALSE(CheckTeacherPassword(m_store, "Lehrer-42"));
        EXPECT_FALSE(TeacherPasswordFirstUseAllowed(m_store));
        c.fnMend();
        EXPECT_TRUE(CheckTeacherPassword(m_store, "Lehrer-42"));
    }
    // In a class folder closed to others the administrator may give the teacher folder and the
    // file to the teacher's account.
    if (::geteuid() == 0) {
        fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        ASSERT_EQ(::chown((data / "teacher").c_str(), 4711, static_cast<gid_t>(-1)), 0);
        ASSERT_EQ(::chown(file.c_str(), 4711, static_cast<gid_t>(-1)), 0);
        EXPECT_EQ(TeacherPasswordState(m_store), ETeacherPasswordState::kSet);
        EXPECT_TRUE(CheckTeacherPassword(m_store, "Lehrer-42"));
    }
}

} // namespace

namespace {

void WriteBytes(const std::string& strPath, const std::string& strBytes)
{
    std::ofstream(strPath, std::ios::binary | std::ios::trunc) << strBytes;
}

} // namespace

// A summary is taken only while it fits its record: times a share keeps in coarser steps still
// fit; a record changed at its end, a summary of another user (a classmate's forgery) or of an
// older program does not, and its row is then read from the record and marked. Read with
// rewriting, the summary made from the record is written and fits the next time.
TEST_F(ClassroomTest, SummaryIsTrustedOnlyWhereItFits)
{
    CDataUserInfo student = MakeClassStudent(7, 4);
    const std::string path = Save(student);
    const std::string name = FileNameToSystem(student.m_strFileName);
    SStudentSummary genuine;
    ASSERT_TRUE(ReadStudentSummary(m_store, path, genuine));
    const std::string genuineText = testfiles::ReadFileBytes(StudentSummaryPath(path));
    const std::string recordBytes = testfiles::ReadFileBytes(path);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    const timespec written = st.st_mtim;

    auto setTime = [&](long nStepNs) {
        timespec times[2] = {written, written};
        if (nStepNs >= 1000000000L) {
            times[1].tv_sec -= times[1].tv_sec % (nStepNs / 1000000000L);
            times[1].tv_nsec = 0;
        } else {
            times[1].tv_nsec -= times[1].tv_nsec % nStepNs;
        }
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    auto restore = [&] {
        WriteBytes(path, recordBytes);
        fs::remove(StudentSummaryPath(path)); // made anew: this user's
        WriteBytes(StudentSummaryPath(path), genuineText);
        timespec times[2] = {written, written};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };

    struct SCase
    {
        const char* what;
        std::function<void()> change;
        bool fromSummary;
    } cases[] = {
        {"as written", [] {}, true},
        {"time in SMB's 100 ns", [&] { setTime(100); }, true},
        {"time in FAT's 2 s", [&] { setTime(2000000000L); }, true},
        {"record changed at its end, same size, time in SMB's steps",
         [&] {
             std::string changed = recordBytes;
             changed[changed.size() - 3] ^= 0x55;
             WriteBytes(path, changed);
             setTime(100);
         },
         false},
        {"another size", [&] { WriteBytes(path, recordBytes + "x"); setTime(1); }, false},
        {"summary of an older program",
         [&] {
             SStudentSummary old = genuine;
             old.m_strRecordTail.clear();
             old.m_nRecordOwner = -1;
             WriteBytes(StudentSummaryPath(path), FormatStudentSummary(old));
         },
         false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        restore();
        c.change();
        const SClassRow row = ReadClassRow(m_store, Folder(), name);
        EXPECT_EQ(row.m_bFromSummary, c.fromSummary);
        EXPECT_EQ(row.m_bSummaryMismatch, !c.fromSummary && row.m_bReadable);
    }

    // A classmate's forgery: the genuine tag copied, perfect figures and a formula for a name, the
    // file the classmate's own.
    restore();
    SStudentSummary forged = genuine;
    forged.m_strUserName = "=HYPERLINK(\"http://evil.example/\")";
    forged.m_fBestSpeed = forged.m_fLastSpeed = 999.0;
    WriteBytes(StudentSummaryPath(path), FormatStudentSummary(forged));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(StudentSummaryPath(path).c_str(), 12345, 12345), 0);
        const SClassRow row = ReadClassRow(m_store, Folder(), name);
        EXPECT_FALSE(row.m_bFromSummary);
        EXPECT_TRUE(row.m_bSummaryMismatch);
        EXPECT_EQ(row.m_summary.m_strUserName, "s0007");
    } else {
        std::printf("a summary of another user needs root to be made; not tried\n");
    }

    // A time in a share's steps, read with rewriting: the summary is tagged with that time.
    restore();
    setTime(100);
    EXPECT_TRUE(ReadClassRow(m_store, Folder(), name, true).m_bFromSummary);
    SStudentSummary retagged;
    ASSERT_TRUE(ReadStudentSummary(m_store, path, retagged));
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(retagged.m_nRecordMtimeNs, static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec);

    // Read with rewriting: the summary made from the record fits the next reading.
    restore();
    WriteBytes(StudentSummaryPath(path), "tastino-summary 1\nuser=x\nend\n");
    EXPECT_TRUE(ReadClassRow(m_store, Folder(), name, true).m_bSummaryMismatch);
    const SClassRow again = ReadClassRow(m_store, Folder(), name);
    EXPECT_TRUE(again.m_bFromSummary);
    EXPECT_EQ(again.m_summary.m_strUserName, "s0007");
    EXPECT_EQ(again.m_summary.m_nTries, 4);
}

// A student whose tries all ended early has a last speed but no best one.
TEST(ClassTable, BestSpeedOfOnlyUnfinishedTriesIsADash)
{
    CDataUserInfo user = MakeClassStudent(8, 0);
    AddNumberedTry(user, 0);
    SClassRow row;
    row.m_bReadable = true;
    CDataOneLessonResults unfinished;
    unfinished.AddTry(MakeNumberedTry(1), 0, false, false);
    user.m_arrDataLessons[0].m_arrDataOneLessonResults = {unfinished};
    row.m_summary = MakeStudentSummary(user);
    EXPECT_EQ(ClassCellText(row, kColLastSpeed), "107,0");
    EXPECT_EQ(ClassCellText(row, kColBestSpeed), "\xE2\x80\x93");
    EXPECT_EQ(ClassTableCsv({row}).find(";'"), std::string::npos) << "the dash is no number and no formula";
}
