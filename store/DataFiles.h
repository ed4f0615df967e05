#pragma once

#include <string>
#include <vector>

// File names of data files: Windows-1250 inside the program, UTF-8 on the file system.

// The file system's form of an 8-bit file name.
std::string FileNameToSystem(const std::string& strName);

// The 8-bit form of a name read from the file system; false when it has no such form.
bool FileNameFromSystem(const std::string& strSystemName, std::string& strName);

// The names (file system form) of the regular files in a folder that end with strSuffix,
// sorted by name; folders, other entries and names holding a backslash are left out. Empty
// when the folder is missing.
std::vector<std::string> ListDataFiles(const std::string& strFolder, const std::string& strSuffix);

// The full path of a file in a sub-folder of the program folder, the name given in its 8-bit
// form.
std::string DataFilePath(const std::string& strSubFolder, const std::string& strName);
