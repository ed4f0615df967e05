#include "store/DataFolder.h"

#include "common/Log.h"
#include "common/ProgramPath.h"
#include "store/DataStore.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kDataSubFolders[] = {"students", "log"};

std::mutex& DataFolderMutex()
{
    static std::mutex m;
    return m;
}

std::string& EstablishedFolder()
{
    static std::string folder;
    return folder;
}

bool IsAbsolute(const std::string& strPath)
{
    return !strPath.empty() && strPath.front() == '/';
}

// A folder in its written form: no "." or ".." steps, one separator at the end.
std::string AsFolder(const std::string& strPath)
{
    std::string folder = std::filesystem::path(strPath).lexically_normal().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

std::string Below(const std::string& strBase, const std::string& strPath)
{
    if (IsAbsolute(strPath))
        return AsFolder(strPath);
    std::string base = strBase;
    if (!base.empty() && base.back() != '/')
        base += '/';
    return AsFolder(base + strPath);
}

std::string Trimmed(const std::string& strText)
{
    const char* const blanks = " \t\r\n";
    const size_t first = strText.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return strText.substr(first, strText.find_last_not_of(blanks) - first + 1);
}

bool IsDirectory(const std::string& strPath)
{
    struct stat st{};
    return ::stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CanWriteFolder(const std::string& strPath)
{
    return IsDirectory(strPath) && ::access(strPath.c_str(), W_OK | X_OK) == 0;
}

std::string Environment(const char* pszName)
{
    const char* value = std::getenv(pszName);
    return value ? std::string(value) : std::string();
}

// The modes of a folder made in a shared folder: read, write and search for the owner and the
// group, the group kept for what is made inside (setgid), and from the parent what it grants
// everybody else and its sticky bit (so a folder writable for all stays so, and one where only
// the owner may remove a file keeps that rule).
mode_t SharedFolderMode(mode_t parentMode)
{
    return S_IRWXU | S_IRWXG | S_ISGID | (parentMode & (S_IRWXO | S_ISVTX));
}

// Gives a folder made in a shared folder the parent's group and the shared modes. A failure is
// left to the check that the folder can be written.
void ShareLikeParent(const std::string& strFolder, const struct stat& parent)
{
    struct stat st{};
    if (::stat(strFolder.c_str(), &st) != 0 || st.st_uid != ::geteuid())
        return;
    if (st.st_gid != parent.st_gid && ::chown(strFolder.c_str(), static_cast<uid_t>(-1), parent.st_gid) == 0)
        st.st_gid = parent.st_gid;
    const mode_t wanted = SharedFolderMode(parent.st_mode);
    if ((st.st_mode & 07777) != wanted)
        ::chmod(strFolder.c_str(), wanted);
}

std::string WithoutSeparator(const std::string& strPath)
{
    std::string folder = strPath;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Creates a folder and its missing parents: with mode 0700 when bPrivate (as the XDG base
// directories want it), else shared with the parent's group (SharedFolderMode). A shared folder
// of this user's made before with narrower modes is widened the same way. On failure names the
// folder (with a separator at the end) and the system's reason.
bool MakeFolder(const std::string& strPath, bool bPrivate, SDataFolderProblem& problem)
{
    const std::string folder = WithoutSeparator(strPath);
    const size_t slash = folder.find_last_of('/');
    const std::string parent = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/")
                                                                                          : folder.substr(0, slash);
    struct stat st{};
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        struct stat parentStat{};
        if (!bPrivate && st.st_uid == ::geteuid() && (st.st_mode & S_IWGRP) == 0 &&
            ::stat(parent.c_str(), &parentStat) == 0 && (parentStat.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            ShareLikeParent(folder, parentStat);
        return true;
    }
    struct stat parentStat{};
    if (::stat(parent.c_str(), &parentStat) != 0 && errno == ENOENT && !MakeFolder(parent, bPrivate, problem))
        return false;
    if (::mkdir(folder.c_str(), 0700) != 0 && !IsDirectory(folder)) {
        problem.m_strFolder = folder + "/";
        problem.m_strReason = std::strerror(errno == EEXIST ? ENOTDIR : errno); // a file in its place
        return false;
    }
    if (!bPrivate && ::stat(parent.c_str(), &parentStat) == 0)
        ShareLikeParent(folder, parentStat);
    return true;
}

} // namespace

std::string AdministratorDataFolder(const std::string& strFileText)
{
    std::istringstream in(strFileText);
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = Trimmed(line);
        if (text.empty() || text.front() == '#')
            continue;
        const size_t equals = text.find('=');
        if (equals == std::string::npos || Trimmed(text.substr(0, equals)) != "DataFolder")
            continue;
        return Trimmed(text.substr(equals + 1));
    }
    return std::string();
}

SDataFolderChoice DecideDataFolder(const SDataFolderInputs& inputs)
{
    SDataFolderChoice choice;
    if (!inputs.m_strEnvironment.empty()) {
        choice.m_strFolder = Below(inputs.m_strCurrentFolder, inputs.m_strEnvironment);
        choice.m_eSource = EDataFolderSource::kEnvironment;
        return choice;
    }
    const std::string administrator = AdministratorDataFolder(inputs.m_strAdministratorFile);
    if (!administrator.empty()) {
        choice.m_strFolder = Below(inputs.m_strProgramFolder, administrator);
        choice.m_eSource = EDataFolderSource::kAdministrator;
        return choice;
    }
    if (inputs.m_bProgramFolderWritable && inputs.m_bProgramFolderHasStudents) {
        choice.m_strFolder = inputs.m_strProgramFolder;
        choice.m_eSource = EDataFolderSource::kProgramFolder;
        return choice;
    }
    // XDG: a data home that is not absolute is to be ignored.
    std::string dataHome;
    if (IsAbsolute(inputs.m_strXdgDataHome))
        dataHome = inputs.m_strXdgDataHome;
    else if (IsAbsolute(inputs.m_strHome))
        dataHome = Below(inputs.m_strHome, ".local/share");
    if (dataHome.empty())
        return choice;
    choice.m_strFolder = Below(dataHome, "tastino");
    choice.m_eSource = EDataFolderSource::kUserData;
    choice.m_bPrivate = true;
    return choice;
}

SDataFolderInputs DataFolderInputsOfSystem()
{
    SDataFolderInputs inputs;
    inputs.m_strProgramFolder = GetProgramFolder();
    const std::string students = inputs.m_strProgramFolder + "students";
    inputs.m_bProgramFolderHasStudents = IsDirectory(students);
    inputs.m_bProgramFolderWritable = CanWriteFolder(inputs.m_strProgramFolder) &&
                                      (!inputs.m_bProgramFolderHasStudents || CanWriteFolder(students));
    inputs.m_strEnvironment = Environment(kDataFolderVariable);
    {
        std::ifstream in(inputs.m_strProgramFolder + kDataFolderConfigFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        inputs.m_strAdministratorFile = text.str();
    }
    inputs.m_strXdgDataHome = Environment("XDG_DATA_HOME");
    inputs.m_strHome = Environment("HOME");
    std::error_code ec;
    inputs.m_strCurrentFolder = std::filesystem::current_path(ec).string();
    return inputs;
}

bool PrepareDataFolder(const SDataFolderChoice& choice, SDataFolderProblem& problem)
{
    problem = SDataFolderProblem();
    if (choice.m_strFolder.empty()) {
        problem.m_strReason = "neither XDG_DATA_HOME nor HOME names an absolute folder";
        return false;
    }
    // The program folder was chosen because it can be written and has its "students"; it is
    // used as it is, as the installer left it.
    if (choice.m_eSource == EDataFolderSource::kProgramFolder)
        return true;
    if (!MakeFolder(choice.m_strFolder, choice.m_bPrivate, problem))
        return false;
    for (const char* sub : kDataSubFolders)
        if (!MakeFolder(choice.m_strFolder + sub, choice.m_bPrivate, problem))
            return false;
    // The programs write into "students" and "log" only; the folder above may be closed to
    // them (a class folder keeps its teacher's folder there).
    for (const char* sub : kDataSubFolders) {
        const std::string folder = choice.m_strFolder + sub;
        if (::access(folder.c_str(), W_OK | X_OK) != 0) {
            problem.m_strFolder = folder + "/";
            problem.m_strReason = std::strerror(errno);
            return false;
        }
    }
    return true;
}

bool PrepareDataFolder(const SDataFolderChoice& choice, std::string& strReason)
{
    SDataFolderProblem problem;
    const bool ok = PrepareDataFolder(choice, problem);
    strReason = ok ? std::string() : problem.LogText();
    return ok;
}

std::string SDataFolderProblem::LogText() const
{
    return m_strFolder.empty() ? m_strReason : m_strFolder + ": " + m_strReason;
}

bool OpenDataFolder(SDataFolderChoice& choice, SDataFolderProblem& problem)
{
    choice = DecideDataFolder(DataFolderInputsOfSystem());
    if (!PrepareDataFolder(choice, problem))
        return false;
    SetDataFolder(choice.m_strFolder);
    return true;
}

bool OpenDataFolder(SDataFolderChoice& choice, std::string& strReason)
{
    SDataFolderProblem problem;
    const bool ok = OpenDataFolder(choice, problem);
    strReason = ok ? std::string() : problem.LogText();
    return ok;
}

std::string DataFolderLogLine(const SDataFolderChoice& choice)
{
    const char* source = "";
    switch (choice.m_eSource) {
    case EDataFolderSource::kEnvironment:
        source = "named by TASTINO_DATA_DIR";
        break;
    case EDataFolderSource::kAdministrator:
        source = "named by the administrator's datafolder.conf";
        break;
    case EDataFolderSource::kProgramFolder:
        source = "the program folder";
        break;
    case EDataFolderSource::kUserData:
        source = "the user's data folder";
        break;
    case EDataFolderSource::kNone:
        source = "none";
        break;
    }
    return "RunTastino data folder " + choice.m_strFolder + " (" + source + ")";
}

std::string DataFolderForMessage(const SDataFolderChoice& choice)
{
    return choice.m_strFolder.empty() ? std::string("~/.local/share/tastino/") : choice.m_strFolder;
}

std::string GetDataFolder()
{
    {
        std::lock_guard<std::mutex> lock(DataFolderMutex());
        if (!EstablishedFolder().empty())
            return EstablishedFolder();
    }
    return GetProgramFolder();
}

void SetDataFolder(const std::string& strFolder)
{
    {
        std::lock_guard<std::mutex> lock(DataFolderMutex());
        EstablishedFolder() = strFolder.empty() ? std::string() : AsFolder(ToPlatformSeparators(strFolder));
    }
    // Without a data folder of its own the log follows the program folder, wherever that is.
    SetApplicationLogFolder(strFolder.empty() ? std::string() : GetDataFilePath("log\\"));
}

std::string GetDataFilePath(const std::string& strRelativePath)
{
    return FilePathBelow(GetDataFolder(), strRelativePath);
}

std::string GetDataFilePath(const std::string& strSubFolder, const std::string& strFileName)
{
    if (strSubFolder.empty())
        return GetDataFilePath(strFileName);
    return GetDataFilePath(strSubFolder + "\\" + strFileName);
}

int RemoveStaleDataFolderTemporaries(CDataStore& store)
{
    int nRemoved = 0;
    for (const std::string& folder : {GetDataFolder(), GetDataFilePath("students")})
        nRemoved += store.RemoveStaleTemporaries(folder);
    return nRemoved;
}
