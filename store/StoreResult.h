#pragma once

#include <string>

// What became of one operation of the data folder's store: success, or the kind of failure with
// the system's error number and the step that failed. Every caller that writes into the data
// folder gets one and shows StudentText() where the student must learn why.

enum class EStoreFailure
{
    kNone,
    kNoSpace,      // disk or quota full (ENOSPC, EDQUOT, EFBIG)
    kNoPermission, // the folder or file may not be written or read (EACCES, EPERM, EROFS)
    kShareGone,    // the share or device does not answer (EIO, ENOTCONN, ESTALE, EHOSTDOWN, ETIMEDOUT …)
    kLeaseLost,    // another computer took the student over: the record is not written here
    kTooLarge,     // the file is larger than the store reads (a record or set of that size is not ours)
    kCorrupt,      // the file cannot be read as what it should be
    kMissing,      // the file or folder is not there (ENOENT, ENOTDIR)
    kUnsafe,       // a link or another kind of file stands where a regular file belongs (ELOOP)
    kOther,        // any other error; m_nErrno tells which
};

struct SStoreResult
{
    EStoreFailure m_eFailure = EStoreFailure::kNone;
    int m_nErrno = 0;          // the system's error number, 0 when none applies
    std::string m_strStep;     // English: the step and the file ("write students/anna.student_a")

    bool Ok() const { return m_eFailure == EStoreFailure::kNone; }
    explicit operator bool() const { return Ok(); }

    // A German text for the student: what went wrong and what can be done.
    std::string StudentText() const;
    // An English text for the log: the step, the kind and the system's error text.
    std::string LogText() const;

    static SStoreResult Success() { return {}; }
    // The kind that belongs to a system error number.
    static SStoreResult FromErrno(int nErrno, std::string strStep);
    static SStoreResult Failure(EStoreFailure eFailure, std::string strStep, int nErrno = 0);
    // The kind a system error number falls into.
    static EStoreFailure KindOfErrno(int nErrno);
};
