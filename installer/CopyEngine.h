#pragma once

#include "installer/InstallConfig.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class IDelayedFileOps;
class IFileVersionReader;

enum class EMessageIcon { None, Error, Warning, Information, Question };

// What the copy engine asks of its page. The engine calls these from its worker
// thread; the page serves them on its own thread. Texts are UTF-8.
class ICopyEngineHost
{
public:
    virtual ~ICopyEngineHost() = default;
    // A new line at the top of the log list.
    virtual void Log(const std::string& strLine) = 0;
    virtual void SetFileProgress(int nPercent) = 0;
    virtual void SetTotalProgress(int nPercent) = 0;
    // A message box with an OK button; returns when it was answered.
    virtual void ShowMessage(uint32_t nId, const std::string& strText, EMessageIcon icon) = 0;
    virtual void EnableOk(bool bEnable) = 0;
    virtual void EnableCancel(bool bEnable) = 0;
};

// Where a copy run takes its files from and puts them. Folders end with a separator.
struct SCopyJob
{
    std::string m_strPackageFolder;
    std::string m_strInstallFolder;
    std::string m_strSystemFolder;
    std::string m_strUserName; // 8-bit, for "basic.txt"
};

enum class ECopyResult { Success, Stopped, Failed };

// The installer's copy engine: creates the folders, measures the files, copies the
// program files and the shared system files in 4096-byte blocks with progress, and
// writes "basic.txt" when every byte arrived. The stop flag (cleared by its owner before
// the run) is read before every block.
class CCopyEngine
{
public:
    CCopyEngine(SCopyJob job, ICopyEngineHost& host, IFileVersionReader& versions,
                IDelayedFileOps& delayed, std::atomic<bool>& bStop);
    virtual ~CCopyEngine() = default;

    ECopyResult Run();

    uint64_t ExpectedBytes() const { return m_nExpected; }
    uint64_t CopiedBytes() const { return m_nCopied; }

    static constexpr size_t kBlockSize = 4096;

protected:
    // Writes one block; returns the bytes stored (a short count does not stop the copy).
    virtual size_t WriteBlock(int fd, const char* pData, size_t nSize);
    // Creates or truncates a target file for writing; -1 and errno on failure.
    virtual int OpenTarget(const std::string& strPath, unsigned nMode);

private:
    bool ReadLists();
    bool CopyWithProgress(const std::string& strSource, const std::string& strTarget);
    bool CopySystemFile(const std::string& strName);
    void MakeWritable(const std::string& strPath);
    bool Stopped() const { return m_bStop.load(); }
    void UpdateBars(uint64_t nWritten, uint64_t nFileSize);

    SCopyJob m_job;
    ICopyEngineHost& m_host;
    IFileVersionReader& m_versions;
    IDelayedFileOps& m_delayed;
    std::atomic<bool>& m_bStop;
    std::vector<std::string> m_arrDirs, m_arrFiles, m_arrSystemFiles;
    uint64_t m_nExpected = 0;
    uint64_t m_nCopied = 0;
    int m_nFileBar = -1;
    int m_nTotalBar = -1;
};

// The version rule for a shared file: copy when the source has no version, or when at
// the first differing part (compared like atoi, left to right, the last pair being the
// texts after the last dots) the source's part is greater. A target without a version
// counts as "0".
bool ShouldCopySystemFile(bool bSourceHasVersion, const std::string& strSourceVersion,
                          bool bTargetHasVersion, const std::string& strTargetVersion);
