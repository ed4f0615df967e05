#pragma once

#include <string>

// The program folder: the folder of the running executable, ending with a separator (a build
// for a system-wide installation names its read-only folder at build time instead).
std::string GetProgramFolder();

// The folder of the running executable, ending with a separator, whatever SetProgramFolder
// says: the run-time modules lie beside the executable.
std::string GetExecutableFolder();

// Points every path below the program folder somewhere else (tests, portable runs).
// An empty folder returns to the executable's folder.
void SetProgramFolder(const std::string& strFolder);

// Every path below the program folder is made here. The program folder is kept as the file
// system gives it; the relative path is the program's 8-bit text (Windows-1250: a set name, a
// file name from a record or a description file) and is turned into the file system's form
// (UTF-8 here). A path written with backslashes ("config\text") gets the platform's
// separators. The result is a path in the file system's encoding: give it to the file
// functions as it is, and to Qt through QFile::decodeName.
std::string GetProgramFilePath(const std::string& strRelativePath);

// The program folder, the sub-folder, a separator and the file name; the file name
// alone below the program folder when the sub-folder is empty.
std::string GetProgramFilePath(const std::string& strSubFolder, const std::string& strFileName);

// A relative path of the program's 8-bit text below a folder of the file system, made as
// GetProgramFilePath makes it below the program folder (the folder ends with a separator).
std::string FilePathBelow(const std::string& strFolder, const std::string& strRelativePath);

// Turns backslashes into the platform's separator (a no-op on Windows).
std::string ToPlatformSeparators(std::string strPath);
