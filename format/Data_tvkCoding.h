#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A list of 8-bit text lines stored in a coded file: the magic "tvk_a___", then the zlib
// stream of the text (every line followed by CR LF), its bytes scrambled in 5-byte blocks.
// The only code that touches the container format; it works on bytes in memory, and the data
// folder's store reads and writes the files (store/CodedFile.h).
class CData_tvkCoding
{
public:
    CData_tvkCoding() = default;

    void AddLine(const std::string& strLine) { m_arrLines.push_back(strLine); }
    void AddLine(std::string&& strLine) { m_arrLines.push_back(std::move(strLine)); }

    // Delivers the line at the read cursor and advances; past the last line delivers "",
    // rewinds the cursor and returns false.
    bool GetNextLine(std::string& strLine);
    // The same without a copy: the line at the read cursor (valid until the list changes), or
    // null past the last line (the cursor then rewinds).
    const std::string* NextLine();

    int32_t GetSize() const { return static_cast<int32_t>(m_arrLines.size()); }
    const std::string& GetAt(int32_t nIndex) const { return m_arrLines.at(nIndex); }
    const std::vector<std::string>& Lines() const { return m_arrLines; }
    void RemoveAll()
    {
        m_arrLines.clear();
        m_nReadCursor = 0;
    }
    int32_t GetReadCursor() const { return m_nReadCursor; }

    // Why a load of a coded file's bytes failed.
    enum class EFault
    {
        kNone,
        kTooShort, // fewer than the 8 bytes of the magic
        kNotCoded, // no "tvk_" at its start
        kBroken,   // the stored stream does not uncompress
        kTooLarge, // its text would take more than the caller's bound, or it expands more than a
                   // stream of its length may
    };

    // How much a load may take: the text's bytes once uncompressed, and its lines (an empty line
    // costs memory too: a text of a million line ends is a million strings).
    struct SBound
    {
        size_t m_nMaxText = 0;
        size_t m_nMaxLines = 0;
    };

    // Fills the list from a coded file's bytes (bytes in, lines out). The text is uncompressed a
    // piece at a time and cut into lines as it comes; it stops, and the load fails, as soon as
    // the text or its lines pass the bound, or once the text grows past kMaxExpansion times the
    // stored bytes the stream has used (bytes after the end of the stream, padding, count for
    // nothing). On failure the list is empty. Logs as the container's reading always did.
    EFault Load(const unsigned char* pData, size_t nSize, const SBound& bound);
    // The same for the first bytes of a coded file only: the lines complete within what those
    // bytes uncompress to (the stream need not end; a line cut off at the end is left out).
    EFault LoadStart(const unsigned char* pData, size_t nSize, const SBound& bound);
    bool LoadFromBytes(const unsigned char* pData, size_t nSize, const SBound& bound)
    {
        return Load(pData, nSize, bound) == EFault::kNone;
    }
    // The bytes of a coded file holding the list's text.
    bool SaveToBytes(std::vector<unsigned char>& arrOut) const;

    // The text the list stands for: every line followed by CR LF.
    std::string JoinedText() const;

    // Splits a text into the list's lines as a read does (BOM rule, lines end at CR only).
    void SetFromText(std::string strText);

    // The scramble of whole 5-byte blocks; its own inverse.
    static void Scramble(unsigned char* pData, size_t nSize);

    static constexpr const char* kMagic = "tvk_a___";
private:
    EFault LoadText(const unsigned char* pData, size_t nSize, const SBound& bound, bool bStartOnly);

public:
    static constexpr size_t kChunkSize = 500000;
    // A stored stream's text is at most this many times as long as the stream.
    static constexpr size_t kMaxExpansion = 100;

private:
    // SetFromText on a text in place (its BOM is blanked where it lies).
    void SplitLines(char* pText, size_t nSize);

    std::vector<std::string> m_arrLines;
    int32_t m_nReadCursor = 0;
};

// Compresses a text handed over piece by piece into the bytes of a coded file: the same bytes
// SaveToBytes makes of the lines whose CR LF-joined text it is. A large text never has to be
// held whole, and no buffer of the text's size is made.
class CTvkCompressor
{
public:
    // nExpectedSize: about how long the whole text will be; it sizes the output buffer.
    explicit CTvkCompressor(size_t nExpectedSize = 0);
    ~CTvkCompressor();
    CTvkCompressor(const CTvkCompressor&) = delete;
    CTvkCompressor& operator=(const CTvkCompressor&) = delete;

    // The next piece of the text. False once anything has failed.
    bool Add(const char* pText, size_t nSize);
    // Ends the text and hands over the file's bytes. False (logged) when anything failed; the
    // compressor is spent either way.
    bool Finish(std::vector<unsigned char>& arrOut);

private:
    struct SState;
    bool Deflate(const char* pText, size_t nSize, bool bFinish);

    std::unique_ptr<SState> m_pState;
};

