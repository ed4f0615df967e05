#include "format/Data_tvkCoding.h"

#include "common/Log.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The pieces a stored text is uncompressed in.
constexpr uInt kPieceSize = 64 * 1024;
// The pieces the stored bytes are unscrambled in: an even number of 5-byte blocks.
constexpr size_t kStoredPieceSize = 10 * 6553;

// Each whole block is permuted by one of two fixed involutions, chosen by the block's parity.
const unsigned char kPermEven[5] = {3, 4, 2, 0, 1};
const unsigned char kPermOdd[5] = {4, 2, 1, 3, 0};

void LogLessonData(const std::string& strMessage)
{
    WriteToAppLog(1, kLogLessonData, strMessage);
}

} // namespace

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

struct CTvkCompressor::SState
{
    z_stream m_z{};
    bool m_bInit = false;
    bool m_bOk = false;
    size_t m_nExpected = 0;
    std::vector<unsigned char> m_arrOut; // the magic, then the stream as far as it is written
};

CTvkCompressor::CTvkCompressor(size_t nExpectedSize)
    : m_pState(new (std::nothrow) SState)
{
    if (!m_pState)
        return;
    SState& st = *m_pState;
    st.m_nExpected = nExpectedSize;
    st.m_bInit = deflateInit(&st.m_z, 1) == Z_OK;
    st.m_bOk = st.m_bInit;
}

CTvkCompressor::~CTvkCompressor()
{
    if (m_pState && m_pState->m_bInit)
        deflateEnd(&m_pState->m_z);
}

bool CTvkCompressor::Deflate(const char* pText, size_t nSize, bool bFinish)
{
    if (!m_pState || !m_pState->m_bOk)
        return false;
    SState& st = *m_pState;
    z_stream& z = st.m_z;
    try {
        if (st.m_arrOut.empty()) {
            // A record's text shrinks to a quarter or less at this level; the buffer grows if not.
            st.m_arrOut.resize(8 + std::max<size_t>(4096, st.m_nExpected / 4));
            std::memcpy(st.m_arrOut.data(), CData_tvkCoding::kMagic, 8);
        }
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pText));
        for (;;) {
            // zlib counts in uInt: a larger piece goes in parts.
            const size_t nPart = std::min<size_t>(nSize, ~uInt(0));
            z.avail_in = static_cast<uInt>(nPart);
            const bool bLast = bFinish && nPart == nSize;
            int rc = Z_OK;
            for (;;) {
                const size_t nWritten = 8 + z.total_out;
                if (nWritten == st.m_arrOut.size())
                    st.m_arrOut.resize(nWritten + nWritten / 2);
                const size_t nRoom = std::min<size_t>(st.m_arrOut.size() - nWritten, ~uInt(0));
                z.next_out = st.m_arrOut.data() + nWritten;
                z.avail_out = static_cast<uInt>(nRoom);
                rc = deflate(&z, bLast ? Z_FINISH : Z_NO_FLUSH);
                if (rc == Z_STREAM_END || (rc != Z_OK && rc != Z_BUF_ERROR))
                    break;
                if (z.avail_out != 0 && z.avail_in == 0 && !bLast)
                    break; // all taken, the output waits for more
            }
            if (bLast ? rc != Z_STREAM_END : (rc != Z_OK && rc != Z_BUF_ERROR) || z.avail_in != 0) {
                st.m_bOk = false;
                return false;
            }
            pText += nPart;
            nSize -= nPart;
            if (nSize == 0)
                return true;
        }
    } catch (const std::bad_alloc&) {
        st.m_bOk = false;
        return false;
    }
}

bool CTvkCompressor::Add(const char* pText, size_t nSize)
{
    return nSize == 0 ? m_pState && m_pState->m_bOk : Deflate(pText, nSize, false);
}

bool CTvkCompressor::Finish(std::vector<unsigned char>& arrOut)
{
    const bool ok = Deflate("", 0, true);
    if (!ok) {
        LogLessonData("CData_tvkCoding::SaveToFile compress2 failed");
        return false;
    }
    SState& st = *m_pState;
    st.m_arrOut.resize(8 + st.m_z.total_out);
    CData_tvkCoding::Scramble(st.m_arrOut.data() + 8, st.m_z.total_out);
    arrOut.swap(st.m_arrOut);
    st.m_arrOut.clear();
    st.m_bOk = false;
    return true;
}

bool CData_tvkCoding::SaveToBytes(std::vector<unsigned char>& arrOut) const
{
    // The lines and their CR LF go to the compressor one after the other, as compress2 would
    // take their joined text (the same stream), without a joined copy.
    size_t n = 0;
    for (const auto& line : m_arrLines)
        n += line.size() + 2;
    CTvkCompressor packer(n);
    bool ok = true;
    for (const auto& line : m_arrLines)
        ok = ok && packer.Add(line.data(), line.size()) && packer.Add("\r\n", 2);
    return packer.Finish(arrOut) && ok;
}

CData_tvkCoding::EFault CData_tvkCoding::Load(const unsigned char* pData, size_t nSize, const SBound& bound)
{
    return LoadText(pData, nSize, bound, false);
}

CData_tvkCoding::EFault CData_tvkCoding::LoadStart(const unsigned char* pData, size_t nSize, const SBound& bound)
{
    // Only whole blocks of the scramble: the bytes of a block cut off are still scrambled.
    if (nSize > 8)
        nSize = 8 + (nSize - 8) / 5 * 5;
    return LoadText(pData, nSize, bound, true);
}

CData_tvkCoding::EFault CData_tvkCoding::LoadText(const unsigned char* pData, size_t nSize, const SBound& bound,
                                                  bool bStartOnly)
{
    m_arrLines.clear();
    m_nReadCursor = 0;
    if (nSize < 8) {
        LogLessonData("CData_tvkCoding::LoadFromFile file size failed");
        return EFault::kTooShort;
    }
    if (std::memcmp(pData, kMagic, 4) != 0) {
        LogLessonData("CData_tvkCoding::LoadFromFile file format failed");
        return EFault::kNotCoded;
    }
    const size_t nStored = nSize - 8;
    const unsigned char* pStored = pData + 8;

    // The text is uncompressed in pieces and cut into lines as it comes, so that it is never
    // held twice, and it is held to its bounds while it comes: the caller's bound on the text
    // and its lines, and kMaxExpansion times the stored bytes the stream has taken so far (with
    // one piece to spare, the output running a little ahead of the input; at the end exactly).
    // Bytes after the stream's end are never taken, so padding does not raise the bound.
    bool bTooLarge = false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return EFault::kBroken;
    // The stored bytes are unscrambled a piece at a time into a buffer of their own, on their
    // way to the decompressor. A piece is an even number of whole blocks, so each block keeps
    // the parity it has in the whole stream.
    size_t nFed = 0;
    std::unique_ptr<unsigned char[]> in(new (std::nothrow) unsigned char[kStoredPieceSize]);
    std::unique_ptr<unsigned char[]> piece(new (std::nothrow) unsigned char[kPieceSize]);
    if (!in)
        piece.reset();
    std::string pending; // the start of a line whose CR has not come yet
    bool bSkipLf = false; // the piece before ended with CR
    bool bFirst = true;
    int rc = piece ? Z_OK : Z_MEM_ERROR;
    try {
        while (rc == Z_OK) {
            if (z.avail_in == 0 && nFed < nStored) {
                const size_t nTake = std::min(kStoredPieceSize, nStored - nFed);
                std::memcpy(in.get(), pStored + nFed, nTake);
                Scramble(in.get(), nTake);
                nFed += nTake;
                z.next_in = in.get();
                z.avail_in = static_cast<uInt>(nTake);
            }
            z.next_out = piece.get();
            z.avail_out = kPieceSize;
            rc = inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END)
                break;
            if (z.total_out > kMaxExpansion * z.total_in + kPieceSize || z.total_out > bound.m_nMaxText) {
                bTooLarge = true;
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
                if (m_arrLines.size() >= bound.m_nMaxLines) {
                    bTooLarge = true;
                    break;
                }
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
            if (bTooLarge)
                break;
            pending.append(p, n);
        }
        if (rc == Z_STREAM_END && !bTooLarge && z.total_out > kMaxExpansion * z.total_in)
            bTooLarge = true;
        if (rc == Z_STREAM_END && !bTooLarge && !pending.empty()) {
            if (m_arrLines.size() >= bound.m_nMaxLines)
                bTooLarge = true;
            else
                m_arrLines.push_back(std::move(pending));
        }
    } catch (const std::bad_alloc&) {
        rc = Z_MEM_ERROR;
    }
    inflateEnd(&z);
    // The start of a stream ends where its bytes run out; what it held so far is no fault.
    if (bStartOnly && !bTooLarge && rc == Z_BUF_ERROR && nFed == nStored && z.avail_in == 0)
        return EFault::kNone;
    if (bTooLarge || rc != Z_STREAM_END) {
        m_arrLines.clear();
        m_arrLines.shrink_to_fit();
        return bTooLarge ? EFault::kTooLarge : EFault::kBroken;
    }
    return EFault::kNone;
}
