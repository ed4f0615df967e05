#pragma once

#include <cstdint>
#include <string>

// Readers of colon-terminated fields ("7:abc:"). Each cuts the first field and its
// colon off the line and returns true; with an empty line or one without a colon it
// returns false and leaves line and output untouched.
bool PopFieldInt(std::string& strLine, int32_t& nOut);
bool PopFieldLong(std::string& strLine, int32_t& nOut);
bool PopFieldString(std::string& strLine, std::string& strOut);

// The C library's atoi: leading blanks, an optional sign, digits up to the first other
// character; 0 when there are none. Values beyond 32 bits saturate.
int32_t AtoiLike(const std::string& strText);
