#pragma once

#include "store/StoreResult.h"

#include <cstddef>
#include <string>

class CDataStore;

// The teacher's password of the class overview: set on first use, kept as a salted PBKDF2 hash
// (as the students' passwords are) in the file "teacher.password" of the data folder. The clear
// password is never written. Strings are UTF-8 as typed. The file is read and written through
// the data folder's store.

// The file's full path.
std::string TeacherPasswordPath();

// The file holds a few lines; a larger one is not read.
inline constexpr size_t kMaxTeacherPasswordBytes = 4096;

// A password has been set (the file exists and holds a salt and a hash).
bool TeacherPasswordIsSet(CDataStore& store);
bool TeacherPasswordIsSet();

// Sets the password (first use, or after a change was confirmed). Needs at least
// kTeacherPasswordMinLength characters; the result says why it was not stored (too short:
// kOther with the step "the password is too short").
inline constexpr size_t kTeacherPasswordMinLength = 4;
SStoreResult SetTeacherPassword(CDataStore& store, const std::string& strPassword);
SStoreResult SetTeacherPassword(const std::string& strPassword);

// The typed password is the teacher's. False when none is set or the file cannot be read.
bool CheckTeacherPassword(CDataStore& store, const std::string& strTyped);
bool CheckTeacherPassword(const std::string& strTyped);

// Changes the password when strOld is the current one (a wrong one: kNoPermission).
SStoreResult ChangeTeacherPassword(CDataStore& store, const std::string& strOld, const std::string& strNew);
SStoreResult ChangeTeacherPassword(const std::string& strOld, const std::string& strNew);
