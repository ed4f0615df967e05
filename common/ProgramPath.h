#pragma once

#include <string>

// The program folder: the folder of the running executable, ending with a separator.
std::string GetProgramFolder();

// Points every path below the program folder somewhere else (tests, portable runs).
// An empty folder returns to the executable's folder.
void SetProgramFolder(const std::string& strFolder);

// The program folder followed directly by the relative path; a path written with
// backslashes ("config\text") gets the platform's separators.
std::string GetProgramFilePath(const std::string& strRelativePath);

// The program folder, the sub-folder, a separator and the file name; the file name
// alone below the program folder when the sub-folder is empty.
std::string GetProgramFilePath(const std::string& strSubFolder, const std::string& strFileName);

// Turns backslashes into the platform's separator (a no-op on Windows).
std::string ToPlatformSeparators(std::string strPath);
