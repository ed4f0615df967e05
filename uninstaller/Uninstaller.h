#pragma once

#include "installer/InstallConfig.h"

#include <cstdint>
#include <string>
#include <vector>

struct SSetupPlatform;

// The uninstaller's messages: plain boxes with an OK button. Texts are UTF-8.
class IUninstallHost
{
public:
    virtual ~IUninstallHost() = default;
    virtual void ShowMessage(uint32_t nId, const std::string& strText) = 0;
};

// Removes an installation: the files and folders its own lists name, the menu entries,
// the program key and the uninstall entry.
class CUninstaller
{
public:
    // strOwnFolder: the folder the uninstaller runs from, ending with a separator.
    CUninstaller(SSetupPlatform& platform, IUninstallHost& host, std::string strOwnFolder);

    // Reads "config.txt" of the own folder; string 4 when it cannot be opened.
    bool ReadConfig();
    const InstallConfig& Config() const { return m_config; }
    void SetConfig(const InstallConfig& config) { m_config = config; }

    // The question asked before anything is removed (string 3 with the program's name).
    std::string QuestionText() const;
    // The answer to NEIN (string 2).
    static std::string NotRemovedText();

    // Runs the removal and ends with the message that it has finished (string 5, string 6
    // with the folders that stay because they hold the students' records and the log, and
    // string 7 with the other folders that could not be removed; only folders still there).
    void Remove();
    // That message.
    std::string FinishedText() const;

    // Sweeps a folder with the current lists (depth first). Only sub-folders that the folder
    // list names are entered: an installation made into a folder that also holds the
    // user's own folders leaves those alone.
    void Sweep(const std::string& strFolder);

    // The lists are lower-cased copies for comparison only; every path handed to the file
    // system or shown keeps its letter case.
    std::vector<std::string> m_arrFiles;   // lower-cased entries, this system's separators
    std::vector<std::string> m_arrFolders; // lower-cased entries, this system's separators
    // Listed folders that stay because they hold only the students' records and the log.
    std::vector<std::string> m_arrKeptDataFolders;
    // Listed folders that could not be removed for other reasons (files the lists do not name).
    std::vector<std::string> m_arrRemainingFolders;

    // Whether a file's path (lower-cased) is named by an entry of the file list: the path
    // ends with the entry, or with the entry followed by the menu link extension.
    bool MatchesFileList(const std::string& strLowerPath) const;
    // Whether a folder's path (lower-cased, with its separator, from the swept folder's
    // name on) contains an entry.
    bool MatchesFolderList(const std::string& strLowerFolder) const;

private:
    void AddListLines(const std::vector<std::string>& arrLines, const char* pszList,
                      std::vector<std::string>& arrTarget);
    bool SweepableFolder(const std::string& strFolder) const;
    void SweepFolder(const std::string& strFolder, size_t nNameStart, size_t nRootLength);
    // Whether a sub-folder's path below the swept folder (lower-cased, no separator at its
    // end) is one of the folder list's entries.
    bool ListedSubFolder(const std::string& strLowerRelative) const;
    // Whether what is left in a folder is the students' data only: records, the log and
    // folders kept for the same reason.
    bool HoldsOnlyStudentData(const std::string& strFolder) const;
    // A swept folder that is still there goes into the list it belongs to (once).
    void NoteRemainingFolder(const std::string& strFolder);
    // The tutor's window positions (its settings file) and the folder above it when empty.
    void RemoveWindowSettings();

    SSetupPlatform& m_platform;
    IUninstallHost& m_host;
    std::string m_strOwnFolder;
    InstallConfig m_config;
};

// ASCII letters in lower case (8-bit and UTF-8 bytes stay as they are).
std::string LowerAscii(std::string strText);

// Files the tutor makes for the students beside the installed ones and the uninstaller keeps:
// student records ("*.student_a"), deleted records ("*.bck_a"), a record's unfinished save
// ("*.tvk_new"), the tries a computer kept beside a record another had taken over
// ("*.conflict_a"), the overview's summaries ("*.summary") and the log ("application.log", in a
// log folder of several users one per computer and user: "application.<computer>.<user>.log").
bool IsStudentDataFile(const std::string& strName);
// The lock file the log writer keeps beside a log ("*.log.lock"): the tutor's own, removed.
bool IsLogLockFile(const std::string& strName);
