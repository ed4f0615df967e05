/*
 * Builds the user's folder paths from the XDG and HOME environment variables, falling back to the
 * password database and then /tmp, and gives every result a trailing separator so callers can
 * append sub-folder names directly.
 */
#include "platform/UserFolders.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace {

std::string FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both count as missing and give an empty string.
    return (value && *value) ? std::string(value) : std::string();
}

} // namespace

std::string WithTrailingSeparator(std::string strPath)
{
    // A backslash also counts as a separator, and an empty path becomes "/".
    if (strPath.empty() || (strPath.back() != '/' && strPath.back() != '\\'))
        strPath += '/';
    return strPath;
}

std::string HomeFolder()
{
    std::string home = FromEnvironment("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    }
    if (home.empty())
        home = "/tmp";
    return WithTrailingSeparator(home);
}

std::string UserConfigFolder()
{
    std::string folder = FromEnvironment("XDG_CONFIG_HOME");
    return folder.empty() ? HomeFolder() + ".config/" : WithTrailingSeparator(folder);
}

std::string UserDataFolder()
{
    std::string folder = FromEnvironment("XDG_DATA_HOME");
    return folder.empty() ? HomeFolder() + ".local/share/" : WithTrailingSeparator(folder);
}

std::string CXdgShellFolders::ProgramFilesFolder()
{
    return HomeFolder();
}

std::string CXdgShellFolders::StartMenuProgramsFolder()
{
    return UserDataFolder() + "applications/";
}

std::string CXdgShellFolders::SystemFolder()
{
    std::string folder = FromEnvironment(kSystemFolderVariable);
    // For example, with only XDG_DATA_HOME=/data set, this gives /data/tastino/system/.
    return folder.empty() ? UserDataFolder() + "tastino/system/" : WithTrailingSeparator(folder);
}
