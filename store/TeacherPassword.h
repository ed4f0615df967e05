#pragma once

#include "store/StoreResult.h"

#include <cstddef>
#include <string>

class CDataStore;

// The teacher's password of the class overview, kept as a salted PBKDF2 hash (as the students'
// passwords are) in a file "teacher.password"; the clear password is never written. Strings
// are UTF-8 as typed. The file is read and written through the store.
//
// The file must lie where students cannot write, or any student could put a password of their
// own in its place. Its place, the first that applies:
//   1. a class folder's teacher folder, "teacher" in the data folder (made by
//      `tastino-klasse --einrichten`, writable only by the teacher or root);
//   2. a data folder only this user can write (the user's own): the data folder itself;
//   3. else this computer's configuration folder (/etc/tastino, writable only by root).
// A file that another user than root, the one running the program or the owner of its folder
// could change is not trusted, nor a folder that others than root or this user could change
// (the teacher folder may belong to the teacher's account when the class folder above it is
// closed to others): the overview refuses it. A missing or garbled file
// means "first use" only where nobody else's records are at stake: in a data folder of this
// user alone, or one without records. A "teacher.password" left in a shared data folder by an
// older version is not read there any more.

// The teacher folder of a class folder and the system's configuration folder (TASTINO_CONFIG_DIR
// overrides /etc/tastino/ for tests); both end with a separator.
std::string TeacherFolderPath();
std::string SystemConfigFolder();

// The file's full path, as chosen above.
std::string TeacherPasswordPath();

// The data folder belongs to this user alone: owned by the user, writable by nobody else (its
// group only when it is the user's private group), not on a share.
bool DataFolderIsPrivate();

// The file holds a few lines; a larger one is not read.
inline constexpr size_t kMaxTeacherPasswordBytes = 4096;

enum class ETeacherPasswordState
{
    kSet,       // trusted, holds a salt and a hash
    kMissing,   // no file
    kGarbled,   // a file that holds no password (or cannot be read)
    kUntrusted, // another user could have written it
};

// The state of the password file; strWhy says (in German, for the teacher) why a file is not
// trusted.
ETeacherPasswordState TeacherPasswordState(CDataStore& store, std::string* pstrWhy = nullptr);

// The folder of the file can be written by nobody but root, this user or (in a class folder
// closed to others) the teacher it was given to; else pstrWhy says why not.
bool TeacherPasswordFolderIsTrusted(std::string* pstrWhy = nullptr);

// A password may be set without the old one: the file is missing or garbled and no student's
// record is at stake (a data folder of this user alone, or one without records).
bool TeacherPasswordFirstUseAllowed(CDataStore& store);

// A "teacher.password" of an older version in a shared data folder, which is no longer read;
// empty when there is none.
std::string IgnoredOldTeacherPasswordPath();

// A password has been set (a trusted file that holds a salt and a hash).
bool TeacherPasswordIsSet(CDataStore& store);
bool TeacherPasswordIsSet();

// Sets the password (first use, after a change was confirmed, or by the administrator's
// command). Needs at least kTeacherPasswordMinLength characters; the result says why it was not
// stored (too short: kOther with the step "the password is too short"). The file is readable
// for all outside the user's own data folder, so that any teacher's account can check it.
inline constexpr size_t kTeacherPasswordMinLength = 4;
SStoreResult SetTeacherPassword(CDataStore& store, const std::string& strPassword);
SStoreResult SetTeacherPassword(const std::string& strPassword);

// The typed password is the teacher's. False when none is set, the file cannot be read or is
// not trusted.
bool CheckTeacherPassword(CDataStore& store, const std::string& strTyped);
bool CheckTeacherPassword(const std::string& strTyped);

// Changes the password when strOld is the current one (a wrong one: kNoPermission).
SStoreResult ChangeTeacherPassword(CDataStore& store, const std::string& strOld, const std::string& strNew);
SStoreResult ChangeTeacherPassword(const std::string& strOld, const std::string& strNew);
