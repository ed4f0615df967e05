#include "store/TeacherPassword.h"

#include "common/Log.h"
#include "common/Password.h"
#include "store/DataFolder.h"
#include "store/DataStore.h"

#include <sstream>
#include <vector>

namespace {

bool ReadSaltAndHash(CDataStore& store, std::string& strSalt, std::string& strHash)
{
    std::vector<unsigned char> bytes;
    if (!store.ReadFile(TeacherPasswordPath(), kMaxTeacherPasswordBytes, bytes).Ok())
        return false;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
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

bool TeacherPasswordIsSet(CDataStore& store)
{
    std::string salt, hash;
    return ReadSaltAndHash(store, salt, hash);
}

bool TeacherPasswordIsSet()
{
    CDataStore store;
    return TeacherPasswordIsSet(store);
}

SStoreResult SetTeacherPassword(CDataStore& store, const std::string& strPassword)
{
    if (strPassword.size() < kTeacherPasswordMinLength)
        return SStoreResult::Failure(EStoreFailure::kOther, "the password is too short");
    std::string salt, hash;
    if (!HashPassword(strPassword, salt, hash)) {
        WriteToAppLog(1, kLogTypingTutorial, "SetTeacherPassword HashPassword failed");
        return SStoreResult::Failure(EStoreFailure::kOther, "hash of the password");
    }
    const std::string text = "tastino-teacher 1\nsalt=" + salt + "\nhash=" + hash + "\n";
    // Only the teacher's account needs to read it where the file system keeps modes.
    const SStoreResult result =
        store.WriteFile(TeacherPasswordPath(), text, 0600, CDataStore::EMode::kExactly);
    if (!result.Ok())
        WriteToAppLog(1, kLogTypingTutorial, "SetTeacherPassword cannot write " + TeacherPasswordPath() + ": " +
                                                 result.LogText());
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
    return ReadSaltAndHash(store, salt, hash) && VerifyPassword(strTyped, salt, hash);
}

bool CheckTeacherPassword(const std::string& strTyped)
{
    CDataStore store;
    return CheckTeacherPassword(store, strTyped);
}

SStoreResult ChangeTeacherPassword(CDataStore& store, const std::string& strOld, const std::string& strNew)
{
    if (!CheckTeacherPassword(store, strOld))
        return SStoreResult::Failure(EStoreFailure::kNoPermission, "the old password is wrong");
    return SetTeacherPassword(store, strNew);
}

SStoreResult ChangeTeacherPassword(const std::string& strOld, const std::string& strNew)
{
    CDataStore store;
    return ChangeTeacherPassword(store, strOld, strNew);
}
