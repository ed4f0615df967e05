/*
 * Names the uninstaller's string ids, whose numbers are the keys of its table, and declares the
 * accessors. The two plain texts at the end are kept outside the table, so UninstallerText never
 * converts them.
 */
#pragma once

#include "common/StringTable.h"

#include <cstdint>
#include <string>

// The uninstaller's string table (German, Windows-1250).
enum : uint32_t {
    IDS_UNINST_NOT_REMOVED = 2,
    IDS_UNINST_QUESTION = 3,
    IDS_UNINST_NO_CONFIG = 4,
    IDS_UNINST_FINISHED = 5,
    IDS_UNINST_DATA_KEPT = 6,
    IDS_UNINST_FOLDERS_REMAIN = 7,
    IDS_UNINST_REGISTRY_FAILED = 100,
    IDS_UNINST_CANNOT_DELETE_FILE = 103,
    IDS_UNINST_CANNOT_REMOVE_FOLDER = 104,
    IDS_UNINST_UNSAFE_LIST_LINE = 140,
};

const SStringModule& UninstallerStringModule();

// A text of the uninstaller's table in UTF-8.
std::string UninstallerText(uint32_t nId);

inline constexpr const char* kMsgCannotOpenFiles = "CANNOT OPEN files.txt";
inline constexpr const char* kMsgCannotOpenDirs = "CANNOT OPEN dirs.txt";
