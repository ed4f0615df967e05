#pragma once

#include <memory>
#include <string>
#include <vector>

// The machine registry the installer and the uninstaller use: keys named by paths with
// backslashes ("SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall"), each holding
// string values. Key and value names compare ignoring case. Every call is complete in
// itself; a false result means nothing was changed.
class IRegistry
{
public:
    virtual ~IRegistry() = default;

    virtual bool KeyExists(const std::string& strKey) = 0;
    // Creates the key below an existing parent (one level); true when it exists afterwards.
    virtual bool CreateKey(const std::string& strKey) = 0;
    virtual bool SetValue(const std::string& strKey, const std::string& strName,
                          const std::string& strValue) = 0;
    virtual bool GetValue(const std::string& strKey, const std::string& strName,
                          std::string& strValue) = 0;
    // Removes the key with all sub-keys, the sub-keys first.
    virtual bool DeleteKeyTree(const std::string& strKey) = 0;
    virtual std::vector<std::string> SubKeys(const std::string& strKey) = 0;
    // Tidies the store after keys were deleted: keys that hold neither values nor sub-keys are
    // removed, where the store is ours to tidy.
    virtual void RemoveEmptyKeys() {}
};

// The key under which uninstall entries are registered.
inline constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The environment variable that moves the file-backed store.
inline constexpr const char* kRegistryRootVariable = "TASTINO_REGISTRY_ROOT";

// A registry in files: every key is a folder below the root folder, its values are
// lines "name<TAB>value" of the file "values" in it (tabs, line ends and backslashes
// in names and values are escaped). A key name holding a slash, or one of "." and
// "..", is refused, so no key can lead out of the root folder.
class CFileRegistry : public IRegistry
{
public:
    // An empty root uses RegistryRootFolder(). The store is created on first use with
    // the uninstall key and "SOFTWARE" in it.
    explicit CFileRegistry(std::string strRootFolder = std::string());

    bool KeyExists(const std::string& strKey) override;
    bool CreateKey(const std::string& strKey) override;
    bool SetValue(const std::string& strKey, const std::string& strName,
                  const std::string& strValue) override;
    bool GetValue(const std::string& strKey, const std::string& strName,
                  std::string& strValue) override;
    bool DeleteKeyTree(const std::string& strKey) override;
    std::vector<std::string> SubKeys(const std::string& strKey) override;
    // Removes every key folder without values and sub-keys, the root folder too when nothing
    // is left in it (and the "tastino" folder above the default root when that is empty).
    void RemoveEmptyKeys() override;

    const std::string& RootFolder() const { return m_strRoot; }

    // $TASTINO_REGISTRY_ROOT, else $XDG_CONFIG_HOME/tastino/registry, else
    // ~/.config/tastino/registry.
    static std::string RegistryRootFolder();

private:
    bool EnsureStore();
    // The folder of an existing key (components matched ignoring case); false when absent.
    bool FindKeyFolder(const std::string& strKey, std::string& strFolder);
    bool ReadValues(const std::string& strFolder,
                    std::vector<std::pair<std::string, std::string>>& arrValues);
    bool WriteValues(const std::string& strFolder,
                     const std::vector<std::pair<std::string, std::string>>& arrValues);

    std::string m_strRoot;
    bool m_bStoreReady = false;
};

// Splits a key path at its backslashes, dropping empty components; false when a
// component is not a valid key name.
bool SplitRegistryKey(const std::string& strKey, std::vector<std::string>& arrParts);
