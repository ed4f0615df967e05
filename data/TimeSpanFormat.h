#pragma once

#include <cstdint>
#include <string>

// Formats a duration in seconds like a time span: "%H" hours within the day, "%M" minutes
// and "%S" seconds, each with two digits; "%D" whole days; "%%" a percent sign. Any other
// character, and a '%' before another letter, is copied as it is. Whole days are dropped
// from "%H", so 90000 seconds read "01:00:00" with "%H:%M:%S".
std::string FormatTimeSpan(int64_t nSeconds, const char* pszFormat = "%H:%M:%S");
