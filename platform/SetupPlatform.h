#pragma once

#include "platform/DelayedFileOps.h"
#include "platform/FileVersion.h"
#include "platform/ProcessStarter.h"
#include "platform/Registry.h"
#include "platform/ShellLinks.h"
#include "platform/UserFolders.h"

// The operating-system services the installer and the uninstaller use.
struct SSetupPlatform
{
    IRegistry& m_registry;
    IShellFolders& m_folders;
    IShellLinks& m_links;
    IFileVersionReader& m_versions;
    IDelayedFileOps& m_delayed;
    IProcessStarter& m_starter;
};

// This system's implementations, owned together.
class CDefaultSetupPlatform
{
public:
    CDefaultSetupPlatform() = default;
    SSetupPlatform Services()
    {
        return {m_registry, m_folders, m_links, m_versions, m_delayed, m_starter};
    }

private:
    CFileRegistry m_registry;
    CXdgShellFolders m_folders;
    CDesktopEntryLinks m_links;
    CMarkerVersionReader m_versions;
    CImmediateFileOps m_delayed;
    CPosixProcessStarter m_starter;
};

// The file names of the two setup programs on this system.
#if defined(_WIN32)
inline constexpr const char* kInstallerFileName = "tvkInstall.exe";
inline constexpr const char* kUninstallerFileName = "tvkUnInstall.exe";
#else
inline constexpr const char* kInstallerFileName = "tvkInstall";
inline constexpr const char* kUninstallerFileName = "tvkUnInstall";
#endif
