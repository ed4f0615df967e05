#include "data/UserLoginRules.h"

#include "data/Cp1250.h"

#include <cstring>

int32_t FindLastSavedStudent(const std::vector<CDataUserInfo>& arrHeads)
{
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

bool RemoveForbiddenUserNameChars(std::string& strName)
{
    const size_t nOld = strName.size();
    std::erase_if(strName, [](char ch) {
        return ch != 0 && std::strchr(kForbiddenUserNameChars, ch) != nullptr;
    });
    return strName.size() != nOld;
}

uint32_t CheckUserLogin(int32_t nMode, const std::vector<CDataUserInfo>& arrHeads,
                        const std::string& strName, const std::string& strPassword,
                        CDataUserInfo& record)
{
    if (nMode == 1) {
        if (!record.m_bNewStudent) {
            record.Reset();
            record.m_bNewStudent = 1;
        }
        return 0;
    }
    const int32_t nHead = FindStudentByName(arrHeads, strName);
    if (nHead < 0)
        return 212;
    const CDataUserInfo& head = arrHeads[static_cast<size_t>(nHead)];
    if (!head.CheckPassword(strPassword))
        return 211;
    CDataUserInfo loaded;
    if (!loaded.LoadData(head.m_strFileName, false))
        return 209; // LoadData has logged why

    record = loaded;
    record.RememberPassword(strPassword);
    record.m_bNewStudent = 0;
    return 0;
}

uint32_t CheckUserData(const CDataUserInfo& record, const std::string& strConfirmation,
                       const std::vector<CDataUserInfo>& arrHeads)
{
    if (record.m_strUserName.size() < 3)
        return 205;
    if (record.m_strPassword != strConfirmation)
        return 206;
    if (record.m_bNewStudent)
        for (const CDataUserInfo& head : arrHeads)
            if (Cp1250EqualNoCase(head.m_strUserName, record.m_strUserName))
                return 207;
    return 0;
}

bool DeleteStudent(CDataUserInfo& record, std::vector<CDataUserInfo>& arrHeads)
{
    const bool bRenamed = record.DeleteData();
    record.m_bDeleted = true;
    for (auto it = arrHeads.begin(); it != arrHeads.end(); ++it)
        if (it->m_strFileName == record.m_strFileName) {
            arrHeads.erase(it);
            break;
        }
    return bRenamed;
}
