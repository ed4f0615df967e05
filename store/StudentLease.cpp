#include "store/StudentLease.h"

#include "common/HostName.h"
#include "common/Log.h"
#include "store/DataFolder.h"
#include "store/DataFiles.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kReleaseAttempts = 6;
constexpr useconds_t kReleaseRetryMicroseconds = 500000;

void LogLease(const std::string& strMessage)
{
    WriteToAppLog(1, kLogLessonData, "CStudentLease::" + strMessage);
}

std::string NewToken()
{
    std::random_device rd;
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd() ^ static_cast<uint64_t>(::getpid()));
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, static_cast<uint64_t>(gen()));
    return buffer;
}

// Reads a small file whole (a lease is far below the buffer). False with errno set when it
// cannot be opened or read.
bool ReadSmallFile(IStoreDevice& device, int fd, std::string& strText)
{
    char buffer[1024];
    size_t done = 0;
    while (done < sizeof buffer) {
        const ssize_t n = device.Read(fd, buffer + done, sizeof buffer - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    strText.assign(buffer, done);
    return true;
}

bool ReadSmallFile(IStoreDevice& device, const std::string& strPath, std::string& strText)
{
    const int fd = device.Open(strPath, O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
    if (fd < 0)
        return false;
    const bool ok = ReadSmallFile(device, fd, strText);
    const int err = errno;
    device.Close(fd);
    errno = err;
    return ok;
}

bool WriteWhole(IStoreDevice& device, int fd, const std::string& strText)
{
    size_t done = 0;
    while (done < strText.size()) {
        ssize_t w = device.Pwrite(fd, strText.data() + done, strText.size() - done, static_cast<off_t>(done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(w);
    }
    return true;
}

bool ParseLease(const std::string& strText, SStudentLeaseHolder& holder)
{
    std::istringstream in(strText);
    std::string line;
    if (!std::getline(in, line) || line != "tastino-lease")
        return false;
    bool bHost = false, bRefreshed = false, bToken = false;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "host") {
            holder.m_strHost = value;
            bHost = !value.empty();
        } else if (key == "pid") {
            holder.m_nPid = std::strtoll(value.c_str(), nullptr, 10);
        } else if (key == "since") {
            holder.m_tSince = static_cast<std::time_t>(std::strtoll(value.c_str(), nullptr, 10));
        } else if (key == "refreshed") {
            holder.m_tRefreshed = static_cast<std::time_t>(std::strtoll(value.c_str(), nullptr, 10));
            bRefreshed = true;
        } else if (key == "token") {
            holder.m_strToken = value;
            bToken = !value.empty();
        } else if (key == "started") {
            holder.m_strStarted = value;
        }
    }
    return bHost && bRefreshed && bToken;
}

std::string ReadFirstLine(const char* pszPath)
{
    std::string text;
    if (FILE* file = std::fopen(pszPath, "re")) {
        char buffer[256];
        if (std::fgets(buffer, sizeof buffer, file))
            text = buffer;
        std::fclose(file);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// When this computer first saw each lease as it is now (its token and refresh time): a lease
// that stays the same has a silent writer, whatever the writer's clock says.
struct SSighting
{
    std::string m_strToken;
    std::time_t m_tRefreshed = 0;
    std::time_t m_tFirstSeen = 0;
};

std::time_t FirstSeen(const std::string& strLockPath, const SStudentLeaseHolder& holder, std::time_t tNow)
{
    static std::mutex mutex;
    static std::map<std::string, SSighting> sightings; // by lease file
    std::lock_guard<std::mutex> lock(mutex);
    SSighting& seen = sightings[strLockPath];
    if (seen.m_tFirstSeen == 0 || seen.m_strToken != holder.m_strToken || seen.m_tRefreshed != holder.m_tRefreshed)
        seen = SSighting{holder.m_strToken, holder.m_tRefreshed, tNow};
    return seen.m_tFirstSeen;
}

// The lease's process on this computer has ended. An old lease (no start) is judged by its
// process number alone; a lease of another boot (another computer of the same name, or this
// one before a restart) cannot be judged by it at all.
bool ProcessEnded(const SStudentLeaseHolder& holder)
{
    if (holder.m_nPid <= 0 || holder.m_strHost != LocalHostName())
        return false;
    const bool bGone = ::kill(static_cast<pid_t>(holder.m_nPid), 0) != 0 && errno == ESRCH;
    if (holder.m_strStarted.empty())
        return bGone;
    const std::string ownStart = CStudentLease::ProcessStart(::getpid());
    if (ownStart.empty() || CStudentLease::BootOf(holder.m_strStarted) != CStudentLease::BootOf(ownStart))
        return false;
    return bGone || CStudentLease::ProcessStart(holder.m_nPid) != holder.m_strStarted;
}

} // namespace

std::string CStudentLease::ProcessStart(int64_t nPid)
{
    static const std::string boot = ReadFirstLine("/proc/sys/kernel/random/boot_id");
    if (boot.empty() || nPid <= 0)
        return std::string();
    const std::string stat = ReadFirstLine(("/proc/" + std::to_string(nPid) + "/stat").c_str());
    // The command name in parentheses may hold blanks; the fields after it are numbers. The
    // start time is field 22, the 20th after the name.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return std::string();
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int n = 0; n < 20 && fields >> field; ++n) {
    }
    if (!fields || field.empty() || field.find_first_not_of("0123456789") != std::string::npos)
        return std::string();
    return boot + ":" + field;
}

std::string CStudentLease::BootOf(const std::string& strStarted)
{
    return strStarted.substr(0, strStarted.find(':'));
}

std::string CStudentLease::FormatLease(const SStudentLeaseHolder& h)
{
    // The refresh time has a fixed width, so that a refresh rewrites the file in place with
    // one write of the same length.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "tastino-lease\nhost=%s\npid=%" PRId64 "\nsince=%" PRId64 "\nrefreshed=%020" PRId64
                  "\ntoken=%s\n%s%s%s",
                  h.m_strHost.c_str(), h.m_nPid, static_cast<int64_t>(h.m_tSince),
                  static_cast<int64_t>(h.m_tRefreshed), h.m_strToken.c_str(),
                  h.m_strStarted.empty() ? "" : "started=", h.m_strStarted.c_str(),
                  h.m_strStarted.empty() ? "" : "\n");
    return buffer;
}

bool CStudentLease::ReadHolder(const std::string& strLockPath, SStudentLeaseHolder& holder, std::time_t tNow)
{
    return ReadHolder(IStoreDevice::System(), strLockPath, holder, tNow);
}

bool CStudentLease::ReadHolder(IStoreDevice& device, const std::string& strLockPath, SStudentLeaseHolder& holder,
                               std::time_t tNow)
{
    holder = SStudentLeaseHolder();
    struct stat st {};
    if (device.Lstat(strLockPath, st) != 0)
        return false;
    std::string text;
    if (!ReadSmallFile(device, strLockPath, text) || !ParseLease(text, holder)) {
        // Being written this instant, or left half-written by a crash: its age decides.
        holder = SStudentLeaseHolder();
        holder.m_tSince = holder.m_tRefreshed = st.st_mtime;
    }
    // Old by its own time (a time ahead of this clock is no age at all), or by the time this
    // computer has seen it unchanged.
    const std::time_t tFirstSeen = FirstSeen(strLockPath, holder, tNow);
    holder.m_tStaleFrom = tFirstSeen + kStaleSeconds + 1;
    if (holder.m_tRefreshed <= tNow)
        holder.m_tStaleFrom = std::min(holder.m_tStaleFrom, holder.m_tRefreshed + kStaleSeconds + 1);
    holder.m_bStale = tNow >= holder.m_tStaleFrom;
    // A lease of this computer whose process has ended is stale at once.
    holder.m_bProcessEnded = ProcessEnded(holder);
    holder.m_bStale = holder.m_bStale || holder.m_bProcessEnded;
    return true;
}

bool CStudentLease::CreateLockFile(std::time_t tNow)
{
    IStoreDevice& device = *m_pDevice;
    const int fd = device.Open(m_strLockPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    m_self.m_tRefreshed = tNow;
    const bool ok = WriteWhole(device, fd, FormatLease(m_self));
    device.Fsync(fd);
    device.Close(fd);
    if (!ok) {
        device.Unlink(m_strLockPath);
        errno = EIO;
    }
    return ok;
}

ELeaseResult CStudentLease::Acquire(const std::string& strRecordPath, bool bTakeOverStale,
                                    SStudentLeaseHolder& holder, std::time_t tNow)
{
    if (Held() && m_strRecordPath == strRecordPath && !m_bLost && IsOurs())
        return ELeaseResult::kAcquired;
    Release();
    m_bLost = false;
    m_takenBy = SStudentLeaseHolder();
    IStoreDevice& device = *m_pDevice;
    const std::string lockPath = LockPathFor(strRecordPath);
    SStudentLeaseHolder self;
    self.m_strHost = LocalHostName();
    self.m_nPid = ::getpid();
    self.m_tSince = tNow;
    self.m_strToken = NewToken();
    self.m_strStarted = ProcessStart(self.m_nPid);

    // A few rounds: a lease may vanish or change between our looks at it.
    for (int round = 0; round < 5; ++round) {
        m_strLockPath = lockPath;
        m_self = self;
        if (CreateLockFile(tNow)) {
            m_strRecordPath = strRecordPath;
            return ELeaseResult::kAcquired;
        }
        const int err = errno;
        m_strLockPath.clear();
        if (err != EEXIST) {
            LogLease("Acquire " + SStoreResult::FromErrno(err, "create " + lockPath).LogText());
            return ELeaseResult::kFailed;
        }
        if (!ReadHolder(device, lockPath, holder, tNow))
            continue; // released meanwhile
        if (!holder.m_bStale)
            return ELeaseResult::kHeldElsewhere;
        if (!bTakeOverStale)
            return ELeaseResult::kStale;
        // Take the stale lease away under a name of our own, then check that what we moved is
        // the stale lease we saw and not a fresh one another computer made in the meantime.
        const std::string aside = lockPath + "." + self.m_strHost + "." + std::to_string(self.m_nPid) + ".stale";
        if (device.Rename(lockPath, aside) != 0)
            continue;
        SStudentLeaseHolder moved;
        std::string text;
        if (ReadSmallFile(device, aside, text) && ParseLease(text, moved) && !holder.m_strToken.empty() &&
            moved.m_strToken != holder.m_strToken) {
            device.Rename(aside, lockPath);
            ReadHolder(device, lockPath, holder, tNow);
            return ELeaseResult::kHeldElsewhere;
        }
        device.Unlink(aside);
        WriteToAppLog(0, kLogLessonData,
                      "CStudentLease::Acquire took over the stale lease of " +
                          (holder.m_strHost.empty() ? std::string("an unknown computer") : holder.m_strHost));
    }
    return ELeaseResult::kHeldElsewhere;
}

bool CStudentLease::IsOurs() const
{
    if (!Held() || m_bLost)
        return false;
    std::string text;
    SStudentLeaseHolder holder;
    return ReadSmallFile(*m_pDevice, m_strLockPath, text) && ParseLease(text, holder) &&
           holder.m_strToken == m_self.m_strToken;
}

SStoreResult CStudentLease::RefreshOnce(std::time_t tNow)
{
    IStoreDevice& device = *m_pDevice;
    const int fd = device.Open(m_strLockPath, O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0);
    if (fd < 0) {
        const int err = errno;
        if (err != ENOENT)
            return SStoreResult::FromErrno(err, "open " + m_strLockPath);
        // Gone (removed by hand, or by a computer that thought it stale): ours again if free.
        // Made by another meanwhile (EEXIST), it is read on the next try.
        if (CreateLockFile(tNow))
            return SStoreResult::Success();
        return SStoreResult::FromErrno(errno, "create " + m_strLockPath);
    }
    std::string text;
    if (!ReadSmallFile(device, fd, text)) {
        const int err = errno;
        device.Close(fd);
        return SStoreResult::FromErrno(err, "read " + m_strLockPath);
    }
    SStudentLeaseHolder holder;
    if (!ParseLease(text, holder)) {
        // Empty or half-written (another computer making its lease this instant): nobody's yet.
        device.Close(fd);
        return SStoreResult::Failure(EStoreFailure::kCorrupt, "read " + m_strLockPath + " (incomplete lease)");
    }
    if (holder.m_strToken != m_self.m_strToken) {
        device.Close(fd);
        m_bLost = true;
        m_takenBy = holder;
        return SStoreResult::Failure(EStoreFailure::kLeaseLost, "read " + m_strLockPath);
    }
    SStudentLeaseHolder refreshed = m_self;
    refreshed.m_tRefreshed = tNow;
    const bool ok = WriteWhole(device, fd, FormatLease(refreshed));
    const int err = errno;
    device.Close(fd);
    if (!ok)
        return SStoreResult::FromErrno(err, "write " + m_strLockPath);
    m_self = refreshed;
    return SStoreResult::Success();
}

SStoreResult CStudentLease::Refresh(std::time_t tNow)
{
    if (!Held())
        return SStoreResult::Failure(EStoreFailure::kMissing, "refresh of a lease not held");
    if (m_bLost)
        return SStoreResult::Failure(EStoreFailure::kLeaseLost, "refresh " + m_strLockPath);
    SStoreResult result;
    for (int nAttempt = 1;; ++nAttempt) {
        result = RefreshOnce(tNow);
        if (result.Ok() || m_bLost || nAttempt >= m_nAttempts)
            break;
        if (m_nPauseMilliseconds > 0)
            ::usleep(static_cast<useconds_t>(m_nPauseMilliseconds) * 1000);
    }
    if (m_bLost)
        LogLease("Refresh " + m_strLockPath + ": taken over by " +
                 (m_takenBy.m_strHost.empty() ? std::string("an unknown computer") : m_takenBy.m_strHost));
    else if (!result.Ok())
        LogLease("Refresh share error, tried " + std::to_string(m_nAttempts) + " times: " + result.LogText() +
                 "; the lease stays this computer's");
    return result;
}

void CStudentLease::Release()
{
    if (!Held())
        return;
    IStoreDevice& device = *m_pDevice;
    // A share client may fail a request with EIO for a moment (smbnetfs does for about two
    // seconds after a request it cannot serve): a lease left behind would lock the student out
    // for minutes, so reading and removing it are tried again for a little longer than that.
    for (int nAttempt = 1; nAttempt <= kReleaseAttempts && !m_bLost; ++nAttempt) {
        std::string text;
        SStudentLeaseHolder holder;
        if (!ReadSmallFile(device, m_strLockPath, text)) {
            if (errno == ENOENT)
                break;
        } else if (!ParseLease(text, holder) || holder.m_strToken != m_self.m_strToken) {
            break; // another computer's lease now (or a broken file): not ours to remove
        } else if (device.Unlink(m_strLockPath) == 0 || errno == ENOENT) {
            break;
        }
        if (nAttempt < kReleaseAttempts)
            ::usleep(kReleaseRetryMicroseconds);
        else
            LogLease("Release lease not removed: " + m_strLockPath + ": " + std::strerror(errno));
    }
    m_strLockPath.clear();
    m_strRecordPath.clear();
}

// --- the program's leases -------------------------------------------------------------------

namespace {

struct SLeaseRegistry
{
    std::mutex m_mutex;
    std::map<std::string, std::unique_ptr<CStudentLease>> m_map; // by student file name
    ~SLeaseRegistry() { m_map.clear(); } // releases every lease at the program's end
};

SLeaseRegistry& Registry()
{
    static SLeaseRegistry registry;
    return registry;
}

// Unfinished saves and moved-aside leases of this record that computers left behind when they
// were switched off or killed. Holding the lease, nobody else saves the record; ten minutes
// spare a save of the computer whose lease was just taken over.
void RemoveLeftoversOf(IStoreDevice& device, const std::string& strFileName)
{
    const std::string folder = GetDataFilePath("students", "");
    const std::string prefix = FileNameToSystem(strFileName) + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::time_t tNow = std::time(nullptr);
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        auto endsWith = [&](const char* pszSuffix) {
            const size_t n = std::strlen(pszSuffix);
            return name.size() >= n && name.compare(name.size() - n, n, pszSuffix) == 0;
        };
        if (!endsWith(".tvk_new") && !endsWith(".tvk_new.old") && !endsWith(".stale"))
            continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (device.Lstat(path, st) == 0 && tNow - st.st_mtime > 600)
            device.Unlink(path);
    }
    ::closedir(dir);
}

} // namespace

ELeaseResult HoldStudentLease(const std::string& strFileName, bool bTakeOverStale, SStudentLeaseHolder& holder,
                              IStoreDevice& device)
{
    SLeaseRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    auto& pLease = r.m_map[strFileName];
    // A lease found taken over stays as it is until a new one is had: the saves of the student
    // in use go on beside the record, not over the other computer's.
    const bool bLost = pLease && pLease->Lost();
    std::unique_ptr<CStudentLease> pNew;
    if (!pLease || bLost)
        pNew = std::make_unique<CStudentLease>(device);
    CStudentLease& lease = pNew ? *pNew : *pLease;
    const ELeaseResult result = lease.Acquire(GetDataFilePath("students", strFileName), bTakeOverStale, holder);
    if (result == ELeaseResult::kAcquired) {
        if (pNew)
            pLease = std::move(pNew);
        RemoveLeftoversOf(device, strFileName);
    } else if (!bLost) {
        r.m_map.erase(strFileName);
    }
    return result;
}

void KeepOnlyStudentLease(const std::string& strFileName)
{
    SLeaseRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    for (auto it = r.m_map.begin(); it != r.m_map.end();)
        it = it->first == strFileName ? std::next(it) : r.m_map.erase(it);
}

void ReleaseStudentLeases()
{
    SLeaseRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    r.m_map.clear();
}

std::vector<std::string> RefreshStudentLeases()
{
    SLeaseRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    std::vector<std::string> arrLost;
    for (auto& [name, pLease] : r.m_map) {
        if (pLease->Lost())
            continue;
        if (pLease->Refresh().m_eFailure == EStoreFailure::kLeaseLost)
            arrLost.push_back(name);
    }
    return arrLost;
}

bool StudentLeaseLost(const std::string& strFileName)
{
    SLeaseRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    auto it = r.m_map.find(strFileName);
    if (it == r.m_map.end())
        return false;
    // A save is a sign of life as well; it finds a lease taken over at once. A refresh that
    // fails for another reason leaves the lease this program's: the save goes to the record.
    return it->second->Lost() || it->second->Refresh().m_eFailure == EStoreFailure::kLeaseLost;
}

bool StudentLeaseTakenOver(const std::string& strFileName, SStudentLeaseHolder& holder)
{
    SLeaseRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.m_mutex);
    auto it = r.m_map.find(strFileName);
    if (it == r.m_map.end() || !it->second->Lost())
        return false;
    holder = it->second->TakenBy();
    return true;
}
