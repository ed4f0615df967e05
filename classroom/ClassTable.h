#pragma once

#include "data/StudentSummary.h"
#include "store/StoreResult.h"

#include <atomic>
#include <ctime>
#include <cstdint>
#include <string>
#include <vector>

class CDataStore;
class CDataUserInfo;

// The teacher's overview of a class: one row per student record of the folder "students",
// read through the data folder's store (which refuses links and files larger than a record can
// be) without writing anything.

struct SClassRow
{
    std::string m_strFileName;   // the record's file name (8-bit)
    std::string m_strSystemName; // the same in the file system's form
    bool m_bReadable = false;    // false: the record could not be read; only the name is known
    bool m_bFromSummary = false; // the figures came from the summary beside the record
    bool m_bSummaryMismatch = false; // a summary lay beside the record but did not fit it: the
                                     // figures were read from the record
    SStudentSummary m_summary;
    int m_nOutsideTries = 0;     // tries in conflict files beside the record that it lacks
    int m_nSameName = 1;         // records that carry this log-in name (more than 1: nobody can log in)
};

// A conflict file of the folder "students": tries a computer kept beside the record when its
// student had been taken over elsewhere.
struct SConflictRow
{
    std::string m_strFileName;       // 8-bit
    std::string m_strSystemName;
    std::string m_strRecordFileName; // the record it belongs to (8-bit)
    std::string m_strHost;           // the computer that kept it
    std::string m_strTime;           // "YYYYMMDD_HHMMSS"
    std::string m_strUserName;       // the student's log-in name (8-bit), from the file
    bool m_bReadable = false;
    int m_nTries = 0;                // tries in the file
    int m_nNew = 0;                  // of them the record lacks (all when the record cannot be read)
};

// The columns of the class table, in their order.
enum EClassColumn
{
    kColName,
    kColKeyboard,
    kColLevel,
    kColLesson,
    kColTries,
    kColTime,
    kColLastSpeed,
    kColBestSpeed,
    kColLastError,
    kColLimitsMet,
    kColLastPractice,
    kClassColumnCount
};

// The German header of a column (UTF-8).
std::string ClassColumnTitle(int nColumn);

// A cell as the table and the CSV file show it (UTF-8, decimal comma). An unreadable record
// shows "nicht lesbar: <file name>" in the name column and nothing else. A student who practised
// but never typed a lesson to its end has no best speed: the column shows kNoBestValue.
inline constexpr const char* kNoBestValue = "\xE2\x80\x93"; // "–"
std::string ClassCellText(const SClassRow& row, int nColumn);

// Compares two rows by a column (numbers as numbers, dates as dates, names without case);
// unreadable records come last.
bool ClassRowLess(const SClassRow& a, const SClassRow& b, int nColumn);
void SortClassRows(std::vector<SClassRow>& rows, int nColumn, bool bAscending);

// The row matches a search text: empty, or contained (without case) in the log-in name or the
// full name. An unreadable record matches through its file name.
bool ClassRowMatches(const SClassRow& row, const std::string& strSearchUtf8);

// Reads one student: the summary when it fits the record (StudentSummary.h), else the record
// itself (also when the summary is missing or does not fit). A record replaced while it is read
// (its size or time changed meanwhile) is read again, so a row never mixes two versions. With
// bRewriteSummary a summary made from the record is written beside it, tagged as the record was
// read, so that the next reading finds it (a failure is logged).
SClassRow ReadClassRow(CDataStore& store, const std::string& strFolder, const std::string& strSystemName,
                       bool bRewriteSummary = false);

// Reads one full record for the student's page, with the same care against a replacement.
SStoreResult ReadStudentRecord(CDataStore& store, const std::string& strRecordPath, CDataUserInfo& user);

// Counts for every readable row the rows that carry its log-in name as the log-in compares names.
void MarkSharedNames(std::vector<SClassRow>& rows);

// What the file system tells of a record file: its owner and times, for the teacher to tell a
// planted record from the student's own.
struct SRecordFileFacts
{
    int64_t m_nSize = 0;
    std::time_t m_tModified = 0;
    std::time_t m_tCreated = 0;  // 0 where the file system does not keep it
    uint32_t m_nOwner = 0;
    std::string m_strOwner;      // the owner's user name, else the number
};
bool ReadRecordFileFacts(const std::string& strPath, SRecordFileFacts& facts);

// Moves a record out of the way of the log-in: "<file>" becomes "<file>.beiseite_a" (which no
// list of students reads), its summary goes with it. Through the store.
inline constexpr const char* kAsideSuffix = ".beiseite_a";
SStoreResult SetRecordAside(CDataStore& store, const std::string& strFolder, const std::string& strSystemName);

// Every "*.student_a" of the folder, read by nThreads threads (0: one per core); pDone counts
// the records read so far (for a progress bar), pTotal is set first. Rows in file name order.
// The store's device is called from all these threads.
std::vector<SClassRow> ReadClass(CDataStore& store, const std::string& strFolder, int nThreads = 0,
                                 std::atomic<int>* pDone = nullptr, std::atomic<int>* pTotal = nullptr,
                                 bool bRewriteSummaries = false);

// Every "*.conflict_a" of the folder, each read with the record it belongs to; sets each row's
// count of tries outside its record. In file name order.
std::vector<SConflictRow> ReadConflicts(CDataStore& store, const std::string& strFolder, std::vector<SClassRow>& rows);

// The class table as CSV: UTF-8 with byte-order mark, ';' between fields, CR LF, decimal comma,
// the header line first. Only the rows given, in their order.
std::string ClassTableCsv(const std::vector<SClassRow>& rows);
SStoreResult WriteClassTableCsv(CDataStore& store, const std::string& strPath, const std::vector<SClassRow>& rows);
