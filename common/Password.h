#pragma once

#include <string>

// Password hashing of the student records: PBKDF2 with HMAC-SHA-256, a random salt, both
// kept as lower-case hexadecimal text.
inline constexpr int kPasswordIterations = 600000;
inline constexpr int kPasswordSaltBytes = 16;
inline constexpr int kPasswordHashBytes = 32;

// A new random salt and the hash of the password with it; false when the random source or
// the hash fails (outputs then untouched).
bool HashPassword(const std::string& strPassword, std::string& strSaltHex, std::string& strHashHex);

// The hash of the password with the given salt, compared in constant time with strHashHex.
// False for a malformed salt or hash.
bool VerifyPassword(const std::string& strPassword, const std::string& strSaltHex,
                    const std::string& strHashHex);

// Compares two strings without an early exit on the first difference.
bool ConstantTimeEquals(const std::string& a, const std::string& b);
