#pragma once

#include <string>

// The data folder: where the tutor keeps what it writes, the folders "students" (the records)
// and "log" ("application.log"). The program folder holds what ships and may be read-only;
// the data folder is decided once at start by DecideDataFolder, in this order:
//   1. the folder the environment variable TASTINO_DATA_DIR names (a user's choice, or a class
//      folder named for the users of a computer);
//   2. the folder the administrator's file "datafolder.conf" in the program folder names
//      (a line "DataFolder=<folder>"; a school puts the records on a shared folder this way);
//   3. the program folder itself when it can be written and has its "students" folder
//      (a portable program folder, the installer's folder, a school share);
//   4. "tastino/" in the user's data folder: $XDG_DATA_HOME, else ~/.local/share.
// A relative folder in the administrator's file is taken below the program folder, a relative
// TASTINO_DATA_DIR below the current folder.

enum class EDataFolderSource
{
    kNone, // no folder can be named (neither HOME nor XDG_DATA_HOME is usable)
    kEnvironment,
    kAdministrator,
    kProgramFolder,
    kUserData,
};

// The name of the environment variable and of the administrator's file.
inline constexpr const char* kDataFolderVariable = "TASTINO_DATA_DIR";
inline constexpr const char* kDataFolderConfigFile = "datafolder.conf";

// What the decision looks at. DataFolderInputsOfSystem gathers it; tests write it.
struct SDataFolderInputs
{
    std::string m_strProgramFolder;         // ends with a separator
    bool m_bProgramFolderWritable = false;  // the folder (and its "students", if any) can be written
    bool m_bProgramFolderHasStudents = false;
    std::string m_strEnvironment;           // TASTINO_DATA_DIR; empty when not set
    std::string m_strAdministratorFile;     // the text of "datafolder.conf"; empty when there is none
    std::string m_strXdgDataHome;           // XDG_DATA_HOME; empty when not set
    std::string m_strHome;                  // HOME
    std::string m_strCurrentFolder;         // for a relative TASTINO_DATA_DIR
};

struct SDataFolderChoice
{
    std::string m_strFolder; // ends with a separator; empty with kNone
    EDataFolderSource m_eSource = EDataFolderSource::kNone;
    // Folders made for it belong to the user alone (mode 0700: the user's own data folder).
    // Else they are made for sharing: the group of the folder above, writable for that group,
    // setgid, and what the folder above grants everybody else and its sticky bit (the
    // administrator's folder, the one TASTINO_DATA_DIR names).
    bool m_bPrivate = false;
};

// Why a data folder cannot be used: the folder that cannot be made or written (with a separator
// at the end; empty when none can be named) and the system's reason.
struct SDataFolderProblem
{
    std::string m_strFolder;
    std::string m_strReason;
    std::string LogText() const; // "<folder>: <reason>"
};

// The folder the text of the administrator's file names ("DataFolder=<folder>", blanks around
// the name dropped; lines starting with '#' and other keys are skipped); empty when none.
std::string AdministratorDataFolder(const std::string& strFileText);

// The decision: a pure function of its inputs.
SDataFolderChoice DecideDataFolder(const SDataFolderInputs& inputs);

// The inputs as this process finds them (program folder, environment, file system).
SDataFolderInputs DataFolderInputsOfSystem();

// Makes the chosen folder ready: creates it and its "students" and "log" where they are missing
// and checks that "students" and "log" can be written. False when not, with the folder that
// failed and why. The program folder is taken as it is.
bool PrepareDataFolder(const SDataFolderChoice& choice, SDataFolderProblem& problem);
bool PrepareDataFolder(const SDataFolderChoice& choice, std::string& strReason); // the problem's LogText

// Decides the data folder from the system's inputs, prepares it and, when that worked, makes it
// the data folder of this process. False leaves everything as it was; the choice names the
// data folder chosen, the problem the folder in it that could not be used and why.
bool OpenDataFolder(SDataFolderChoice& choice, SDataFolderProblem& problem);
bool OpenDataFolder(SDataFolderChoice& choice, std::string& strReason);

// The start line of the log that names the folder in use and where the choice came from.
std::string DataFolderLogLine(const SDataFolderChoice& choice);

// The folder a message shows when the choice cannot be used (a placeholder when it has none).
std::string DataFolderForMessage(const SDataFolderChoice& choice);

// The data folder of this process, ending with a separator: the one OpenDataFolder or
// SetDataFolder established, else the program folder (so a program or test that never opens
// a data folder keeps everything below its program folder).
std::string GetDataFolder();

// Establishes a data folder (tests); an empty folder returns to the program folder.
void SetDataFolder(const std::string& strFolder);

// Paths below the data folder, made as GetProgramFilePath makes them below the program folder.
std::string GetDataFilePath(const std::string& strRelativePath);
std::string GetDataFilePath(const std::string& strSubFolder, const std::string& strFileName);

class CDataStore;

// Removes what unfinished writes left in the data folder (its own files and the folder
// "students"): this computer's temporaries whose process is gone, and any computer's not touched
// for a day (CDataStore::RemoveStaleTemporaries). The programs call it at start and the log-in
// for the folder "students"; the number removed (each one logged).
int RemoveStaleDataFolderTemporaries(CDataStore& store);
