#include "store/DataStore.h"

#include "common/HostName.h"
#include "common/Log.h"

#include <algorithm>
#include <limits>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// In a folder of several users (setgid, sticky, or writable for the group or everybody: a class
// folder) a file is readable by whom the folder lets in, whatever the writer's umask, so that
// the classmates' log-in page and the teacher's overview can read it; written by its owner
// only. 0 elsewhere (the file keeps what the umask or the old file gives).
mode_t SharedFileMode(IStoreDevice& dev, const std::string& strPath, mode_t nNewMode)
{
    const size_t slash = strPath.find_last_of('/');
    struct stat folder {};
    if (slash == std::string::npos || dev.Lstat(slash == 0 ? "/" : strPath.substr(0, slash), folder) != 0)
        return 0;
    if ((folder.st_mode & (S_ISGID | S_ISVTX | S_IWGRP | S_IWOTH)) == 0)
        return 0;
    mode_t mode = nNewMode & (S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    if ((folder.st_mode & S_IXGRP) == 0)
        mode &= ~static_cast<mode_t>(S_IRGRP);
    if ((folder.st_mode & S_IXOTH) == 0)
        mode &= ~static_cast<mode_t>(S_IROTH);
    return mode;
}

std::string FolderOf(const std::string& strPath)
{
    const size_t slash = strPath.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : strPath.substr(0, slash + 1);
}


void Pause(unsigned nMilliseconds)
{
    if (nMilliseconds > 0)
        ::usleep(static_cast<useconds_t>(nMilliseconds) * 1000);
}

bool EndsWith(const std::string& strText, const char* pszSuffix)
{
    const size_t n = std::strlen(pszSuffix);
    return strText.size() >= n && strText.compare(strText.size() - n, n, pszSuffix) == 0;
}

} // namespace

bool IsPassingShareError(int nErrno)
{
    switch (nErrno) {
    case EIO:
    case EAGAIN:
    case EINTR:
    case ESTALE:
    case ETIMEDOUT:
    case ENOTCONN:
    case ECONNRESET:
    case EHOSTDOWN:
        return true;
    default:
        return false;
    }
}

CDataStore::CDataStore(IStoreDevice& device)
    : m_pDevice(&device)
{
}

std::string CDataStore::ShortName(const std::string& strPath)
{
    const size_t slash = strPath.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return strPath;
    const size_t before = strPath.find_last_of('/', slash - 1);
    return strPath.substr(before == std::string::npos ? 0 : before + 1);
}

SStoreResult CDataStore::MoveFile(const std::string& strFrom, const std::string& strTo)
{
    SStoreResult result;
    for (int nAttempt = 1;; ++nAttempt) {
        if (m_pDevice->Rename(strFrom, strTo) == 0)
            return SStoreResult::Success();
        result = SStoreResult::FromErrno(errno, "move " + ShortName(strFrom) + " to " + ShortName(strTo));
        if (nAttempt >= m_nAttempts || !IsPassingShareError(result.m_nErrno))
            return result;
        Pause(m_nPauseMilliseconds);
    }
}

std::string CDataStore::TempPathFor(const std::string& strPath)
{
    return strPath + "." + LocalHostName() + "." + std::to_string(::getpid()) + ".tvk_new";
}

SStoreResult CDataStore::WriteFile(const std::string& strPath, const void* pData, size_t nSize, mode_t nNewMode,
                                   EMode eMode)
{
    // The temporary's name is this computer's and this process's own: in a shared folder another
    // computer's write of the same file never meets it. Whatever a killed write of this process
    // left there goes first; the file is made afresh, never through a link.
    const std::string temp = TempPathFor(strPath);
    SStoreResult result;
    for (int nAttempt = 1;; ++nAttempt) {
        result = WriteOnce(strPath, temp, pData, nSize, nNewMode, eMode);
        if (result.Ok() || nAttempt >= m_nAttempts || !IsPassingShareError(result.m_nErrno))
            return result;
        Pause(m_nPauseMilliseconds);
    }
}

SStoreResult CDataStore::WriteOnce(const std::string& strPath, const std::string& strTemp, const void* pData,
                                   size_t nSize, mode_t nNewMode, EMode eMode)
{
    IStoreDevice& dev = *m_pDevice;
    const std::string name = ShortName(strPath);
    dev.Unlink(strTemp);
    const int fd = dev.Open(strTemp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, nNewMode);
    if (fd < 0)
        return SStoreResult::FromErrno(errno, "create the new file of " + name);

    // The new file keeps the old one's permission bits (a share that ignores the change costs
    // nothing). Something that is not a regular file in the old one's place is not replaced.
    struct stat old {};
    if (dev.Lstat(strPath, old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            dev.Close(fd);
            dev.Unlink(strTemp);
            return SStoreResult::Failure(EStoreFailure::kUnsafe, "replace " + name + ": not a regular file", ELOOP);
        }
        if (eMode == EMode::kKeepOld)
            (void)dev.Fchmod(fd, old.st_mode & 07777);
    }
    if (eMode == EMode::kExactly)
        (void)dev.Fchmod(fd, nNewMode & 07777);
    else if (const mode_t shared = SharedFileMode(dev, strPath, nNewMode); shared != 0)
        (void)dev.Fchmod(fd, shared);

    const char* p = static_cast<const char*>(pData);
    size_t nLeft = nSize;
    int nErrno = 0;
    std::string step;
    while (nLeft > 0) {
        const ssize_t w = dev.Write(fd, p, nLeft);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            nErrno = errno;
            step = "write " + name;
            break;
        }
        if (w == 0) {
            nErrno = ENOSPC;
            step = "write " + name;
            break;
        }
        p += w;
        nLeft -= static_cast<size_t>(w);
    }
    if (nErrno == 0 && dev.Fsync(fd) != 0) {
        nErrno = errno;
        step = "flush " + name;
    }
    if (dev.Close(fd) != 0 && nErrno == 0) {
        nErrno = errno;
        step = "close " + name;
    }
    if (nErrno == 0 && !ReplaceFile(strTemp, strPath, nErrno))
        step = "rename the new file over " + name;
    if (nErrno != 0) {
        dev.Unlink(strTemp);
        return SStoreResult::FromErrno(nErrno, step);
    }
    // The rename itself made durable.
    const int dirFd = dev.Open(FolderOf(strPath), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dirFd >= 0) {
        dev.Fsync(dirFd);
        dev.Close(dirFd);
    }
    return SStoreResult::Success();
}

// Puts the complete new file in the old one's place. A rename over an existing file is atomic
// on local file systems and on SMB/NFS clients that offer POSIX renames. Some servers refuse to
// replace a file that another client has open (a reader) for a moment: that is tried again. A
// client that cannot rename over an existing file at all gets the old file moved aside first
// and brought back if the second rename fails, so that one of the two is always whole.
bool CDataStore::ReplaceFile(const std::string& strFrom, const std::string& strTo, int& nErrno)
{
    IStoreDevice& dev = *m_pDevice;
    int err = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (dev.Rename(strFrom, strTo) == 0)
            return true;
        err = errno;
        if (err != EBUSY && err != EACCES && err != ETXTBSY && err != EAGAIN)
            break;
        Pause(50);
    }
    nErrno = err;
    if (err != EEXIST && err != ENOTEMPTY && err != EPERM && err != EACCES && err != EBUSY)
        return false;
    const std::string aside = strFrom + ".old";
    dev.Unlink(aside);
    if (dev.Rename(strTo, aside) != 0)
        return false;
    if (dev.Rename(strFrom, strTo) != 0) {
        nErrno = errno;
        dev.Rename(aside, strTo);
        return false;
    }
    dev.Unlink(aside);
    nErrno = 0;
    return true;
}

namespace {

// Reads into pData until nSize bytes are there or the file ends: the bytes read, or -1 (errno).
ssize_t ReadFull(IStoreDevice& dev, int fd, unsigned char* pData, size_t nSize)
{
    size_t nHave = 0;
    while (nHave < nSize) {
        const ssize_t got = dev.Read(fd, pData + nHave, nSize - nHave);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        nHave += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(nHave);
}

} // namespace

SStoreResult CDataStore::OpenForReading(const std::string& strPath, size_t nMaxBytes, int& fd, struct stat& st)
{
    IStoreDevice& dev = *m_pDevice;
    const std::string name = ShortName(strPath);
    fd = dev.Open(strPath, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0)
        return SStoreResult::FromErrno(errno, "open " + name);
    SStoreResult result = SStoreResult::Success();
    if (dev.Fstat(fd, st) != 0)
        result = SStoreResult::FromErrno(errno, "stat " + name);
    else if (!S_ISREG(st.st_mode))
        result = SStoreResult::Failure(EStoreFailure::kUnsafe, "read " + name + ": not a regular file");
    else if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > nMaxBytes)
        result = SStoreResult::Failure(EStoreFailure::kTooLarge,
                                       "read " + name + ": " + std::to_string(st.st_size) + " bytes");
    if (!result.Ok()) {
        dev.Close(fd);
        fd = -1;
    }
    return result;
}

SStoreResult CDataStore::ReadTail(const std::string& strPath, size_t nBytes, std::vector<unsigned char>& arrOut,
                                  struct stat& st)
{
    IStoreDevice& dev = *m_pDevice;
    arrOut.clear();
    const std::string name = ShortName(strPath);
    int fd = -1;
    if (SStoreResult opened = OpenForReading(strPath, std::numeric_limits<size_t>::max(), fd, st); !opened.Ok())
        return opened;
    SStoreResult result = SStoreResult::Success();
    const off_t nSize = st.st_size;
    const off_t nStart = nSize > static_cast<off_t>(nBytes) ? nSize - static_cast<off_t>(nBytes) : 0;
    arrOut.resize(static_cast<size_t>(nSize - nStart));
    size_t nHave = 0;
    while (nHave < arrOut.size()) {
        const ssize_t got =
            dev.Pread(fd, arrOut.data() + nHave, arrOut.size() - nHave, nStart + static_cast<off_t>(nHave));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            result = got < 0 ? SStoreResult::FromErrno(errno, "read " + name)
                             : SStoreResult::Failure(EStoreFailure::kCorrupt, "read " + name + ": shrank");
            arrOut.clear();
            break;
        }
        nHave += static_cast<size_t>(got);
    }
    dev.Close(fd);
    return result;
}

SStoreResult CDataStore::ReadFile(const std::string& strPath, size_t nMaxBytes, std::vector<unsigned char>& arrOut,
                                  struct stat* pStat)
{
    IStoreDevice& dev = *m_pDevice;
    arrOut.clear();
    const std::string name = ShortName(strPath);
    int fd = -1;
    struct stat st {};
    if (SStoreResult opened = OpenForReading(strPath, nMaxBytes, fd, st); !opened.Ok())
        return opened;
    if (pStat)
        *pStat = st;
    // Sized by the file, one byte more so that a file grown meanwhile shows; never past the limit.
    arrOut.resize(static_cast<size_t>(st.st_size) + 1);
    size_t nHave = 0;
    for (;;) {
        const ssize_t got = ReadFull(dev, fd, arrOut.data() + nHave, arrOut.size() - nHave);
        if (got < 0) {
            const int err = errno;
            dev.Close(fd);
            arrOut.clear();
            return SStoreResult::FromErrno(err, "read " + name);
        }
        nHave += static_cast<size_t>(got);
        if (nHave < arrOut.size())
            break; // the file ended
        if (arrOut.size() > nMaxBytes) {
            dev.Close(fd);
            arrOut.clear();
            return SStoreResult::Failure(EStoreFailure::kTooLarge, "read " + name + ": grew past the limit");
        }
        arrOut.resize(std::min(nMaxBytes + 1, arrOut.size() * 2 + 4096));
    }
    dev.Close(fd);
    if (nHave > nMaxBytes) {
        arrOut.clear();
        return SStoreResult::Failure(EStoreFailure::kTooLarge, "read " + name + ": grew past the limit");
    }
    arrOut.resize(nHave);
    return SStoreResult::Success();
}

SStoreResult CDataStore::ReadFileStart(const std::string& strPath, size_t nMaxBytes, size_t nStartBytes,
                                       std::vector<unsigned char>& arrOut, bool& bWhole)
{
    IStoreDevice& dev = *m_pDevice;
    arrOut.clear();
    bWhole = false;
    int fd = -1;
    struct stat st {};
    if (SStoreResult opened = OpenForReading(strPath, nMaxBytes, fd, st); !opened.Ok())
        return opened;
    // One byte more than asked for tells a file that ends right there from a longer one.
    arrOut.resize(nStartBytes + 1);
    const ssize_t got = ReadFull(dev, fd, arrOut.data(), arrOut.size());
    const int err = errno;
    dev.Close(fd);
    if (got < 0) {
        arrOut.clear();
        return SStoreResult::FromErrno(err, "read " + ShortName(strPath));
    }
    const auto nHave = static_cast<size_t>(got);
    bWhole = nHave <= nStartBytes;
    arrOut.resize(std::min(nHave, nStartBytes));
    return SStoreResult::Success();
}

int CDataStore::RemoveStaleTemporaries(const std::string& strFolder, std::time_t tNow)
{
    DIR* dir = ::opendir(strFolder.c_str());
    if (!dir)
        return 0;
    const std::string host = LocalHostName();
    std::string folder = strFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    int nRemoved = 0;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!EndsWith(name, ".tvk_new") && !EndsWith(name, ".tvk_new.old"))
            continue;
        const std::string path = folder + name;
        struct stat st {};
        if (m_pDevice->Lstat(path, st) != 0)
            continue;
        bool bStale = tNow - st.st_mtime > kStaleTemporarySeconds;
        if (!bStale) {
            // "<file>.<computer>.<pid>.tvk_new[.old]": this computer's, with its process gone.
            std::string stem = name.substr(0, name.size() - (EndsWith(name, ".old") ? 12 : 8));
            const size_t dotPid = stem.find_last_of('.');
            if (dotPid != std::string::npos && dotPid > 0) {
                const std::string pid = stem.substr(dotPid + 1);
                const std::string rest = stem.substr(0, dotPid);
                const bool bOurHost = rest.size() > host.size() &&
                                      rest.compare(rest.size() - host.size(), host.size(), host) == 0 &&
                                      rest[rest.size() - host.size() - 1] == '.';
                char* end = nullptr;
                const long nPid = std::strtol(pid.c_str(), &end, 10);
                if (bOurHost && !pid.empty() && end && *end == '\0' && nPid > 0 &&
                    (::kill(static_cast<pid_t>(nPid), 0) != 0 && errno == ESRCH))
                    bStale = true;
            }
        }
        if (bStale && m_pDevice->Unlink(path) == 0) {
            ++nRemoved;
            WriteToAppLog(0, kLogLessonData, "CDataStore::RemoveStaleTemporaries removed " + ShortName(path));
        }
    }
    ::closedir(dir);
    return nRemoved;
}
