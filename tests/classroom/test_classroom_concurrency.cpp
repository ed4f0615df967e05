// Thirty computers on one data folder: every computer is a process of its own with its own
// computer name. Each logs in a student of its own and saves 20 tries; some are killed on the
// way. Then two computers try the same student, and a killed computer's lease is taken over.
// The data folder is a temporary local folder, or TASTINO_SHARE_FOLDER (a mounted share).
#include "../shared/ClassroomFixtures.h"

#include "common/HostName.h"
#include "common/Log.h"
#include "common/ProgramPath.h"
#include "store/DataFolder.h"
#include "store/DataFiles.h"
#include "store/DataStore.h"
#include "store/StudentLease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace classroom_fixtures;

namespace {

constexpr int kComputers = 30;
constexpr int kTries = 20;
constexpr size_t kLogPadding = 300; // long lines: a torn or interleaved one shows

std::string Host(int n)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "PC-%02d", n);
    return buffer;
}

std::string Padding()
{
    return std::string(kLogPadding, 'x');
}

// One computer: logs in student n, saves kTries tries, logs every save, logs out.
[[noreturn]] void RunComputer(int n, unsigned seed)
{
    ::setenv("TASTINO_HOST_NAME", Host(n).c_str(), 1);
    CDataUserInfo user = MakeClassStudent(n, 0);
    user.m_strFileName = user.MakeFileName();
    SStudentLeaseHolder holder;
    if (HoldStudentLease(user.m_strFileName, false, holder) != ELeaseResult::kAcquired)
        _exit(20);
    WriteToAppLog(0, kLogTypingTutorial, "classroom " + Host(n) + " " + user.m_strUserName + " login " + Padding());
    std::mt19937 random(seed);
    for (int t = 0; t < kTries; ++t) {
        AddNumberedTry(user, t);
        if (!user.SaveData())
            _exit(10 + (t == 0 ? 0 : 1));
        WriteToAppLog(0, kLogTypingTutorial,
                      "classroom " + Host(n) + " " + user.m_strUserName + " try " + std::to_string(t) + " saved " +
                          Padding());
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 15));
    }
    ReleaseStudentLeases();
    _exit(0);
}

// The numbers of the tries a record holds, in the order stored.
std::vector<int> TryNumbers(const CDataUserInfo& user)
{
    std::vector<std::pair<CTvkDateTime, int>> tries;
    std::vector<int> numbers;
    for (const CDataLessons& series : user.m_arrDataLessons)
        for (const CDataOneLessonResults& lesson : series.m_arrDataOneLessonResults)
            for (const CDataLessonResults& r : lesson.m_arrLessonResults)
                numbers.push_back(std::atoi(r.m_strOriginalText.substr(3, 5).c_str()));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

class ClassroomConcurrency : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* share = std::getenv("TASTINO_SHARE_FOLDER");
        m_bShare = share && *share;
        const fs::path base = m_bShare ? fs::path(share) : fs::temp_directory_path();
        m_dir = base / ("tastino_class_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "students");
        fs::create_directories(m_dir / "log");
        SetProgramFolder(m_dir.string());
        if (m_bShare) {
            ASSERT_TRUE(IsSharedFileSystem(m_dir.string())) << "not a share: " << m_dir;
        }
    }
    void TearDown() override
    {
        ReleaseStudentLeases();
        SetProgramFolder("");
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Every log line of every computer, checked whole: six columns, CR LF, a known message.
    std::map<std::string, int> CheckLogs()
    {
        static const std::regex message("classroom (PC-\\d\\d) s\\d{4} (login|try (\\d+) saved) x{300}");
        std::map<std::string, int> saves; // computer -> "saved" lines
        int files = 0;
        for (const auto& e : fs::directory_iterator(m_dir / "log")) {
            const std::string name = e.path().filename().string();
            if (!name.starts_with("application") || !name.ends_with(".log"))
                continue;
            ++files;
            const std::string text = testfiles_ReadAll(e.path());
            EXPECT_TRUE(text.empty() || text.ends_with("\r\n")) << name << ": last line torn";
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);) {
                EXPECT_TRUE(line.ends_with("\r")) << name << ": " << line;
                if (line.ends_with("\r"))
                    line.pop_back();
                std::vector<std::string> cols;
                std::stringstream ss(line);
                for (std::string col; std::getline(ss, col, '\t');)
                    cols.push_back(col);
                if (cols.size() != 6) {
                    ADD_FAILURE() << name << ": not six columns: " << line;
                    continue;
                }
                std::smatch m;
                if (!std::regex_match(cols[5], m, message)) {
                    if (cols[3] != "ERROR")
                        ADD_FAILURE() << name << ": torn or mixed line: " << line;
                    continue;
                }
                if (m_bShare) { // one log per computer and user
                    EXPECT_EQ(name, "application." + m[1].str() + "." + LocalUserName() + ".log");
                }
                if (m[2].str() != "login")
                    ++saves[m[1].str()];
            }
        }
        EXPECT_GE(files, 1);
        return saves;
    }

    static std::string testfiles_ReadAll(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    bool m_bShare = false;
    fs::path m_dir;
};

TEST_F(ClassroomConcurrency, ThirtyComputersOneFolder)
{
    std::mt19937 random(static_cast<unsigned>(::getpid()));
    std::set<int> toKill;
    while (toKill.size() < 6)
        toKill.insert(static_cast<int>(random() % kComputers));

    std::map<pid_t, int> computers;
    for (int n = 0; n < kComputers; ++n) {
        const unsigned seed = static_cast<unsigned>(random());
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            RunComputer(n, seed);
        computers[pid] = n;
    }
    // Kills at random moments while the computers save.
    const int nWindowMs = m_bShare ? 3000 : 150;
    std::vector<std::pair<int, pid_t>> kills;
    for (const auto& [pid, n] : computers)
        if (toKill.count(n))
            kills.emplace_back(static_cast<int>(random() % nWindowMs), pid);
    std::sort(kills.begin(), kills.end());
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [ms, pid] : kills) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
        ::kill(pid, SIGKILL);
    }
    const auto lastKill = fs::file_time_type::clock::now();
    std::map<int, bool> survived;
    for (const auto& [pid, n] : computers) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (WIFSIGNALED(status)) {
            EXPECT_TRUE(toKill.count(n)) << Host(n) << " died of signal " << WTERMSIG(status);
            survived[n] = false;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Host(n) << " exit " << WEXITSTATUS(status);
            survived[n] = true;
        }
    }
    const std::map<std::string, int> saves = CheckLogs();

    // The killed computers start again (as a program starts: the data folder's stale temporaries
    // go): no unfinished save of theirs is left, and no temporary older than the last kill.
    auto temporaries = [&] {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(m_dir / "students"))
            if (e.path().filename().string().find(".tvk_new") != std::string::npos)
                found.push_back(e.path());
        return found;
    };
    const size_t nLeftByKills = temporaries().size();
    for (int n : toKill) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("TASTINO_HOST_NAME", Host(n).c_str(), 1);
            CDataStore store;
            RemoveStaleDataFolderTemporaries(store);
            _exit(0);
        }
        ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
    }
    for (const fs::path& temporary : temporaries()) {
        EXPECT_GT(fs::last_write_time(temporary), lastKill) << "left behind: " << temporary.filename();
    }
    std::cout << "[          ] " << nLeftByKills << " temporaries left by the kills, removed at the restart\n";

    // Every record loads and holds every try whose save was logged; a survivor holds all.
    int nKilled = 0;
    for (int n = 0; n < kComputers; ++n) {
        SCOPED_TRACE(Host(n));
        CDataUserInfo expected = MakeClassStudent(n, 0);
        const std::string name = expected.MakeFileName();
        const std::string path = GetDataFilePath("students", name);
        const auto it = saves.find(Host(n));
        const int logged = it == saves.end() ? 0 : it->second;
        if (survived[n]) {
            EXPECT_EQ(logged, kTries);
            EXPECT_FALSE(fs::exists(path + ".lock")) << "lease left behind";
        } else {
            ++nKilled;
        }
        if (!fs::exists(path)) {
            EXPECT_FALSE(survived[n]);
            EXPECT_EQ(logged, 0);
            continue;
        }
        CDataUserInfo loaded;
        ASSERT_TRUE(loaded.LoadData(name)) << "record does not load";
        const std::vector<int> numbers = TryNumbers(loaded);
        // The save of a try may have landed without its log line (killed in between).
        EXPECT_TRUE(static_cast<int>(numbers.size()) == logged || static_cast<int>(numbers.size()) == logged + 1)
            << numbers.size() << " tries, " << logged << " logged";
        for (size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], static_cast<int>(i));
    }
    std::cout << "[          ] " << nKilled << " computers killed, on " << (m_bShare ? "the share" : "a local folder")
              << "\n";

    // Two computers, one student: the second is refused with the first one's name.
    CDataUserInfo anna = MakeClassStudent(0, 0);
    const std::string record = GetDataFilePath("students", anna.MakeFileName());
    int toChild[2], fromChild[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(fromChild), 0);
    // A killed computer 0 may have left its lease: it is this computer's (PC-00) own, stale.
    std::error_code ec;
    fs::remove(record + ".lock", ec);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ::setenv("TASTINO_HOST_NAME", "PC-31", 1);
        SStudentLeaseHolder h;
        const char ok = HoldStudentLease(anna.MakeFileName(), false, h) == ELeaseResult::kAcquired ? 'y' : 'n';
        [[maybe_unused]] ssize_t w = ::write(fromChild[1], &ok, 1);
        char ch;
        [[maybe_unused]] ssize_t r = ::read(toChild[0], &ch, 1); // until the parent says so
        ReleaseStudentLeases();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(fromChild[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    {
        ::setenv("TASTINO_HOST_NAME", "PC-32", 1);
        CStudentLease second;
        SStudentLeaseHolder holder;
        EXPECT_EQ(second.Acquire(record, true, holder), ELeaseResult::kHeldElsewhere);
        EXPECT_EQ(holder.m_strHost, "PC-31");
        EXPECT_EQ(holder.m_nPid, first);
    }
    const char go = 'g';
    ASSERT_EQ(::write(toChild[1], &go, 1), 1);
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_FALSE(fs::exists(record + ".lock")) << "log-out left the lease";

    // A killed computer's lease: refused while fresh, taken over once stale; the record is
    // whole and takes the next try.
    for (int n : toKill) {
        CDataUserInfo user = MakeClassStudent(n, 0);
        const std::string path = GetDataFilePath("students", user.MakeFileName());
        if (!fs::exists(path + ".lock") || !fs::exists(path))
            continue;
        SCOPED_TRACE(Host(n));
        ::setenv("TASTINO_HOST_NAME", "PC-40", 1);
        CStudentLease lease;
        SStudentLeaseHolder holder;
        EXPECT_EQ(lease.Acquire(path, false, holder), ELeaseResult::kHeldElsewhere);
        EXPECT_EQ(holder.m_strHost, Host(n));
        EXPECT_EQ(lease.Acquire(path, false, holder, std::time(nullptr) + CStudentLease::kStaleSeconds + 5),
                  ELeaseResult::kStale);
        ASSERT_EQ(lease.Acquire(path, true, holder, std::time(nullptr) + CStudentLease::kStaleSeconds + 5),
                  ELeaseResult::kAcquired);
        CDataUserInfo loaded;
        ASSERT_TRUE(loaded.LoadDataFromPath(path));
        const int nTries = static_cast<int>(TryNumbers(loaded).size());
        loaded.m_strFileName = user.MakeFileName();
        AddNumberedTry(loaded, nTries);
        ASSERT_TRUE(loaded.SaveData());
        CDataUserInfo back;
        ASSERT_TRUE(back.LoadDataFromPath(path));
        EXPECT_EQ(TryNumbers(back).size(), static_cast<size_t>(nTries + 1));
        break;
    }
    ::unsetenv("TASTINO_HOST_NAME");
}

} // namespace
