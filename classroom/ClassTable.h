#pragma once

#include "data/StudentSummary.h"
#include "store/StoreResult.h"

#include <atomic>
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
    SStudentSummary m_summary;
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
// shows "nicht lesbar: <file name>" in the name column and nothing else.
std::string ClassCellText(const SClassRow& row, int nColumn);

// Compares two rows by a column (numbers as numbers, dates as dates, names without case);
// unreadable records come last.
bool ClassRowLess(const SClassRow& a, const SClassRow& b, int nColumn);
void SortClassRows(std::vector<SClassRow>& rows, int nColumn, bool bAscending);

// The row matches a search text: empty, or contained (without case) in the log-in name or the
// full name. An unreadable record matches through its file name.
bool ClassRowMatches(const SClassRow& row, const std::string& strSearchUtf8);

// Reads one student: the summary when it fits the record, else the record itself (also when
// the summary is missing or stale). A record replaced while it is read (its size or time changed
// meanwhile) is read again, so a row never mixes two versions.
SClassRow ReadClassRow(CDataStore& store, const std::string& strFolder, const std::string& strSystemName);

// Reads one full record for the student's page, with the same care against a replacement.
SStoreResult ReadStudentRecord(CDataStore& store, const std::string& strRecordPath, CDataUserInfo& user);

// Every "*.student_a" of the folder, read by nThreads threads (0: one per core); pDone counts
// the records read so far (for a progress bar), pTotal is set first. Rows in file name order.
// The store's device is called from all these threads.
std::vector<SClassRow> ReadClass(CDataStore& store, const std::string& strFolder, int nThreads = 0,
                                 std::atomic<int>* pDone = nullptr, std::atomic<int>* pTotal = nullptr);

// The class table as CSV: UTF-8 with byte-order mark, ';' between fields, CR LF, decimal comma,
// the header line first. Only the rows given, in their order.
std::string ClassTableCsv(const std::vector<SClassRow>& rows);
SStoreResult WriteClassTableCsv(CDataStore& store, const std::string& strPath, const std::vector<SClassRow>& rows);
