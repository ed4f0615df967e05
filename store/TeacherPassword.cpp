#include "store/TeacherPassword.h"

#include "common/HostName.h"
#include "common/Log.h"
#include "store/DataFolder.h"
#include "common/Password.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ReadSaltAndHash(std::string& strSalt, std::string& strHash)
{
    std::ifstream in(TeacherPasswordPath(), std::ios::binary);
    if (!in)
        return false;
    std::string line;
    if (!std::getline(in, line) || line != "tastino-teacher 1")
        return false;
    while (std::getline(in, line)) {
        if (line.rfind("salt=", 0) == 0)
            strSalt = line.substr(5);
        else if (line.rfind("hash=", 0) == 0)
            strHash = line.substr(5);
    }
    return !strSalt.empty() && !strHash.empty();
}

} // namespace

std::string TeacherPasswordPath()
{
    return GetDataFilePath("teacher.password");
}

bool TeacherPasswordIsSet()
{
    std::string salt, hash;
    return ReadSaltAndHash(salt, hash);
}

bool SetTeacherPassword(const std::string& strPassword)
{
    if (strPassword.size() < kTeacherPasswordMinLength)
        return false;
    std::string salt, hash;
    if (!HashPassword(strPassword, salt, hash)) {
        WriteToAppLog(1, kLogTypingTutorial, "SetTeacherPassword HashPassword failed");
        return false;
    }
    const std::string text = "tastino-teacher 1\nsalt=" + salt + "\nhash=" + hash + "\n";
    const std::string path = TeacherPasswordPath();
    const std::string temp = path + "." + LocalHostName() + "." + std::to_string(::getpid()) + ".tvk_new";
    ::unlink(temp.c_str());
    // Only the teacher's account needs to read it where the file system keeps modes.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        WriteToAppLog(1, kLogTypingTutorial, "SetTeacherPassword cannot write " + path);
        return false;
    }
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        WriteToAppLog(1, kLogTypingTutorial, "SetTeacherPassword cannot write " + path);
        return false;
    }
    return true;
}

bool CheckTeacherPassword(const std::string& strTyped)
{
    std::string salt, hash;
    return ReadSaltAndHash(salt, hash) && VerifyPassword(strTyped, salt, hash);
}

bool ChangeTeacherPassword(const std::string& strOld, const std::string& strNew)
{
    return CheckTeacherPassword(strOld) && SetTeacherPassword(strNew);
}
