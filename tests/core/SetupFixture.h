/*
 * Builds a throwaway test tree and environment. CTempEnvironment makes one root per test name and
 * process with its sub-folders, then points HOME, the XDG folders and the tastino variables at
 * them. Its destructor puts each variable back to its earlier value, or unsets it, and removes the
 * tree. The free helpers read and write whole files in binary, and MakeSamplePackage fills a
 * package folder that later tests install from.
 */
#pragma once

// Temporary folders and environment for the setup programs' tests: a home folder, the
// XDG folders, a registry store and a shared-files folder, all below one temporary
// folder that is removed afterwards. Nothing touches the real home, registry or menu.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace setup_test {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Fills n bytes by cycling through 31 values from seed upward: with seed 'a', bytes 0..30 are
// 'a'..'a'+30 and byte 31 starts again at 'a'.
inline std::string Bytes(size_t n, char seed)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(seed + i % 31);
    return s;
}

class CTempEnvironment
{
public:
    explicit CTempEnvironment(const std::string& name)
    {
        // The process id in the name keeps parallel test processes apart; remove_all clears
        // whatever an earlier run with the same name left.
        m_root = fs::temp_directory_path() /
                 ("tastino_setup_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        for (const char* sub : {"home", "data", "config", "registry", "system", "package"})
            fs::create_directories(m_root / sub);
        Set("HOME", (m_root / "home").string());
        Set("XDG_DATA_HOME", (m_root / "data").string());
        Set("XDG_CONFIG_HOME", (m_root / "config").string());
        Set("TASTINO_REGISTRY_ROOT", (m_root / "registry").string());
        Set("TASTINO_SYSTEM_DIR", (m_root / "system").string());
    }
    ~CTempEnvironment()
    {
        // Each entry holds the value from before the first Set, so the environment returns to its
        // state before this object, not to an intermediate fixture value.
        for (const auto& [name, value] : m_saved) {
            if (value.first)
                ::setenv(name.c_str(), value.second.c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    fs::path Root() const { return m_root; }
    fs::path Home() const { return m_root / "home"; }
    fs::path Package() const { return m_root / "package"; }
    fs::path System() const { return m_root / "system"; }
    // This folder is not created by the constructor; it lies below XDG_DATA_HOME and appears only
    // if code under test makes it.
    fs::path Menu() const { return m_root / "data" / "applications"; }
    fs::path Registry() const { return m_root / "registry"; }

private:
    void Set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        // Only the first Set of a name records the old value; a later Set must not replace it with
        // the fixture's own value.
        if (!m_saved.count(name))
            m_saved[name] = {old != nullptr, old ? old : ""};
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    fs::path m_root;
    // Maps a variable name to whether it was set and its old text, so an unset variable is told
    // apart from one set to an empty string.
    std::map<std::string, std::pair<bool, std::string>> m_saved;
};

// A small package: the tutor, its data in sub-folders, the uninstaller and the lists.
inline void MakeSamplePackage(const fs::path& package, bool withDirs = true)
{
    WriteFile(package / "Tastino", "#!/bin/sh\nexit 0\n" + Bytes(10000, 'a'));
    fs::permissions(package / "Tastino", fs::perms(0755));
    WriteFile(package / "tvkKlasse", "#!/bin/sh\nexit 0\n");
    fs::permissions(package / "tvkKlasse", fs::perms(0755));
    WriteFile(package / "tvkUnInstall", Bytes(3000, 'u'));
    fs::permissions(package / "tvkUnInstall", fs::perms(0755));
    WriteFile(package / "config" / "german.config_set_a", Bytes(9000, 'c'));
    WriteFile(package / "config" / "text" / "lesson.text_a", Bytes(5000, 't'));
    WriteFile(package / "help" / "empty.html", "");
    WriteFile(package / "config.txt",
              "ProgramName:Tastino:\r\nProgramVersion:5.0:\r\nCompanyName:tvk SOFTWARE:\r\n"
              "ProgramRootReg:SOFTWARE:\r\ndefaultpath:Tastino:\r\nstartmenu:Tastino:\r\n"
              "startmenulink:Tastino:Tastino:\r\n"
              "startmenulink:tvkKlasse:Tastino Klassen\xFC" "bersicht:\r\n"
              "startmenuurl:www.tastino.example\r\n"
              "InstallTitle:Tastino Installation:\r\nstartimmediately:Tastino:\r\n");
    // Paths use backslashes and CRLF line ends, and the list names itself.
    std::string files = "Tastino\r\ntvkUnInstall\r\nconfig\\german.config_set_a\r\n"
                        "config\\text\\lesson.text_a\r\nhelp\\empty.html\r\ntvkKlasse\r\nconfig.txt\r\n"
                        "files.txt\r\n";
    if (withDirs)
        files += "dirs.txt\r\n";
    WriteFile(package / "files.txt", files);
    // Without dirs.txt, a copy left by an earlier call is removed so the folder matches files.txt.
    if (withDirs)
        WriteFile(package / "dirs.txt", "config\r\nconfig\\text\r\nhelp\r\nlog\r\nstudents\r\n");
    else
        fs::remove(package / "dirs.txt");
}

} // namespace setup_test
