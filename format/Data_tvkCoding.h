#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A list of 8-bit text lines stored in a coded file: the magic "tvk_a___", then the zlib
// stream of the text (every line followed by CR LF), its bytes scrambled in 5-byte blocks.
// The only code that touches the container format.
class CData_tvkCoding
{
public:
    CData_tvkCoding() = default;

    // Empties the list and fills it from the coded file at strPath (a path in the file
    // system's own encoding). False on any failure; the list is then empty.
    bool ReadFile(const std::string& strPath);

    // Writes the list into a coded file at strPath. The new file is written beside the old one
    // and put in its place only when complete and flushed, so a failed save leaves an existing
    // file whole. False on any failure.
    bool SaveFile(const std::string& strPath);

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

    // The container's steps on bytes in memory (used by the file operations, the tools and the
    // fuzz targets). LoadFromBytes replaces the list; both log as the file operations do.
    bool LoadFromBytes(const unsigned char* pData, size_t nSize);
    bool SaveToBytes(std::vector<unsigned char>& arrOut) const;

    // The text the list stands for: every line followed by CR LF.
    std::string JoinedText() const;

    // Splits a text into the list's lines as a read does (BOM rule, lines end at CR only).
    void SetFromText(std::string strText);

    // Writes a coded file's bytes (from SaveToBytes or CTvkCompressor) to strPath the way
    // SaveFile does: beside the old file first, put in its place only when complete.
    static bool SaveBytesToFile(const std::string& strPath, const std::vector<unsigned char>& arrBytes);
    // The same, with the system's error number of a failure in nErrno (0 on success).
    static bool SaveBytesToFile(const std::string& strPath, const std::vector<unsigned char>& arrBytes,
                                int& nErrno);

    // The name under which SaveFile writes the new file before it replaces strPath: the
    // computer's name and the process id keep saves of different computers apart.
    static std::string TempPathFor(const std::string& strPath);

    // The scramble of whole 5-byte blocks; its own inverse.
    static void Scramble(unsigned char* pData, size_t nSize);

    // Test seam: when non-negative, a save fails once this many bytes of the new file have been
    // written (as a full disk would). Negative switches it off.
    static void SetWriteLimitForTests(long long nBytes);

    static constexpr const char* kMagic = "tvk_a___";
    static constexpr size_t kChunkSize = 500000;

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

