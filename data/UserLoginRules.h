#pragma once

#include "data/DataUserInfo.h"
#include "store/StudentLease.h"

#include <cstdint>
#include <string>
#include <vector>

// The rules of the two login pages, apart from their widgets. Strings are 8-bit
// (Windows-1250) as the records hold them. Message results are string ids, 0 for none.

// Characters a log-in name may not hold (it becomes part of the student's file name).
inline constexpr const char* kForbiddenUserNameChars = " /\\<>?:*\"|";

// Page indices of the start wizard that the login pages jump to.
inline constexpr int32_t kPageUserLogin = 0;
inline constexpr int32_t kPageUserLoginNew = 1;
inline constexpr int32_t kPageStartLessonType = 2;
inline constexpr int32_t kPageStartLessonTypeNew = 3;

// The student saved last: the head with the latest valid m_tmLastModification after
// 1 January 1950 (ties keep the earlier head); -1 when there is none.
int32_t FindLastSavedStudent(const std::vector<CDataUserInfo>& arrHeads);

// First, middle and last name joined by single blanks; empty parts leave no blank.
std::string JoinFullName(const CDataUserInfo& user);

// The first head whose log-in name equals strName exactly; -1 when none does.
int32_t FindStudentByName(const std::vector<CDataUserInfo>& arrHeads, const std::string& strName);

// Whether two log-in names are one name for the class: equal without regard to letter case, as
// the registration compares a new name with the names taken.
bool SameLoginName(const std::string& a, const std::string& b);

// The heads whose log-in name is strName as SameLoginName compares.
std::vector<int32_t> StudentsNamed(const std::vector<CDataUserInfo>& arrHeads, const std::string& strName);

// Removes every forbidden character from the name; true when there was one.
bool RemoveForbiddenUserNameChars(std::string& strName);

// The log-in check of the login page (Next and "Benutzerdaten ändern").
// Mode 1 (registration): the record becomes a fresh new student unless it already is one.
// Mode 0: the typed name must be a head's name (else 212), the typed password must fit it
// (else 211), and the full record is read into record (else 209); the typed password is kept
// in memory and the new-student mark cleared. Returns 0 on success or the message id.
// A name that more than one head carries (a record planted beside the student's with the same
// name, or in other letter case) refuses the log-in to all of them with kMessageNameNotUnique,
// before a password is tried or a lease taken: only the teacher can tell which one is the
// student's. Before the record is read, the student's lease is taken (see StudentLease.h): held by a
// computer that is alive gives kMessageLoggedInElsewhere, a stale one kMessageTakeOverStale
// unless bTakeOverStale; pHolder then tells who holds it. A lease that cannot be made at all
// (a folder that is not writable) does not keep the student out. With the lease held, what
// unfinished writes left in the folder "students" is removed. The record is read through the
// store (a system store without one).
inline constexpr uint32_t kMessageLoggedInElsewhere = 4210;
inline constexpr uint32_t kMessageTakeOverStale = 4211;
// The stale lease is this computer's and its program has ended: the question names that reason.
inline constexpr uint32_t kMessageTakeOverEnded = 4213;
inline constexpr uint32_t kMessageNameNotUnique = 4252;
uint32_t CheckUserLogin(CDataStore& store, int32_t nMode, const std::vector<CDataUserInfo>& arrHeads,
                        const std::string& strName, const std::string& strPassword,
                        CDataUserInfo& record, bool bTakeOverStale = false,
                        SStudentLeaseHolder* pHolder = nullptr);
uint32_t CheckUserLogin(int32_t nMode, const std::vector<CDataUserInfo>& arrHeads,
                        const std::string& strName, const std::string& strPassword,
                        CDataUserInfo& record, bool bTakeOverStale = false,
                        SStudentLeaseHolder* pHolder = nullptr);
// Shown during a session when another computer took the student over: the student, since
// when, the computer (as in kMessageLoggedInElsewhere).
inline constexpr uint32_t kMessageTakenOver = 4212;

// At log-in: tries another computer kept beside the record (%1 tries, computer %2) may be
// merged into it now; and the merge failed (%1 the reason).
inline constexpr uint32_t kMessageMergeKeptTries = 4250;
inline constexpr uint32_t kMessageMergeFailed = 4251;

// The time since which a lease is held, as the log-in message shows it: "10:42" on the day of
// tNow, else "12.12.2026 10:42" (local time).
std::string FormatLeaseSince(std::time_t tSince, std::time_t tNow);

// Next on the user-data page: the name needs 3 characters (205), the password its
// confirmation (206), a new student a name no head has yet, whatever its letter case (207). Returns 0 or the message id.
uint32_t CheckUserData(const CDataUserInfo& record, const std::string& strConfirmation,
                       const std::vector<CDataUserInfo>& arrHeads);

// Deletes the student of the record: its file is renamed to "<name>.bck_a", the first head
// with the same file name leaves the list and the record is marked deleted, so that it is not
// written again (both also when the rename fails). Returns the rename's result.
SStoreResult DeleteStudent(CDataStore& store, CDataUserInfo& record, std::vector<CDataUserInfo>& arrHeads);
bool DeleteStudent(CDataUserInfo& record, std::vector<CDataUserInfo>& arrHeads);
