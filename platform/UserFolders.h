#pragma once

#include <string>

// Folders of the current user, each ending with a separator.
std::string HomeFolder();       // $HOME, else the password database's home
std::string UserConfigFolder(); // $XDG_CONFIG_HOME, else ~/.config/
std::string UserDataFolder();   // $XDG_DATA_HOME, else ~/.local/share/

// The folders the setup programs place things in.
class IShellFolders
{
public:
    virtual ~IShellFolders() = default;
    // The base folder below which programs are installed.
    virtual std::string ProgramFilesFolder() = 0;
    // The folder that holds the user's program menu (its entries and sub-folders).
    virtual std::string StartMenuProgramsFolder() = 0;
    // The folder for shared files that several programs use.
    virtual std::string SystemFolder() = 0;
};

// The environment variable that names the shared-files folder.
inline constexpr const char* kSystemFolderVariable = "TASTINO_SYSTEM_DIR";

// Freedesktop folders: programs go below the home folder, the menu is
// $XDG_DATA_HOME/applications/, shared files go to $TASTINO_SYSTEM_DIR or else
// $XDG_DATA_HOME/tastino/system/.
class CXdgShellFolders : public IShellFolders
{
public:
    std::string ProgramFilesFolder() override;
    std::string StartMenuProgramsFolder() override;
    std::string SystemFolder() override;
};

// Adds a separator when the path does not end with one.
std::string WithTrailingSeparator(std::string strPath);
