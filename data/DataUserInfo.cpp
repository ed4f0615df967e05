#include "data/DataUserInfo.h"

#include "common/Log.h"
#include "store/DataFolder.h"
#include "store/DataFiles.h"
#include "data/DataLessonResultsXml.h"
#include "format/DataXml.h"
#include "common/Password.h"
#include "store/CodedFile.h"
#include "store/DataStore.h"
#include "store/StudentLease.h"
#include "data/StudentSummary.h"
#include "common/HostName.h"

#include <cstdio>
#include <cstring>
#include <atomic>
#include <thread>

namespace {

// What a list of students reads of each record for its head: the head's text is a few hundred
// bytes, stored in fewer; 1 kB holds it with room for long names. (More would only be
// uncompressed for nothing: a record's tries compress tenfold.)
constexpr size_t kHeadReadBytes = 1024;
// Threads that read the heads of a list, one for every so many students.
constexpr size_t kHeadReaders = 8;
constexpr size_t kHeadsPerReader = 32;

const char kUserElement[] = "_tvk_CDataUserInfo";
const char kSettingsElement[] = "_tvk_CDataSettings";
const char kSeriesElement[] = "_tvk_CDataLessons";

bool Is(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

void LogLessonData(const std::string& strMessage)
{
    WriteToAppLog(1, kLogLessonData, strMessage);
}

} // namespace

namespace {

// About what the XML of a record takes, so that its text is not copied over and over while it
// grows: the two texts of every try with room for their escapes, and the rest per element.
size_t EstimatedXmlSize(const CDataUserInfo& u)
{
    size_t n = 4096;
    for (const CDataLessons& series : u.m_arrDataLessons) {
        n += 1024 + 256 * series.m_arrDataLessonParameters.size();
        for (const CDataOneLessonResults& summary : series.m_arrDataOneLessonResults)
            for (const CDataLessonResults& r : summary.m_arrLessonResults)
                n += 512 + (r.m_strOriginalText.size() + r.m_strUserText.size()) * 5 / 4 +
                     96 * (r.m_mapErrorCharacters.size() + r.m_mapAverageCharacterSpeed.size());
    }
    return n;
}

} // namespace

void WriteXml(const CDataUserInfo& u, std::string& out, const XmlDrain* pDrain)
{
    if (!pDrain)
        out.reserve(out.size() + EstimatedXmlSize(u));
    out += "<";
    out += kUserElement;
    out += " ";
    AppendXmlAttr(out, "m_strUserName", u.m_strUserName);
    AppendXmlAttr(out, "m_strFirstName", u.m_strFirstName);
    AppendXmlAttr(out, "m_strMiddleName", u.m_strMiddleName);
    AppendXmlAttr(out, "m_strLastName", u.m_strLastName);
    AppendXmlAttr(out, "m_strDateOfBirth", u.m_strDateOfBirth);
    AppendXmlAttr(out, "m_strEMail", u.m_strEMail);
    AppendXmlAttr(out, "m_strCity", u.m_strCity);
    AppendXmlAttr(out, "m_strCountry", u.m_strCountry);
    AppendXmlAttr(out, "m_strPasswordSalt", u.m_strPasswordSalt);
    AppendXmlAttr(out, "m_strPasswordHash", u.m_strPasswordHash);
    AppendXmlAttr(out, "m_tmAccountCreation", FormatXmlDate(u.m_tmAccountCreation));
    AppendXmlAttr(out, "m_tmLastModification", FormatXmlDate(u.m_tmLastModification));
    if (u.m_tmLastLogin.IsValid())
        AppendXmlAttr(out, "m_tmLastLogin", FormatXmlDate(u.m_tmLastLogin));
    AppendXmlAttrInt(out, "m_nSelectedDataLessonsIndex", u.m_nSelectedDataLessonsIndex);
    out += ">\r\n";
    WriteXml(u.m_dataSettings, out);
    for (const CDataLessons& series : u.m_arrDataLessons)
        WriteXml(series, out, pDrain);
    out += "</";
    out += kUserElement;
    out += ">\r\n";
}

void OnStartElement(CDataUserInfo& u, const char* pszName, const char** ppAtts)
{
    if (Is(pszName, kUserElement)) {
        ForEachXmlAttr(ppAtts, [&](const char* n, const char* v) {
            if (Is(n, "m_strUserName"))
                u.m_strUserName = DecodeXmlText(v);
            else if (Is(n, "m_strFirstName"))
                u.m_strFirstName = DecodeXmlText(v);
            else if (Is(n, "m_strMiddleName"))
                u.m_strMiddleName = DecodeXmlText(v);
            else if (Is(n, "m_strLastName"))
                u.m_strLastName = DecodeXmlText(v);
            else if (Is(n, "m_strDateOfBirth"))
                u.m_strDateOfBirth = DecodeXmlText(v);
            else if (Is(n, "m_strEMail"))
                u.m_strEMail = DecodeXmlText(v);
            else if (Is(n, "m_strCity"))
                u.m_strCity = DecodeXmlText(v);
            else if (Is(n, "m_strCountry"))
                u.m_strCountry = DecodeXmlText(v);
            else if (Is(n, "m_strPasswordSalt"))
                u.m_strPasswordSalt = DecodeXmlText(v);
            else if (Is(n, "m_strPasswordHash"))
                u.m_strPasswordHash = DecodeXmlText(v);
            else if (Is(n, "m_strPassword")) {
                u.m_strPassword = DecodeXmlText(v);
                u.m_bClearPasswordInFile = true;
            } else if (Is(n, "m_tmAccountCreation"))
                ReadXmlDate(u.m_tmAccountCreation, v);
            else if (Is(n, "m_tmLastModification"))
                ReadXmlDate(u.m_tmLastModification, v);
            else if (Is(n, "m_tmLastLogin"))
                ReadXmlDate(u.m_tmLastLogin, v);
            else if (Is(n, "m_nSelectedDataLessonsIndex"))
                u.m_nSelectedDataLessonsIndex = XmlAtoi(v);
        });
        u.m_bHeadRead = true;
    } else if (Is(pszName, kSettingsElement)) {
        u.m_nCurrentChild = 1;
        u.m_dataSettings.Reset();
    } else if (Is(pszName, kSeriesElement)) {
        u.m_nCurrentChild = 2;
        u.m_dataLessons.Reset();
    }
    switch (u.m_nCurrentChild) {
    case 1: OnStartElement(u.m_dataSettings, pszName, ppAtts); break;
    case 2: OnStartElement(u.m_dataLessons, pszName, ppAtts); break;
    default: break;
    }
}

void OnEndElement(CDataUserInfo& u, const char* pszName)
{
    if (Is(pszName, kSettingsElement)) {
        u.m_nCurrentChild = 0;
        return;
    }
    if (Is(pszName, kSeriesElement)) {
        if (u.m_nCurrentChild == 2) {
            CDataLessons& series = u.m_arrDataLessons.emplace_back(std::move(u.m_dataLessons));
            series.m_nCurrentChild = 0;
            series.m_dataOneLessonResultsScratch.Reset();
            series.m_dataLessonParametersScratch.Reset();
            u.m_dataLessons.Reset();
        }
        u.m_nCurrentChild = 0;
        return;
    }
    if (u.m_nCurrentChild == 2)
        OnEndElement(u.m_dataLessons, pszName);
}

void OnCharacterData(CDataUserInfo& u, const char* pszText, int nLength)
{
    if (u.m_nCurrentChild == 2)
        OnCharacterData(u.m_dataLessons, pszText, nLength);
}

bool CDataUserInfo::LoadDataFromLines(CData_tvkCoding& lines, bool bHeadOnly)
{
    Reset();
    std::function<bool()> stop;
    if (bHeadOnly)
        stop = [this] { return m_bHeadRead; };
    if (!ParseXmlLines(lines, false, MakeXmlHandlers(*this), "CDataUserInfo::LoadData", stop))
        return false;
    // A file without a student element is no student's record: listing it would offer an
    // empty student whose next save overwrites the file.
    if (!m_bHeadRead) {
        LogLessonData("CDataUserInfo::LoadData no _tvk_CDataUserInfo element");
        return false;
    }
    return true;
}

SStoreResult CDataUserInfo::LoadDataFromPath(CDataStore& store, const std::string& strPath, bool bHeadOnly)
{
    CData_tvkCoding cRedFile;
    const SStoreResult result = ReadCodedFile(store, strPath, kRecordReadLimits, cRedFile);
    if (!result.Ok()) {
        Reset();
        LogLessonData("CDataUserInfo::LoadData cRedFile.ReadFile() failed");
        return result;
    }
    if (!LoadDataFromLines(cRedFile, bHeadOnly))
        return SStoreResult::Failure(EStoreFailure::kCorrupt, "read the record " + CDataStore::ShortName(strPath));
    return SStoreResult::Success();
}

bool CDataUserInfo::LoadDataFromPath(const std::string& strPath, bool bHeadOnly)
{
    CDataStore store;
    return LoadDataFromPath(store, strPath, bHeadOnly).Ok();
}

SStoreResult CDataUserInfo::LoadData(CDataStore& store, const std::string& strFileName, bool bHeadOnly)
{
    CData_tvkCoding cRedFile;
    const std::string path = GetDataFilePath("students", strFileName);
    if (bHeadOnly) {
        // The head is the record's first element: the first few kB of the file hold it, so a
        // list of students neither reads nor uncompresses their tries. A file that cannot be
        // read fails as a full read would; one whose start is no coded text, or does not hold
        // the whole head (an odd record), is read whole below.
        bool bWhole = false;
        const SStoreResult start = ReadCodedFileStart(store, path, kRecordReadLimits, kHeadReadBytes, cRedFile, bWhole);
        if (!start.Ok() && start.m_eFailure != EStoreFailure::kCorrupt) {
            Reset();
            LogLessonData("CDataUserInfo::LoadData cRedFile.ReadFile() failed");
            return start;
        }
        if (start.Ok() && !bWhole) {
            Reset();
            if (ParseXmlLines(cRedFile, false, MakeXmlHandlers(*this), "CDataUserInfo::LoadData",
                              [this] { return m_bHeadRead; }) &&
                m_bHeadRead) {
                m_strFileName = strFileName;
                return SStoreResult::Success();
            }
        } else if (start.Ok()) {
            const bool ok = LoadDataFromLines(cRedFile, true);
            m_strFileName = strFileName;
            return ok ? SStoreResult::Success()
                      : SStoreResult::Failure(EStoreFailure::kCorrupt, "read the record " + CDataStore::ShortName(path));
        }
        cRedFile.RemoveAll();
    }
    const SStoreResult result = ReadCodedFile(store, path, kRecordReadLimits, cRedFile);
    if (!result.Ok()) {
        Reset();
        LogLessonData("CDataUserInfo::LoadData cRedFile.ReadFile() failed");
        return result;
    }
    const bool ok = LoadDataFromLines(cRedFile, bHeadOnly);
    m_strFileName = strFileName;
    return ok ? SStoreResult::Success()
              : SStoreResult::Failure(EStoreFailure::kCorrupt, "read the record " + CDataStore::ShortName(path));
}

bool CDataUserInfo::LoadData(const std::string& strFileName, bool bHeadOnly)
{
    CDataStore store;
    return LoadData(store, strFileName, bHeadOnly).Ok();
}

std::string CDataUserInfo::MakeFileName() const
{
    std::string name = m_strUserName + "_" + m_strFirstName + "_" + m_strLastName +
                       m_tmAccountCreation.Format("%Y%m%d_%H%M%S") + ".student_a";
    MakeFileNameSafe(name);
    return name;
}

bool WriteRecordBytes(const CDataUserInfo& u, std::vector<unsigned char>& arrOut)
{
    // The file's text is the XML and a line end. It goes to the compressor in pieces of a few
    // dozen kB, so a record of hundreds of tries is never held as one string.
    CTvkCompressor packer(EstimatedXmlSize(u));
    bool ok = true;
    const XmlDrain drain = [&](std::string& piece) {
        ok = packer.Add(piece.data(), piece.size()) && ok;
        piece.clear();
    };
    std::string xml;
    xml.reserve(96 * 1024);
    WriteXml(u, xml, &drain);
    xml += "\r\n";
    drain(xml);
    return packer.Finish(arrOut) && ok;
}

SStoreResult CDataUserInfo::SaveData()
{
    CDataStore store;
    return SaveData(store);
}

SStoreResult CDataUserInfo::SaveData(CDataStore& store)
{
    if (m_bDeleted) {
        LogLessonData("CDataUserInfo::SaveData the student was deleted");
        return SStoreResult::Failure(EStoreFailure::kMissing, "save of a deleted student's record");
    }
    if (m_strFileName.empty())
        m_strFileName = MakeFileName();
    m_tmLastModification = CTvkDateTime::GetCurrentTime();

    std::string salt = m_strPasswordSalt, hash = m_strPasswordHash;
    const bool rehash = m_bPasswordChanged || m_bClearPasswordInFile;
    if (rehash) {
        salt.clear();
        hash.clear();
        if (!m_strPassword.empty() && !HashPassword(m_strPassword, salt, hash)) {
            LogLessonData("CDataUserInfo::SaveData password hash failed");
            return SStoreResult::Failure(EStoreFailure::kOther, "hash of the password");
        }
    }
    std::vector<unsigned char> bytes;
    bool bPacked = false;
    {
        const std::string oldSalt = m_strPasswordSalt, oldHash = m_strPasswordHash;
        m_strPasswordSalt = salt;
        m_strPasswordHash = hash;
        bPacked = WriteRecordBytes(*this, bytes);
        m_strPasswordSalt = oldSalt;
        m_strPasswordHash = oldHash;
    }
    if (!bPacked) {
        LogLessonData("CDataUserInfo::SaveData the record could not be packed");
        return SStoreResult::Failure(EStoreFailure::kOther, "pack of the record");
    }
    if (StudentLeaseLost(m_strFileName)) {
        // Another computer took the student over (this one was silent for five minutes): its
        // record is not overwritten, and these tries are kept beside it for the teacher.
        const std::string conflictName = m_strFileName + "." + LocalHostName() + "." +
                                         CTvkDateTime::GetCurrentTime().Format("%Y%m%d_%H%M%S") + ".conflict_a";
        const SStoreResult kept = store.WriteFile(GetDataFilePath("students", conflictName), bytes);
        LogLessonData("CDataUserInfo::SaveData the student is logged in on another computer; " +
                      (kept.Ok() ? "saved as " + conflictName : "nothing saved: " + kept.LogText()));
        // Stored nowhere: the failure of that write is the result, so that the try waits for
        // the next save like any other that failed.
        if (!kept.Ok())
            return kept;
        return SStoreResult::Failure(EStoreFailure::kLeaseLost, "write students/" + m_strFileName);
    }
    const std::string path = GetDataFilePath("students", m_strFileName);
    const SStoreResult result = store.WriteFile(path, bytes);
    if (!result.Ok()) {
        LogLessonData("CDataUserInfo::SaveData cRedFile.SaveFile() failed: " + result.LogText());
        return result;
    }
    // The class overview's figures; without them it reads the whole record instead.
    if (const SStoreResult summary = WriteStudentSummary(store, path, MakeStudentSummary(*this)); !summary.Ok())
        LogLessonData("CDataUserInfo::SaveData summary not written: " + summary.LogText());
    if (rehash) {
        m_strPasswordSalt = salt;
        m_strPasswordHash = hash;
        m_bPasswordChanged = false;
        m_bClearPasswordInFile = false;
    }
    return SStoreResult::Success();
}

void CDataUserInfo::SetPassword(const std::string& strPassword)
{
    m_strPassword = strPassword;
    m_bPasswordChanged = true;
}

bool CDataUserInfo::CheckPassword(const std::string& strTyped) const
{
    if (m_bPasswordChanged)
        return ConstantTimeEquals(strTyped, m_strPassword);
    if (!m_strPasswordHash.empty())
        return VerifyPassword(strTyped, m_strPasswordSalt, m_strPasswordHash);
    if (m_bClearPasswordInFile)
        return ConstantTimeEquals(strTyped, m_strPassword);
    return strTyped.empty();
}

void CDataUserInfo::RememberPassword(const std::string& strTyped)
{
    m_strPassword = strTyped;
}

bool CDataUserInfo::HasPassword() const
{
    if (m_bPasswordChanged)
        return !m_strPassword.empty();
    return !m_strPasswordHash.empty() || (m_bClearPasswordInFile && !m_strPassword.empty());
}

SStoreResult CDataUserInfo::DeleteData(CDataStore& store) const
{
    if (m_strFileName.empty())
        return SStoreResult::Failure(EStoreFailure::kMissing, "delete a record without a file");
    const std::string from = GetDataFilePath("students", m_strFileName);
    const std::string to = GetDataFilePath("students", m_strFileName + ".bck_a");
    const SStoreResult result = store.MoveFile(from, to);
    if (!result.Ok())
        LogLessonData("CDataUserInfo::DeleteData " + result.LogText());
    return result;
}

bool CDataUserInfo::DeleteData() const
{
    CDataStore store;
    return DeleteData(store).Ok();
}

int32_t LoadArrayDataUserInfo(std::vector<CDataUserInfo>& arrUsers)
{
    CDataStore store;
    return LoadArrayDataUserInfo(store, arrUsers);
}

int32_t LoadArrayDataUserInfo(CDataStore& store, std::vector<CDataUserInfo>& arrUsers)
{
    const std::string folder = GetDataFilePath("students");
    const std::vector<std::string> names = ListDataFiles(folder, ".student_a");
    // The heads are read by a few threads at once: on a share each read waits mostly for the
    // server, and a class of hundreds is listed before the log-in page shows.
    std::vector<CDataUserInfo> heads(names.size());
    std::vector<char> read(names.size(), 0);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < names.size();) {
            std::string name;
            if (FileNameFromSystem(names[i], name) && heads[i].LoadData(store, name, true))
                read[i] = 1;
            else
                WriteToAppLog(1, kLogLessonData, "LoadArrayDataUserInfo cData.LoadData() failed");
        }
    };
    const size_t nThreads = std::min<size_t>(kHeadReaders, (names.size() + kHeadsPerReader - 1) / kHeadsPerReader);
    std::vector<std::thread> threads;
    for (size_t t = 1; t < nThreads; ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    int32_t loaded = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (read[i]) {
            arrUsers.push_back(std::move(heads[i]));
            ++loaded;
        }
    return loaded;
}
