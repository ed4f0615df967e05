#pragma once

#include <cstddef>
#include <string>

#include <sys/stat.h>
#include <sys/types.h>

// The file operations under the data folder's store, one virtual function each. The store makes
// every call of the file system through a device; the program uses System(), a test hands in a
// device that fails where a full disk, a read-only share or a share that drops would fail (as a
// failing device is handed to a writer in a test). Each call answers as the system call does:
// -1 (or a negative count) with errno set on failure.
class IStoreDevice
{
public:
    virtual ~IStoreDevice() = default;

    virtual int Open(const std::string& strPath, int nFlags, mode_t nMode);
    virtual ssize_t Write(int fd, const void* pData, size_t nSize);
    virtual ssize_t Read(int fd, void* pData, size_t nSize);
    // Reads at nOffset without moving the file's position (the end of a file read alone).
    virtual ssize_t Pread(int fd, void* pData, size_t nSize, off_t nOffset);
    // Writes at nOffset without moving the file's position (a lease's refresh rewrites its file
    // in place, through the descriptor it was read with).
    virtual ssize_t Pwrite(int fd, const void* pData, size_t nSize, off_t nOffset);
    virtual int Fstat(int fd, struct stat& st);
    virtual int Lstat(const std::string& strPath, struct stat& st);
    virtual int Fsync(int fd);
    virtual int Fchmod(int fd, mode_t nMode);
    virtual int Close(int fd);
    virtual int Rename(const std::string& strFrom, const std::string& strTo);
    virtual int Unlink(const std::string& strPath);

    // The device of the real file system.
    static IStoreDevice& System();
};
