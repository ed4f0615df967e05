/*
 * Installs a package: Run reads three path lists from the package folder, refuses any line that
 * leads out of its folder, creates the listed folders, sums the sizes of all sources, then copies
 * the ordinary files and afterwards the system files, whose copy depends on a version comparison.
 * Every copy goes through CopyWithProgress, which adds the bytes it wrote to m_nCopied and moves
 * the host's file and total bars. The install counts as a success only when m_nCopied equals the
 * summed m_nExpected at the end. A shared stop flag is polled between blocks and between files.
 */
#include "installer/CopyEngine.h"

#include "common/Fields.h"
#include "installer/InstallerStrings.h"
#include "platform/DelayedFileOps.h"
#include "platform/FileVersion.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fails for a missing path and for anything but a regular file, so a folder in a list is never
// counted.
bool RegularFileSize(const std::string& path, uint64_t& size)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

// Integer percent, truncated; a whole of zero gives 0 instead of dividing by it. Example: 50 of
// 200 gives 25, 199 of 200 gives 99.
int Percent(uint64_t part, uint64_t whole)
{
    if (whole == 0)
        return 0;
    return static_cast<int>(part * 100 / whole);
}

// The next part of a version text: the text before the next dot, or all of it.
std::string NextPart(std::string& rest, bool bothHaveDots)
{
    // When the two texts do not both still hold a dot, the rest is taken as one last part, so the
    // comparison ends there.
    if (!bothHaveDots) {
        std::string all = rest;
        rest.clear();
        return all;
    }
    size_t dot = rest.find('.');
    std::string part = rest.substr(0, dot);
    // Erasing up to dot + 1 drops the dot with the part; a split is only asked for when this text
    // holds a dot, so dot is never npos here.
    rest.erase(0, dot + 1);
    return part;
}

} // namespace

// A source without a version is always copied; a target without one compares as "0". Parts are
// compared left to right while both texts hold dots, and the first part that differs decides.
// Example: "2.1.5" against "2.1.3" matches 2 and 1, then "5" beats "3", so the file is copied.
// Equal versions give false, and the target is left alone.
bool ShouldCopySystemFile(bool bSourceHasVersion, const std::string& strSourceVersion,
                          bool bTargetHasVersion, const std::string& strTargetVersion)
{
    if (!bSourceHasVersion)
        return true;
    std::string source = strSourceVersion;
    std::string target = bTargetHasVersion ? strTargetVersion : std::string("0");
    for (;;) {
        const bool bothHaveDots =
            source.find('.') != std::string::npos && target.find('.') != std::string::npos;
        const int32_t s = AtoiLike(NextPart(source, bothHaveDots));
        const int32_t t = AtoiLike(NextPart(target, bothHaveDots));
        if (s != t)
            return s > t;
        if (!bothHaveDots)
            return false;
    }
}

CCopyEngine::CCopyEngine(SCopyJob job, ICopyEngineHost& host, IFileVersionReader& versions,
                         IDelayedFileOps& delayed, std::atomic<bool>& bStop)
    : m_job(std::move(job)), m_host(host), m_versions(versions), m_delayed(delayed),
      m_bStop(bStop)
{
}

// Repeats write until all bytes are out, retrying a write cut by a signal; an error or a zero
// write ends early, and the shorter count returned later leaves m_nCopied below m_nExpected.
size_t CCopyEngine::WriteBlock(int fd, const char* pData, size_t nSize)
{
    size_t done = 0;
    while (done < nSize) {
        ssize_t n = ::write(fd, pData + done, nSize - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

// O_TRUNC empties an existing target; nMode applies only when the file is created.
int CCopyEngine::OpenTarget(const std::string& strPath, unsigned nMode)
{
    // Never through a link that lies in the target's place.
    return ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, nMode);
}

// lstat so a link is never followed; an existing read-only target gets the owner's write bit,
// without which the write-only open would fail.
void CCopyEngine::MakeWritable(const std::string& strPath)
{
    struct stat st {};
    if (::lstat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::chmod(strPath.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

bool CCopyEngine::ReadLists()
{
    const std::string package = m_job.m_strPackageFolder;
    ReadTextLines(package + "dirs.txt", m_arrDirs);
    ReadTextLines(package + "files.txt", m_arrFiles);
    ReadTextLines(package + "systemfiles.txt", m_arrSystemFiles);
    // A line that leads out of its folder is refused before anything is written.
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {
        {"dirs.txt", &m_arrDirs}, {"files.txt", &m_arrFiles},
        {"systemfiles.txt", &m_arrSystemFiles}};
    // All three lists are read first, and the first unsafe line ends the install with a message
    // naming its list and the line.
    for (const auto& [name, lines] : lists)
        for (const std::string& line : *lines)
            if (!IsInsideRelativePath(line)) {
                const std::string text = FormatTwoStrings(
                    InstallerText(IDS_INST_UNSAFE_LIST_LINE), name, ListPathToFileSystem(line));
                m_host.ShowMessage(IDS_INST_UNSAFE_LIST_LINE, text, EMessageIcon::Error);
                return false;
            }
    return true;
}

// The host is called only when a percent changes, not for every block; the total counts finished
// files plus this file's progress.
void CCopyEngine::UpdateBars(uint64_t nWritten, uint64_t nFileSize)
{
    const int file = Percent(nWritten, nFileSize);
    const int total = Percent(m_nCopied + nWritten, m_nExpected);
    if (file != m_nFileBar) {
        m_nFileBar = file;
        m_host.SetFileProgress(file);
    }
    if (total != m_nTotalBar) {
        m_nTotalBar = total;
        m_host.SetTotalProgress(total);
    }
}

bool CCopyEngine::CopyWithProgress(const std::string& strSource, const std::string& strTarget)
{
    m_host.Log(kLogCopyFile + strTarget);
    struct stat st {};
    int in = ::open(strSource.c_str(), O_RDONLY | O_CLOEXEC);
    // errno is saved at once, before another call can overwrite it, so the message shows why the
    // open failed.
    int error = errno;
    if (in >= 0 && (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode))) {
        // If fstat itself fails, st stays zeroed and the fault reads as EINVAL.
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(in);
        in = -1;
    }
    int out = -1;
    if (in >= 0) {
        // The target takes the source's permission bits, without setuid, setgid or sticky.
        out = OpenTarget(strTarget, st.st_mode & 0777);
        error = errno;
    }
    if (in < 0 || out < 0) {
        if (in >= 0)
            ::close(in);
        m_host.ShowMessage(0, FormatText(kMsgCopyFailedFormat, error, strSource, strTarget),
                           EMessageIcon::Error);
        return false;
    }
    const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
    // -1 matches no percent, so a new file's 0 is always sent, even when the last file ended at 0.
    m_nFileBar = -1;
    UpdateBars(0, fileSize);
    char block[kBlockSize];
    uint64_t written = 0;
    while (!Stopped()) {
        ssize_t got = ::read(in, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        written += WriteBlock(out, block, static_cast<size_t>(got));
        UpdateBars(written, fileSize);
    }
    ::close(in);
    ::close(out);
    // A stop leaves a partial target, which is removed so no half-written file stays behind.
    if (Stopped()) {
        std::remove(strTarget.c_str());
        return false;
    }
    // Only bytes actually written count, so a short write shows in Run's final comparison.
    m_nCopied += written;
    if (fileSize == 0)
        m_host.Log(InstallerText(IDS_INST_SIZE_2) + " -> 0 " + strTarget);
    return true;
}

bool CCopyEngine::CopySystemFile(const std::string& strName)
{
    const std::string source = m_job.m_strPackageFolder + "system32/" + strName;
    const std::string target = m_job.m_strSystemFolder + strName;
    std::string sourceVersion, targetVersion;
    const bool sourceHas = m_versions.ReadFileVersion(source, sourceVersion);
    const bool targetHas = m_versions.ReadFileVersion(target, targetVersion);
    // A skipped file's size was already added to m_nExpected; it is taken off, with min keeping
    // the count from wrapping below zero, so the final equality can still hold.
    if (!ShouldCopySystemFile(sourceHas, sourceVersion, targetHas, targetVersion)) {
        uint64_t size = 0;
        if (RegularFileSize(source, size))
            m_nExpected -= std::min(size, m_nExpected);
        return true;
    }
    MakeWritable(target);
    if (CopyWithProgress(source, target))
        return true;
    if (Stopped())
        return false;
    // The target could not be written (on Windows: it is in use). A copy beside it takes
    // its place as soon as the system allows.
    const std::string beside = target + "__";
    // A beside copy left read-only by an earlier run is made writable too.
    MakeWritable(beside);
    if (CopyWithProgress(source, beside)) {
        if (m_delayed.ReplaceLater(beside, target)) {
            // Only a replacement that waits for the next start needs the restart.
            if (m_delayed.NeedsRestart())
                m_host.ShowMessage(IDS_INST_RESTART_NEEDED,
                                   FormatText(InstallerText(IDS_INST_RESTART_NEEDED), target),
                                   EMessageIcon::None);
            return true;
        }
        // A copy whose replacement could not be scheduled is removed.
        std::remove(beside.c_str());
    }
    if (Stopped())
        return false;
    m_host.ShowMessage(IDS_INST_COPY_ERROR, InstallerText(IDS_INST_COPY_ERROR) + "\r\n" + target,
                       EMessageIcon::Error);
    m_host.EnableOk(false);
    return false;
}

ECopyResult CCopyEngine::Run()
{
    // The stop flag is not cleared here: a Cancel given before the worker got going counts.
    m_nExpected = m_nCopied = 0;
    if (!ReadLists()) {
        m_host.EnableOk(false);
        return ECopyResult::Failed;
    }
    const std::string install = m_job.m_strInstallFolder;
    ::mkdir(install.c_str(), 0755);
    m_host.Log(kLogCreateFolder + install);
    // Folders are made before any file so every target's folder exists; mkdir results, such as a
    // folder that already exists, are not checked.
    for (const std::string& line : m_arrDirs) {
        const std::string folder = install + ListPathToFileSystem(line);
        ::mkdir(folder.c_str(), 0755);
        m_host.Log(kLogCreateFolder + folder);
    }
    m_host.Log(kLogSizeScan);

    // Sizes are summed before copying so the total bar has its whole from the first block; a
    // missing source is reported and left out of the sum.
    for (const std::string& line : m_arrFiles) {
        const std::string source = m_job.m_strPackageFolder + ListPathToFileSystem(line);
        uint64_t size = 0;
        if (!RegularFileSize(source, size)) {
            m_host.ShowMessage(0, kMsgSourceMissing + source, EMessageIcon::Error);
            continue;
        }
        m_nExpected += size;
        if (size == 0)
            m_host.Log(InstallerText(IDS_INST_SIZE_1) + " -> 0 " + source);
    }
    for (const std::string& line : m_arrSystemFiles) {
        const std::string source =
            m_job.m_strPackageFolder + "system32/" + ListPathToFileSystem(line);
        uint64_t size = 0;
        if (!RegularFileSize(source, size)) {
            m_host.ShowMessage(0, kMsgSystemSourceMissing + source, EMessageIcon::Error);
            continue;
        }
        m_nExpected += size;
    }

    bool failed = false;
    for (const std::string& line : m_arrFiles) {
        const std::string source = m_job.m_strPackageFolder + ListPathToFileSystem(line);
        const std::string target = install + ListPathToFileSystem(line);
        MakeWritable(target);
        if (CopyWithProgress(source, target))
            continue;
        // A failure without a stop ends the run at once; one caused by a stop breaks out and is
        // reported as Stopped below.
        if (!Stopped()) {
            m_host.ShowMessage(IDS_INST_COPY_ERROR,
                               InstallerText(IDS_INST_COPY_ERROR) + "\r\n" + target,
                               EMessageIcon::Error);
            m_host.EnableOk(false);
            return ECopyResult::Failed;
        }
        failed = true;
        break;
    }
    // System files are copied only after every ordinary file was.
    if (!failed && !Stopped()) {
        for (const std::string& line : m_arrSystemFiles) {
            if (!CopySystemFile(ListPathToFileSystem(line))) {
                if (!Stopped())
                    return ECopyResult::Failed;
                break;
            }
        }
    }

    if (Stopped()) {
        m_host.EnableOk(false);
        return ECopyResult::Stopped;
    }
    // Equal counts mean every listed byte was written or its file skipped by version; only then is
    // the basic file written with the user name and current time.
    if (m_nCopied == m_nExpected) {
        m_host.SetTotalProgress(100);
        WriteBasicFile(install, m_job.m_strUserName, std::time(nullptr));
        m_host.EnableCancel(false);
        m_host.EnableOk(true);
        return ECopyResult::Success;
    }
    m_host.ShowMessage(IDS_INST_NOT_ALL_COPIED, InstallerText(IDS_INST_NOT_ALL_COPIED),
                       EMessageIcon::None);
    m_host.EnableOk(false);
    return ECopyResult::Failed;
}
