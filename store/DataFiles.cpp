/*
 * Converts file names between the program's Windows-1250 form and the file system's UTF-8 form.
 * Lists the regular files of one suffix in a folder, sorted. Builds paths in the program folder's
 * sub-folders.
 */
#include "store/DataFiles.h"

#include "common/Cp1250.h"
#include "common/ProgramPath.h"

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

std::string FileNameToSystem(const std::string& strName)
{
    return Cp1250ToUtf8(strName);
}

bool FileNameFromSystem(const std::string& strSystemName, std::string& strName)
{
    return Utf8ToCp1250(strSystemName, strName);
}

std::vector<std::string> ListDataFiles(const std::string& strFolder, const std::string& strSuffix)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(strFolder.c_str());
    if (!dir)
        return names;
    std::string folder = strFolder;
    // The separator makes folder plus name a full path for stat.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // A backslash would become a separator in the program's paths and lead elsewhere.
        if (name == "." || name == ".." || name.find('\\') != std::string::npos)
            continue;
        // A suffix such as ".tvk" matches "anna.tvk" but not "tvk"; an empty suffix matches every
        // name.
        if (name.size() < strSuffix.size() ||
            name.compare(name.size() - strSuffix.size(), strSuffix.size(), strSuffix) != 0)
            continue;
        struct stat st{};
        // stat follows links, so a link to a regular file is listed; an entry stat cannot read is
        // skipped.
        if (::stat((folder + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // readdir gives no fixed order; the names are sorted by byte value.
    std::sort(names.begin(), names.end());
    return names;
}

std::string DataFilePath(const std::string& strSubFolder, const std::string& strName)
{
    return GetProgramFilePath(strSubFolder, strName);
}
