#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The settings of an installation package, read from its "config.txt". Texts are
// 8-bit as the file holds them.
struct InstallConfig
{
    std::string m_strDefaultPath = "program alfa";
    std::string m_strStartMenu = "program alfa";
    std::string m_strProgramVersion;
    std::string m_strProgramRootReg;
    std::string m_strCompanyName;
    std::string m_strProgramName;
    std::string m_strInstallTitle = "Install";
    std::vector<std::string> m_arrStartMenuLinks; // "target:link name:" each
    std::vector<std::string> m_arrStartMenuUrls;  // address without scheme each
    bool m_bUnicodeOnly = false;
    std::string m_strStartImmediately;
};

// The uninstaller's settings start empty.
InstallConfig EmptyUninstallConfig();

// Reads "config.txt" into the record; false only when the file cannot be opened.
// The uninstaller reads only the keys it needs (bUninstallerKeys).
bool ReadInstallConfig(const std::string& strPath, InstallConfig& config,
                       bool bUninstallerKeys = false);
// The same from lines already read.
void ParseInstallConfig(const std::vector<std::string>& arrLines, InstallConfig& config,
                        bool bUninstallerKeys = false);

// Reads a text file line by line: a line ends at a line feed and a carriage return
// before it is dropped; nothing else is trimmed. False when the file cannot be opened.
bool ReadTextLines(const std::string& strPath, std::vector<std::string>& arrLines);

// The three lines of a package's page texts, each followed by CR LF; strDefault when the
// file cannot be read.
std::string ReadPageText(const std::string& strPath, const std::string& strDefault);

inline constexpr const char* kDefaultWelcomeText = "wellcome!";
inline constexpr const char* kDefaultLicenceText = "Don't make ilegal copy of this program!";
inline constexpr const char* kDefaultFinalText = "Installation ready?!";

// "basic.txt" in the installation folder: the user's name, CR LF, and the seconds since
// 1970 without a line end. An existing file is deleted first; a name holding "*^+"
// leaves none. False when the file should have been written and could not be.
inline constexpr const char* kBasicFileName = "basic.txt";
inline constexpr const char* kNoBasicFileMarker = "*^+";
bool WriteBasicFile(const std::string& strInstallFolder, const std::string& strName,
                    std::time_t tNow);
// The content written for a name and a time.
std::string BasicFileContent(const std::string& strName, std::time_t tNow);

// A list line ("files.txt", "dirs.txt", "systemfiles.txt") is taken only as a path
// inside its folder: not absolute, no drive, no ".." component.
bool IsInsideRelativePath(const std::string& strPath);
// A single name: inside its folder and without any separator.
bool IsPlainName(const std::string& strName);

// Backslashes of a list line become this system's separators and the 8-bit text
// becomes the file system's UTF-8.
std::string ListPathToFileSystem(const std::string& strLine);
