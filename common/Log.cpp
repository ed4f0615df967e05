#include "common/Log.h"

#include "common/HostName.h"
#include "common/ProgramPath.h"

#include <cerrno>
#include <map>
#include <mutex>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const char* const kMonthNames[12] = {"January", "February", "March",     "April",
                                     "May",     "June",     "July",      "August",
                                     "September", "October", "November", "December"};

bool IsSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

#if defined(_WIN32)
// The name that identifies the lock: the log path after its last separator.
std::string LockName(const std::string& path)
{
    size_t pos = path.find_last_of("\\/");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}
#endif

#if !defined(_WIN32)
// The file open at fd is a regular file with no other name: a log in a shared folder never
// writes into a device, a FIFO or a hard link a classmate made to a file of someone else.
bool IsPlainFile(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}
#endif

// Serialises the writers of one log file across threads and processes. Elsewhere than on
// Windows the lock is a file beside the log, "<log>.lock", never one in a shared folder
// where another user could put a link in its place; a link under its name is not followed
// (the entry is then written without the lock).
class CLogLock
{
public:
    explicit CLogLock(const std::string& strLogPath)
    {
#if defined(_WIN32)
        std::string mutexName = "tvk_log_" + LockName(strLogPath);
        m_hMutex = CreateMutexA(nullptr, TRUE, mutexName.c_str());
        if (m_hMutex && GetLastError() == ERROR_ALREADY_EXISTS)
            WaitForSingleObject(m_hMutex, INFINITE);
#else
        if (strLogPath.empty())
            return;
        const std::string file = strLogPath + ".lock";
        // Read access is enough for flock, so writers of other users can share the lock.
        // Not blocking on the open: a FIFO planted under the name would hold it for ever.
        m_fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (m_fd >= 0 && (!IsPlainFile(m_fd) || ::flock(m_fd, LOCK_EX) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
#endif
    }
    ~CLogLock()
    {
#if defined(_WIN32)
        if (m_hMutex) {
            ReleaseMutex(m_hMutex);
            CloseHandle(m_hMutex);
        }
#else
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
#endif
    }
    CLogLock(const CLogLock&) = delete;
    CLogLock& operator=(const CLogLock&) = delete;

private:
#if defined(_WIN32)
    HANDLE m_hMutex = nullptr;
#else
    int m_fd = -1;
#endif
};

std::string FolderOf(const std::string& path)
{
    const size_t pos = path.find_last_of("\\/");
    return pos == std::string::npos ? std::string(".") : path.substr(0, pos + 1);
}

// Whether a log folder lies on a share, asked once per folder and program run.
std::mutex g_sharedMutex;
std::map<std::string, bool> g_shared;

bool LogFolderIsShared(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(g_sharedMutex);
    auto it = g_shared.find(folder);
    if (it == g_shared.end())
        it = g_shared.emplace(folder, IsSharedFileSystem(folder)).first;
    return it->second;
}

// A log folder that several users write into: on a share, or one that another user owns or
// that others than the user's own private group may write. Each user's file there is the user's own
// (made with the user's modes), so each computer and user writes a file of its own.
// Asked once per folder and program run, once the folder exists.
std::map<std::string, bool> g_severalUsers;

bool LogFolderOfSeveralUsers(const std::string& folder)
{
    if (LogFolderIsShared(folder))
        return true;
#if defined(_WIN32)
    return false;
#else
    std::lock_guard<std::mutex> lock(g_sharedMutex);
    if (auto it = g_severalUsers.find(folder); it != g_severalUsers.end())
        return it->second;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return false;
    const bool bSeveral = !FolderOfThisUserAlone(folder);
    g_severalUsers.emplace(folder, bSeveral);
    return bSeveral;
#endif
}

void MarkLogFolderShared(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(g_sharedMutex);
    g_shared[folder] = true;
}

void AppendLine(const std::string& path, const std::string& line)
{
#if defined(_WIN32)
    // Binary mode: the line already ends with CR LF.
    FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
#else
    // One write of the whole line in append mode: the kernel places it at the end at once, so
    // writers on this computer never interleave. In a log folder on a share there is one log
    // per computer (see ApplicationLogPath) and the lock serialises this computer's writers, so
    // a write at the end the file size names is as safe; append mode is not even tried there, for a
    // share client may fail it (smbnetfs answers EIO, and then fails every request of the
    // process for a moment, a record's save included).
    // A link under the log's name (a classmate's, in a shared log folder) is never followed, and
    // only a regular file is written (O_NONBLOCK: a FIFO in its place does not hold the writer).
    const int nFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const bool bShared = LogFolderIsShared(FolderOf(path));
    int fd = -1;
    if (!bShared)
        fd = ::open(path.c_str(), nFlags | O_APPEND, 0644);
    bool bSeek = false;
    if (bShared ||
        (fd < 0 && errno != ENOENT && errno != EACCES && errno != ENOTDIR && errno != ELOOP && errno != ENXIO)) {
        if (!bShared)
            MarkLogFolderShared(FolderOf(path));
        fd = ::open(path.c_str(), nFlags, 0644);
        bSeek = fd >= 0;
    }
    if (fd < 0)
        return;
    if (!IsPlainFile(fd)) {
        ::close(fd);
        return;
    }
    ssize_t written = 0;
    if (bSeek) {
        // The end as the file's size says, not by a seek: smbnetfs fails every other
        // lseek(SEEK_END) with EIO, and a write after a failed seek would land at offset 0.
        struct stat st {};
        if (::fstat(fd, &st) == 0)
            written = ::pwrite(fd, line.data(), line.size(), st.st_size);
    } else {
        written = ::write(fd, line.data(), line.size());
    }
    (void)written;
    ::close(fd);
#endif
}

std::string FormatResource(const std::string& format, const char* pszArgument)
{
    int size = std::snprintf(nullptr, 0, format.c_str(), pszArgument ? pszArgument : "");
    if (size < 0)
        return format;
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), pszArgument ? pszArgument : "");
    out.resize(static_cast<size_t>(size));
    return out;
}

template <typename Number>
std::string FormatNumber(const std::string& format, Number nArgument)
{
    int size = std::snprintf(nullptr, 0, format.c_str(), nArgument);
    if (size < 0)
        return format;
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format.c_str(), nArgument);
    out.resize(static_cast<size_t>(size));
    return out;
}

// The first conversion of a printf format: its number of "l" modifiers (0..2) and
// whether it is signed ("d", "i").
struct SConversion
{
    int nLongs = 0;
    bool bSigned = false;
};

SConversion FirstConversion(const std::string& format)
{
    SConversion conv;
    for (size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (format[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0123456789.*", format[j]))
            ++j;
        while (j < format.size() && format[j] == 'l') {
            ++conv.nLongs;
            ++j;
        }
        conv.nLongs = conv.nLongs > 2 ? 2 : conv.nLongs;
        conv.bSigned = j < format.size() && (format[j] == 'd' || format[j] == 'i');
        break;
    }
    return conv;
}

// The 32-bit argument is widened to what the format's conversion reads: the string
// tables write "%ld" for a 32-bit number, but long has 64 bits here.
std::string FormatResource(const std::string& format, uint32_t nArgument)
{
    const SConversion conv = FirstConversion(format);
    const int32_t nSigned = static_cast<int32_t>(nArgument);
    switch (conv.nLongs) {
    case 1:
        return conv.bSigned ? FormatNumber(format, static_cast<long>(nSigned))
                            : FormatNumber(format, static_cast<unsigned long>(nArgument));
    case 2:
        return conv.bSigned ? FormatNumber(format, static_cast<long long>(nSigned))
                            : FormatNumber(format, static_cast<unsigned long long>(nArgument));
    default:
        return FormatNumber(format, nArgument);
    }
}

// The message of an "HR" form: the resource from the module, else the fixed text.
template <typename Arg>
std::string ModuleMessage(TvkModule hModule, uint32_t nId, const Arg* pArgument)
{
    std::string text;
    if (!LoadStringFromModule(hModule, nId, text))
        return kLogStringNotLoaded;
    if (pArgument)
        return FormatResource(text, *pArgument);
    return text;
}

} // namespace

std::string FormatLogLine(std::time_t tNow, int32_t nError, const char* pszCategory,
                          const char* pszMessage)
{
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &tNow);
#else
    localtime_r(&tNow, &local);
#endif
    char head[96];
    std::snprintf(head, sizeof head, "%s %02d, %04d\t%02d:%02d:%02d\t%" PRId64 "\t",
                  kMonthNames[local.tm_mon % 12], local.tm_mday, local.tm_year + 1900,
                  local.tm_hour, local.tm_min, local.tm_sec, static_cast<int64_t>(tNow));
    std::string line = head;
    line += nError ? "ERROR\t" : "\t";
    if (pszCategory)
        line += pszCategory;
    line += '\t';
    for (const char* p = pszMessage ? pszMessage : ""; *p; ++p) {
        if (*p == '\r')
            continue;
        line += (*p == '\n') ? ' ' : *p;
    }
    line += "\r\n";
    return line;
}

std::string JoinLogPath(const char* pszFolder, const char* pszSubFolder, const char* pszFileName)
{
    std::string path = pszFolder ? pszFolder : "";
    if (!path.empty() && !IsSeparator(path.back()))
        path += '\\';
    if (pszSubFolder)
        path += pszSubFolder;
    if (!path.empty() && !IsSeparator(path.back()))
        path += '\\';
    if (pszFileName)
        path += pszFileName;
    return ToPlatformSeparators(path);
}

extern "C" {

void fWriteToLog(int32_t nError, const char* pszCategory, const char* pszLogFile,
                 const char* pszMessage)
{
    const std::string path = pszLogFile ? pszLogFile : "";
    CLogLock lock(path);
    const std::string line = FormatLogLine(std::time(nullptr), nError, pszCategory, pszMessage);
    AppendLine(path, line);
}

void fWriteToLogEx(int32_t nError, const char* pszCategory, const char* pszFolder,
                   const char* pszSubFolder, const char* pszFileName, const char* pszMessage)
{
    fWriteToLog(nError, pszCategory, JoinLogPath(pszFolder, pszSubFolder, pszFileName).c_str(),
                pszMessage);
}

void fWriteToLogExR(int32_t nError, const char* pszCategory, const char* pszFolder,
                    const char* pszSubFolder, const char* pszFileName, uint32_t nId)
{
    const std::string message = LoadStringResource(nId);
    fWriteToLogEx(nError, pszCategory, pszFolder, pszSubFolder, pszFileName, message.c_str());
}

void fWriteToLogExRsz(int32_t nError, const char* pszCategory, const char* pszFolder,
                      const char* pszSubFolder, const char* pszFileName, uint32_t nFormatId,
                      const char* pszArgument)
{
    const std::string message = FormatResource(LoadStringResource(nFormatId), pszArgument);
    fWriteToLogEx(nError, pszCategory, pszFolder, pszSubFolder, pszFileName, message.c_str());
}

void fWriteToLogExRdw(int32_t nError, const char* pszCategory, const char* pszFolder,
                      const char* pszSubFolder, const char* pszFileName, uint32_t nFormatId,
                      uint32_t nArgument)
{
    const std::string message = FormatResource(LoadStringResource(nFormatId), nArgument);
    fWriteToLogEx(nError, pszCategory, pszFolder, pszSubFolder, pszFileName, message.c_str());
}

void fWriteToLogExHR(TvkModule hModule, int32_t nError, const char* pszCategory,
                     const char* pszFolder, const char* pszSubFolder, const char* pszFileName,
                     uint32_t nId)
{
    const std::string message = ModuleMessage<uint32_t>(hModule, nId, nullptr);
    fWriteToLogEx(nError, pszCategory, pszFolder, pszSubFolder, pszFileName, message.c_str());
}

void fWriteToLogExHRsz(TvkModule hModule, int32_t nError, const char* pszCategory,
                       const char* pszFolder, const char* pszSubFolder, const char* pszFileName,
                       uint32_t nFormatId, const char* pszArgument)
{
    const char* argument = pszArgument ? pszArgument : "";
    const std::string message = ModuleMessage(hModule, nFormatId, &argument);
    fWriteToLogEx(nError, pszCategory, pszFolder, pszSubFolder, pszFileName, message.c_str());
}

void fWriteToLogExHRdw(TvkModule hModule, int32_t nError, const char* pszCategory,
                       const char* pszFolder, const char* pszSubFolder, const char* pszFileName,
                       uint32_t nFormatId, uint32_t nArgument)
{
    const std::string message = ModuleMessage(hModule, nFormatId, &nArgument);
    fWriteToLogEx(nError, pszCategory, pszFolder, pszSubFolder, pszFileName, message.c_str());
}

} // extern "C"

std::string ApplicationLogFileName(bool bSeveralUsers, const std::string& strHost, const std::string& strUser)
{
    return bSeveralUsers ? "application." + strHost + "." + strUser + ".log" : std::string("application.log");
}

namespace {
std::mutex g_appLogFolderMutex;
std::string g_strAppLogFolder;
} // namespace

void SetApplicationLogFolder(const std::string& strFolder)
{
    std::lock_guard<std::mutex> lock(g_appLogFolderMutex);
    g_strAppLogFolder = strFolder;
}

std::string ApplicationLogPath()
{
    // The lock of the log serialises the writers of one computer only, and share clients
    // append by writing at the end they last saw: in a shared log folder lines of two
    // computers could overwrite each other. There each computer writes a file of its own.
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(g_appLogFolderMutex);
        folder = g_strAppLogFolder;
    }
    if (folder.empty())
        folder = FilePathBelow(GetProgramFolder(), "log\\");
    return folder + ApplicationLogFileName(LogFolderOfSeveralUsers(folder), LocalHostName(), LocalUserName());
}

void WriteToAppLog(int32_t nError, const char* pszCategory, const std::string& strMessage)
{
    fWriteToLog(nError, pszCategory, ApplicationLogPath().c_str(), strMessage.c_str());
}
