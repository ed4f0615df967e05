/*
 * Rules for finding, logging in, checking and deleting students among the list of record heads.
 * CheckUserLogin checks the name, then the password, then takes the student's lease, and only then
 * loads the full record, which replaces the caller's record only when loading succeeds. Name
 * clashes are checked without regard to case through Cp1250EqualNoCase, while a login must match
 * the stored name exactly.
 */
#include "data/UserLoginRules.h"

#include "common/Cp1250.h"
#include "store/DataFolder.h"
#include "store/DataStore.h"

#include <cstring>
#include <ctime>

int32_t FindLastSavedStudent(const std::vector<CDataUserInfo>& arrHeads)
{
    // Only times after this date count, and ties keep the earlier index; the result is -1 when no
    // head has such a time.
    CTvkDateTime best(1950, 1, 1, 0, 0, 0);
    int32_t nBest = -1;
    for (size_t i = 0; i < arrHeads.size(); ++i) {
        const CTvkDateTime& tm = arrHeads[i].m_tmLastModification;
        if (tm.IsValid() && best < tm) {
            best = tm;
            nBest = static_cast<int32_t>(i);
        }
    }
    return nBest;
}

std::string JoinFullName(const CDataUserInfo& user)
{
    std::string strName;
    // Empty parts are skipped, so there are no doubled or leading spaces.
    for (const std::string* pPart : {&user.m_strFirstName, &user.m_strMiddleName, &user.m_strLastName}) {
        if (pPart->empty())
            continue;
        if (!strName.empty())
            strName += ' ';
        strName += *pPart;
    }
    return strName;
}

int32_t FindStudentByName(const std::vector<CDataUserInfo>& arrHeads, const std::string& strName)
{
    for (size_t i = 0; i < arrHeads.size(); ++i)
        if (arrHeads[i].m_strUserName == strName)
            return static_cast<int32_t>(i);
    return -1;
}

bool SameLoginName(const std::string& a, const std::string& b)
{
    return Cp1250EqualNoCase(a, b);
}

std::vector<int32_t> StudentsNamed(const std::vector<CDataUserInfo>& arrHeads, const std::string& strName)
{
    std::vector<int32_t> found;
    for (size_t i = 0; i < arrHeads.size(); ++i)
        if (SameLoginName(arrHeads[i].m_strUserName, strName))
            found.push_back(static_cast<int32_t>(i));
    return found;
}

bool RemoveForbiddenUserNameChars(std::string& strName)
{
    const size_t nOld = strName.size();
    std::erase_if(strName, [](char ch) {
        // The zero byte is excluded because strchr would find the string's terminator.
        return ch != 0 && std::strchr(kForbiddenUserNameChars, ch) != nullptr;
    });
    return strName.size() != nOld;
}

uint32_t CheckUserLogin(int32_t nMode, const std::vector<CDataUserInfo>& arrHeads,
                        const std::string& strName, const std::string& strPassword,
                        CDataUserInfo& record, bool bTakeOverStale, SStudentLeaseHolder* pHolder)
{
    CDataStore store;
    return CheckUserLogin(store, nMode, arrHeads, strName, strPassword, record, bTakeOverStale, pHolder);
}

uint32_t CheckUserLogin(CDataStore& store, int32_t nMode, const std::vector<CDataUserInfo>& arrHeads,
                        const std::string& strName, const std::string& strPassword,
                        CDataUserInfo& record, bool bTakeOverStale, SStudentLeaseHolder* pHolder)
{
    // Mode 1 starts a new student; the record is reset only when it is not already marked new.
    if (nMode == 1) {
        if (!record.m_bNewStudent) {
            record.Reset();
            record.m_bNewStudent = 1;
        }
        return 0;
    }
    // Names that differ only in case are rejected first, so a single exact match below stands
    // alone.
    if (StudentsNamed(arrHeads, strName).size() > 1)
        return kMessageNameNotUnique;
    const int32_t nHead = FindStudentByName(arrHeads, strName);
    // Returns 212 when only a name that differs in case exists, because this lookup needs an exact
    // match.
    if (nHead < 0)
        return 212;
    const CDataUserInfo& head = arrHeads[static_cast<size_t>(nHead)];
    if (!head.CheckPassword(strPassword))
        return 211;
    SStudentLeaseHolder holder;
    // Stale and held-elsewhere results pass the holder out and stop before anything is loaded.
    switch (HoldStudentLease(head.m_strFileName, bTakeOverStale, holder)) {
    case ELeaseResult::kAcquired:
    case ELeaseResult::kFailed: // logged; the record's own save will tell if the folder is lost
        break;
    case ELeaseResult::kStale:
        if (pHolder)
            *pHolder = holder;
        return kMessageTakeOverStale;
    case ELeaseResult::kHeldElsewhere:
        if (pHolder)
            *pHolder = holder;
        return kMessageLoggedInElsewhere;
    }
    // Leftover temporaries are removed only after this login holds, or failed to take, the lease.
    store.RemoveStaleTemporaries(GetDataFilePath("students"));
    CDataUserInfo loaded;
    // A failed load leaves the caller's record as it was.
    if (!loaded.LoadData(store, head.m_strFileName, false))
        return 209; // LoadData has logged why

    record = loaded;
    record.RememberPassword(strPassword);
    record.m_bNewStudent = 0;
    return 0;
}

uint32_t CheckUserData(const CDataUserInfo& record, const std::string& strConfirmation,
                       const std::vector<CDataUserInfo>& arrHeads)
{
    // The length is counted in bytes of the stored name.
    if (record.m_strUserName.size() < 3)
        return 205;
    if (record.m_strPassword != strConfirmation)
        return 206;
    // Only a new student is checked against existing names; an existing student keeps their name.
    if (record.m_bNewStudent)
        for (const CDataUserInfo& head : arrHeads)
            if (SameLoginName(head.m_strUserName, record.m_strUserName))
                return 207;
    return 0;
}

bool DeleteStudent(CDataUserInfo& record, std::vector<CDataUserInfo>& arrHeads)
{
    CDataStore store;
    return DeleteStudent(store, record, arrHeads).Ok();
}

SStoreResult DeleteStudent(CDataStore& store, CDataUserInfo& record, std::vector<CDataUserInfo>& arrHeads)
{
    // The record is marked deleted and removed from the list even when the rename fails; the
    // caller gets that failure.
    const SStoreResult renamed = record.DeleteData(store);
    record.m_bDeleted = true;
    for (auto it = arrHeads.begin(); it != arrHeads.end(); ++it)
        if (it->m_strFileName == record.m_strFileName) {
            // Only the first head with the record's file name is removed.
            arrHeads.erase(it);
            break;
        }
    return renamed;
}

std::string FormatLeaseSince(std::time_t tSince, std::time_t tNow)
{
    std::tm since{}, now{};
    localtime_r(&tSince, &since);
    localtime_r(&tNow, &now);
    char buffer[32];
    // On the same local day only the time is shown; otherwise the date comes first.
    if (since.tm_year == now.tm_year && since.tm_yday == now.tm_yday)
        std::strftime(buffer, sizeof buffer, "%H:%M", &since);
    else
        std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M", &since);
    return buffer;
}
