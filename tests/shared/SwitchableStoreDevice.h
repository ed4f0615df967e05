#pragma once

// A device under the data folder's store that fails as a full disk, a folder that may not be
// written or a share that drops for a moment fails, until it is told to work again.

#include "store/StoreDevice.h"

#include <cerrno>
#include <fcntl.h>

class CSwitchableStoreDevice : public IStoreDevice
{
public:
    enum class EMode
    {
        kWorks,
        kNoSpace,      // every write: ENOSPC
        kNoPermission, // every new file: EACCES
        kShareOnce,    // the next write: EIO, then it works again
        kShareAlways,  // every write: EIO
    };

    EMode m_eMode = EMode::kWorks;
    int m_nFailures = 0;      // the failures given so far
    int m_nFailuresLeft = -1; // after this many more failures it works again; -1: no end

    // Fails as eMode says, nTimes (-1: until told otherwise).
    void Fail(EMode eMode, int nTimes = -1)
    {
        m_eMode = eMode;
        m_nFailuresLeft = nTimes;
    }
    void Work() { Fail(EMode::kWorks); }

    int Open(const std::string& strPath, int nFlags, mode_t nMode) override
    {
        if ((nFlags & O_CREAT) && m_eMode == EMode::kNoPermission)
            return Failure(EACCES);
        return IStoreDevice::Open(strPath, nFlags, nMode);
    }
    ssize_t Write(int fd, const void* pData, size_t nSize) override
    {
        switch (m_eMode) {
        case EMode::kNoSpace:
            return Failure(ENOSPC);
        case EMode::kShareOnce:
            m_eMode = EMode::kWorks;
            return Failure(EIO);
        case EMode::kShareAlways:
            return Failure(EIO);
        default:
            return IStoreDevice::Write(fd, pData, nSize);
        }
    }

private:
    int Failure(int nErrno)
    {
        ++m_nFailures;
        if (m_nFailuresLeft > 0 && --m_nFailuresLeft == 0)
            m_eMode = EMode::kWorks;
        errno = nErrno;
        return -1;
    }
};
