/*
 * Keeps a small cache of one student's figures in a text file beside the record and decides
 * whether that cache still matches the record file. MakeStudentSummary takes the figures from a
 * loaded record. TagStudentSummary stamps them with the record file's size, time, owner and a hash
 * of its last bytes. FormatStudentSummary and ParseStudentSummary turn the summary into
 * "key=value" lines and back. The write functions store the file with the record's permission
 * bits, and StudentSummaryIsFresh compares a read summary's stamp with the record file as it is
 * now before a caller relies on it.
 */
#include "data/StudentSummary.h"

#include "data/DataUserInfo.h"
#include "format/DataXml.h"
#include "data/UserLoginRules.h"
#include "store/DataStore.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes below 0x20 and '%' as "%XX": a value is always one line.
std::string Escape(const std::string& s)
{
    // Example: "a\nb%" becomes "a%0Ab%25"; escaping '%' itself lets Unescape tell an escape from a
    // literal percent sign.
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == '%') {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Two characters must follow the '%'; a '%' among the last two characters is copied
        // unchanged.
        if (s[i] == '%' && i + 2 < s.size()) {
            // strtol reads the two characters as hexadecimal, so "%0A" gives byte 10.
            out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Returns the selected series when its index is in range, otherwise the first series, and null
// when the user has none.
const CDataLessons* SeriesInUse(const CDataUserInfo& user)
{
    const auto& all = user.m_arrDataLessons;
    if (user.m_nSelectedDataLessonsIndex >= 0 && user.m_nSelectedDataLessonsIndex < static_cast<int32_t>(all.size()))
        return &all[static_cast<size_t>(user.m_nSelectedDataLessonsIndex)];
    return all.empty() ? nullptr : &all.front();
}

constexpr const char* kMagic = "tastino-summary 1";

} // namespace

SStudentSummary MakeStudentSummary(const CDataUserInfo& user)
{
    SStudentSummary s;
    s.m_strUserName = user.m_strUserName;
    s.m_strFullName = JoinFullName(user);
    if (const CDataLessons* pSeries = SeriesInUse(user)) {
        // The configuration set's name is preferred, and the keyboard number is used only when
        // that name is empty.
        s.m_strKeyboard = pSeries->m_strDataConfigSetName.empty() ? pSeries->m_strKeyboardNr
                                                                  : pSeries->m_strDataConfigSetName;
        s.m_nLevel = pSeries->m_nLessonLevel;
        s.m_nLessonCount = static_cast<int32_t>(pSeries->m_arrDataLessonParameters.size());
        // A lesson counts as reached when it has a stored try or a try counter above zero; adding
        // one to the lesson index makes m_nLessonReached 0 when nothing has been tried.
        for (const CDataOneLessonResults& lesson : pSeries->m_arrDataOneLessonResults)
            if (!lesson.m_arrLessonResults.empty() || lesson.m_nTry > 0)
                s.m_nLessonReached = std::max(s.m_nLessonReached, lesson.m_nLesson + 1);
    }
    const CDataLessonResults* pLast = nullptr;
    const CDataOneLessonResults* pLastLesson = nullptr;
    // Tries, practice time, best speed and the latest try are gathered over every series, not only
    // the one in use.
    for (const CDataLessons& series : user.m_arrDataLessons)
        for (const CDataOneLessonResults& lesson : series.m_arrDataOneLessonResults) {
            s.m_nSecondsPractised += lesson.m_tmspanDuration;
            // Rounding to one decimal through text and back gives the same value a record read
            // from its file would give.
            s.m_fBestSpeed = std::max(s.m_fBestSpeed, XmlAtof(FormatFixed(lesson.m_fBestTypingSpeed, 1).c_str()));
            for (const CDataLessonResults& r : lesson.m_arrLessonResults) {
                ++s.m_nTries;
                // With equal completion times, the later try in iteration order wins, because only
                // a strictly earlier time keeps the previous one.
                if (!pLast || !(r.m_tmLessonCompleted < pLast->m_tmLessonCompleted)) {
                    pLast = &r;
                    pLastLesson = &lesson;
                }
            }
        }
    if (pLast) {
        // From the try's counts, as a read record gives them, so that a summary and a record read
        // agree; a try without counts as the record file holds it.
        s.m_fLastSpeed = pLast->HasCounts() ? TryTypingSpeed(*pLast) : XmlAtof(FormatFixed(pLast->m_fTypingSpeed, 1).c_str());
        s.m_fLastErrorPercent =
            (pLast->HasCounts() ? TryErrorRate(*pLast) : XmlAtof(FormatFixed(pLast->m_fErrorRate, 3).c_str())) * 100.0;
        s.m_tmLastPractice = pLast->m_tmLessonCompleted;
        // Limits met comes from the lesson that holds the latest try, not from that try alone.
        s.m_bLastLimitsMet = pLastLesson->m_bCompleted != 0;
    }
    return s;
}

std::string StudentSummaryPath(const std::string& strRecordPath)
{
    return strRecordPath + ".summary";
}

std::string FormatStudentSummary(const SStudentSummary& s)
{
    // Keys are written in a fixed order, strings escaped so that each value stays on one line, and
    // "end" last so that a reader can tell a complete file. The tail digest is hexadecimal and
    // needs no escaping.
    std::ostringstream out;
    out << kMagic << "\n";
    out << "user=" << Escape(s.m_strUserName) << "\n";
    out << "name=" << Escape(s.m_strFullName) << "\n";
    out << "keyboard=" << Escape(s.m_strKeyboard) << "\n";
    out << "level=" << s.m_nLevel << "\n";
    out << "reached=" << s.m_nLessonReached << "\n";
    out << "lessons=" << s.m_nLessonCount << "\n";
    out << "tries=" << s.m_nTries << "\n";
    out << "seconds=" << s.m_nSecondsPractised << "\n";
    out << "lastspeed=" << FormatFixed(s.m_fLastSpeed, 6) << "\n";
    out << "bestspeed=" << FormatFixed(s.m_fBestSpeed, 6) << "\n";
    out << "lasterror=" << FormatFixed(s.m_fLastErrorPercent, 6) << "\n";
    out << "limitsmet=" << (s.m_bLastLimitsMet ? 1 : 0) << "\n";
    // An invalid date is written as an empty value, and the parser then leaves m_tmLastPractice at
    // its default.
    out << "last=" << (s.m_tmLastPractice.IsValid() ? s.m_tmLastPractice.FormatUS() : std::string()) << "\n";
    out << "recordsize=" << s.m_nRecordSize << "\n";
    out << "recordmtime=" << s.m_nRecordMtimeNs << "\n";
    out << "recordowner=" << s.m_nRecordOwner << "\n";
    out << "recordtail=" << s.m_strRecordTail << "\n";
    out << "end\n";
    return out.str();
}

bool ParseStudentSummary(const std::string& strText, SStudentSummary& s)
{
    // The summary is reset first, so keys that are missing keep their defaults; a missing record
    // tag reads as -1 or empty, which StudentSummaryIsFresh rejects.
    s = SStudentSummary();
    std::istringstream in(strText);
    std::string line;
    if (!std::getline(in, line) || line != kMagic)
        return false;
    bool bEnd = false;
    while (std::getline(in, line)) {
        if (line == "end") {
            bEnd = true;
            break;
        }
        // The line is split at the first '='; lines without one, and unknown keys, are skipped,
        // and a repeated key takes its last value.
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), v = line.substr(eq + 1);
        const char* p = v.c_str();
        if (key == "user") s.m_strUserName = Unescape(v);
        else if (key == "name") s.m_strFullName = Unescape(v);
        else if (key == "keyboard") s.m_strKeyboard = Unescape(v);
        else if (key == "level") s.m_nLevel = std::atoi(p);
        else if (key == "reached") s.m_nLessonReached = std::atoi(p);
        else if (key == "lessons") s.m_nLessonCount = std::atoi(p);
        else if (key == "tries") s.m_nTries = std::atoi(p);
        else if (key == "seconds") s.m_nSecondsPractised = std::strtoll(p, nullptr, 10);
        else if (key == "lastspeed") s.m_fLastSpeed = XmlAtof(p);
        else if (key == "bestspeed") s.m_fBestSpeed = XmlAtof(p);
        else if (key == "lasterror") s.m_fLastErrorPercent = XmlAtof(p);
        else if (key == "limitsmet") s.m_bLastLimitsMet = std::atoi(p) != 0;
        else if (key == "last") {
            if (!v.empty())
                s.m_tmLastPractice.ParseUS(v);
        } else if (key == "recordsize") s.m_nRecordSize = std::strtoll(p, nullptr, 10);
        else if (key == "recordmtime") s.m_nRecordMtimeNs = std::strtoll(p, nullptr, 10);
        else if (key == "recordowner") s.m_nRecordOwner = std::strtoll(p, nullptr, 10);
        else if (key == "recordtail") s.m_strRecordTail = v;
    }
    // A summary cut short (a crash while it was written by hand, a full disk) is no summary.
    return bEnd;
}

bool RecordFileStamp(CDataStore& store, const std::string& strRecordPath, int64_t& nSize, int64_t& nMtimeNs)
{
    struct stat st {};
    // Lstat does not follow a symbolic link, so a link in place of the record counts as no regular
    // file.
    if (store.Device().Lstat(strRecordPath, st) != 0 || !S_ISREG(st.st_mode))
        return false;
    nSize = static_cast<int64_t>(st.st_size);
    // Example: 12 s and 5 ns give 12000000005.
    nMtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

bool RecordFileStamp(const std::string& strRecordPath, int64_t& nSize, int64_t& nMtimeNs)
{
    // This overload uses a default-constructed store.
    CDataStore store;
    return RecordFileStamp(store, strRecordPath, nSize, nMtimeNs);
}

namespace {

std::string TailDigest(const std::vector<unsigned char>& tail)
{
    // The bytes are folded into a 64-bit value by xor-then-multiply, then printed as 16
    // zero-padded hex digits.
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : tail) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016" PRIx64, h);
    return buffer;
}

} // namespace

bool TagStudentSummary(CDataStore& store, const std::string& strRecordPath, SStudentSummary& summary)
{
    std::vector<unsigned char> tail;
    struct stat st {};
    // The stat comes from the same ReadTail call as the bytes, so the size, time and owner
    // describe the file those bytes were read from.
    if (!store.ReadTail(strRecordPath, kRecordTailBytes, tail, st).Ok())
        return false;
    summary.m_nRecordSize = static_cast<int64_t>(st.st_size);
    summary.m_nRecordMtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    summary.m_nRecordOwner = static_cast<int64_t>(st.st_uid);
    summary.m_strRecordTail = TailDigest(tail);
    return true;
}

bool StudentSummaryIsFresh(CDataStore& store, const SStudentSummary& summary, const std::string& strRecordPath,
                           int64_t nSummaryOwner, int64_t* pRecordMtimeNs)
{
    // Defaults of -1 and an empty digest mean the summary was never tagged.
    if (summary.m_strRecordTail.empty() || summary.m_nRecordOwner < 0)
        return false; // an older program's summary: nothing to check it by
    struct stat st {};
    if (store.Device().Lstat(strRecordPath, st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int64_t nMtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    const int64_t nDiff = nMtime - summary.m_nRecordMtimeNs;
    // The current time is handed out once the record has been examined, even when the checks below
    // then fail.
    if (pRecordMtimeNs)
        *pRecordMtimeNs = nMtime;
    // The time may differ by up to two seconds either way, limits included; the size and the
    // owner's user id must match exactly.
    if (static_cast<int64_t>(st.st_size) != summary.m_nRecordSize || nDiff > kRecordTimeToleranceNs ||
        nDiff < -kRecordTimeToleranceNs || static_cast<int64_t>(st.st_uid) != summary.m_nRecordOwner)
        return false;
    // An exact time match skips the tail read. Any other time within tolerance needs a fresh
    // digest and size that agree with the tag.
    if (nDiff != 0) {
        // A time in a share's steps: the record's end must still be what the summary was made of.
        SStudentSummary now;
        if (!TagStudentSummary(store, strRecordPath, now) || now.m_strRecordTail != summary.m_strRecordTail ||
            now.m_nRecordSize != summary.m_nRecordSize)
            return false;
    }
    // -1 means the caller did not take the owner from its own read, so the summary file is
    // examined here.
    if (nSummaryOwner < 0) {
        struct stat sst {};
        if (store.Device().Lstat(StudentSummaryPath(strRecordPath), sst) != 0 || !S_ISREG(sst.st_mode))
            return false;
        nSummaryOwner = static_cast<int64_t>(sst.st_uid);
    }
    // The summary file must belong to the record's owner or to this process's effective user.
    return nSummaryOwner == summary.m_nRecordOwner || nSummaryOwner == static_cast<int64_t>(::geteuid());
}

bool StudentSummaryIsFresh(const SStudentSummary& summary, const std::string& strRecordPath)
{
    CDataStore store;
    return StudentSummaryIsFresh(store, summary, strRecordPath);
}

SStoreResult WriteStudentSummary(CDataStore& store, const std::string& strRecordPath, SStudentSummary summary)
{
    struct stat st {};
    // This stat supplies only the permission bits for the summary file; the stamp itself comes
    // from TagStudentSummary's own read.
    if (store.Device().Lstat(strRecordPath, st) != 0)
        return SStoreResult::FromErrno(errno, "stamp " + CDataStore::ShortName(strRecordPath));
    // The summary was passed by value, so the tag is set on this copy only.
    if (!TagStudentSummary(store, strRecordPath, summary))
        return SStoreResult::Failure(EStoreFailure::kUnsafe, "stamp " + CDataStore::ShortName(strRecordPath));
    // As private as the record.
    return store.WriteFile(StudentSummaryPath(strRecordPath), FormatStudentSummary(summary), st.st_mode & 0777,
                           CDataStore::EMode::kExactly);
}

SStoreResult WriteTaggedStudentSummary(CDataStore& store, const std::string& strRecordPath,
                                       const SStudentSummary& summary)
{
    struct stat st {};
    if (store.Device().Lstat(strRecordPath, st) != 0)
        return SStoreResult::FromErrno(errno, "stamp " + CDataStore::ShortName(strRecordPath));
    // The tag in summary is written as given, with no new stamp from the record file.
    return store.WriteFile(StudentSummaryPath(strRecordPath), FormatStudentSummary(summary), st.st_mode & 0777,
                           CDataStore::EMode::kExactly);
}

bool WriteStudentSummary(const std::string& strRecordPath, SStudentSummary summary)
{
    CDataStore store;
    return WriteStudentSummary(store, strRecordPath, std::move(summary)).Ok();
}

bool ReadStudentSummary(CDataStore& store, const std::string& strRecordPath, SStudentSummary& summary,
                        int64_t* pOwner)
{
    std::vector<unsigned char> bytes;
    struct stat st {};
    // Files larger than kMaxStudentSummaryBytes are not read; the stat from this read supplies the
    // owner.
    if (!store.ReadFile(StudentSummaryPath(strRecordPath), kMaxStudentSummaryBytes, bytes, &st).Ok())
        return false;
    if (pOwner)
        *pOwner = static_cast<int64_t>(st.st_uid);
    return ParseStudentSummary(std::string(bytes.begin(), bytes.end()), summary);
}

bool ReadStudentSummary(const std::string& strRecordPath, SStudentSummary& summary)
{
    CDataStore store;
    return ReadStudentSummary(store, strRecordPath, summary);
}
