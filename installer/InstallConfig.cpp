/*
 * Reads and interprets an installation package's text files. ReadTextLines splits a file into
 * lines, ParseInstallConfig matches each line's first field against a table of keys and stores the
 * rest in an InstallConfig, and ReadInstallConfig chains the two. WriteBasicFile and
 * BasicFileContent produce the user-name file after copying. IsInsideRelativePath, IsPlainName and
 * ListPathToFileSystem vet and convert paths from list lines before they are joined to a folder.
 */
#include "installer/InstallConfig.h"

#include "common/Cp1250.h"
#include "common/Fields.h"
#include "common/ProgramPath.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Compares ASCII letters without regard to case; other bytes must match exactly. Both texts must
// end together, so "startmenu" matches neither "startmenulink" nor "startmenuurl".
bool SameKey(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

} // namespace

// Clears the three fields whose record defaults are non-empty, so the uninstaller starts from
// empty texts instead of "program alfa" or "Install".
InstallConfig EmptyUninstallConfig()
{
    InstallConfig config;
    config.m_strDefaultPath.clear();
    config.m_strStartMenu.clear();
    config.m_strInstallTitle.clear();
    return config;
}

bool ReadTextLines(const std::string& strPath, std::vector<std::string>& arrLines)
{
    arrLines.clear();
    // Binary mode keeps carriage returns, so the loop below alone decides which ones to drop.
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    size_t start = 0;
    // Example: "a\r\nb\r\nc" gives "a", "b" and "c"; "a\n" gives only "a", because the loop ends
    // once start reaches the size; a "\r" at the very end without a line feed is kept.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos
                                                                        : end - start);
        if (end != std::string::npos && !line.empty() && line.back() == '\r')
            line.pop_back();
        arrLines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

void ParseInstallConfig(const std::vector<std::string>& arrLines, InstallConfig& config,
                        bool bUninstallerKeys)
{
    // Only the two lists are reset; single keys and m_bUnicodeOnly keep their earlier values, such
    // as the record's defaults, when the lines do not name them.
    config.m_arrStartMenuLinks.clear();
    config.m_arrStartMenuUrls.clear();
    struct SSingle
    {
        const char* m_pszKey;
        std::string InstallConfig::*m_pValue;
        bool m_bUninstaller;
    };
    // Each entry ties a key to the member it fills; the flag marks the keys the uninstaller also
    // reads.
    const SSingle singles[] = {
        {"defaultpath", &InstallConfig::m_strDefaultPath, true},
        {"startmenu", &InstallConfig::m_strStartMenu, true},
        {"ProgramVersion", &InstallConfig::m_strProgramVersion, false},
        {"ProgramRootReg", &InstallConfig::m_strProgramRootReg, true},
        {"ProgramName", &InstallConfig::m_strProgramName, true},
        {"CompanyName", &InstallConfig::m_strCompanyName, true},
        {"InstallTitle", &InstallConfig::m_strInstallTitle, false},
        {"startimmediately", &InstallConfig::m_strStartImmediately, false},
    };
    // Each line is taken by value because PopFieldString shortens it, leaving the remaining fields
    // for the value or the link lists.
    for (std::string line : arrLines) {
        std::string key;
        if (!PopFieldString(line, key) || key.empty())
            continue;
        bool handled = false;
        for (const SSingle& single : singles) {
            if (!SameKey(key, single.m_pszKey))
                continue;
            handled = true;
            // A known key that the uninstaller skips is still marked handled, so it is not tested
            // against the list keys below.
            if (bUninstallerKeys && !single.m_bUninstaller)
                break;
            // Without a second colon the field stays as it was: the key's own text.
            std::string value = key;
            PopFieldString(line, value);
            config.*single.m_pValue = value;
            break;
        }
        if (handled)
            continue;
        // List lines keep their remaining fields unsplit; CreateStartMenuEntries takes them apart
        // later.
        if (SameKey(key, "startmenulink"))
            config.m_arrStartMenuLinks.push_back(line);
        else if (SameKey(key, "startmenuurl"))
            config.m_arrStartMenuUrls.push_back(line);
        else if (SameKey(key, "unicodeonly") && !bUninstallerKeys && AtoiLike(line) != 0)
            config.m_bUnicodeOnly = true; // a 0 sets nothing
    }
}

bool ReadInstallConfig(const std::string& strPath, InstallConfig& config, bool bUninstallerKeys)
{
    std::vector<std::string> lines;
    if (!ReadTextLines(strPath, lines))
        return false;
    ParseInstallConfig(lines, config, bUninstallerKeys);
    return true;
}

// Every line, the last included, is followed by CR LF, so a file holding "a\nb" becomes
// "a\r\nb\r\n".
std::string ReadPageText(const std::string& strPath, const std::string& strDefault)
{
    std::vector<std::string> lines;
    if (!ReadTextLines(strPath, lines))
        return strDefault;
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Example: the name "abc" at time 1000 gives "abc\r\n1000"; the seconds are printed through
// int64_t, so the width of time_t does not matter.
std::string BasicFileContent(const std::string& strName, std::time_t tNow)
{
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%" PRId64, static_cast<int64_t>(tNow));
    return strName + "\r\n" + seconds;
}

bool WriteBasicFile(const std::string& strInstallFolder, const std::string& strName,
                    std::time_t tNow)
{
    std::string folder = strInstallFolder;
    // A missing trailing slash is added so the file name lands inside the folder.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    const std::string path = folder + kBasicFileName;
    // The old file is removed before the marker test, so a marked name leaves no earlier file
    // behind; a failed removal is not reported.
    std::remove(path.c_str());
    if (strName.find(kNoBasicFileMarker) != std::string::npos)
        return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << BasicFileContent(strName, tNow);
    out.flush();
    // The stream state after the flush tells whether the whole content was written.
    return static_cast<bool>(out);
}

bool IsInsideRelativePath(const std::string& strPath)
{
    // Rejects a leading slash or backslash, and any path whose second character is ':', such as
    // "C:x".
    if (!strPath.empty() && (strPath[0] == '/' || strPath[0] == '\\'))
        return false;
    if (strPath.size() >= 2 && strPath[1] == ':')
        return false;
    std::string part;
    // The loop runs one step past the end so the last component is tested too. Example: "a\..\b"
    // fails at "..", while "..a" and "a.." pass, because only a component equal to ".." counts.
    for (size_t i = 0; i <= strPath.size(); ++i) {
        if (i == strPath.size() || strPath[i] == '/' || strPath[i] == '\\') {
            if (part == "..")
                return false;
            part.clear();
        } else {
            part += strPath[i];
        }
    }
    return true;
}

bool IsPlainName(const std::string& strName)
{
    // "." passes the path test and is excluded here; ".." already fails it.
    return IsInsideRelativePath(strName) && strName.find_first_of("/\\") == std::string::npos &&
           strName != "." && strName != "..";
}

// The encoding is converted first, then the separators.
std::string ListPathToFileSystem(const std::string& strLine)
{
    return ToPlatformSeparators(AnsiToUtf8(strLine));
}
