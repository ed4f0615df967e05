/*
 * Forwards each device operation straight to its POSIX call (a rename through std::rename), so
 * every return value and errno is the system's own, and a test device can override any one of
 * these virtuals to fail where it chooses.
 */
#include "store/StoreDevice.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

int IStoreDevice::Open(const std::string& strPath, int nFlags, mode_t nMode)
{
    return ::open(strPath.c_str(), nFlags, nMode);
}

ssize_t IStoreDevice::Write(int fd, const void* pData, size_t nSize)
{
    return ::write(fd, pData, nSize);
}

ssize_t IStoreDevice::Read(int fd, void* pData, size_t nSize)
{
    return ::read(fd, pData, nSize);
}

ssize_t IStoreDevice::Pread(int fd, void* pData, size_t nSize, off_t nOffset)
{
    return ::pread(fd, pData, nSize, nOffset);
}

ssize_t IStoreDevice::Pwrite(int fd, const void* pData, size_t nSize, off_t nOffset)
{
    return ::pwrite(fd, pData, nSize, nOffset);
}

int IStoreDevice::Fstat(int fd, struct stat& st)
{
    return ::fstat(fd, &st);
}

int IStoreDevice::Lstat(const std::string& strPath, struct stat& st)
{
    return ::lstat(strPath.c_str(), &st);
}

int IStoreDevice::Fsync(int fd)
{
    return ::fsync(fd);
}

int IStoreDevice::Fchmod(int fd, mode_t nMode)
{
    return ::fchmod(fd, nMode);
}

int IStoreDevice::Close(int fd)
{
    return ::close(fd);
}

int IStoreDevice::Rename(const std::string& strFrom, const std::string& strTo)
{
    // On POSIX, std::rename replaces an existing strTo in a single step, which is what lets a
    // rename swap a finished file in for the old one.
    return std::rename(strFrom.c_str(), strTo.c_str());
}

int IStoreDevice::Unlink(const std::string& strPath)
{
    return ::unlink(strPath.c_str());
}

IStoreDevice& IStoreDevice::System()
{
    // This function-local static is built once, on the first call, with initialization that C++
    // makes thread-safe, and every caller shares this one device.
    static IStoreDevice device;
    return device;
}
