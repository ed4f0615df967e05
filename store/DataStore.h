#pragma once

#include "store/StoreDevice.h"
#include "store/StoreResult.h"

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

// The one way the programs write a file into the data folder, and read one with a limit.
//
// A write is atomic: the new text goes to a temporary file of this computer and process
// ("<file>.<computer>.<pid>.tvk_new", made with O_EXCL | O_NOFOLLOW, so never through a link a
// classmate planted), is flushed to the disk, and replaces the old file by a rename; the
// folder is flushed too. A failed write leaves the old file whole and removes its temporary.
// A share that fails a request for a moment (EIO and the like) gets the write tried again, a
// bounded number of times.
//
// A read opens with O_NOFOLLOW, takes regular files only and refuses one larger than the
// caller's limit before reading it.
class CDataStore
{
public:
    explicit CDataStore(IStoreDevice& device = IStoreDevice::System());

    IStoreDevice& Device() const { return *m_pDevice; }

    // How the new file's permission bits are chosen.
    enum class EMode
    {
        kKeepOld, // the old file's; a file made new gets nNewMode (less the umask)
        kExactly, // nNewMode, whatever the old file had (a file as private as another)
    };

    // Writes nSize bytes as the whole new content of strPath.
    SStoreResult WriteFile(const std::string& strPath, const void* pData, size_t nSize, mode_t nNewMode = 0644,
                           EMode eMode = EMode::kKeepOld);
    SStoreResult WriteFile(const std::string& strPath, const std::vector<unsigned char>& arrData,
                           mode_t nNewMode = 0644, EMode eMode = EMode::kKeepOld)
    {
        return WriteFile(strPath, arrData.data(), arrData.size(), nNewMode, eMode);
    }
    SStoreResult WriteFile(const std::string& strPath, const std::string& strText, mode_t nNewMode = 0644,
                           EMode eMode = EMode::kKeepOld)
    {
        return WriteFile(strPath, strText.data(), strText.size(), nNewMode, eMode);
    }

    // Reads the whole regular file strPath, at most nMaxBytes; a larger one is refused
    // (kTooLarge) without being read. pStat, when given, gets the file's status as it was opened.
    SStoreResult ReadFile(const std::string& strPath, size_t nMaxBytes, std::vector<unsigned char>& arrOut,
                          struct stat* pStat = nullptr);
    // Reads at most the first nStartBytes of the regular file strPath, with the same checks as
    // ReadFile (a file over nMaxBytes is refused). bWhole tells whether that was the whole file.
    SStoreResult ReadFileStart(const std::string& strPath, size_t nMaxBytes, size_t nStartBytes,
                               std::vector<unsigned char>& arrOut, bool& bWhole);

    // Reads the last nBytes of the regular file strPath (all of a shorter one), without reading
    // the rest; st gets the file's status as it was opened.
    SStoreResult ReadTail(const std::string& strPath, size_t nBytes, std::vector<unsigned char>& arrOut,
                          struct stat& st);

    // Removes the temporary files of unfinished writes in strFolder: this computer's whose
    // process is gone, and any computer's not touched for a day. The number removed.
    int RemoveStaleTemporaries(const std::string& strFolder, std::time_t tNow = std::time(nullptr));

    // Renames a file (a record moved aside), with the retries of a share.
    SStoreResult MoveFile(const std::string& strFrom, const std::string& strTo);

    // The file's folder and name ("students/anna.student_a"), as steps and log lines name it.
    static std::string ShortName(const std::string& strPath);

    // The temporary name under which WriteFile writes strPath from this process.
    static std::string TempPathFor(const std::string& strPath);

    // How often a share error is tried again, and the pause between tries.
    void SetShareRetries(int nAttempts, unsigned nPauseMilliseconds)
    {
        m_nAttempts = nAttempts < 1 ? 1 : nAttempts;
        m_nPauseMilliseconds = nPauseMilliseconds;
    }

    // A temporary of an unfinished write this old belongs to nobody, whichever computer made it.
    static constexpr std::time_t kStaleTemporarySeconds = 24 * 60 * 60;

private:
    // Opens strPath for reading if it is a regular file of at most nMaxBytes (fd -1 otherwise).
    SStoreResult OpenForReading(const std::string& strPath, size_t nMaxBytes, int& fd, struct stat& st);
    SStoreResult WriteOnce(const std::string& strPath, const std::string& strTemp, const void* pData,
                           size_t nSize, mode_t nNewMode, EMode eMode);
    bool ReplaceFile(const std::string& strFrom, const std::string& strTo, int& nErrno);

    IStoreDevice* m_pDevice;
    int m_nAttempts = 3;
    unsigned m_nPauseMilliseconds = 1500;
};

// Whether a system error number is one a share gives for a moment, so that a retry may succeed.
bool IsPassingShareError(int nErrno);
