#pragma once

#include "data/DataUserInfo.h"
#include "store/StoreResult.h"

#include <string>
#include <vector>

class CDataStore;

// Tries saved beside a record. A computer whose student was taken over elsewhere keeps what it
// would have saved in "<record>.<computer>.<time>.conflict_a", a whole record of its own. Its
// tries go back into the record here: each try is placed by its time in the lesson it belongs
// to, a try the record already has (same time and the same figures and texts) is not added again,
// and the lesson's count, time and best values follow the tries added.

// The parts of a conflict file's name (8-bit).
struct SConflictName
{
    std::string m_strRecordFileName; // "<user>_…_<created>.student_a"
    std::string m_strHost;           // the computer that kept the tries
    std::string m_strTime;           // "YYYYMMDD_HHMMSS", when it kept them
};

inline constexpr const char* kConflictSuffix = ".conflict_a";
// What a conflict file is renamed to once its tries are in the record.
inline constexpr const char* kMergedSuffix = ".merged_a";

// False when the name is no conflict file's.
bool ParseConflictFileName(const std::string& strName, SConflictName& parts);

// The same try: same time, duration, counts, rates (as the file keeps them) and texts.
bool SameTry(const CDataLessonResults& a, const CDataLessonResults& b);

// Every try of every series of a record.
int CountTries(const CDataUserInfo& user);

struct SMergeCount
{
    int m_nAdded = 0; // tries added to the record
    int m_nKnown = 0; // tries the record had already
};

// Adds the conflict record's tries that the record lacks. A series the record does not have
// comes over whole. The record's personal data and settings stay as they are.
SMergeCount MergeConflictTries(CDataUserInfo& record, const CDataUserInfo& conflict);

// What a merge would add, without changing the record.
SMergeCount CountConflictTries(const CDataUserInfo& record, const CDataUserInfo& conflict);

// One conflict file of the folder "students" merged into the record it belongs to (loaded in
// full, its student's lease held by the caller): the record is saved through the store when a
// try was added, then the conflict file is renamed to "<file>.merged_a". The file stays where it
// was when the read or the save fails.
SStoreResult MergeConflictFile(CDataStore& store, CDataUserInfo& record, const std::string& strConflictFileName,
                               SMergeCount& count);

// The conflict files (8-bit names) of the folder "students" that belong to the record, oldest first.
std::vector<std::string> ConflictFilesOf(const std::string& strRecordFileName);
