#pragma once

#include "common/DateTime.h"
#include "store/StoreResult.h"

#include <cstdint>
#include <string>

class CDataStore;
class CDataUserInfo;

// What a class overview shows of one student, small enough to read a thousand of in a blink.
// Every save of a record writes it beside the record ("<record>.summary"), tagged with what the
// record file is: its size, modification time, owner and a digest of its last bytes (the end of
// the compressed stream, which holds the checksum of the whole text, so that any change of the
// record changes them). A summary is a cache that anyone who can write the folder could forge;
// a reader trusts it only while
//  - the record has that size and owner and a time within two seconds of it (a share keeps
//    times in steps: SMB 100 ns, FAT 2 s; a class copied onto a server keeps its summaries),
//  - where the time is not the same to the nanosecond, the end of the record still gives the
//    digest (one small read), and
//  - the summary file belongs to the record's owner or to the reader itself (a classmate's
//    forged summary is another user's file where the folder keeps owners).
// Otherwise (no summary, a summary that does not fit, an older program's save, a record copied
// in by hand) the record itself is read.
struct SStudentSummary
{
    std::string m_strUserName;
    std::string m_strFullName;       // first, middle and last name
    std::string m_strKeyboard;       // keyboard set of the series in use
    int32_t m_nLevel = -1;           // level of that series (0, 1, 2), -1 without a series
    int32_t m_nLessonReached = 0;    // highest lesson number with a try in that series
    int32_t m_nLessonCount = 0;      // lessons of that series
    int32_t m_nTries = 0;            // tries of all series
    int64_t m_nSecondsPractised = 0; // typing time of all tries
    double m_fLastSpeed = 0.0;       // strokes per minute, of the latest try
    double m_fBestSpeed = 0.0;       // best of all lessons
    double m_fLastErrorPercent = 0.0;
    bool m_bLastLimitsMet = false;   // the lesson of the latest try met its limits
    CTvkDateTime m_tmLastPractice;   // invalid without a try

    // The record file this summary belongs to.
    int64_t m_nRecordSize = -1;
    int64_t m_nRecordMtimeNs = -1;
    int64_t m_nRecordOwner = -1;     // user id
    std::string m_strRecordTail;     // digest of the record's last kRecordTailBytes, hexadecimal

    bool operator==(const SStudentSummary&) const = default;
};

// The figures of a loaded record (the tag stays unset).
SStudentSummary MakeStudentSummary(const CDataUserInfo& user);

std::string StudentSummaryPath(const std::string& strRecordPath);

// A summary is a few hundred bytes; a larger file beside a record is not read.
inline constexpr size_t kMaxStudentSummaryBytes = 64 * 1024;
// How far a record's time may lie from its summary's tag (the coarsest steps of a share, FAT's).
inline constexpr int64_t kRecordTimeToleranceNs = 2'000'000'000;
inline constexpr size_t kRecordTailBytes = 64;

// Sets the tag of the summary (size, time, owner, digest) from the record file as it is now.
bool TagStudentSummary(CDataStore& store, const std::string& strRecordPath, SStudentSummary& summary);

// Writes a summary whose tag is already set (from the record as it was read) beside the record,
// as private as the record.
SStoreResult WriteTaggedStudentSummary(CDataStore& store, const std::string& strRecordPath,
                                       const SStudentSummary& summary);

// Tags the summary with the record file's size and time and writes it beside the record
// through the store, as private as the record. Fails when the record is gone or the write fails.
SStoreResult WriteStudentSummary(CDataStore& store, const std::string& strRecordPath, SStudentSummary summary);
bool WriteStudentSummary(const std::string& strRecordPath, SStudentSummary summary);

// Reads the summary beside a record; false when there is none or it cannot be read.
// pOwner, when given, gets the user id of the summary file.
bool ReadStudentSummary(CDataStore& store, const std::string& strRecordPath, SStudentSummary& summary,
                        int64_t* pOwner = nullptr);
bool ReadStudentSummary(const std::string& strRecordPath, SStudentSummary& summary);

// The record file's size and modification time (ns); false when it cannot be asked or the
// record is no regular file.
bool RecordFileStamp(CDataStore& store, const std::string& strRecordPath, int64_t& nSize, int64_t& nMtimeNs);
bool RecordFileStamp(const std::string& strRecordPath, int64_t& nSize, int64_t& nMtimeNs);

// The summary fits the record file as it is now (the checks above; the summary file's owner too).
// nSummaryOwner: the summary file's user id as it was read, -1 to ask the file system.
// pRecordMtimeNs, when given, gets the record's time as the file system reports it now.
bool StudentSummaryIsFresh(CDataStore& store, const SStudentSummary& summary, const std::string& strRecordPath,
                           int64_t nSummaryOwner = -1, int64_t* pRecordMtimeNs = nullptr);
bool StudentSummaryIsFresh(const SStudentSummary& summary, const std::string& strRecordPath);

std::string FormatStudentSummary(const SStudentSummary& summary);
bool ParseStudentSummary(const std::string& strText, SStudentSummary& summary);
