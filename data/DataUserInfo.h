#pragma once

#include "common/DateTime.h"
#include "data/DataLessons.h"
#include "data/DataSettings.h"
#include "store/StoreResult.h"

class CDataStore;

#include <cstdint>
#include <string>
#include <vector>

// One student: personal data, password, settings and lesson series. Stored in the folder
// "students" as "<user>_<first>_<last><created>.student_a".
class CDataUserInfo
{
public:
    std::string m_strUserName;
    std::string m_strFirstName;
    std::string m_strMiddleName;
    std::string m_strLastName;
    std::string m_strDateOfBirth;
    std::string m_strEMail;
    std::string m_strCity;
    std::string m_strCountry;
    // The password: salt and PBKDF2 hash in hexadecimal, both empty without a password.
    std::string m_strPasswordSalt;
    std::string m_strPasswordHash;
    CTvkDateTime m_tmAccountCreation = CTvkDateTime::GetCurrentTime();
    CTvkDateTime m_tmLastModification = CTvkDateTime::GetCurrentTime();
    // When the student last logged in (invalid in records of older programs, which kept only
    // the time of the last save; the attribute is written only when valid).
    CTvkDateTime m_tmLastLogin;
    CDataSettings m_dataSettings;
    std::vector<CDataLessons> m_arrDataLessons;
    CDataLessons m_dataLessons;             // the series in use (also the reading scratch)
    int32_t m_nSelectedDataLessonsIndex = -1;

    // Not stored.
    int32_t m_nCurrentChild = 0;            // 0 none, 1 settings, 2 lesson series
    std::string m_strFileName;              // made at the first save, never changed afterwards
    bool m_bHeadRead = false;               // the "_tvk_CDataUserInfo" start tag was read
    int32_t m_bNewStudent = 0;
    int32_t m_bNewLessonSeries = 0;
    int32_t m_bTextFileLesson = 0;
    int32_t m_nTextErrorRateLimit = 0;
    int32_t m_nTextSpeedLimit = 0;
    int32_t m_nTextMinuteLength = 0;
    // The student was deleted (its file moved aside): the record is never written again.
    bool m_bDeleted = false;

    // The clear password, in memory only: typed at log-in or registration, or read from an
    // older record that still held it in the clear.
    std::string m_strPassword;
    bool m_bPasswordChanged = false;        // hash it at the next save
    bool m_bClearPasswordInFile = false;    // the file held m_strPassword in the clear

    void Reset() { *this = CDataUserInfo(); }

    // The time the log-in page gives as the last log-in: the stored one, or for a record of an
    // older program the time it was last saved.
    const CTvkDateTime& LastLogin() const { return m_tmLastLogin.IsValid() ? m_tmLastLogin : m_tmLastModification; }

    // Reads the file of that name (8-bit) from the folder "students"; with bHeadOnly only the
    // student's own attributes. The store refuses a file larger than a record can be
    // (kRecordReadLimits); the result says why a read failed.
    SStoreResult LoadData(CDataStore& store, const std::string& strFileName, bool bHeadOnly = false);
    // The same through a store of the real file system.
    bool LoadData(const std::string& strFileName, bool bHeadOnly = false);
    // The same at a full path (file system encoding); m_strFileName is left to the caller.
    SStoreResult LoadDataFromPath(CDataStore& store, const std::string& strPath, bool bHeadOnly = false);
    bool LoadDataFromPath(const std::string& strPath, bool bHeadOnly = false);
    // Parses the lines of a coded file already read.
    bool LoadDataFromLines(CData_tvkCoding& lines, bool bHeadOnly = false);

    // Writes the record to its file (made on the first save); the old file stays whole when
    // the save fails. A deleted student's record is not written. The result says why a save
    // failed.
    SStoreResult SaveData(CDataStore& store);
    // The same through a store of the real file system.
    SStoreResult SaveData();
    // The file name the first save gives: names, creation time, ".student_a", made safe.
    std::string MakeFileName() const;

    // Password handling. SetPassword records a new password (empty: none) to be hashed at the
    // next save; CheckPassword tests a typed one against the record (a record without one
    // accepts only an empty input); RememberPassword keeps the typed one in memory after a
    // successful log-in.
    void SetPassword(const std::string& strPassword);
    bool CheckPassword(const std::string& strTyped) const;
    void RememberPassword(const std::string& strTyped);
    bool HasPassword() const;

    // Moves the record's file to its name with ".bck_a" appended; fails when there is no file
    // name or the rename fails.
    SStoreResult DeleteData(CDataStore& store) const;
    bool DeleteData() const;
};

void WriteXml(const CDataUserInfo& user, std::string& strOut, const XmlDrain* pDrain = nullptr);
// The bytes of the record's coded file, written piece by piece into the compressor. False
// (logged) when the compression failed.
bool WriteRecordBytes(const CDataUserInfo& user, std::vector<unsigned char>& arrOut);
void OnStartElement(CDataUserInfo& user, const char* pszName, const char** ppAtts);
void OnEndElement(CDataUserInfo& user, const char* pszName);
void OnCharacterData(CDataUserInfo& user, const char* pszText, int nLength);

// Reads the head of every "*.student_a" in the folder "students" and appends each record that
// loaded (in name order). Returns the number appended.
int32_t LoadArrayDataUserInfo(CDataStore& store, std::vector<CDataUserInfo>& arrUsers);
int32_t LoadArrayDataUserInfo(std::vector<CDataUserInfo>& arrUsers);
