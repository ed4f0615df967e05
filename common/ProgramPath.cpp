/*
 * Finds the program folder and builds paths below it. GetProgramFolder prefers a folder set
 * through SetProgramFolder, read under a mutex. Otherwise it uses the build-time folder or the
 * executable's folder, either one fixed on the first call. FilePathBelow keeps the folder as it is
 * and converts only the relative part: backslashes become the platform separator, then the
 * Windows-1250 text becomes UTF-8.
 */
#include "common/ProgramPath.h"

#include "data/Cp1250.h"

#include <mutex>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Built on first use, so it exists before any caller locks it.
std::mutex& FolderMutex()
{
    static std::mutex m;
    return m;
}

std::string& FolderOverride()
{
    static std::string folder;
    return folder;
}

} // namespace

std::string GetExecutableFolder()
{
#if defined(_WIN32)
    // GetModuleFileNameA returns the number of characters copied. The folder is everything up to
    // and including the last backslash, or empty when there is none.
    char buffer[500] = {};
    DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    std::string path(buffer, n);
    size_t pos = path.find_last_of('\\');
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
#else
    std::vector<char> buffer(4096);
    // readlink does not add a terminator, so only the n bytes it returns are used. A failure gives
    // "./".
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0)
        return "./";
    std::string path(buffer.data(), static_cast<size_t>(n));
    size_t pos = path.find_last_of('/');
    return pos == std::string::npos ? std::string("./") : path.substr(0, pos + 1);
#endif
}

namespace {

char Separator()
{
#if defined(_WIN32)
    return '\\';
#else
    return '/';
#endif
}

} // namespace

std::string ToPlatformSeparators(std::string strPath)
{
#if !defined(_WIN32)
    for (char& ch : strPath)
        if (ch == '\\')
            ch = '/';
#endif
    return strPath;
}

std::string GetProgramFolder()
{
    {
        std::lock_guard<std::mutex> lock(FolderMutex());
        // The override is copied out while the lock is held.
        if (!FolderOverride().empty())
            return FolderOverride();
    }
#if defined(TASTINO_PROGRAM_FOLDER)
    // A system-wide installation keeps the program folder apart from the executable.
    static const std::string folder = TASTINO_PROGRAM_FOLDER;
#else
    // Computed once, on the first call that finds no override.
    static const std::string folder = GetExecutableFolder();
#endif
    return folder;
}

void SetProgramFolder(const std::string& strFolder)
{
    std::lock_guard<std::mutex> lock(FolderMutex());
    std::string folder = ToPlatformSeparators(strFolder);
    // A separator is added so that a relative name can be appended directly: "/tmp/t" becomes
    // "/tmp/t/". An empty folder stays empty, which clears the override.
    if (!folder.empty() && folder.back() != Separator())
        folder += Separator();
    FolderOverride() = folder;
}

std::string FilePathBelow(const std::string& strFolder, const std::string& strRelativePath)
{
    return strFolder + Cp1250ToUtf8(ToPlatformSeparators(strRelativePath));
}

std::string GetProgramFilePath(const std::string& strRelativePath)
{
    return FilePathBelow(GetProgramFolder(), strRelativePath);
}

std::string GetProgramFilePath(const std::string& strSubFolder, const std::string& strFileName)
{
    if (strSubFolder.empty())
        return GetProgramFilePath(strFileName);
    // The backslash joins the parts in the program's convention; FilePathBelow turns it into the
    // platform separator.
    return GetProgramFilePath(strSubFolder + "\\" + strFileName);
}
