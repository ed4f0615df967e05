/*
 * Finds the names of this computer and user in a form fit for file names, and judges whether a
 * folder is private to the user or shared with others. Both name functions pass their result
 * through SafeForFileName. FolderOfThisUserAlone relies on LocalUserName for its private-group
 * test and ends with IsSharedFileSystem.
 */
#include "common/HostName.h"

#include <cstdlib>
#include <cstring>
#include <string>

#if !defined(_WIN32)
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#endif

namespace {

std::string SafeForFileName(std::string name)
{
    for (char& ch : name)
        if (static_cast<unsigned char>(ch) < 0x20 || std::strchr("/\\:*?\"<>|\t", ch))
            ch = '_';
    // Names longer than 64 bytes keep only their first 64.
    if (name.size() > 64)
        name.resize(64);
    return name;
}

} // namespace

std::string LocalUserName()
{
#if !defined(_WIN32)
    const uid_t uid = ::geteuid();
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return SafeForFileName(found->pw_name);
    // With no password entry or an empty name, the effective user id is used, as in "uid1000".
    return "uid" + std::to_string(uid);
#else
    const char* pszName = std::getenv("USERNAME");
    const std::string name = pszName ? SafeForFileName(pszName) : std::string();
    return name.empty() ? std::string("user") : name;
#endif
}

std::string LocalHostName()
{
    std::string name;
    if (const char* pszOverride = std::getenv("TASTINO_HOST_NAME"); pszOverride && *pszOverride) {
        name = pszOverride;
    } else {
#if !defined(_WIN32)
        char buffer[256] = {};
        // One byte less than the zeroed buffer is passed, so the name stays terminated even when
        // gethostname cuts it.
        if (::gethostname(buffer, sizeof buffer - 1) == 0)
            name = buffer;
#else
        if (const char* pszName = std::getenv("COMPUTERNAME"))
            name = pszName;
#endif
    }
    name = SafeForFileName(name);
    return name.empty() ? std::string("unknown") : name;
}

bool FolderOfThisUserAlone(const std::string& strFolder)
{
#if !defined(_WIN32)
    struct stat st {};
    // A folder that cannot be examined, belongs to another user or may be written by everyone is
    // not private.
    if (::stat(strFolder.c_str(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & S_IWOTH) != 0)
        return false;
    if ((st.st_mode & S_IWGRP) != 0) {
        const group* pGroup = ::getgrgid(st.st_gid);
        // Group write is tolerated only for the user's own group: the effective group, named like
        // the file-name-safe user name, with no listed members.
        if (st.st_gid != ::getegid() || !pGroup || LocalUserName() != pGroup->gr_name ||
            (pGroup->gr_mem && pGroup->gr_mem[0]))
            return false;
    }
    return !IsSharedFileSystem(strFolder);
#else
    (void)strFolder;
    return true;
#endif
}

bool IsSharedFileSystem(const std::string& strFolder)
{
    // Any non-empty value other than "0" forces true.
    if (const char* pszOverride = std::getenv("TASTINO_SHARED_DATA"); pszOverride && *pszOverride)
        return std::strcmp(pszOverride, "0") != 0;
#if !defined(_WIN32)
    struct statfs st {};
    // A failing statfs counts as not shared.
    if (::statfs(strFolder.c_str(), &st) != 0)
        return false;
    switch (static_cast<unsigned long>(st.f_type)) {
    case 0x6969UL:     // NFS
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2/3
    case 0x517BUL:     // SMB (old)
    case 0x65735546UL: // FUSE (smbnetfs, sshfs, ...)
    case 0x01021997UL: // 9P
        return true;
    default:
        return false;
    }
#else
    return false;
#endif
}
