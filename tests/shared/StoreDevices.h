#pragma once

// Devices a test hands to the data folder's store: the real file system with one kind of
// failure (a full disk, a read-only share, a share that drops a request once or for good), and
// coded files read and written through a store of the real file system.

#include "store/CodedFile.h"
#include "store/DataStore.h"
#include "store/StoreDevice.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <fcntl.h>

namespace testfiles {

enum class EDeviceOp
{
    kOpenNew,  // an open that creates a file (a write's temporary, a lease)
    kOpenRead, // an open for reading
    kWrite,
    kRead,
    kFsync,
    kRename,
};

// One kind of failure: the operation fails with nErrno, nTimes times (-1: every time), on paths
// holding strPathPart (empty: every path). A write fault with nRoomBytes >= 0 lets that many
// bytes through first (a disk that fills up).
struct SDeviceFault
{
    EDeviceOp m_eOp = EDeviceOp::kWrite;
    int m_nErrno = EIO;
    int m_nTimes = -1;
    long long m_nRoomBytes = -1;
    std::string m_strPathPart;
};

class CFaultyDevice : public IStoreDevice
{
public:
    CFaultyDevice() = default;
    explicit CFaultyDevice(SDeviceFault fault) : m_fault(std::move(fault)), m_bFault(true) {}

    // Called after a file opened for reading was closed (a test replaces the file there).
    std::function<void(const std::string& strPath)> m_fnAfterReadClose;
    // How often the fault struck.
    int Hits() const { return m_nHits; }

    int Open(const std::string& strPath, int nFlags, mode_t nMode) override
    {
        const bool bNew = (nFlags & O_CREAT) != 0;
        if (Strikes(bNew ? EDeviceOp::kOpenNew : EDeviceOp::kOpenRead, strPath))
            return -1;
        const int fd = IStoreDevice::Open(strPath, nFlags, nMode);
        if (fd >= 0) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_files[fd] = {strPath, (nFlags & O_ACCMODE) == O_RDONLY && !bNew};
        }
        return fd;
    }
    ssize_t Write(int fd, const void* pData, size_t nSize) override
    {
        const std::string path = PathOf(fd);
        if (m_bFault && m_fault.m_eOp == EDeviceOp::kWrite && m_fault.m_nRoomBytes >= 0 && Matches(path)) {
            if (m_nWritten >= m_fault.m_nRoomBytes) {
                ++m_nHits;
                errno = m_fault.m_nErrno;
                return -1;
            }
            nSize = std::min<size_t>(nSize, static_cast<size_t>(m_fault.m_nRoomBytes - m_nWritten));
            const ssize_t w = IStoreDevice::Write(fd, pData, nSize);
            if (w > 0)
                m_nWritten += w;
            return w;
        }
        if (Strikes(EDeviceOp::kWrite, path))
            return -1;
        return IStoreDevice::Write(fd, pData, nSize);
    }
    ssize_t Read(int fd, void* pData, size_t nSize) override
    {
        if (Strikes(EDeviceOp::kRead, PathOf(fd)))
            return -1;
        return IStoreDevice::Read(fd, pData, nSize);
    }
    int Fsync(int fd) override
    {
        if (Strikes(EDeviceOp::kFsync, PathOf(fd)))
            return -1;
        return IStoreDevice::Fsync(fd);
    }
    int Close(int fd) override
    {
        SFile file;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            file = m_files[fd];
            m_files.erase(fd);
        }
        const int rc = IStoreDevice::Close(fd);
        if (file.m_bRead && m_fnAfterReadClose)
            m_fnAfterReadClose(file.m_strPath);
        return rc;
    }
    int Rename(const std::string& strFrom, const std::string& strTo) override
    {
        if (Strikes(EDeviceOp::kRename, strTo))
            return -1;
        return IStoreDevice::Rename(strFrom, strTo);
    }

private:
    struct SFile
    {
        std::string m_strPath;
        bool m_bRead = false;
    };

    bool Matches(const std::string& strPath) const
    {
        return m_fault.m_strPathPart.empty() || strPath.find(m_fault.m_strPathPart) != std::string::npos;
    }
    bool Strikes(EDeviceOp eOp, const std::string& strPath)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_bFault || m_fault.m_eOp != eOp || m_fault.m_nRoomBytes >= 0 || !Matches(strPath))
            return false;
        if (m_fault.m_nTimes >= 0 && m_nHits >= m_fault.m_nTimes)
            return false;
        ++m_nHits;
        errno = m_fault.m_nErrno;
        return true;
    }
    std::string PathOf(int fd)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_files.find(fd);
        return it == m_files.end() ? std::string() : it->second.m_strPath;
    }

    SDeviceFault m_fault;
    bool m_bFault = false;
    int m_nHits = 0;
    long long m_nWritten = 0;
    std::mutex m_mutex;
    std::map<int, SFile> m_files;
};

// A coded file written or read through a store of the real file system.
inline bool WriteCoded(const std::string& strPath, const CData_tvkCoding& lines)
{
    CDataStore store;
    return WriteCodedFile(store, strPath, lines).Ok();
}
inline bool ReadCoded(const std::string& strPath, CData_tvkCoding& lines,
                      const SCodedReadLimits& limits = kRecordReadLimits)
{
    CDataStore store;
    return ReadCodedFile(store, strPath, limits, lines).Ok();
}

} // namespace testfiles
