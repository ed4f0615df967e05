/*
 * Finds where the teacher password file lives, makes sure that only root, this user or the
 * folder's owner can have written or replaced it, and reads, sets, checks and changes the salt and
 * hash kept in it. The path is chosen in order: a "teacher" folder in the data folder, then the
 * data folder itself when it is this user's alone, then the system config folder. Every read for a
 * check passes PlaceIsTrusted before ReadSaltAndHash, and a missing, untrusted or garbled file
 * makes the check fail. The overloads without a CDataStore make one of their own and call those
 * that take one.
 */
#include "store/TeacherPassword.h"

#include "common/HostName.h"
#include "common/Log.h"
#include "common/Password.h"
#include "store/DataFolder.h"
#include "store/DataStore.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kFileName = "teacher.password";

bool IsFolder(const std::string& strPath)
{
    struct stat st{};
    // stat follows symbolic links, so a link to a folder counts as a folder here.
    return ::stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderOf(const std::string& strPath)
{
    const size_t slash = strPath.find_last_of('/');
    // For example "/etc/tastino/teacher.password" gives "/etc/tastino", "x" gives "." and "/x"
    // gives "/".
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : strPath.substr(0, slash);
}

std::string UserName(uid_t uid)
{
    if (const passwd* entry = ::getpwuid(uid))
        return entry->pw_name;
    // Without a passwd entry the number itself is shown, so the reason text is never empty.
    return std::to_string(uid);
}

std::string ModeText(mode_t mode)
{
    char buffer[8];
    // The mask keeps the setuid, setgid and sticky bits as well, so the result has at most four
    // octal digits; 0755 gives "0755".
    std::snprintf(buffer, sizeof buffer, "%04o", static_cast<unsigned>(mode & 07777));
    return buffer;
}

// Only root or this user can write the folder.
bool ClosedToOthers(const std::string& strFolder)
{
    struct stat st{};
    return ::stat(strFolder.c_str(), &st) == 0 && (st.st_uid == 0 || st.st_uid == ::geteuid()) &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Nobody but root, this user or the folder's owner can have written the file, and nobody else can
// put another file in its place. The folder belongs to root or this user, or it lies in a
// folder only root or this user can write (a class folder, where the administrator gave the
// teacher folder to the teacher). False with the reason.
bool FolderIsTrusted(const std::string& strFolder, struct stat& dir, std::string& strWhy)
{
    if (::stat(strFolder.c_str(), &dir) != 0)
        return true; // no folder, no file: missing
    // A folder owned by someone else passes only when its parent cannot be written by others, so
    // nobody else can rename or swap it. For example, /data/class/teacher owned by the teacher,
    // inside a root-owned /data/class with 0755, passes.
    if (dir.st_uid != 0 && dir.st_uid != ::geteuid() && !ClosedToOthers(FolderOf(strFolder))) {
        strWhy = "Der Ordner " + strFolder + " gehört dem Benutzer " + UserName(dir.st_uid) + ".";
        return false;
    }
    // Whoever owns it, a folder that group or others can write fails, since they could put another
    // file in it.
    if ((dir.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        strWhy = "Der Ordner " + strFolder + " kann von anderen Benutzern beschrieben werden (Rechte " +
                 ModeText(dir.st_mode) + ").";
        return false;
    }
    return true;
}

bool PlaceIsTrusted(const std::string& strFile, std::string& strWhy)
{
    const uid_t self = ::geteuid();
    struct stat dir{};
    if (!FolderIsTrusted(FolderOf(strFile), dir, strWhy))
        return false;
    struct stat file{};
    // lstat, not stat, so a symbolic link is judged as itself and fails the regular-file test
    // below. When there is no file, the place counts as trusted and the caller sees the file as
    // missing.
    if (::lstat(strFile.c_str(), &file) != 0)
        return true;
    if (!S_ISREG(file.st_mode)) {
        strWhy = "Die Datei " + strFile + " ist keine gewöhnliche Datei.";
        return false;
    }
    // dir was filled by FolderIsTrusted, so the folder's owner may own the file.
    if (file.st_uid != 0 && file.st_uid != self && file.st_uid != dir.st_uid) {
        strWhy = "Die Datei " + strFile + " gehört dem Benutzer " + UserName(file.st_uid) + ".";
        return false;
    }
    if ((file.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        strWhy = "Die Datei " + strFile + " kann von anderen Benutzern geändert werden (Rechte " +
                 ModeText(file.st_mode) + ").";
        return false;
    }
    return true;
}

// Reads the file: false with bGarbled when it exists but holds no password.
bool ReadSaltAndHash(CDataStore& store, std::string& strSalt, std::string& strHash, bool& bGarbled)
{
    bGarbled = false;
    std::vector<unsigned char> bytes;
    const SStoreResult read = store.ReadFile(TeacherPasswordPath(), kMaxTeacherPasswordBytes, bytes);
    if (!read.Ok()) {
        // Only a missing file is not garbled; any other read failure counts as garbled.
        bGarbled = read.m_eFailure != EStoreFailure::kMissing;
        return false;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    // Without this exact first line, salt and hash stay unset and the file counts as garbled.
    // Later lines: the last salt= and hash= win, and other lines are ignored.
    if (std::getline(in, line) && line == "tastino-teacher 1") {
        while (std::getline(in, line)) {
            if (line.rfind("salt=", 0) == 0)
                strSalt = line.substr(5);
            else if (line.rfind("hash=", 0) == 0)
                strHash = line.substr(5);
        }
    }
    bGarbled = strSalt.empty() || strHash.empty();
    return !bGarbled;
}

bool ReadTrusted(CDataStore& store, std::string& strSalt, std::string& strHash)
{
    std::string why;
    bool bGarbled = false;
    // The reason is dropped, and an untrusted file is never read.
    return PlaceIsTrusted(TeacherPasswordPath(), why) && ReadSaltAndHash(store, strSalt, strHash, bGarbled);
}

bool FolderHasRecords(const std::string& strFolder)
{
    DIR* dir = ::opendir(strFolder.c_str());
    if (!dir)
        return false;
    bool bFound = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The name must be longer than the suffix itself, so a file named just ".student_a" does
        // not count.
        if (name.size() > 10 && name.compare(name.size() - 10, 10, ".student_a") == 0) {
            bFound = true;
            break;
        }
    }
    ::closedir(dir);
    return bFound;
}

} // namespace

std::string TeacherFolderPath()
{
    return GetDataFilePath("teacher/");
}

std::string SystemConfigFolder()
{
    const char* pszOverride = std::getenv("TASTINO_CONFIG_DIR");
    // An empty variable falls back to the default, and a slash is added so that kFileName can be
    // appended.
    std::string folder = pszOverride && *pszOverride ? pszOverride : "/etc/tastino/";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

bool DataFolderIsPrivate()
{
    return FolderOfThisUserAlone(GetDataFolder());
}

std::string TeacherPasswordPath()
{
    // A teacher folder wins even when it is not trusted; its trust is judged later by the callers.
    if (IsFolder(TeacherFolderPath()))
        return TeacherFolderPath() + kFileName;
    if (DataFolderIsPrivate())
        return GetDataFilePath(kFileName);
    return SystemConfigFolder() + kFileName;
}

std::string IgnoredOldTeacherPasswordPath()
{
    const std::string old = GetDataFilePath(kFileName);
    struct stat st{};
    // Empty when the data-folder file is the one in use or does not exist; lstat counts a dangling
    // link as existing.
    if (TeacherPasswordPath() == old || ::lstat(old.c_str(), &st) != 0)
        return std::string();
    return old;
}

ETeacherPasswordState TeacherPasswordState(CDataStore& store, std::string* pstrWhy)
{
    std::string why;
    const std::string path = TeacherPasswordPath();
    struct stat st{};
    // lstat, so a dangling link is still present and goes on to the trust test, which rejects
    // anything that is not a regular file.
    if (::lstat(path.c_str(), &st) != 0)
        return ETeacherPasswordState::kMissing;
    if (!PlaceIsTrusted(path, why)) {
        if (pstrWhy)
            *pstrWhy = why;
        return ETeacherPasswordState::kUntrusted;
    }
    std::string salt, hash;
    bool bGarbled = false;
    if (ReadSaltAndHash(store, salt, hash, bGarbled))
        return ETeacherPasswordState::kSet;
    // A failed read without bGarbled means the file was missing when read, e.g. removed after the
    // lstat above.
    return bGarbled ? ETeacherPasswordState::kGarbled : ETeacherPasswordState::kMissing;
}

bool TeacherPasswordFolderIsTrusted(std::string* pstrWhy)
{
    struct stat dir{};
    std::string why;
    // why stays empty when the folder is trusted and is copied out either way.
    const bool bTrusted = FolderIsTrusted(FolderOf(TeacherPasswordPath()), dir, why);
    if (pstrWhy)
        *pstrWhy = why;
    return bTrusted;
}

bool TeacherPasswordFirstUseAllowed(CDataStore& store)
{
    const ETeacherPasswordState state = TeacherPasswordState(store);
    // A set or untrusted password never allows first use.
    if (state != ETeacherPasswordState::kMissing && state != ETeacherPasswordState::kGarbled)
        return false;
    // On a shared data folder a first password may only be set while no student record exists yet.
    return DataFolderIsPrivate() || !FolderHasRecords(GetDataFilePath("students"));
}

bool TeacherPasswordIsSet(CDataStore& store)
{
    return TeacherPasswordState(store) == ETeacherPasswordState::kSet;
}

bool TeacherPasswordIsSet()
{
    CDataStore store;
    return TeacherPasswordIsSet(store);
}

SStoreResult SetTeacherPassword(CDataStore& store, const std::string& strPassword)
{
    // size() counts bytes, not characters.
    if (strPassword.size() < kTeacherPasswordMinLength)
        return SStoreResult::Failure(EStoreFailure::kOther, "the password is too short");
    std::string salt, hash;
    if (!HashPassword(strPassword, salt, hash)) {
        WriteToAppLog(1, kLogTypingTutorial, "SetTeacherPassword HashPassword failed");
        return SStoreResult::Failure(EStoreFailure::kOther, "hash of the password");
    }
    // The format ReadSaltAndHash expects: the header line, then salt= and hash=.
    const std::string text = "tastino-teacher 1\nsalt=" + salt + "\nhash=" + hash + "\n";
    const std::string path = TeacherPasswordPath();
    // In the user's own data folder only the user reads it; elsewhere every teacher's account.
    const mode_t mode = path == GetDataFilePath(kFileName) ? 0600 : 0644;
    const SStoreResult result = store.WriteFile(path, text, mode, CDataStore::EMode::kExactly);
    if (!result.Ok())
        WriteToAppLog(1, kLogTypingTutorial, "SetTeacherPassword cannot write " + path + ": " + result.LogText());
    return result;
}

SStoreResult SetTeacherPassword(const std::string& strPassword)
{
    CDataStore store;
    return SetTeacherPassword(store, strPassword);
}

bool CheckTeacherPassword(CDataStore& store, const std::string& strTyped)
{
    std::string salt, hash;
    return ReadTrusted(store, salt, hash) && VerifyPassword(strTyped, salt, hash);
}

bool CheckTeacherPassword(const std::string& strTyped)
{
    CDataStore store;
    return CheckTeacherPassword(store, strTyped);
}

SStoreResult ChangeTeacherPassword(CDataStore& store, const std::string& strOld, const std::string& strNew)
{
    // A file that is missing, untrusted or garbled also fails this check, so it returns
    // kNoPermission as well.
    if (!CheckTeacherPassword(store, strOld))
        return SStoreResult::Failure(EStoreFailure::kNoPermission, "the old password is wrong");
    return SetTeacherPassword(store, strNew);
}

SStoreResult ChangeTeacherPassword(const std::string& strOld, const std::string& strNew)
{
    CDataStore store;
    return ChangeTeacherPassword(store, strOld, strNew);
}
