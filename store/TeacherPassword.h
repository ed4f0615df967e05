#pragma once

#include <string>

// The teacher's password of the class overview: set on first use, kept as a salted PBKDF2 hash
// (as the students' passwords are) in the file "teacher.password" of the data folder. The clear
// password is never written. Strings are UTF-8 as typed.

// The file's full path.
std::string TeacherPasswordPath();

// A password has been set (the file exists and holds a salt and a hash).
bool TeacherPasswordIsSet();

// Sets the password (first use, or after a change was confirmed). Needs at least
// kTeacherPasswordMinLength characters; false when it is too short or cannot be stored.
inline constexpr size_t kTeacherPasswordMinLength = 4;
bool SetTeacherPassword(const std::string& strPassword);

// The typed password is the teacher's. False when none is set or the file cannot be read.
bool CheckTeacherPassword(const std::string& strTyped);

// Changes the password when strOld is the current one.
bool ChangeTeacherPassword(const std::string& strOld, const std::string& strNew);
