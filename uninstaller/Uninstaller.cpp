/*
 * Removes an installed program for the current user, driven by a config file in the uninstaller's
 * own folder and by the registry abstraction of the setup platform. ReadConfig must run first.
 * Remove then reads the install and menu folders from the program key and fills two lowercase
 * match lists from files.txt, dirs.txt and the config's menu entries. Sweep walks a folder
 * depth-first, deleting listed files and removing listed folders. Folders that hold only student
 * data are recorded as kept, other leftovers as remaining, and FinishedText reports those that
 * still exist. Registry keys and window settings are removed last.
 */
#include "uninstaller/Uninstaller.h"

#include "common/Cp1250.h"
#include "common/Fields.h"
#include "installer/InstallSteps.h"
#include "installer/InstallerStrings.h"
#include "platform/SetupPlatform.h"
#include "uninstaller/UninstallerStrings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where the tutor keeps its window positions (QSettings of organisation and application).
const char* const kSettingsOrganisation = "tvk SOFTWARE";
const char* const kSettingsApplication = "Tastino5";

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size check comes first because compare throws std::out_of_range when its start position
    // lies past the end; an empty tail always matches.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Strips trailing whitespace before a separator is appended, so "/opt/x \n" becomes "/opt/x/"
// rather than "/opt/x \n/".
std::string TrimRight(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.pop_back();
    return text;
}

// Returns an empty vector both when the folder cannot be opened and when it is empty, so callers
// cannot tell the two apart. Byte-wise sorting gives a fixed order for deletions and messages.
std::vector<std::string> SortedEntries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return LowerAscii(a) == LowerAscii(b);
}

// Expects an already lowercased name. A prefix plus a suffix is 16 characters, so
// "application.pc.log" (18) matches, while "application..log" (16) fails the length test.
bool IsApplicationLog(const std::string& strLowerName)
{
    // "application.log", or "application.<computer>.<user>.log" in a log folder of several users
    // (older versions: "application.<computer>.log").
    const std::string prefix = "application.", suffix = ".log";
    return strLowerName == "application.log" ||
           (strLowerName.size() > prefix.size() + suffix.size() &&
            strLowerName.compare(0, prefix.size(), prefix) == 0 && EndsWith(strLowerName, suffix));
}

} // namespace

// Case-insensitive suffix test: "Anna.STUDENT_A" counts as student data.
bool IsStudentDataFile(const std::string& strName)
{
    const std::string lower = LowerAscii(strName);
    return EndsWith(lower, ".student_a") || EndsWith(lower, ".bck_a") || EndsWith(lower, ".tvk_new") ||
           EndsWith(lower, ".conflict_a") || EndsWith(lower, ".summary") || IsApplicationLog(lower);
}

bool IsLogLockFile(const std::string& strName)
{
    return EndsWith(LowerAscii(strName), ".log.lock");
}

// Only A to Z are changed; other bytes, including UTF-8 sequences, pass through unchanged, so
// non-ASCII letters are compared case-sensitively.
std::string LowerAscii(std::string strText)
{
    for (char& ch : strText)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    return strText;
}

// The own folder gets its separator here so that "config.txt" can be appended directly.
CUninstaller::CUninstaller(SSetupPlatform& platform, IUninstallHost& host, std::string strOwnFolder)
    : m_platform(platform), m_host(host), m_strOwnFolder(WithTrailingSeparator(strOwnFolder)),
      m_config(EmptyUninstallConfig())
{
}

bool CUninstaller::ReadConfig()
{
    // The config is reset before and after a failed read, so a partly read file never leaves
    // half-filled fields behind.
    m_config = EmptyUninstallConfig();
    if (ReadInstallConfig(m_strOwnFolder + "config.txt", m_config, true))
        return true;
    m_config = EmptyUninstallConfig();
    m_host.ShowMessage(IDS_UNINST_NO_CONFIG,
                       FormatText(UninstallerText(IDS_UNINST_NO_CONFIG), m_strOwnFolder));
    return false;
}

std::string CUninstaller::QuestionText() const
{
    return FormatText(UninstallerText(IDS_UNINST_QUESTION), AnsiToUtf8(m_config.m_strProgramName));
}

std::string CUninstaller::NotRemovedText()
{
    return UninstallerText(IDS_UNINST_NOT_REMOVED);
}

// Both lists and the paths they are compared with are lowercased, which makes all matching
// case-insensitive for ASCII letters.
void CUninstaller::AddListLines(const std::vector<std::string>& arrLines, const char* pszList,
                                std::vector<std::string>& arrTarget)
{
    for (const std::string& line : arrLines) {
        // An empty entry would match every file and folder, the students' records too.
        if (line.empty())
            continue;
        // A line failing IsInsideRelativePath is skipped and named with its list in a message. The
        // sweep continues with the other lines.
        if (!IsInsideRelativePath(line)) {
            m_host.ShowMessage(IDS_UNINST_UNSAFE_LIST_LINE,
                               FormatTwoStrings(UninstallerText(IDS_UNINST_UNSAFE_LIST_LINE),
                                                pszList, ListPathToFileSystem(line)));
            continue;
        }
        arrTarget.push_back(LowerAscii(ListPathToFileSystem(line)));
    }
}

bool CUninstaller::MatchesFileList(const std::string& strLowerPath) const
{
    // Each entry also matches with the platform's link extension appended, so a listed name
    // removes its shortcut file too.
    const std::string extension = LowerAscii(m_platform.m_links.LinkExtension());
    for (const std::string& entry : m_arrFiles)
        if (EndsWith(strLowerPath, entry) || EndsWith(strLowerPath, entry + extension))
            return true;
    return false;
}

bool CUninstaller::MatchesFolderList(const std::string& strLowerFolder) const
{
    // Substring search anywhere in the given text; SweepFolder passes the path from the swept
    // folder's name on, so "app/" matches "app/" and "app/data/".
    for (const std::string& entry : m_arrFolders)
        if (strLowerFolder.find(entry) != std::string::npos)
            return true;
    return false;
}

// Rejects relative paths, "/" and "///", because find_first_not_of finds no other character in
// those.
bool CUninstaller::SweepableFolder(const std::string& strFolder) const
{
    // Only a folder given by its full path, and never the file system's root.
    return !strFolder.empty() && strFolder[0] == '/' &&
           strFolder.find_first_not_of('/') != std::string::npos;
}

void CUninstaller::Sweep(const std::string& strFolder)
{
    const std::string folder = WithTrailingSeparator(TrimRight(strFolder));
    // Folder entries are looked for from the swept folder's own name on, so that the
    // folders above it (the user's home, say) cannot match.
    const size_t parent = folder.find_last_of('/', folder.size() - 2);
    SweepFolder(folder, parent == std::string::npos ? 0 : parent + 1, folder.size());
}

// Compares the subfolder's path relative to the swept root with each folder entry stripped of
// trailing slashes, so the entry "data/" lets the sweep enter "<root>data".
bool CUninstaller::ListedSubFolder(const std::string& strLowerRelative) const
{
    for (std::string entry : m_arrFolders) {
        while (!entry.empty() && entry.back() == '/')
            entry.pop_back();
        if (entry == strLowerRelative)
            return true;
    }
    return false;
}

void CUninstaller::SweepFolder(const std::string& folder, size_t nNameStart, size_t nRootLength)
{
    for (const std::string& name : SortedEntries(folder)) {
        const std::string path = folder + name;
        struct stat st {};
        // lstat does not follow symbolic links, so a link to a folder is never entered; it is
        // handled like a file and only its link is removed.
        if (::lstat(path.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            // Only listed subfolders are entered. Recursion finishes before this folder's own
            // rmdir, so kept subfolders are already recorded when HoldsOnlyStudentData checks the
            // parent.
            if (ListedSubFolder(LowerAscii(path.substr(nRootLength))))
                SweepFolder(path + "/", nNameStart, nRootLength);
            continue;
        }
        if (SameIgnoringCase(name, kUninstallerFileName)) {
            // The running uninstaller itself.
            m_platform.m_delayed.DeleteLater(path);
            continue;
        }
        // Apart from listed files, only regular ".log.lock" files are deleted; everything else,
        // student records included, stays.
        if (!MatchesFileList(LowerAscii(path)) && !(S_ISREG(st.st_mode) && IsLogLockFile(name)))
            continue;
        if (std::remove(path.c_str()) == 0)
            continue;
        ::chmod(path.c_str(), (st.st_mode & 0777) | S_IWUSR);
        if (std::remove(path.c_str()) == 0)
            continue;
        m_host.ShowMessage(IDS_UNINST_CANNOT_DELETE_FILE,
                           FormatText(UninstallerText(IDS_UNINST_CANNOT_DELETE_FILE), path));
    }
    // Only a listed folder is removed, and rmdir succeeds only when it is empty, so any file left
    // above keeps it.
    if (!MatchesFolderList(LowerAscii(folder).substr(nNameStart)) || ::rmdir(folder.c_str()) == 0)
        return;
    // A folder that stays for the students' records and the log is no failure.
    if (HoldsOnlyStudentData(folder)) {
        m_arrKeptDataFolders.push_back(folder);
        return;
    }
    m_arrRemainingFolders.push_back(folder);
    m_host.ShowMessage(IDS_UNINST_CANNOT_REMOVE_FOLDER,
                       FormatText(UninstallerText(IDS_UNINST_CANNOT_REMOVE_FOLDER), folder));
}

// Records a folder still present after the sweep that SweepFolder did not record, such as an
// unlisted install folder. The trimming and separator match Sweep so that the exact-string
// duplicate check works.
void CUninstaller::NoteRemainingFolder(const std::string& strFolder)
{
    const std::string folder = WithTrailingSeparator(TrimRight(strFolder));
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    for (const auto* pList : {&m_arrKeptDataFolders, &m_arrRemainingFolders})
        if (std::find(pList->begin(), pList->end(), folder) != pList->end())
            return;
    (HoldsOnlyStudentData(folder) ? m_arrKeptDataFolders : m_arrRemainingFolders).push_back(folder);
}

bool CUninstaller::HoldsOnlyStudentData(const std::string& strFolder) const
{
    const std::vector<std::string> names = SortedEntries(strFolder);
    // An empty folder returns false: it is not a data folder to keep.
    if (names.empty())
        return false;
    for (const std::string& name : names) {
        const std::string path = strFolder + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return false;
        if (S_ISREG(st.st_mode) && IsStudentDataFile(name))
            continue;
        // A subfolder counts only when a deeper sweep already recorded it as kept, with the same
        // trailing separator.
        if (S_ISDIR(st.st_mode) && std::find(m_arrKeptDataFolders.begin(), m_arrKeptDataFolders.end(),
                                             path + "/") != m_arrKeptDataFolders.end())
            continue;
        return false;
    }
    return true;
}

void CUninstaller::RemoveWindowSettings()
{
    // The settings folder is removed only if empty, so other settings files in it stay; all
    // failures here are ignored.
    const std::string folder = UserConfigFolder() + kSettingsOrganisation + "/";
    const std::string file = folder + kSettingsApplication + ".conf";
    std::remove(file.c_str());
    std::remove((file + ".lock").c_str());
    ::rmdir(folder.c_str()); // only when empty
}

std::string CUninstaller::FinishedText() const
{
    // A fallback name is used when no program name was read, as after a failed ReadConfig.
    const std::string name = m_config.m_strProgramName.empty() ? std::string("Tastino")
                                                               : AnsiToUtf8(m_config.m_strProgramName);
    std::string text = FormatText(UninstallerText(IDS_UNINST_FINISHED), name);
    // Only what is still there when the removal ends is named.
    auto existing = [](const std::vector<std::string>& arrFolders) {
        std::string folders;
        for (const std::string& folder : arrFolders) {
            struct stat st {};
            // Each folder is checked again with stat, so one removed after it was recorded, such
            // as the install folder's final rmdir, is not named.
            if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                folders += (folders.empty() ? "" : "\r\n") + folder;
        }
        return folders;
    };
    const std::string kept = existing(m_arrKeptDataFolders);
    if (!kept.empty())
        text += "\r\n\r\n" + FormatText(UninstallerText(IDS_UNINST_DATA_KEPT), kept);
    const std::string remaining = existing(m_arrRemainingFolders);
    if (!remaining.empty())
        text += "\r\n\r\n" + FormatText(UninstallerText(IDS_UNINST_FOLDERS_REMAIN), remaining);
    return text;
}

void CUninstaller::Remove()
{
    IRegistry& registry = m_platform.m_registry;
    const std::string root = m_config.m_strProgramRootReg;
    // The company key path is root\company, the company alone when the root is empty, or the root
    // itself when there is no company name.
    std::string company = root;
    if (!m_config.m_strCompanyName.empty())
        company = root.empty() ? m_config.m_strCompanyName : root + "\\" + m_config.m_strCompanyName;

    if (registry.KeyExists(root) && registry.KeyExists(company)) {
        const std::string program = ProgramKeyPath(m_config);
        const bool programKey = !program.empty() && registry.KeyExists(program);
        std::string installFolder;
        if (programKey && registry.GetValue(program, "ProgramPath", installFolder)) {
            installFolder = WithTrailingSeparator(installFolder);
            std::vector<std::string> lines;
            // Both lists are read before any sweep, since the sweep may delete these list files
            // along with the rest.
            if (ReadTextLines(installFolder + "files.txt", lines))
                AddListLines(lines, "files.txt", m_arrFiles);
            else
                m_host.ShowMessage(0, kMsgCannotOpenFiles);
            if (ReadTextLines(installFolder + "dirs.txt", lines))
                AddListLines(lines, "dirs.txt", m_arrFolders);
            else
                m_host.ShowMessage(0, kMsgCannotOpenDirs);
            if (SweepableFolder(installFolder)) {
                Sweep(installFolder);
                // Recorded before the final rmdir; if that rmdir empties the folder away,
                // FinishedText's stat check drops it again.
                NoteRemainingFolder(installFolder);
                // The installer's own record, then the folder itself when nothing is left.
                std::remove((installFolder + kBasicFileName).c_str());
                ::rmdir(installFolder.c_str());
            }
        }
        std::string menuFolder;
        // The menu entries are appended to the same lists, so the menu sweep also matches the
        // install lists.
        if (programKey && registry.GetValue(program, "MenuPath", menuFolder)) {
            if (!m_config.m_strStartMenu.empty())
                m_arrFolders.push_back(LowerAscii(AnsiToUtf8(m_config.m_strStartMenu)));
            // The link string is copied because PopFieldString consumes it: the first field is the
            // target, the second the shown name, and only the name is used.
            for (std::string link : m_config.m_arrStartMenuLinks) {
                std::string target, name;
                if (PopFieldString(link, target) && PopFieldString(link, name) && !name.empty())
                    m_arrFiles.push_back(LowerAscii(AnsiToUtf8(name)));
            }
            for (const std::string& url : m_config.m_arrStartMenuUrls)
                if (!url.empty())
                    m_arrFiles.push_back(LowerAscii(AnsiToUtf8(url)));
            if (SweepableFolder(menuFolder))
                Sweep(menuFolder);
        }
        // An empty program key path counts as a failure and is reported, like a failed deletion.
        if (program.empty() || !registry.DeleteKeyTree(program))
            m_host.ShowMessage(IDS_UNINST_REGISTRY_FAILED,
                               UninstallerText(IDS_UNINST_REGISTRY_FAILED));
    }

    // The uninstall entry is removed even when the company keys were missing above.
    if (registry.KeyExists(kUninstallKey)) {
        const std::string entry = UninstallKeyPath(m_config);
        if (entry.empty() || !registry.DeleteKeyTree(entry))
            m_host.ShowMessage(IDS_UNINST_REGISTRY_FAILED,
                               UninstallerText(IDS_UNINST_REGISTRY_FAILED));
    }
    // Empty keys are pruned only after both deletions, and the final message comes last so it can
    // report the finished state.
    registry.RemoveEmptyKeys();
    RemoveWindowSettings();
    m_host.ShowMessage(IDS_UNINST_FINISHED, FinishedText());
}
