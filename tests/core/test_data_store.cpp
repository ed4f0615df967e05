// The data folder's store: every writer with a device that fails as a full disk, a read-only share
// or a share that drops a request would; hostile files refused or cleaned with bounded memory.
#include "../shared/ClassroomFixtures.h"
#include "../shared/StoreDevices.h"
#include "../shared/TestFiles.h"

#include "app/ResultProgress.h"
#include "common/HostName.h"
#include "common/Log.h"
#include "data/DataConfigSet.h"
#include "data/DataUserInfo.h"
#include "data/StudentSummary.h"
#include "format/DataXml.h"
#include "store/CodedFile.h"
#include "store/DataFiles.h"
#include "store/DataFolder.h"
#include "store/DataStore.h"
#include "store/TeacherPassword.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace classroom_fixtures;
using testfiles::CFaultyDevice;
using testfiles::EDeviceOp;
using testfiles::SDeviceFault;

namespace {

class DataStoreTest : public ::testing::Test
{
protected:
    fs::path Dir() const { return m_folder.Dir(); }
    fs::path Students() const { return Dir() / "students"; }
    std::string Log() const { return m_folder.ReadLog(); }
    // The temporaries of unfinished writes anywhere in the data folder.
    std::vector<std::string> Temporaries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(Dir())) {
            const std::string name = e.path().filename().string();
            if (name.find(".tvk_new") != std::string::npos)
                names.push_back(name);
        }
        return names;
    }

    testfiles::CTestProgramFolder m_folder{"store", {"log", "students", "config"}};
};

// A record of a year of daily practice, one try of 1200 characters a day (a normal record).
CDataUserInfo NormalStudent()
{
    CDataUserInfo u = MakeClassStudent(1, 0);
    for (int t = 0; t < 250; ++t)
        AddNumberedTry(u, t, 1200);
    return u;
}

// The peak of resident memory (kB) that fn adds, measured in a child process (the peak is reset
// there before fn runs); -1 where the system cannot reset the peak.
long PeakKilobytesOf(const std::function<void()>& fn)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        auto field = [](const char* pszName) {
            std::ifstream in("/proc/self/status");
            for (std::string line; std::getline(in, line);)
                if (line.rfind(pszName, 0) == 0)
                    return std::atol(line.c_str() + std::strlen(pszName));
            return -1L;
        };
        ::malloc_trim(0);
        long peak = -1;
        if (std::ofstream("/proc/self/clear_refs") << "5") {
            const long base = field("VmRSS:");
            fn();
            peak = field("VmHWM:") - base;
        }
        [[maybe_unused]] ssize_t w = ::write(fds[1], &peak, sizeof peak);
        ::_exit(0);
    }
    ::close(fds[1]);
    long peak = -1;
    if (::read(fds[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return peak;
}

// A coded file's bytes around a text given as nRepeats copies of strPiece, compressed at the
// best level as a stream (the text is never held whole), then nPadding zero bytes.
std::string CodedBomb(const std::string& strPiece, size_t nRepeats, size_t nPadding)
{
    z_stream z{};
    deflateInit(&z, 9);
    std::string out(8, '\0');
    std::memcpy(out.data(), CData_tvkCoding::kMagic, 8);
    std::vector<unsigned char> buffer(1 << 16);
    for (size_t i = 0; i <= nRepeats; ++i) {
        const bool bLast = i == nRepeats;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(strPiece.data()));
        z.avail_in = bLast ? 0 : static_cast<uInt>(strPiece.size());
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, bLast ? Z_FINISH : Z_NO_FLUSH);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    CData_tvkCoding::Scramble(reinterpret_cast<unsigned char*>(out.data()) + 8, out.size() - 8);
    out.append(nPadding, '\0');
    return out;
}

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

// Every kind of writer of the data folder meets every kind of failure through the store's
// device: the result names the kind (and a German text for the student), the old file stays
// whole, nothing of the failed write is left behind; a share that fails once is tried again.
TEST_F(DataStoreTest, EveryWriterReportsTheFaultAndKeepsTheOldFile)
{
    struct SFaultCase
    {
        const char* pszName;
        SDeviceFault fault;
        EStoreFailure eExpected; // kNone: the write succeeds after a retry
        int nHits;               // how often the fault struck (-1: not checked)
    } faults[] = {
        {"no space after 10 bytes", {EDeviceOp::kWrite, ENOSPC, -1, 10}, EStoreFailure::kNoSpace, -1},
        {"quota exceeded", {EDeviceOp::kWrite, EDQUOT, -1}, EStoreFailure::kNoSpace, 1},
        {"permission denied", {EDeviceOp::kOpenNew, EACCES, -1}, EStoreFailure::kNoPermission, 1},
        {"read-only share", {EDeviceOp::kRename, EROFS, -1}, EStoreFailure::kNoPermission, 1},
        {"EIO once, then success", {EDeviceOp::kWrite, EIO, 1}, EStoreFailure::kNone, 1},
        {"EIO always", {EDeviceOp::kFsync, EIO, -1}, EStoreFailure::kShareGone, 3},
        {"share gone at the create", {EDeviceOp::kOpenNew, ENOTCONN, -1}, EStoreFailure::kShareGone, 3},
    };

    // Each writer: its file, a first version written without a fault, and the write under test.
    struct SWriter
    {
        const char* pszName;
        fs::path path;
        std::function<SStoreResult(CDataStore&, int nVersion)> fnWrite;
    };
    CDataUserInfo student = MakeClassStudent(4, 2);
    ASSERT_TRUE(student.SaveData());
    const fs::path record = Students() / FileNameToSystem(student.m_strFileName);
    const std::vector<SWriter> writers = {
        {"student record", record,
         [&](CDataStore& store, int nVersion) {
             CDataUserInfo u = student;
             AddNumberedTry(u, 10 + nVersion);
             return u.SaveData(store);
         }},
        {"teacher password", Dir() / "teacher.password",
         [&](CDataStore& store, int nVersion) {
             return SetTeacherPassword(store, "geheim" + std::to_string(nVersion));
         }},
        {"CSV export", Dir() / "export" / "klasse.csv",
         [&](CDataStore& store, int nVersion) {
             return WriteCsvText(store, (Dir() / "export" / "klasse.csv").string(),
                                 "Name;Versuche\r\nanna;" + std::to_string(nVersion) + "\r\n");
         }},
        {"configuration set", Dir() / "config" / "de.config_set_a",
         [&](CDataStore& store, int nVersion) {
             CData_tvkCoding lines;
             lines.AddLine("<_tvk_CDataConfigSet m_strName=\"v" + std::to_string(nVersion) + "\" >");
             return WriteCodedFile(store, (Dir() / "config" / "de.config_set_a").string(), lines);
         }},
    };
    fs::create_directories(Dir() / "export");

    for (const SWriter& writer : writers) {
        for (const SFaultCase& c : faults) {
            SCOPED_TRACE(std::string(writer.pszName) + ", " + c.pszName);
            CDataStore plain;
            ASSERT_TRUE(writer.fnWrite(plain, 1).Ok());
            const std::string before = testfiles::ReadFileBytes(writer.path);

            CFaultyDevice device(c.fault);
            CDataStore store(device);
            store.SetShareRetries(3, 0);
            const SStoreResult result = writer.fnWrite(store, 2);
            EXPECT_EQ(result.m_eFailure, c.eExpected) << result.LogText();
            if (c.nHits >= 0)
                EXPECT_EQ(device.Hits(), c.nHits);
            if (c.eExpected == EStoreFailure::kNone) {
                EXPECT_NE(testfiles::ReadFileBytes(writer.path), before);
            } else {
                EXPECT_EQ(testfiles::ReadFileBytes(writer.path), before);
                EXPECT_FALSE(result.StudentText().empty());
                EXPECT_NE(result.LogText().find(writer.path.filename().string()), std::string::npos)
                    << "the step names the file: " << result.LogText();
            }
            EXPECT_EQ(Temporaries(), std::vector<std::string>{});
        }
    }
    // The record still loads with the last try that was stored.
    CDataUserInfo back;
    ASSERT_TRUE(back.LoadData(student.m_strFileName));
}

// A read through the store: a share that fails the read is named as such; a record that
// vanished is missing; a record the folder may not be read from, a permission failure.
TEST_F(DataStoreTest, ReadFaultsHaveTheirKinds)
{
    CDataUserInfo student = MakeClassStudent(2, 1);
    ASSERT_TRUE(student.SaveData());
    const struct
    {
        const char* pszName;
        SDeviceFault fault;
        EStoreFailure eExpected;
    } cases[] = {
        {"share fails the read", {EDeviceOp::kRead, EIO, -1}, EStoreFailure::kShareGone},
        {"no permission", {EDeviceOp::kOpenRead, EACCES, -1}, EStoreFailure::kNoPermission},
        {"vanished", {EDeviceOp::kOpenRead, ENOENT, -1}, EStoreFailure::kMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CFaultyDevice device(c.fault);
        CDataStore store(device);
        CDataUserInfo back;
        EXPECT_EQ(back.LoadData(store, student.m_strFileName).m_eFailure, c.eExpected);
        EXPECT_TRUE(back.m_strUserName.empty());
    }
}

// Files a classmate (or a broken copy) puts into the data folder: each is refused or cleaned
// away, and reading it takes no more memory than a small multiple of what a normal record takes.
TEST_F(DataStoreTest, HostileFilesAreRefusedOrCleanedWithBoundedMemory)
{
    CDataStore store;
    // A normal record, read as the log-in pages and the class overview read it.
    CDataUserInfo normal = NormalStudent();
    ASSERT_TRUE(normal.SaveData(store));
    const long nNormalKb = PeakKilobytesOf([&] {
        CDataUserInfo u;
        (void)u.LoadData(store, normal.m_strFileName);
    });
    if (nNormalKb < 0)
        GTEST_SKIP() << "the peak of resident memory cannot be reset here";
    std::cout << "[          ] a normal record (" << fs::file_size(Students() / FileNameToSystem(normal.m_strFileName))
              << " bytes) takes " << nNormalKb << " kB to read\n";

    const std::string host = LocalHostName();
    pid_t deadPid = ::fork();
    if (deadPid == 0)
        ::_exit(0);
    ::waitpid(deadPid, nullptr, 0);

    struct SHostileCase
    {
        const char* pszName;
        std::function<void()> fnPlant;
        std::function<void()> fnMeet;  // what the programs do that meets the file (memory measured)
        std::function<void()> fnCheck; // refused or cleaned
    };
    const std::vector<SHostileCase> cases = {
        {"padded bomb",
         [&] {
             // 64 MB of line ends (64 million empty lines) in a stream of some 60 kB, padded to
             // 4 MB so that the expansion allowed by the stored size would let it all through.
             WriteBytes(Students() / "bomb.student_a", CodedBomb(std::string(1 << 20, '\r'), 64, 4 << 20));
         },
         [&] {
             CDataUserInfo u;
             (void)u.LoadData(store, "bomb.student_a");
         },
         [&] {
             CDataUserInfo u;
             EXPECT_EQ(u.LoadData(store, "bomb.student_a").m_eFailure, EStoreFailure::kTooLarge);
         }},
        {"oversized file",
         [&] {
             CData_tvkCoding lines;
             lines.AddLine("<_tvk_CDataUserInfo m_strUserName=\"gross\" >");
             ASSERT_TRUE(testfiles::WriteCoded((Students() / "big.student_a").string(), lines));
             fs::resize_file(Students() / "big.student_a", kMaxRecordFileBytes + 1); // sparse
         },
         [&] {
             CDataUserInfo u;
             (void)u.LoadData(store, "big.student_a");
         },
         [&] {
             CDataUserInfo u;
             EXPECT_EQ(u.LoadData(store, "big.student_a").m_eFailure, EStoreFailure::kTooLarge);
             EXPECT_NE(u.m_strUserName, "gross");
         }},
        {"DTD with entities",
         [&] {
             std::string dtd = "<!DOCTYPE _tvk_CDataUserInfo [<!ENTITY a0 \"aaaaaaaaaa\">";
             for (int i = 1; i <= 9; ++i) {
                 dtd += "<!ENTITY a" + std::to_string(i) + " \"";
                 for (int k = 0; k < 10; ++k)
                     dtd += "&a" + std::to_string(i - 1) + ";";
                 dtd += "\">";
             }
             dtd += "]>";
             CData_tvkCoding lines;
             lines.AddLine(dtd);
             lines.AddLine("<_tvk_CDataUserInfo m_strUserName=\"&a9;\" >");
             lines.AddLine("</_tvk_CDataUserInfo>");
             ASSERT_TRUE(testfiles::WriteCoded((Students() / "laughs.student_a").string(), lines));
             ASSERT_TRUE(testfiles::WriteCoded((Dir() / "config" / "laughs.config_set_a").string(), lines));
         },
         [&] {
             CDataUserInfo u;
             (void)u.LoadData(store, "laughs.student_a");
             CDataConfigSet set;
             (void)set.LoadDataFromPath((Dir() / "config" / "laughs.config_set_a").string());
         },
         [&] {
             CDataUserInfo u;
             EXPECT_EQ(u.LoadData(store, "laughs.student_a").m_eFailure, EStoreFailure::kCorrupt);
             EXPECT_TRUE(u.m_strUserName.empty());
             CDataConfigSet set;
             EXPECT_FALSE(set.LoadDataFromPath((Dir() / "config" / "laughs.config_set_a").string()));
             EXPECT_NE(Log().find("a document type declaration is refused"), std::string::npos);
         }},
        {"record behind a symbolic link",
         [&] {
             fs::create_directories(Dir() / "elsewhere");
             CDataUserInfo other = MakeClassStudent(9, 1);
             other.m_strFileName = "real.student_a";
             std::string xml;
             WriteXml(other, xml);
             CData_tvkCoding lines;
             lines.AddLine(xml);
             ASSERT_TRUE(testfiles::WriteCoded((Dir() / "elsewhere" / "real.student_a").string(), lines));
             fs::create_symlink(Dir() / "elsewhere" / "real.student_a", Students() / "link.student_a");
         },
         [&] {
             std::vector<CDataUserInfo> heads;
             LoadArrayDataUserInfo(store, heads);
         },
         [&] {
             const std::string before = testfiles::ReadFileBytes(Dir() / "elsewhere" / "real.student_a");
             CDataUserInfo u;
             EXPECT_EQ(u.LoadData(store, "link.student_a").m_eFailure, EStoreFailure::kUnsafe);
             std::vector<CDataUserInfo> heads;
             LoadArrayDataUserInfo(store, heads);
             for (const CDataUserInfo& head : heads)
                 EXPECT_NE(head.m_strFileName, "link.student_a");
             // Nor is a save written through it.
             CDataUserInfo writer = MakeClassStudent(9, 2);
             writer.m_strFileName = "link.student_a";
             EXPECT_EQ(writer.SaveData(store).m_eFailure, EStoreFailure::kUnsafe);
             EXPECT_EQ(testfiles::ReadFileBytes(Dir() / "elsewhere" / "real.student_a"), before);
             EXPECT_TRUE(fs::is_symlink(Students() / "link.student_a"));
         }},
        {"log behind a symbolic link",
         [&] {
             WriteBytes(Dir() / "victim.txt", "someone else's file\n");
             fs::remove(Dir() / "log" / "application.log");
             fs::create_symlink(Dir() / "victim.txt", Dir() / "log" / "application.log");
         },
         [&] { WriteToAppLog(1, kLogLessonData, "a line that must not reach the victim"); },
         [&] {
             WriteToAppLog(1, kLogLessonData, "a line that must not reach the victim");
             EXPECT_EQ(testfiles::ReadFileBytes(Dir() / "victim.txt"), "someone else's file\n");
             EXPECT_TRUE(fs::is_symlink(Dir() / "log" / "application.log"));
             fs::remove(Dir() / "log" / "application.log");
         }},
        {"temporary of a dead process",
         [&] {
             const std::string ours = "anna.student_a." + host + "." + std::to_string(deadPid) + ".tvk_new";
             WriteBytes(Students() / ours, "half a record");
             WriteBytes(Dir() / ("teacher.password." + host + "." + std::to_string(deadPid) + ".tvk_new"), "x");
             // Another computer's, fresh (its save may still run) and two days old (nobody's).
             WriteBytes(Students() / "anna.student_a.PC-99.4242.tvk_new", "another computer's save");
             WriteBytes(Students() / "bert.student_a.PC-98.4242.tvk_new", "left two days ago");
             fs::last_write_time(Students() / "bert.student_a.PC-98.4242.tvk_new",
                                 fs::file_time_type::clock::now() - std::chrono::hours(48));
             // This process's own: alive.
             WriteBytes(Students() / ("carl.student_a." + host + "." + std::to_string(::getpid()) + ".tvk_new"), "x");
         },
         [&] {
             // As the programs do at start (the measured child removes them for good).
             CDataStore child;
             RemoveStaleDataFolderTemporaries(child);
         },
         [&] {
             EXPECT_EQ(RemoveStaleDataFolderTemporaries(store), 0) << "all stale ones went at once";
             std::vector<std::string> left = Temporaries();
             std::sort(left.begin(), left.end());
             EXPECT_EQ(left, (std::vector<std::string>{
                                 "anna.student_a.PC-99.4242.tvk_new",
                                 "carl.student_a." + host + "." + std::to_string(::getpid()) + ".tvk_new"}));
             fs::remove(Students() / ("carl.student_a." + host + "." + std::to_string(::getpid()) + ".tvk_new"));
             fs::remove(Students() / "anna.student_a.PC-99.4242.tvk_new");
         }},
    };
    for (const SHostileCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        c.fnPlant();
        const long nKb = PeakKilobytesOf(c.fnMeet);
        std::cout << "[          ] " << c.pszName << ": " << nKb << " kB\n";
        EXPECT_LE(nKb, 4 * nNormalKb) << "a normal record takes " << nNormalKb << " kB";
        c.fnCheck();
    }
}

// The container's bound holds a text to what the caller allows, whatever the stored size; the
// expansion rule counts only the bytes the stream uses.
TEST(CodedBound, TextAndLinesStopAtTheBound)
{
    const std::string text = std::string(1000, 'x') + "\r\n" + std::string(1000, 'y') + "\r\n";
    CData_tvkCoding lines;
    lines.SetFromText(text);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(lines.SaveToBytes(bytes));
    struct
    {
        CData_tvkCoding::SBound bound;
        CData_tvkCoding::EFault eExpected;
    } cases[] = {
        {{text.size(), 2}, CData_tvkCoding::EFault::kNone},
        {{text.size() - 1, 2}, CData_tvkCoding::EFault::kTooLarge},
        {{text.size(), 1}, CData_tvkCoding::EFault::kTooLarge},
    };
    for (const auto& c : cases) {
        CData_tvkCoding back;
        EXPECT_EQ(back.Load(bytes.data(), bytes.size(), c.bound), c.eExpected)
            << c.bound.m_nMaxText << " " << c.bound.m_nMaxLines;
        EXPECT_EQ(back.GetSize(), c.eExpected == CData_tvkCoding::EFault::kNone ? 2 : 0);
    }
    // Padding after the stream does not let a text through that expands more than the stream's
    // own bytes allow.
    const std::string bomb = CodedBomb(std::string(1 << 16, 'a'), 16, 1 << 20);
    CData_tvkCoding back;
    EXPECT_EQ(back.Load(reinterpret_cast<const unsigned char*>(bomb.data()), bomb.size(), kRecordReadLimits.m_bound),
              CData_tvkCoding::EFault::kTooLarge);
}
