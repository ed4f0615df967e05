#pragma once

// What the about box shows of the build: product name, version and legal notice.
#ifndef TASTINO_VERSION_STRING
#define TASTINO_VERSION_STRING "0.0.0"
#endif
inline constexpr const char* kTastinoProductName = "Tastino";
inline constexpr const char* kTastinoProductVersion = TASTINO_VERSION_STRING;
inline constexpr const char* kTastinoLegalCopyright = "Copyright \xC2\xA9 2026, GPL-3.0-or-later";
inline constexpr const char* kTastinoCompanyName = "tvk SOFTWARE";
