/*
 * Keeps a registry as folders below a root folder, one folder per key, with each key's values in a
 * tab-separated "values" file. Every public call resolves its key through FindKeyFolder, which
 * first runs EnsureStore and then walks the components, matching each folder name exactly or else
 * ignoring case. Values are read whole, changed in memory and written back through a temporary
 * file. RemoveEmptyKeys clears the ready flag, so the next call creates the store again.
 */
#include "platform/Registry.h"

#include "platform/UserFolders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* const kValuesFile = "values";

// Only ASCII letters are folded, so names differing in other letters' case stay distinct.
std::string Lower(std::string s)
{
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return s;
}

// "values" is refused so that no key folder can take the name of the values file.
bool ValidKeyName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name != kValuesFile &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string Escape(const std::string& s)
{
    std::string out;
    for (char ch : s) {
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += ch;
        }
    }
    return out;
}

// A backslash before an unknown character yields that character, and a lone trailing backslash is
// kept: "a\\tb" gives a, tab, b, and "x\" stays "x\".
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char next = s[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

// The entry of a folder whose name equals the name ignoring case (an exact match first).
bool FindChild(const std::string& folder, const std::string& name, std::string& found)
{
    std::error_code ec;
    // The exact name is tried first, so the directory scan is needed only when the case differs.
    if (fs::is_directory(fs::path(folder) / name, ec)) {
        found = (fs::path(folder) / name).string();
        return true;
    }
    const std::string wanted = Lower(name);
    // If several entries match ignoring case, the first one the iteration meets wins, and that
    // order is not defined.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec) && Lower(it->path().filename().string()) == wanted) {
            found = it->path().string();
            return true;
        }
    }
    return false;
}

// The first value called name (names compare without case), or values.end().
std::vector<std::pair<std::string, std::string>>::iterator
FindValue(std::vector<std::pair<std::string, std::string>>& values, const std::string& name)
{
    const std::string wanted = Lower(name);
    return std::find_if(values.begin(), values.end(),
                        [&](const auto& v) { return Lower(v.first) == wanted; });
}

// Removes the empty folders below folder, depth first; true when folder is empty afterwards.
bool RemoveEmptyFolders(const fs::path& folder)
{
    std::error_code ec;
    bool bEmpty = true;
    std::vector<fs::path> children;
    // The entries are listed before anything is removed, so removal cannot disturb the iteration.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        children.push_back(it->path());
    if (ec)
        return false;
    for (const fs::path& child : children) {
        std::error_code ecChild;
        // symlink_status keeps links to folders from being followed or emptied. Any child that is
        // a file, such as "values", or that fails to go keeps this folder non-empty.
        if (fs::is_directory(fs::symlink_status(child, ecChild)) && RemoveEmptyFolders(child)) {
            fs::remove(child, ecChild);
            if (!ecChild)
                continue;
        }
        bEmpty = false;
    }
    return bEmpty;
}

} // namespace

// "SOFTWARE\\Foo\" gives SOFTWARE and Foo. An empty path gives no parts and true, which
// FindKeyFolder takes as the root folder itself.
bool SplitRegistryKey(const std::string& strKey, std::vector<std::string>& arrParts)
{
    arrParts.clear();
    std::string part;
    auto flush = [&]() {
        if (part.empty())
            return true;
        if (!ValidKeyName(part))
            return false;
        arrParts.push_back(part);
        part.clear();
        return true;
    };
    for (char ch : strKey) {
        if (ch == '\\') {
            if (!flush())
                return false;
        } else {
            part += ch;
        }
    }
    return flush();
}

CFileRegistry::CFileRegistry(std::string strRootFolder) : m_strRoot(std::move(strRootFolder))
{
    // The default is chosen once, here, so changing the environment later does not move this
    // store.
    if (m_strRoot.empty())
        m_strRoot = RegistryRootFolder();
}

std::string CFileRegistry::RegistryRootFolder()
{
    const char* root = std::getenv(kRegistryRootVariable);
    if (root && *root)
        return root;
    // This is the same default path that RemoveEmptyKeys compares against.
    return UserConfigFolder() + "tastino/registry";
}

bool CFileRegistry::EnsureStore()
{
    if (m_bStoreReady)
        return true;
    std::error_code ec;
    // The error is ignored; the directory check below decides whether the store is usable.
    fs::create_directories(m_strRoot, ec);
    if (!fs::is_directory(m_strRoot, ec))
        return false;
    // Set before the CreateKey calls, because CreateKey calls EnsureStore again and would
    // otherwise recurse. Each level of the uninstall key is created in turn because CreateKey adds
    // only one level below an existing parent.
    m_bStoreReady = true;
    // A fresh store holds what a machine registry always has.
    std::vector<std::string> parts;
    SplitRegistryKey(kUninstallKey, parts);
    std::string key;
    for (const std::string& part : parts) {
        key += (key.empty() ? "" : "\\") + part;
        CreateKey(key);
    }
    return true;
}

bool CFileRegistry::FindKeyFolder(const std::string& strKey, std::string& strFolder)
{
    std::vector<std::string> parts;
    if (!EnsureStore() || !SplitRegistryKey(strKey, parts))
        return false;
    std::string folder = m_strRoot;
    for (const std::string& part : parts) {
        std::string child;
        if (!FindChild(folder, part, child))
            return false;
        folder = child;
    }
    strFolder = folder;
    return true;
}

bool CFileRegistry::KeyExists(const std::string& strKey)
{
    std::string folder;
    return FindKeyFolder(strKey, folder);
}

bool CFileRegistry::CreateKey(const std::string& strKey)
{
    std::vector<std::string> parts;
    if (!EnsureStore() || !SplitRegistryKey(strKey, parts) || parts.empty())
        return false;
    // The parent path is rebuilt from the remaining parts, and an empty parent path means the
    // root, so a one-part key is created directly below it.
    const std::string name = parts.back();
    parts.pop_back();
    std::string parentKey;
    for (const std::string& part : parts)
        parentKey += (parentKey.empty() ? "" : "\\") + part;
    std::string parent;
    if (!FindKeyFolder(parentKey, parent))
        return false;
    std::string existing;
    // A child that already exists under any case counts as success, and no second folder differing
    // only in case is made.
    if (FindChild(parent, name, existing))
        return true;
    std::error_code ec;
    fs::create_directory(fs::path(parent) / name, ec);
    return !ec;
}

bool CFileRegistry::ReadValues(const std::string& strFolder,
                               std::vector<std::pair<std::string, std::string>>& arrValues)
{
    arrValues.clear();
    std::ifstream in(fs::path(strFolder) / kValuesFile, std::ios::binary);
    // A key without a values file simply has no values, so this reports success with an empty
    // list.
    if (!in)
        return true;
    std::string line;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        // Lines without a tab are skipped. The split is at the first tab, which is safe because
        // tabs inside names and values are written escaped.
        if (tab == std::string::npos)
            continue;
        arrValues.emplace_back(Unescape(line.substr(0, tab)), Unescape(line.substr(tab + 1)));
    }
    return true;
}

bool CFileRegistry::WriteValues(const std::string& strFolder,
                                const std::vector<std::pair<std::string, std::string>>& arrValues)
{
    // Written beside and renamed over, so a reader never sees half a file.
    const fs::path target = fs::path(strFolder) / kValuesFile;
    // rename replaces an existing values file in one step.
    const fs::path temp = fs::path(strFolder) / "values.new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        for (const auto& value : arrValues)
            out << Escape(value.first) << '\t' << Escape(value.second) << '\n';
        out.flush();
        if (!out)
            return false;
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    return !ec;
}

bool CFileRegistry::SetValue(const std::string& strKey, const std::string& strName,
                             const std::string& strValue)
{
    std::string folder;
    if (!FindKeyFolder(strKey, folder))
        return false;
    std::vector<std::pair<std::string, std::string>> values;
    ReadValues(folder, values);
    auto it = FindValue(values, strName);
    if (it != values.end())
        it->second = strValue;
    else
        values.emplace_back(strName, strValue);
    return WriteValues(folder, values);
}

bool CFileRegistry::GetValue(const std::string& strKey, const std::string& strName,
                             std::string& strValue)
{
    std::string folder;
    if (!FindKeyFolder(strKey, folder))
        return false;
    std::vector<std::pair<std::string, std::string>> values;
    ReadValues(folder, values);
    auto it = FindValue(values, strName);
    if (it == values.end())
        return false;
    strValue = it->second;
    return true;
}

bool CFileRegistry::DeleteKeyTree(const std::string& strKey)
{
    std::vector<std::string> parts;
    // An empty path would resolve to the root folder.
    if (!SplitRegistryKey(strKey, parts) || parts.empty())
        return false; // never the whole store
    std::string folder;
    if (!FindKeyFolder(strKey, folder))
        return false;
    std::error_code ec;
    fs::remove_all(folder, ec);
    return !ec;
}

std::vector<std::string> CFileRegistry::SubKeys(const std::string& strKey)
{
    std::vector<std::string> keys;
    std::string folder;
    if (!FindKeyFolder(strKey, folder))
        return keys;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec))
            keys.push_back(it->path().filename().string());
    // The names are sorted byte by byte, as stored on disk, so upper-case names come before
    // lower-case ones.
    std::sort(keys.begin(), keys.end());
    return keys;
}

void CFileRegistry::RemoveEmptyKeys()
{
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(m_strRoot, ec)))
        return;
    // The root may be removed below, and EnsureStore must then create it again on the next call.
    m_bStoreReady = false; // made again on the next use
    if (!RemoveEmptyFolders(m_strRoot) || !fs::remove(m_strRoot, ec))
        return;
    const fs::path defaultRoot = fs::path(UserConfigFolder() + "tastino/registry");
    // The folder above is tidied only for the default root, never above a root given by the caller
    // or the environment.
    if (fs::path(m_strRoot).lexically_normal() == defaultRoot.lexically_normal())
        fs::remove(defaultRoot.parent_path(), ec); // only when empty
}
