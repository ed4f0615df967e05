#include "data/Data_tvkCoding.h"

#include "common/HostName.h"
#include "common/Log.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

long long g_nWriteLimitForTests = -1;
constexpr int kSaveAttempts = 3;
constexpr useconds_t kSaveRetryMicroseconds = 1500000;

// The pieces a stored text is uncompressed in.
constexpr uInt kPieceSize = 64 * 1024;

// Each whole block is permuted by one of two fixed involutions, chosen by the block's parity.
const unsigned char kPermEven[5] = {3, 4, 2, 0, 1};
const unsigned char kPermOdd[5] = {4, 2, 1, 3, 0};

std::string SystemErrorText(int nErr)
{
    std::string text = std::strerror(nErr);
    if (text.size() > 500)
        text.resize(500);
    return text;
}

void LogLessonData(const std::string& strMessage)
{
    WriteToAppLog(1, kLogLessonData, strMessage);
}

// Writes all bytes, honouring the test limit. False with errno set on failure.
bool WriteAll(int fd, const unsigned char* p, size_t n, long long& nWritten)
{
    while (n > 0) {
        size_t chunk = n;
        if (g_nWriteLimitForTests >= 0) {
            long long room = g_nWriteLimitForTests - nWritten;
            if (room <= 0) {
                errno = ENOSPC;
                return false;
            }
            if (static_cast<long long>(chunk) > room)
                chunk = static_cast<size_t>(room);
        }
        ssize_t w = ::write(fd, p, chunk);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
        nWritten += w;
    }
    return true;
}

// Puts the complete new file in the old one's place. A rename over an existing file is atomic
// on local file systems and on SMB/NFS clients that offer POSIX renames. Some servers refuse to
// replace a file that another client has open (a reader) for a moment: that is tried again. A
// client that cannot rename over an existing file at all gets the old file moved aside first
// and brought back if the second rename fails, so that one of the two is always whole.
bool ReplaceFile(const std::string& strFrom, const std::string& strTo)
{
    int err = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (std::rename(strFrom.c_str(), strTo.c_str()) == 0)
            return true;
        err = errno;
        if (err != EBUSY && err != EACCES && err != ETXTBSY && err != EAGAIN)
            break;
        ::usleep(50000);
    }
    if (err != EEXIST && err != ENOTEMPTY && err != EPERM && err != EACCES && err != EBUSY) {
        errno = err;
        return false;
    }
    const std::string aside = strFrom + ".old";
    ::unlink(aside.c_str());
    if (std::rename(strTo.c_str(), aside.c_str()) != 0) {
        errno = err;
        return false;
    }
    if (std::rename(strFrom.c_str(), strTo.c_str()) != 0) {
        err = errno;
        std::rename(aside.c_str(), strTo.c_str());
        errno = err;
        return false;
    }
    ::unlink(aside.c_str());
    return true;
}

} // namespace

std::string CData_tvkCoding::TempPathFor(const std::string& strPath)
{
    return strPath + "." + LocalHostName() + "." + std::to_string(::getpid()) + ".tvk_new";
}

void CData_tvkCoding::SetWriteLimitForTests(long long nBytes)
{
    g_nWriteLimitForTests = nBytes;
}

void CData_tvkCoding::Scramble(unsigned char* pData, size_t nSize)
{
    const size_t nBlocks = nSize / 5;
    for (size_t b = 0; b < nBlocks; ++b) {
        unsigned char* block = pData + b * 5;
        const unsigned char* perm = (b % 2 == 0) ? kPermEven : kPermOdd;
        unsigned char tmp[5];
        for (int i = 0; i < 5; ++i)
            tmp[i] = block[perm[i]];
        std::memcpy(block, tmp, 5);
    }
}

bool CData_tvkCoding::GetNextLine(std::string& strLine)
{
    if (m_nReadCursor < 0 || m_nReadCursor >= GetSize()) {
        strLine.clear();
        m_nReadCursor = 0;
        return false;
    }
    strLine = m_arrLines[m_nReadCursor++];
    return true;
}

const std::string* CData_tvkCoding::NextLine()
{
    if (m_nReadCursor < 0 || m_nReadCursor >= GetSize()) {
        m_nReadCursor = 0;
        return nullptr;
    }
    return &m_arrLines[m_nReadCursor++];
}

std::string CData_tvkCoding::JoinedText() const
{
    size_t total = 0;
    for (const auto& line : m_arrLines)
        total += line.size() + 2;
    std::string text;
    text.reserve(total);
    for (const auto& line : m_arrLines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void CData_tvkCoding::SetFromText(std::string strText)
{
    SplitLines(strText.data(), strText.size());
}

void CData_tvkCoding::SplitLines(char* pText, size_t n)
{
    m_arrLines.clear();
    m_nReadCursor = 0;
    if (n >= 4 && static_cast<unsigned char>(pText[0]) == 0xEF && static_cast<unsigned char>(pText[1]) == 0xBB &&
        static_cast<unsigned char>(pText[2]) == 0xBF) {
        pText[0] = pText[1] = pText[2] = ' ';
    }
    size_t start = 0;
    while (start < n) {
        const void* hit = std::memchr(pText + start, '\r', n - start);
        if (!hit)
            break;
        size_t cr = static_cast<const char*>(hit) - pText;
        m_arrLines.emplace_back(pText + start, cr - start);
        start = cr + 1;
        if (start < n && pText[start] == '\n')
            ++start;
    }
    if (start < n)
        m_arrLines.emplace_back(pText + start, n - start);
}

bool CData_tvkCoding::SaveToBytes(std::vector<unsigned char>& arrOut) const
{
    // The lines and their CR LF go to the compressor one after the other, as compress2 would
    // take their joined text (the same stream), without a joined copy.
    size_t n = 0;
    for (const auto& line : m_arrLines)
        n += line.size() + 2;
    z_stream z{};
    int rc = n <= static_cast<size_t>(~uLong(0)) ? deflateInit(&z, 1) : Z_STREAM_ERROR;
    std::unique_ptr<unsigned char[]> buffer;
    uLong nBound = 0;
    if (rc == Z_OK) {
        nBound = deflateBound(&z, static_cast<uLong>(n));
        buffer.reset(new (std::nothrow) unsigned char[nBound]);
        if (!buffer)
            rc = Z_MEM_ERROR;
    }
    if (rc == Z_OK) {
        static const char kLineEnd[] = "\r\n";
        z.next_out = buffer.get();
        z.avail_out = static_cast<uInt>(std::min<uLong>(nBound, ~uInt(0)));
        auto feed = [&](const char* p, size_t len, int flush) {
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p));
            z.avail_in = static_cast<uInt>(len);
            int r = deflate(&z, flush);
            return flush == Z_FINISH ? r == Z_STREAM_END : r == Z_OK || r == Z_BUF_ERROR;
        };
        bool ok = true;
        for (size_t i = 0; ok && i < m_arrLines.size(); ++i) {
            const std::string& line = m_arrLines[i];
            ok = (line.empty() || feed(line.data(), line.size(), Z_NO_FLUSH)) &&
                 feed(kLineEnd, 2, i + 1 == m_arrLines.size() ? Z_FINISH : Z_NO_FLUSH);
        }
        if (m_arrLines.empty())
            ok = feed(kLineEnd, 0, Z_FINISH);
        if (!ok || z.avail_in != 0)
            rc = Z_BUF_ERROR;
    }
    const uLong nOut = z.total_out;
    deflateEnd(&z);
    if (rc != Z_OK) {
        LogLessonData("CData_tvkCoding::SaveToFile compress2 failed");
        return false;
    }
    Scramble(buffer.get(), nOut);
    arrOut.clear();
    arrOut.reserve(8 + nOut);
    arrOut.insert(arrOut.end(), kMagic, kMagic + 8);
    arrOut.insert(arrOut.end(), buffer.get(), buffer.get() + nOut);
    return true;
}

bool CData_tvkCoding::LoadFromBytes(const unsigned char* pData, size_t nSize)
{
    m_arrLines.clear();
    m_nReadCursor = 0;
    if (nSize < 8) {
        LogLessonData("CData_tvkCoding::LoadFromFile file size failed");
        return false;
    }
    if (std::memcmp(pData, kMagic, 4) != 0) {
        LogLessonData("CData_tvkCoding::LoadFromFile file format failed");
        return false;
    }
    const size_t nStored = nSize - 8;
    std::vector<unsigned char> stored(pData + 8, pData + nSize);
    Scramble(stored.data(), stored.size());

    // The text may be at most 100 times the stored size. It is uncompressed in pieces and cut
    // into lines as it comes, so that it is never held twice.
    if (nStored > static_cast<size_t>(~uLong(0)) / 100 || nStored > static_cast<size_t>(~uInt(0)))
        return false;
    const size_t nLimit = nStored * 100;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = stored.data();
    z.avail_in = static_cast<uInt>(nStored);
    std::unique_ptr<unsigned char[]> piece(new (std::nothrow) unsigned char[kPieceSize]);
    std::string pending; // the start of a line whose CR has not come yet
    bool bSkipLf = false; // the piece before ended with CR
    bool bFirst = true;
    int rc = piece ? Z_OK : Z_MEM_ERROR;
    try {
        while (rc == Z_OK) {
            z.next_out = piece.get();
            z.avail_out = kPieceSize;
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END)
                break;
            if (z.total_out > nLimit) {
                rc = Z_BUF_ERROR;
                break;
            }
            char* p = reinterpret_cast<char*>(piece.get());
            size_t n = kPieceSize - z.avail_out;
            if (bFirst && n > 0) {
                bFirst = false;
                if (n >= 4 && static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
                    static_cast<unsigned char>(p[2]) == 0xBF)
                    p[0] = p[1] = p[2] = ' ';
            }
            if (bSkipLf && n > 0) {
                bSkipLf = false;
                if (*p == '\n') {
                    ++p;
                    --n;
                }
            }
            for (;;) {
                const void* hit = std::memchr(p, '\r', n);
                if (!hit)
                    break;
                const size_t len = static_cast<size_t>(static_cast<const char*>(hit) - p);
                if (pending.empty()) {
                    m_arrLines.emplace_back(p, len);
                } else {
                    pending.append(p, len);
                    m_arrLines.push_back(std::move(pending));
                    pending.clear();
                }
                p += len + 1;
                n -= len + 1;
                if (n == 0)
                    bSkipLf = true;
                else if (*p == '\n') {
                    ++p;
                    --n;
                }
            }
            pending.append(p, n);
        }
        if (rc == Z_STREAM_END && !pending.empty())
            m_arrLines.push_back(std::move(pending));
    } catch (const std::bad_alloc&) {
        rc = Z_MEM_ERROR;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
        m_arrLines.clear();
        return false;
    }
    return true;
}

bool CData_tvkCoding::ReadFile(const std::string& strPath)
{
    m_arrLines.clear();
    m_nReadCursor = 0;
    FILE* file = std::fopen(strPath.c_str(), "rb");
    if (!file) {
        LogLessonData("CData_tvkCoding::ReadFile Exception error: " + SystemErrorText(errno));
        return false;
    }
    unsigned char magic[8];
    size_t nMagic = std::fread(magic, 1, 8, file);
    std::vector<unsigned char> data(magic, magic + nMagic);
    bool readError = false;
    if (nMagic == 8 && std::memcmp(magic, kMagic, 4) == 0) {
        // The rest in chunks of 500000 bytes, until a read returns less. The chunk is left
        // uninitialised: zeroing it would make all of it resident for a file of a few kB.
        std::unique_ptr<unsigned char[]> chunk(new unsigned char[kChunkSize]);
        for (;;) {
            size_t got = std::fread(chunk.get(), 1, kChunkSize, file);
            data.insert(data.end(), chunk.get(), chunk.get() + got);
            if (got < kChunkSize)
                break;
        }
    }
    int err = errno;
    if (std::ferror(file))
        readError = true;
    std::fclose(file);
    if (readError) {
        LogLessonData("CData_tvkCoding::ReadFile Exception error: " + SystemErrorText(err));
        return false;
    }
    return LoadFromBytes(data.data(), data.size());
}

bool CData_tvkCoding::SaveFile(const std::string& strPath)
{
    m_nReadCursor = 0;
    std::vector<unsigned char> bytes;
    if (!SaveToBytes(bytes))
        return false;

    // The new file's name is this computer's and this process's own: in a shared folder another
    // computer's save of a file of the same name never meets it. A save of this process that
    // was killed may have left it behind (or something else lies under that name): it goes,
    // and the new file is made afresh, never through a link.
    // A share client may fail a request with EIO for a moment (smbnetfs does after a request it
    // cannot serve): the save is tried again before it is given up.
    const std::string tempPath = TempPathFor(strPath);
    for (int nAttempt = 1;; ++nAttempt) {
    const bool bRetry = nAttempt < kSaveAttempts;
    ::unlink(tempPath.c_str());
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EIO && bRetry) {
            ::usleep(kSaveRetryMicroseconds);
            continue;
        }
        LogLessonData("CData_tvkCoding::SaveFile Exception error: " + SystemErrorText(errno));
        return false;
    }
    // The new file keeps the old one's permission bits. A share that ignores or refuses the
    // change (it shows its own mode) costs nothing: the save goes on.
    struct stat old {};
    if (::stat(strPath.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd, old.st_mode & 07777);
    long long written = 0;
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), written);
    int err = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && !ReplaceFile(tempPath, strPath)) {
        ok = false;
        err = errno;
    }
    if (ok) {
        // Make the rename itself durable.
        size_t slash = strPath.find_last_of('/');
        std::string folder = slash == std::string::npos ? "." : strPath.substr(0, slash + 1);
        int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        if (err == EIO && bRetry) {
            ::usleep(kSaveRetryMicroseconds);
            continue;
        }
        LogLessonData("CData_tvkCoding::SaveFile Exception error: " + SystemErrorText(err));
        return false;
    }
    return true;
    }
}
