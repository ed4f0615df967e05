#pragma once

#include "installer/InstallConfig.h"

#include <string>

struct SSetupPlatform;

// The installation folder the folder page proposes: the current folder followed by
// the new folder's name (UTF-8).
std::string ComposeChosenFolder(const std::string& strCurrentFolder, const std::string& strNewName);
// The chosen folder as the installation folder: with a separator at its end.
std::string InstallFolderFromChosen(const std::string& strChosen);

// Creates the menu folder "startmenu" in the user's program menu and the links and web
// shortcuts in it. Returns the menu folder (with a separator), or an empty string when
// "startmenu" is not a plain folder name. Single shortcuts that fail are passed over;
// a link or web shortcut whose file name would leave the menu folder is not made.
std::string CreateStartMenuEntries(SSetupPlatform& platform, const InstallConfig& config,
                                   const std::string& strInstallFolder);

// Writes the program key ("Version", "ProgramPath", "MenuPath") and the uninstall entry
// ("DisplayName", "UninstallString"). True when at least one of the two was written.
bool WriteInstallRegistry(SSetupPlatform& platform, const InstallConfig& config,
                          const std::string& strInstallFolder, const std::string& strMenuPath);

// The key path of the program key and of the uninstall entry; empty when the program has
// no name (the empty name would stand for the parent key itself).
std::string ProgramKeyPath(const InstallConfig& config);
std::string UninstallKeyPath(const InstallConfig& config);

// Whether the last page offers to start the program.
bool OffersStartImmediately(const InstallConfig& config);
// The program that the last page starts: the installation folder followed by
// "startimmediately".
std::string StartImmediatelyPath(const InstallConfig& config, const std::string& strInstallFolder);
// Starts it; returns 0 or the system's error number.
int StartInstalledProgram(SSetupPlatform& platform, const std::string& strProgram);
