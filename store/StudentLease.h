#pragma once

#include "store/StoreDevice.h"
#include "store/StoreResult.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// One log-in per student on a shared data folder. While a student is logged in, the program
// holds a lease: a small file beside the record ("<record>.lock"), made with O_CREAT | O_EXCL so
// that of two computers only one gets it. It names the computer, the process and the time of
// the log-in, and its time of life is refreshed every minute. A lease not refreshed for five
// minutes belongs to a computer that was switched off or lost the network: it may be taken
// over after the student confirms. The lease goes when the student logs out or the program
// ends (also on SIGTERM); a crash leaves it until it is stale, or until the same computer
// finds its process gone.
//
// The clocks of two computers differ. A lease whose refresh time lies ahead of this computer's
// clock is old by the time this computer has watched it unchanged; so is any lease: one that
// this computer has seen unchanged for five minutes is stale whatever its times say. The
// process is told by its number and its start (the boot of the computer and the start time
// within it): a lease of this computer's name is gone with its process only when it was written
// in this boot of this computer, so a cloned computer that carries the same name never takes a
// live session at once (computer names must differ all the same). A lease without a start
// (written by an older version) is gone with its process number, as before.
//
// A lease is lost only when its file is read and names another lease. A share fails a request
// now and then (EIO, ESTALE, ETIMEDOUT for a moment on SMB and NFS): a lease file that cannot
// be opened, read or written is tried again a few times and, failing still, stays this
// program's; the next refresh tries once more. Every file operation goes through a store
// device, so that a test can hand in one that fails.

// Who holds a lease, as read from its file.
struct SStudentLeaseHolder
{
    std::string m_strHost;       // computer name; empty when the file could not be read
    int64_t m_nPid = 0;
    std::time_t m_tSince = 0;    // log-in
    std::time_t m_tRefreshed = 0;
    std::string m_strToken;      // random, tells two leases of one computer apart
    std::string m_strStarted;    // "<boot id>:<start ticks>" of the process; empty in old leases
    bool m_bStale = false;       // not refreshed for kStaleSeconds, or its process is gone
    bool m_bProcessEnded = false; // stale because its process on this computer has ended
    // From when on this computer's clock it is stale if it stays as it is (its writer silent).
    std::time_t m_tStaleFrom = 0;
};

enum class ELeaseResult
{
    kAcquired,       // the lease is ours
    kHeldElsewhere,  // another computer (or program) holds it and is alive
    kStale,          // held, but stale: may be taken over
    kFailed,         // the lock file could not be made (folder missing, not writable)
};

class CStudentLease
{
public:
    static constexpr int kRefreshSeconds = 60;
    static constexpr int kStaleSeconds = 300;
    // A refresh that meets a share error tries this often, with this pause between tries; a
    // refresh that fails still leaves the lease alone until the next one.
    static constexpr int kShareAttempts = 3;
    static constexpr unsigned kSharePauseMilliseconds = 250;

    explicit CStudentLease(IStoreDevice& device = IStoreDevice::System()) : m_pDevice(&device) {}
    ~CStudentLease() { Release(); }
    CStudentLease(const CStudentLease&) = delete;
    CStudentLease& operator=(const CStudentLease&) = delete;

    // Takes the lease of the record at strRecordPath (file system path). A stale lease is
    // taken over only with bTakeOverStale. holder tells who has it when the result is not
    // kAcquired. Holding a lease already, this one is released first unless it is the same.
    ELeaseResult Acquire(const std::string& strRecordPath, bool bTakeOverStale,
                         SStudentLeaseHolder& holder, std::time_t tNow = std::time(nullptr));

    // Writes the new time into the lease. A lease file that is gone is made again if nobody
    // else took it. Fails with kLeaseLost when the file names another lease: the lease is lost
    // for good then (Held() stays true so that saves can see it, TakenBy() tells who has it).
    // Any other failure (open, read or write failed, the file half-written) is tried again
    // and returned as it is; the lease is not lost by it.
    SStoreResult Refresh(std::time_t tNow = std::time(nullptr));

    // Another lease was read in the lease file: this one is lost.
    bool Lost() const { return m_bLost; }
    // Who holds the lease that was read when this one was lost.
    const SStudentLeaseHolder& TakenBy() const { return m_takenBy; }

    // The lease file still names this lease.
    bool IsOurs() const;

    // Removes the lease file if it is still ours.
    void Release();

    bool Held() const { return !m_strLockPath.empty(); }
    const std::string& RecordPath() const { return m_strRecordPath; }

    // How often a refresh tries, and the pause between tries (kShareAttempts, kSharePauseMilliseconds).
    void SetShareRetries(int nAttempts, unsigned nPauseMilliseconds)
    {
        m_nAttempts = nAttempts < 1 ? 1 : nAttempts;
        m_nPauseMilliseconds = nPauseMilliseconds;
    }

    static std::string LockPathFor(const std::string& strRecordPath) { return strRecordPath + ".lock"; }

    // Reads a lease file; false when there is none. An unreadable or half-written one counts
    // as held by an unknown computer since the file's modification time.
    static bool ReadHolder(const std::string& strLockPath, SStudentLeaseHolder& holder,
                           std::time_t tNow = std::time(nullptr));
    static bool ReadHolder(IStoreDevice& device, const std::string& strLockPath, SStudentLeaseHolder& holder,
                           std::time_t tNow = std::time(nullptr));

    // The lease file's text.
    static std::string FormatLease(const SStudentLeaseHolder& holder);

    // The start of a process on this computer as a lease stores it ("<boot id>:<start ticks>");
    // empty when the process does not exist or the system does not tell.
    static std::string ProcessStart(int64_t nPid);
    // The boot a start names (its part before ':').
    static std::string BootOf(const std::string& strStarted);

private:
    bool CreateLockFile(std::time_t tNow);
    SStoreResult RefreshOnce(std::time_t tNow);

    IStoreDevice* m_pDevice;
    std::string m_strRecordPath;
    std::string m_strLockPath;
    SStudentLeaseHolder m_self;
    bool m_bLost = false;
    SStudentLeaseHolder m_takenBy;
    int m_nAttempts = kShareAttempts;
    unsigned m_nPauseMilliseconds = kSharePauseMilliseconds;
};

// The leases of this program, one per student file name (8-bit, in the folder "students").
// The log-in takes one, the end of the wizard keeps only the student in use, the program's
// end releases all. A save checks that its student's lease is still this program's. A lease
// does its file operations through the device it was taken with (the real file system unless
// a test hands in another).
ELeaseResult HoldStudentLease(const std::string& strFileName, bool bTakeOverStale,
                              SStudentLeaseHolder& holder, IStoreDevice& device = IStoreDevice::System());
void KeepOnlyStudentLease(const std::string& strFileName);
void ReleaseStudentLeases();
// Refreshes every lease. Logs each one that was lost and each one that could not be refreshed
// (a share error: the lease stays). Returns the file names of the students whose leases this
// refresh found taken over.
std::vector<std::string> RefreshStudentLeases();
// True when this program held the student's lease and another has it now (refreshes it first,
// as a save is a sign of life).
bool StudentLeaseLost(const std::string& strFileName);
// True when the student's lease was found taken over; holder tells by whom (computer, since).
// Touches no file.
bool StudentLeaseTakenOver(const std::string& strFileName, SStudentLeaseHolder& holder);
