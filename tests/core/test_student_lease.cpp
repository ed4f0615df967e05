#include "../shared/StoreDevices.h"
#include "../shared/ClassroomFixtures.h"
#include "../shared/TestFiles.h"

#include "common/HostName.h"
#include "common/Log.h"
#include "store/DataFolder.h"
#include "store/DataFiles.h"
#include "store/StudentLease.h"
#include "data/UserLoginRules.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Plays another computer for the scope's life.
class CAsComputer
{
public:
    explicit CAsComputer(const char* pszHost)
    {
        const char* old = std::getenv("TASTINO_HOST_NAME");
        m_bHad = old != nullptr;
        m_strOld = old ? old : "";
        ::setenv("TASTINO_HOST_NAME", pszHost, 1);
    }
    ~CAsComputer()
    {
        if (m_bHad)
            ::setenv("TASTINO_HOST_NAME", m_strOld.c_str(), 1);
        else
            ::unsetenv("TASTINO_HOST_NAME");
    }

private:
    bool m_bHad = false;
    std::string m_strOld;
};

// A share that fails requests on lease files: so many opens or reads fail (-1: every one) with
// m_nErrno; an errno of 0 makes a read find the file empty, as while another computer writes it.
class CFlakyLeaseDevice : public IStoreDevice
{
public:
    int m_nFailOpens = 0;
    int m_nFailReads = 0;
    int m_nErrno = EIO;

    int Open(const std::string& strPath, int nFlags, mode_t nMode) override
    {
        const bool bLease = strPath.ends_with(".lock");
        if (bLease && Take(m_nFailOpens)) {
            errno = m_nErrno;
            return -1;
        }
        const int fd = IStoreDevice::Open(strPath, nFlags, nMode);
        if (bLease && fd >= 0)
            m_leaseFds.insert(fd);
        return fd;
    }
    ssize_t Read(int fd, void* pData, size_t nSize) override
    {
        if (m_leaseFds.count(fd) && Take(m_nFailReads)) {
            errno = m_nErrno;
            return m_nErrno == 0 ? 0 : -1;
        }
        return IStoreDevice::Read(fd, pData, nSize);
    }
    int Close(int fd) override
    {
        m_leaseFds.erase(fd);
        return IStoreDevice::Close(fd);
    }

private:
    static bool Take(int& nLeft)
    {
        if (nLeft == 0)
            return false;
        if (nLeft > 0)
            --nLeft;
        return true;
    }
    std::set<int> m_leaseFds;
};

int CountConflictFiles(const fs::path& folder)
{
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        n += e.path().string().ends_with(".conflict_a") ? 1 : 0;
    return n;
}

class StudentLeaseTest : public ::testing::Test
{
protected:
    void TearDown() override { ReleaseStudentLeases(); }
    std::string Record(const char* name) const { return (m_folder.Dir() / "students" / name).string(); }

    testfiles::CTestProgramFolder m_folder{"lease", {"log", "students"}};
};

TEST_F(StudentLeaseTest, SecondComputerIsRefusedUntilTheLeaseIsStaleOrGone)
{
    const std::string record = Record("anna.student_a");
    const std::time_t t0 = 1797000000;
    CStudentLease first;
    SStudentLeaseHolder holder;
    {
        CAsComputer pc("PC-07");
        ASSERT_EQ(first.Acquire(record, false, holder, t0), ELeaseResult::kAcquired);
    }
    ASSERT_TRUE(fs::exists(record + ".lock"));
    CAsComputer pc("PC-12");
    struct SCase
    {
        const char* pszWhat;
        std::time_t tNow;
        bool bTakeOver;
        ELeaseResult expected;
    } cases[] = {
        {"alive", t0 + 60, false, ELeaseResult::kHeldElsewhere},
        {"alive, take-over asked", t0 + CStudentLease::kStaleSeconds, true, ELeaseResult::kHeldElsewhere},
        {"stale", t0 + CStudentLease::kStaleSeconds + 1, false, ELeaseResult::kStale},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CStudentLease second;
        EXPECT_EQ(second.Acquire(record, c.bTakeOver, holder, c.tNow), c.expected);
        EXPECT_EQ(holder.m_strHost, "PC-07");
        EXPECT_EQ(holder.m_nPid, ::getpid());
        EXPECT_EQ(holder.m_tSince, t0);
        EXPECT_FALSE(second.Held());
    }
    // A refresh keeps the lease alive; the log-in time stays.
    {
        CAsComputer back("PC-07");
        ASSERT_TRUE(first.Refresh(t0 + 240));
    }
    CStudentLease second;
    EXPECT_EQ(second.Acquire(record, true, holder, t0 + 400), ELeaseResult::kHeldElsewhere);
    EXPECT_EQ(holder.m_tSince, t0);
    EXPECT_EQ(holder.m_tRefreshed, t0 + 240);

    // Taken over when stale: the old holder's refresh and release leave the new lease alone.
    ASSERT_EQ(second.Acquire(record, true, holder, t0 + 600), ELeaseResult::kAcquired);
    EXPECT_FALSE(first.Refresh(t0 + 601));
    EXPECT_FALSE(first.IsOurs());
    first.Release();
    EXPECT_TRUE(second.IsOurs());
    ASSERT_TRUE(CStudentLease::ReadHolder(record + ".lock", holder, t0 + 602));
    EXPECT_EQ(holder.m_strHost, "PC-12");

    // Log-out removes it; the student is free again.
    second.Release();
    EXPECT_FALSE(fs::exists(record + ".lock"));
    CStudentLease third;
    EXPECT_EQ(third.Acquire(record, false, holder), ELeaseResult::kAcquired);
}

// A lease file nobody can read (half-written by a crash, or not ours at all) counts as held by an
// unknown computer since its modification time; a lease of this computer whose process is gone
// is stale at once.
TEST_F(StudentLeaseTest, BrokenLeasesAndDeadProcesses)
{
    const std::string record = Record("ben.student_a");
    std::ofstream(record + ".lock") << "";
    SStudentLeaseHolder holder;
    CStudentLease lease;
    EXPECT_EQ(lease.Acquire(record, true, holder), ELeaseResult::kHeldElsewhere);
    EXPECT_EQ(holder.m_strHost, "");
    EXPECT_EQ(lease.Acquire(record, true, holder, std::time(nullptr) + 301), ELeaseResult::kAcquired);
    lease.Release();

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CStudentLease mine;
        SStudentLeaseHolder h;
        mine.Acquire(record, false, h);
        _exit(0); // killed: the lease stays behind
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(record + ".lock"));
    ASSERT_TRUE(CStudentLease::ReadHolder(record + ".lock", holder));
    EXPECT_EQ(holder.m_nPid, child);
    EXPECT_TRUE(holder.m_bStale);
    EXPECT_EQ(lease.Acquire(record, false, holder), ELeaseResult::kStale);
    EXPECT_EQ(lease.Acquire(record, true, holder), ELeaseResult::kAcquired);
}

// Clocks differ: a lease dated ahead of this computer's clock ages from when this computer first
// saw it; a refresh, dated ahead as well, is still a sign of life.
TEST_F(StudentLeaseTest, ALeaseDatedAheadAgesFromWhenItWasFirstSeen)
{
    const std::string record = Record("dora.student_a");
    const std::time_t t0 = 1797000000;
    CStudentLease ahead;
    SStudentLeaseHolder holder;
    {
        CAsComputer pc("PC-FAST");
        ASSERT_EQ(ahead.Acquire(record, false, holder, t0 + 7200), ELeaseResult::kAcquired);
    }
    CAsComputer pc("PC-12");
    CStudentLease mine;
    struct SCase
    {
        const char* pszWhat;
        std::time_t tNow;
        ELeaseResult expected;
    } cases[] = {
        {"first seen", t0, ELeaseResult::kHeldElsewhere},
        {"seen unchanged for five minutes", t0 + CStudentLease::kStaleSeconds, ELeaseResult::kHeldElsewhere},
        {"silent for longer", t0 + CStudentLease::kStaleSeconds + 1, ELeaseResult::kStale},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        EXPECT_EQ(mine.Acquire(record, false, holder, c.tNow), c.expected);
        EXPECT_EQ(holder.m_strHost, "PC-FAST");
        EXPECT_FALSE(holder.m_bProcessEnded);
    }
    {
        CAsComputer back("PC-FAST");
        ASSERT_TRUE(ahead.Refresh(t0 + 7260));
    }
    EXPECT_EQ(mine.Acquire(record, true, holder, t0 + 400), ELeaseResult::kHeldElsewhere);
    EXPECT_EQ(mine.Acquire(record, true, holder, t0 + 701), ELeaseResult::kAcquired);
    EXPECT_FALSE(ahead.Refresh(t0 + 7320));
}

// A lease of this computer's name is gone with its process only when it was written in this boot
// of this computer, and a process is told by its number and its start: a cloned computer of the
// same name does not hand over a live session, a number used again does not keep a dead one.
TEST_F(StudentLeaseTest, AProcessIsToldByItsNumberAndItsStart)
{
    const std::string own = CStudentLease::ProcessStart(::getpid());
    if (own.empty())
        GTEST_SKIP() << "this system does not tell when a process started";
    const std::string boot = CStudentLease::BootOf(own);
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0)
        _exit(0);
    int status = 0;
    waitpid(ended, &status, 0);

    const std::string record = Record("emil.student_a");
    {
        CStudentLease lease;
        SStudentLeaseHolder written;
        ASSERT_EQ(lease.Acquire(record, false, written), ELeaseResult::kAcquired);
        ASSERT_TRUE(CStudentLease::ReadHolder(record + ".lock", written));
        EXPECT_EQ(written.m_strStarted, own);
    }
    struct SCase
    {
        const char* pszWhat;
        int64_t nPid;
        std::string strStarted;
        bool bEnded;
    } cases[] = {
        {"running, its start", ::getpid(), own, false},
        {"number used again by another process", ::getpid(), boot + ":1", true},
        {"ended in this boot", ended, boot + ":1", true},
        {"another boot: a cloned computer's live session", ended, "another-boot:1", false},
        {"an older lease without a start, ended", ended, "", true},
    };
    const std::time_t tNow = std::time(nullptr);
    int nCase = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        SStudentLeaseHolder h;
        h.m_strHost = LocalHostName();
        h.m_nPid = c.nPid;
        h.m_tSince = h.m_tRefreshed = tNow - 60;
        h.m_strToken = "token" + std::to_string(++nCase);
        h.m_strStarted = c.strStarted;
        std::ofstream(record + ".lock", std::ios::trunc) << CStudentLease::FormatLease(h);
        SStudentLeaseHolder read;
        ASSERT_TRUE(CStudentLease::ReadHolder(record + ".lock", read, tNow));
        EXPECT_EQ(read.m_strStarted, c.strStarted);
        EXPECT_EQ(read.m_bStale, c.bEnded);
        EXPECT_EQ(read.m_bProcessEnded, c.bEnded);
        // Five minutes of silence make any lease stale, for its time, not its process.
        ASSERT_TRUE(CStudentLease::ReadHolder(record + ".lock", read, tNow + CStudentLease::kStaleSeconds));
        EXPECT_TRUE(read.m_bStale);
        EXPECT_EQ(read.m_bProcessEnded, c.bEnded);
    }
}

TEST_F(StudentLeaseTest, LoginRefusedElsewhereAndTakenOverWhenStale)
{
    CDataUserInfo student = classroom_fixtures::MakeClassStudent(1, 2);
    ASSERT_TRUE(student.SaveData());
    std::vector<CDataUserInfo> heads;
    ASSERT_EQ(LoadArrayDataUserInfo(heads), 1);
    const std::string record = GetDataFilePath("students", student.m_strFileName);

    // Another computer holds the student.
    CStudentLease other;
    SStudentLeaseHolder holder;
    {
        CAsComputer pc("PC-07");
        ASSERT_EQ(other.Acquire(record, false, holder, std::time(nullptr) - 30), ELeaseResult::kAcquired);
    }
    CAsComputer pc("PC-01");
    CDataUserInfo loggedIn;
    EXPECT_EQ(CheckUserLogin(0, heads, "s0001", "", loggedIn, false, &holder), kMessageLoggedInElsewhere);
    EXPECT_EQ(holder.m_strHost, "PC-07");
    EXPECT_TRUE(loggedIn.m_strUserName.empty());

    // Silent for more than five minutes: offered, then taken over.
    ASSERT_TRUE(other.Refresh(std::time(nullptr) - CStudentLease::kStaleSeconds - 10));
    EXPECT_EQ(CheckUserLogin(0, heads, "s0001", "", loggedIn, false, &holder), kMessageTakeOverStale);
    EXPECT_EQ(CheckUserLogin(0, heads, "s0001", "", loggedIn, true, &holder), 0u);
    EXPECT_EQ(loggedIn.m_strUserName, "s0001");
    EXPECT_FALSE(other.IsOurs());

    // The same log-in again in this program is no conflict with itself.
    EXPECT_EQ(CheckUserLogin(0, heads, "s0001", "", loggedIn, false, &holder), 0u);
}

// A program whose lease was taken over does not overwrite the record any more: its tries are kept
// beside the record, and the save reports failure.
TEST_F(StudentLeaseTest, SaveAfterTheLeaseWasTakenOverKeepsTheOtherRecord)
{
    CDataUserInfo mine = classroom_fixtures::MakeClassStudent(2, 3);
    ASSERT_TRUE(mine.SaveData());
    SStudentLeaseHolder holder;
    {
        CAsComputer pc("PC-01");
        ASSERT_EQ(HoldStudentLease(mine.m_strFileName, false, holder), ELeaseResult::kAcquired);
    }
    const std::string record = GetDataFilePath("students", mine.m_strFileName);
    // Another computer takes the silent student over and saves a try of its own.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("TASTINO_HOST_NAME", "PC-02", 1);
        CStudentLease thief;
        SStudentLeaseHolder h;
        if (thief.Acquire(record, true, h, std::time(nullptr) + 3600) != ELeaseResult::kAcquired)
            _exit(1);
        CDataUserInfo theirs;
        if (!theirs.LoadDataFromPath(record))
            _exit(2);
        classroom_fixtures::AddNumberedTry(theirs, 100);
        std::string xml;
        WriteXml(theirs, xml);
        CData_tvkCoding file;
        file.AddLine(xml);
        _exit(testfiles::WriteCoded(record, file) ? 0 : 3); // the lease stays: that computer is still logged in
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    CAsComputer pc("PC-01");
    classroom_fixtures::AddNumberedTry(mine, 3);
    {
        // The file beside the record cannot be written either: the try is stored nowhere, so the
        // save says why (and the try waits for the next save) instead of "taken over".
        testfiles::CFaultyDevice full(testfiles::SDeviceFault{testfiles::EDeviceOp::kWrite, ENOSPC, -1, 0, ".conflict_a"});
        CDataStore store(full);
        store.SetShareRetries(1, 0);
        const SStoreResult nowhere = mine.SaveData(store);
        EXPECT_EQ(nowhere.m_eFailure, EStoreFailure::kNoSpace);
    }
    const SStoreResult apart = mine.SaveData();
    EXPECT_EQ(apart.m_eFailure, EStoreFailure::kLeaseLost);

    CDataUserInfo back;
    ASSERT_TRUE(back.LoadData(mine.m_strFileName));
    EXPECT_EQ(back.m_arrDataLessons.front().m_arrDataOneLessonResults.back().m_arrLessonResults.back().m_strOriginalText.substr(0, 8),
              "try00100");
    int conflicts = 0;
    for (const auto& e : fs::directory_iterator(m_folder.Dir() / "students"))
        if (e.path().string().ends_with(".conflict_a")) {
            ++conflicts;
            CDataUserInfo kept;
            EXPECT_TRUE(kept.LoadDataFromPath(e.path().string()));
            EXPECT_EQ(kept.m_arrDataLessons.front().m_arrDataOneLessonResults.size(), 2u);
        }
    EXPECT_EQ(conflicts, 1);
    EXPECT_NE(m_folder.ReadLog().find("logged in on another computer"), std::string::npos);
}

// A share that fails a request on the lease file is no other computer: the lease stays this
// program's, the failure is logged as a share error, and the next save goes to the record.
TEST_F(StudentLeaseTest, AShareErrorOnTheLeaseFileIsNoTakeOver)
{
    struct SCase
    {
        const char* pszWhat;
        int nFailOpens;
        int nFailReads;
        int nErrno;
        bool bRefreshed; // within the refresh's own tries
    } cases[] = {
        {"EIO once on open", 1, 0, EIO, true},
        {"ESTALE once on read", 0, 1, ESTALE, true},
        {"empty once (being written)", 0, 1, 0, true},
        {"EIO on every open", -1, 0, EIO, false},
        {"ETIMEDOUT on every read", 0, -1, ETIMEDOUT, false},
        {"EACCES on every open", -1, 0, EACCES, false},
    };
    int nStudent = 10;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CFlakyLeaseDevice share;
        CDataUserInfo student = classroom_fixtures::MakeClassStudent(++nStudent, 1);
        ASSERT_TRUE(student.SaveData());
        SStudentLeaseHolder holder;
        ASSERT_EQ(HoldStudentLease(student.m_strFileName, false, holder, share), ELeaseResult::kAcquired);
        const size_t nLogBefore = m_folder.ReadLog().size();

        share.m_nFailOpens = c.nFailOpens;
        share.m_nFailReads = c.nFailReads;
        share.m_nErrno = c.nErrno;
        EXPECT_TRUE(RefreshStudentLeases().empty());
        EXPECT_FALSE(StudentLeaseTakenOver(student.m_strFileName, holder));
        classroom_fixtures::AddNumberedTry(student, 2);
        EXPECT_TRUE(student.SaveData()); // its check of the lease meets the share as it is
        EXPECT_FALSE(StudentLeaseTakenOver(student.m_strFileName, holder));

        CDataUserInfo back;
        ASSERT_TRUE(back.LoadData(student.m_strFileName));
        EXPECT_EQ(back.m_arrDataLessons.front().m_arrDataOneLessonResults.back().m_arrLessonResults.size(), 2u);
        EXPECT_EQ(CountConflictFiles(m_folder.Dir() / "students"), 0);
        const std::string log = m_folder.ReadLog().substr(nLogBefore);
        EXPECT_EQ(log.find("taken over"), std::string::npos) << log;
        EXPECT_EQ(log.find("Refresh share error") != std::string::npos, !c.bRefreshed) << log;

        // The share answers again: the lease is refreshed and still this program's.
        share.m_nFailOpens = share.m_nFailReads = 0;
        EXPECT_TRUE(RefreshStudentLeases().empty());
        EXPECT_FALSE(StudentLeaseLost(student.m_strFileName));
        ReleaseStudentLeases();
        EXPECT_FALSE(fs::exists(GetDataFilePath("students", student.m_strFileName) + ".lock"));
    }
}

// One lease: the share errors of a refresh are tried again a bounded number of times; only the
// token of another lease, once read, loses it, and then for good.
TEST_F(StudentLeaseTest, OnlyAnotherLeaseReadLosesIt)
{
    const std::string record = Record("carla.student_a");
    const std::time_t t0 = 1797000000;
    CFlakyLeaseDevice share;
    CStudentLease mine(share);
    mine.SetShareRetries(3, 0);
    SStudentLeaseHolder holder;
    {
        CAsComputer pc("PC-01");
        ASSERT_EQ(mine.Acquire(record, false, holder, t0), ELeaseResult::kAcquired);
    }
    share.m_nFailReads = 2;
    EXPECT_TRUE(mine.Refresh(t0 + 60));
    share.m_nFailReads = 3;
    const SStoreResult failed = mine.Refresh(t0 + 120);
    EXPECT_EQ(failed.m_eFailure, EStoreFailure::kShareGone);
    EXPECT_EQ(failed.m_nErrno, EIO);
    EXPECT_FALSE(mine.Lost());
    EXPECT_TRUE(mine.IsOurs());
    ASSERT_TRUE(CStudentLease::ReadHolder(record + ".lock", holder, t0 + 121));
    EXPECT_EQ(holder.m_tRefreshed, t0 + 60);

    // Silent long enough for another computer to take it over.
    CStudentLease theirs;
    {
        CAsComputer pc("PC-02");
        ASSERT_EQ(theirs.Acquire(record, true, holder, t0 + 600), ELeaseResult::kAcquired);
    }
    share.m_nFailReads = 1; // a hiccup first: the retry reads the other token
    EXPECT_EQ(mine.Refresh(t0 + 601).m_eFailure, EStoreFailure::kLeaseLost);
    EXPECT_TRUE(mine.Lost());
    EXPECT_EQ(mine.TakenBy().m_strHost, "PC-02");
    EXPECT_EQ(mine.TakenBy().m_tSince, t0 + 600);
    EXPECT_EQ(mine.Refresh(t0 + 660).m_eFailure, EStoreFailure::kLeaseLost);
    mine.Release();
    EXPECT_TRUE(theirs.IsOurs());
    EXPECT_NE(m_folder.ReadLog().find("taken over by PC-02"), std::string::npos);
}

// The program's leases: a refresh reports the student taken over, and the next save keeps the
// other computer's record and puts this session's tries into a file of their own.
TEST_F(StudentLeaseTest, TakenOverStudentIsReportedAndSavedApart)
{
    CDataUserInfo mine = classroom_fixtures::MakeClassStudent(4, 1);
    ASSERT_TRUE(mine.SaveData());
    SStudentLeaseHolder holder;
    {
        CAsComputer pc("PC-01");
        ASSERT_EQ(HoldStudentLease(mine.m_strFileName, false, holder), ELeaseResult::kAcquired);
    }
    const std::string record = GetDataFilePath("students", mine.m_strFileName);
    const std::time_t tTaken = std::time(nullptr) + 3600;
    CStudentLease theirs;
    {
        CAsComputer pc("PC-02");
        ASSERT_EQ(theirs.Acquire(record, true, holder, tTaken), ELeaseResult::kAcquired);
    }
    CAsComputer pc("PC-01");
    EXPECT_FALSE(StudentLeaseTakenOver(mine.m_strFileName, holder));
    EXPECT_EQ(RefreshStudentLeases(), std::vector<std::string>{mine.m_strFileName});
    EXPECT_TRUE(RefreshStudentLeases().empty()); // reported once
    ASSERT_TRUE(StudentLeaseTakenOver(mine.m_strFileName, holder));
    EXPECT_EQ(holder.m_strHost, "PC-02");
    EXPECT_EQ(holder.m_tSince, tTaken);

    classroom_fixtures::AddNumberedTry(mine, 2);
    EXPECT_EQ(mine.SaveData().m_eFailure, EStoreFailure::kLeaseLost);
    EXPECT_EQ(CountConflictFiles(m_folder.Dir() / "students"), 1);
    CDataUserInfo back;
    ASSERT_TRUE(back.LoadData(mine.m_strFileName));
    EXPECT_EQ(back.m_arrDataLessons.front().m_arrDataOneLessonResults.back().m_arrLessonResults.size(), 1u);

    // Logging in again while the other computer holds the student changes nothing: the saves
    // still go beside the record.
    EXPECT_EQ(HoldStudentLease(mine.m_strFileName, false, holder), ELeaseResult::kHeldElsewhere);
    KeepOnlyStudentLease(mine.m_strFileName);
    EXPECT_TRUE(StudentLeaseLost(mine.m_strFileName));
    EXPECT_EQ(mine.SaveData().m_eFailure, EStoreFailure::kLeaseLost);
    ASSERT_TRUE(back.LoadData(mine.m_strFileName));
    EXPECT_EQ(back.m_arrDataLessons.front().m_arrDataOneLessonResults.back().m_arrLessonResults.size(), 1u);

    // Once the other computer has let go, the student is this program's again.
    theirs.Release();
    EXPECT_EQ(HoldStudentLease(mine.m_strFileName, false, holder), ELeaseResult::kAcquired);
    EXPECT_FALSE(StudentLeaseTakenOver(mine.m_strFileName, holder));
    EXPECT_TRUE(mine.SaveData());
    ASSERT_TRUE(back.LoadData(mine.m_strFileName));
    EXPECT_EQ(back.m_arrDataLessons.front().m_arrDataOneLessonResults.back().m_arrLessonResults.size(), 2u);
}

TEST(LeaseSince, TodayShowsTheTimeOtherDaysTheDate)
{
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 14;
    tm.tm_hour = 10;
    tm.tm_min = 42;
    tm.tm_isdst = -1;
    const std::time_t since = std::mktime(&tm);
    EXPECT_EQ(FormatLeaseSince(since, since + 3600), "10:42");
    EXPECT_EQ(FormatLeaseSince(since, since + 86400), "14.12.2026 10:42");
}

// A log folder of several users gets one log per computer and user; the host name is made safe
// for a file name.
TEST(SharedLog, OneLogPerComputerOnAShare)
{
    EXPECT_EQ(ApplicationLogFileName(false, "PC-07", "anna"), "application.log");
    EXPECT_EQ(ApplicationLogFileName(true, "PC-07", "anna"), "application.PC-07.anna.log");
    CAsComputer pc("raum 3/PC:07");
    EXPECT_EQ(LocalHostName(), "raum 3_PC_07");
}

} // namespace
