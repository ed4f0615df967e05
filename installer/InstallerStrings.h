#pragma once

#include "common/StringTable.h"

#include <cstdint>
#include <string>

// The installer's string table (German, Windows-1250).
enum : uint32_t {
    IDS_INST_CANCEL_QUESTION = 102,
    IDS_INST_NOT_ALL_COPIED = 104,
    IDS_INST_SYSTEM_TOO_OLD = 105,
    IDS_INST_REGISTRY_FAILED = 106,
    IDS_INST_RESTART_NEEDED = 108,
    IDS_INST_NO_CONFIG = 109,
    IDS_INST_COPY_ERROR = 110,
    IDS_INST_SIZE_1 = 121,
    IDS_INST_SIZE_2 = 122,
    IDS_INST_UNSAFE_LIST_LINE = 140,
};

const SStringModule& InstallerStringModule();

// A text of the installer's table in UTF-8, for the windows and the messages.
std::string InstallerText(uint32_t nId);

// Texts of the installer that are not in the table.
inline constexpr const char* kMsgSourceMissing = "Following file dosn't exist!\r\n";
inline constexpr const char* kMsgSystemSourceMissing = "!!!!!!!\r\nFollowing file dosn't exist!\r\n";
inline constexpr const char* kMsgCopyFailedFormat = "CopyFileEx95 ERROR %ld\r\nfrom: %s\r\nto: %s";
inline constexpr const char* kMsgExecutionFailedFormat = "Execution failed, error number: %ld\r\n\r\n%s";
inline constexpr const char* kLogCreateFolder = "Lege das Verzeichnis an: ";
inline constexpr const char* kLogCopyFile = "Kopiere die Datei: ";
// "Das Programm ermittelt die Größe der Dateien." in UTF-8.
inline constexpr const char* kLogSizeScan = "Das Programm ermittelt die Gr\xC3\xB6\xC3\x9F" "e der Dateien.";

// printf-style formatting of one or two arguments into a std::string.
std::string FormatText(const std::string& strFormat, const std::string& strArgument);
std::string FormatTwoStrings(const std::string& strFormat, const std::string& strFirst,
                             const std::string& strSecond);
std::string FormatText(const std::string& strFormat, long nNumber, const std::string& strFirst,
                       const std::string& strSecond);
