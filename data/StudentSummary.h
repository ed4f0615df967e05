#pragma once

#include "common/DateTime.h"
#include "store/StoreResult.h"

#include <cstdint>
#include <string>

class CDataStore;
class CDataUserInfo;

// What a class overview shows of one student, small enough to read a thousand of in a blink.
// Every save of a record writes it beside the record ("<record>.summary"), tagged with the
// size and modification time the record file got. A reader trusts it only while the record
// still has exactly that size and time; otherwise (no summary, an older program's save, a
// record copied in by hand) the record itself is read.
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

    bool operator==(const SStudentSummary&) const = default;
};

// The figures of a loaded record (the tag stays unset).
SStudentSummary MakeStudentSummary(const CDataUserInfo& user);

std::string StudentSummaryPath(const std::string& strRecordPath);

// A summary is a few hundred bytes; a larger file beside a record is not read.
inline constexpr size_t kMaxStudentSummaryBytes = 64 * 1024;

// Tags the summary with the record file's size and time and writes it beside the record
// through the store, as private as the record. Fails when the record is gone or the write fails.
SStoreResult WriteStudentSummary(CDataStore& store, const std::string& strRecordPath, SStudentSummary summary);
bool WriteStudentSummary(const std::string& strRecordPath, SStudentSummary summary);

// Reads the summary beside a record; false when there is none or it cannot be read.
bool ReadStudentSummary(CDataStore& store, const std::string& strRecordPath, SStudentSummary& summary);
bool ReadStudentSummary(const std::string& strRecordPath, SStudentSummary& summary);

// The record file's size and modification time (ns); false when it cannot be asked or the
// record is no regular file.
bool RecordFileStamp(CDataStore& store, const std::string& strRecordPath, int64_t& nSize, int64_t& nMtimeNs);
bool RecordFileStamp(const std::string& strRecordPath, int64_t& nSize, int64_t& nMtimeNs);

// The summary fits the record file as it is now.
bool StudentSummaryIsFresh(CDataStore& store, const SStudentSummary& summary, const std::string& strRecordPath);
bool StudentSummaryIsFresh(const SStudentSummary& summary, const std::string& strRecordPath);

std::string FormatStudentSummary(const SStudentSummary& summary);
bool ParseStudentSummary(const std::string& strText, SStudentSummary& summary);
