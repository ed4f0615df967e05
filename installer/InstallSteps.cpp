/*
 * Carries out the installer's steps after copying: it builds the folder paths, creates the program
 * menu folder with its links and web shortcuts, writes the program and uninstall registry keys,
 * and starts the installed program. Every system call goes through the services bundled in
 * SSetupPlatform. Each name or path taken from the configuration for the menu is vetted with
 * IsPlainName or IsInsideRelativePath and converted from 8-bit to UTF-8 before use.
 */
#include "installer/InstallSteps.h"

#include "common/Cp1250.h"
#include "common/Fields.h"
#include "platform/Registry.h"
#include "platform/SetupPlatform.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace {

// Joins registry key parts with a backslash and skips an empty part, so ("", "b") gives "b" and
// ("a", "b") gives "a\b".
std::string JoinKey(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a + "\\" + b;
}

} // namespace

std::string ComposeChosenFolder(const std::string& strCurrentFolder, const std::string& strNewName)
{
    // No separator is inserted, so the current folder must already end with one: "/opt/" and "x"
    // give "/opt/x".
    return strCurrentFolder + strNewName;
}

std::string InstallFolderFromChosen(const std::string& strChosen)
{
    return WithTrailingSeparator(strChosen);
}

std::string CreateStartMenuEntries(SSetupPlatform& platform, const InstallConfig& config,
                                   const std::string& strInstallFolder)
{
    // An empty name passes this test, leaving the menu path equal to the programs folder itself.
    if (!IsPlainName(config.m_strStartMenu) && !config.m_strStartMenu.empty())
        return std::string();
    const std::string programs = platform.m_folders.StartMenuProgramsFolder();
    std::error_code ec;
    std::filesystem::create_directories(programs, ec); // always there on Windows
    // The mkdir result is ignored, so an existing menu folder is reused and a failure shows only
    // as links that could not be made.
    const std::string menu = WithTrailingSeparator(programs + AnsiToUtf8(config.m_strStartMenu));
    ::mkdir(menu.c_str(), 0755);

    // Each entry is copied because PopFieldString consumes it; a target and a name are required,
    // the name must be a non-empty plain name so the link file stays in the menu folder, and the
    // target must stay inside the installation folder.
    for (std::string entry : config.m_arrStartMenuLinks) {
        std::string target, name, comment, icon;
        if (!PopFieldString(entry, target) || !PopFieldString(entry, name))
            continue;
        if (!IsPlainName(name) || name.empty() || !IsInsideRelativePath(target))
            continue;
        // Optional: the entry's comment and its icon, a picture of the installation.
        PopFieldString(entry, comment);
        std::string iconPath;
        // Without a usable icon field the link gets an empty icon path.
        if (PopFieldString(entry, icon) && !icon.empty() && IsInsideRelativePath(icon))
            iconPath = strInstallFolder + ListPathToFileSystem(icon);
        platform.m_links.CreateLink(menu + AnsiToUtf8(name), AnsiToUtf8(name),
                                    strInstallFolder + ListPathToFileSystem(target), AnsiToUtf8(comment),
                                    iconPath);
    }
    for (const std::string& url : config.m_arrStartMenuUrls) {
        if (!IsPlainName(url) || url.empty())
            continue;
        platform.m_links.CreateUrlShortcut(menu + AnsiToUtf8(url), AnsiToUtf8(url),
                                           "http://" + AnsiToUtf8(url));
    }
    return menu;
}

// Example: root "Software", company "Firm" and name "Prog" give "Software\Firm\Prog"; an empty
// company gives "Software\Prog".
std::string ProgramKeyPath(const InstallConfig& config)
{
    if (config.m_strProgramName.empty())
        return std::string();
    return JoinKey(JoinKey(config.m_strProgramRootReg, config.m_strCompanyName),
                   config.m_strProgramName);
}

std::string UninstallKeyPath(const InstallConfig& config)
{
    if (config.m_strProgramName.empty())
        return std::string();
    return JoinKey(kUninstallKey, config.m_strProgramName);
}

bool WriteInstallRegistry(SSetupPlatform& platform, const InstallConfig& config,
                          const std::string& strInstallFolder, const std::string& strMenuPath)
{
    IRegistry& registry = platform.m_registry;
    bool programKey = false;
    const std::string root = config.m_strProgramRootReg;
    const std::string company = JoinKey(root, config.m_strCompanyName);
    const std::string program = ProgramKeyPath(config);
    // The root key must already exist; the company and program keys are created beneath it in that
    // order, and any failure skips all three values.
    if (!program.empty() && registry.KeyExists(root) && registry.CreateKey(company) &&
        registry.CreateKey(program)) {
        // SetValue stands left of each &&, so every value is attempted even after one fails, and
        // programKey ends true only when all three succeeded.
        programKey = registry.SetValue(program, "Version", AnsiToUtf8(config.m_strProgramVersion));
        programKey = registry.SetValue(program, "ProgramPath", strInstallFolder) && programKey;
        programKey = registry.SetValue(program, "MenuPath", strMenuPath) && programKey;
    }
    bool uninstallKey = false;
    const std::string entry = UninstallKeyPath(config);
    if (!entry.empty() && registry.KeyExists(kUninstallKey) && registry.CreateKey(entry)) {
        uninstallKey = registry.SetValue(
            entry, "DisplayName",
            AnsiToUtf8(config.m_strProgramName + " " + config.m_strProgramVersion));
        uninstallKey = registry.SetValue(entry, "UninstallString",
                                         strInstallFolder + kUninstallerFileName) &&
                       uninstallKey;
    }
    // One fully written key counts as success.
    return programKey || uninstallKey;
}

bool OffersStartImmediately(const InstallConfig& config)
{
    // Example: "a.exe" (5 characters) offers the start; "abc" or an empty value does not.
    return config.m_strStartImmediately.size() > 3;
}

std::string StartImmediatelyPath(const InstallConfig& config, const std::string& strInstallFolder)
{
    return strInstallFolder + ListPathToFileSystem(config.m_strStartImmediately);
}

int StartInstalledProgram(SSetupPlatform& platform, const std::string& strProgram)
{
    return platform.m_starter.StartProgram(strProgram);
}
