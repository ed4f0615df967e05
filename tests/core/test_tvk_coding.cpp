/*
 * Tests CData_tvkCoding files: an 8-byte magic followed by the text's lines joined with CRLF,
 * compressed by zlib at level 1 and then scrambled in place. A fixture writes raw bytes into a
 * per-test program folder, reads them back through the testfiles helpers, and checks the log that
 * folder collects. Other tests cover the scramble permutation and the limit on how far a body may
 * expand. They also check that CTvkCompressor gives the same bytes whatever pieces it is fed. The
 * save tests go through CDataStore and check that the old file survives a failed write, that
 * leftover temporary files are replaced, and that permission bits are kept.
 */
#include "../shared/StoreDevices.h"
#include "../shared/TestFiles.h"

#include "common/Log.h"
#include "format/Data_tvkCoding.h"

#include "TestPaths.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets its own program folder named "coding"; files are written and read relative to its
// directory.
class TvkCodingTest : public ::testing::Test
{
protected:
    // Returns the log text the program folder has collected so far; tests delete the log file
    // first to see only their own lines.
    std::string Log() const { return m_folder.ReadLog(); }

    std::string Path(const char* name) const { return (m_dir / name).string(); }

    // Writes the exact bytes with no text-mode translation, so CR and LF reach the file unchanged.
    void WriteBytes(const char* name, const std::string& bytes) const
    {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }

    std::string ReadBytes(const char* name) const { return testfiles::ReadFileBytes(m_dir / name); }

    // A container built by hand around a text: magic, compressed and scrambled bytes.
    static std::string Container(const std::string& text, const char* magic = "tvk_a___")
    {
        // compressBound gives the worst-case size; compress2 lowers n to the bytes actually
        // produced, and resize trims the buffer to that.
        uLongf n = compressBound(text.size());
        std::vector<unsigned char> buf(n);
        // Level 1 is the level the writer uses, which is what lets a hand-built body be compared
        // byte for byte with a saved one.
        compress2(buf.data(), &n, reinterpret_cast<const Bytef*>(text.data()), text.size(), 1);
        buf.resize(n);
        CData_tvkCoding::Scramble(buf.data(), buf.size());
        // Exactly 8 characters are taken from magic, so any magic passed in must have at least 8.
        return std::string(magic, 8) + std::string(buf.begin(), buf.end());
    }

    // Returns whatever lines the object holds after the read, so a failed read is checked both
    // through ok and through an empty result.
    std::vector<std::string> ReadLines(const std::string& bytes, bool* ok = nullptr)
    {
        WriteBytes("in.bin", bytes);
        CData_tvkCoding c;
        bool r = testfiles::ReadCoded(Path("in.bin"), c);
        if (ok)
            *ok = r;
        return c.Lines();
    }

    testfiles::CTestProgramFolder m_folder{"coding"};
    // Members initialize in declaration order, so m_folder must stay declared before m_dir, which
    // reads its directory.
    const fs::path m_dir = m_folder.Dir();
};

} // namespace

TEST_F(TvkCodingTest, SavedTextIsLinesWithCrLfAndReadsBack)
{
    CData_tvkCoding c;
    c.AddLine("a");
    c.AddLine("b");
    ASSERT_TRUE(testfiles::WriteCoded(Path("x.bin"), c));
    std::string bytes = ReadBytes("x.bin");
    ASSERT_EQ(bytes.substr(0, 8), "tvk_a___");

    // The body is compress2 level 1 of the text, scrambled.
    std::string body = bytes.substr(8);
    // Building the expected body by hand pins the format: "a" and "b" each get a CRLF, including
    // the last line.
    std::string expected = Container("a\r\nb\r\n").substr(8);
    EXPECT_EQ(body, expected);

    CData_tvkCoding r;
    ASSERT_TRUE(testfiles::ReadCoded(Path("x.bin"), r));
    EXPECT_EQ(r.Lines(), (std::vector<std::string>{"a", "b"}));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2);
}

TEST_F(TvkCodingTest, LineSplittingTable)
{
    // A linear congruential sequence picks letters, giving text that compresses poorly; this keeps
    // long cases under the hundredfold expansion limit.
    const auto Letters = [](size_t n) {
        std::string text(n, 'a');
        unsigned seed = 1;
        for (char& c : text) {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>('a' + (seed >> 16) % 26);
        }
        return text;
    };
    struct Case
    {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\rb", {"a", "", "b"}},
        {"a\nb", {"a\nb"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"\xEF\xBB\xBFxy", {"   xy"}},
        {"\xEF\xBB\xBF", {"\xEF\xBB\xBF"}}, // shorter than 4 bytes: kept
        {"\xEFxyz", {"\xEFxyz"}},
        // A line end on the boundary of the 64 KiB pieces the text is uncompressed in (lines of
        // letters that do not compress below a hundredth).
        {Letters(65535) + "\r\nb", {Letters(65535), "b"}},
        {Letters(65536) + "\r\nb\r", {Letters(65536), "b"}},
        {"x\r" + Letters(65534) + "\r\r\nc", {"x", Letters(65534), "", "c"}},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(ReadLines(Container(c.text), &ok), c.lines) << c.text.substr(0, 20);
        EXPECT_TRUE(ok);
    }
}

TEST_F(TvkCodingTest, EmptyListRoundTripsAndGetNextLineRewinds)
{
    CData_tvkCoding c;
    ASSERT_TRUE(testfiles::WriteCoded(Path("e.bin"), c));
    CData_tvkCoding r;
    r.AddLine("stale");
    // The line added before loading must be gone afterwards: loading replaces the list instead of
    // appending to it.
    ASSERT_TRUE(testfiles::ReadCoded(Path("e.bin"), r));
    EXPECT_EQ(r.GetSize(), 0);
    std::string line = "x";
    // With no lines, GetNextLine returns false and clears its output string.
    EXPECT_FALSE(r.GetNextLine(line));
    EXPECT_EQ(line, "");

    r.AddLine("1");
    r.AddLine("2");
    EXPECT_TRUE(r.GetNextLine(line));
    EXPECT_EQ(line, "1");
    EXPECT_TRUE(r.GetNextLine(line));
    EXPECT_FALSE(r.GetNextLine(line));
    // After one false at the end, the next call starts again from the first line.
    EXPECT_TRUE(r.GetNextLine(line));
    EXPECT_EQ(line, "1");
}

TEST_F(TvkCodingTest, BrokenFilesFailWithTheirLogLines)
{
    struct Case
    {
        std::string bytes;
        const char* log; // expected log text, or nullptr for none
    } cases[] = {
        {"tvk_a__", "CData_tvkCoding::LoadFromFile file size failed"},
        {"tvk_a___", nullptr},
        {"xvk_a___" + Container("a\r\n").substr(8), "CData_tvkCoding::LoadFromFile file format failed"},
        {Container("abc").substr(0, 14), nullptr}, // truncated stream
    };
    for (const auto& c : cases) {
        // Removing the log before each case keeps one case's lines from matching the next case's
        // checks.
        fs::remove(m_dir / "log" / "application.log");
        bool ok = true;
        EXPECT_TRUE(ReadLines(c.bytes, &ok).empty());
        EXPECT_FALSE(ok);
        if (c.log)
            EXPECT_NE(Log().find(c.log), std::string::npos) << c.log;
        else
            EXPECT_EQ(Log(), "");
    }

    CData_tvkCoding r;
    EXPECT_FALSE(testfiles::ReadCoded(Path("missing.bin"), r));
    // A missing file fails through the exception path, and the system's error text appears in the
    // log.
    EXPECT_NE(Log().find("CData_tvkCoding::ReadFile Exception error: No such file"),
              std::string::npos);
}

TEST_F(TvkCodingTest, SecondHalfOfTheMagicIsNotChecked)
{
    bool ok = false;
    // The first four bytes are checked ("xvk_" is refused above); the last four may differ.
    EXPECT_EQ(ReadLines(Container("q\r\n", "tvk_ZZZZ"), &ok), std::vector<std::string>{"q"});
    EXPECT_TRUE(ok);
}

TEST_F(TvkCodingTest, ScrambleSwapsWholeBlocksOnlyAndIsItsOwnInverse)
{
    // 23 bytes are four 5-byte blocks plus a 3-byte tail; sorting each scrambled block shows its
    // bytes stayed inside it.
    std::vector<unsigned char> data(23);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i);
    std::vector<unsigned char> copy = data;
    CData_tvkCoding::Scramble(copy.data(), copy.size());
    EXPECT_NE(copy, data);
    for (size_t i = 20; i < 23; ++i)
        EXPECT_EQ(copy[i], data[i]) << "tail byte " << i;
    for (size_t b = 0; b < 4; ++b) { // each block keeps its own bytes
        std::vector<unsigned char> a(data.begin() + b * 5, data.begin() + b * 5 + 5);
        std::vector<unsigned char> s(copy.begin() + b * 5, copy.begin() + b * 5 + 5);
        std::sort(s.begin(), s.end());
        EXPECT_EQ(a, s);
    }
    // A second pass restores the input, so reading uses the same call as writing.
    CData_tvkCoding::Scramble(copy.data(), copy.size());
    EXPECT_EQ(copy, data);

    // Four bytes do not fill one block, so nothing moves.
    std::vector<unsigned char> tiny = {9, 8, 7, 6};
    CData_tvkCoding::Scramble(tiny.data(), tiny.size());
    EXPECT_EQ(tiny, (std::vector<unsigned char>{9, 8, 7, 6}));
}

TEST_F(TvkCodingTest, ScramblePermutationIsFixedForFilesAlreadyWritten)
{
    // Files written by any earlier build must still read: the permutation of the even and odd
    // blocks may never change.
    std::vector<unsigned char> data(17);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i);
    CData_tvkCoding::Scramble(data.data(), data.size());
    EXPECT_EQ(data, (std::vector<unsigned char>{3, 4, 2, 0, 1, 9, 7, 6, 8, 5, 13, 14, 12, 10, 11,
                                                15, 16}));
}

TEST_F(TvkCodingTest, TextAboveHundredTimesTheStoredSizeIsRefused)
{
    bool ok = true;
    // 200000 identical bytes compress to a tiny body, so the text would exceed the hundredfold
    // limit and the read fails with no lines.
    EXPECT_TRUE(ReadLines(Container(std::string(200000, 'a')), &ok).empty());
    EXPECT_FALSE(ok);
    // Just under the limit is read.
    std::string text(5000, 'a');
    // Every seventh letter varies, which keeps the compressed size high enough; with no line end,
    // the text reads back as a single line.
    for (size_t i = 0; i < text.size(); i += 7)
        text[i] = static_cast<char>('a' + (i * 31) % 26);
    EXPECT_EQ(ReadLines(Container(text), &ok).size(), 1u);
    EXPECT_TRUE(ok);
}

TEST(TvkCompressor, PiecesOfAnySizeGiveTheContainersBytes)
{
    // The same text handed over whole, a byte at a time, in pieces that cut its line ends, and
    // (incompressible) far past the first guess of the output's size.
    std::string text;
    unsigned seed = 3;
    // Printable bytes 33 to 122 with a CRLF after every 97 of them: lines repeat every 99 bytes,
    // so pieces of 2 and 98 split some CRLF pairs.
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        text += static_cast<char>(33 + (seed >> 16) % 90);
        if (i % 97 == 96)
            text += "\r\n";
    }
    text += "\r\n";
    CData_tvkCoding lines;
    lines.SetFromText(text);
    std::vector<unsigned char> expected;
    // The expected bytes come from the line-list writer, so the streaming compressor must match it
    // exactly.
    ASSERT_TRUE(lines.SaveToBytes(expected));
    for (size_t nPiece : {text.size(), size_t(1), size_t(2), size_t(98), size_t(4096)}) {
        CTvkCompressor packer(16);
        for (size_t at = 0; at < text.size(); at += nPiece)
            ASSERT_TRUE(packer.Add(text.data() + at, std::min(nPiece, text.size() - at)));
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(packer.Finish(bytes)) << nPiece;
        EXPECT_TRUE(bytes == expected) << nPiece;
        std::vector<unsigned char> again;
        // A second Finish on the same compressor fails.
        EXPECT_FALSE(packer.Finish(again)); // spent
    }
    CTvkCompressor empty;
    std::vector<unsigned char> bytes, none;
    ASSERT_TRUE(empty.Finish(bytes));
    ASSERT_TRUE(CData_tvkCoding().SaveToBytes(none));
    // A compressor given nothing produces the same bytes as saving an empty list.
    EXPECT_TRUE(bytes == none);
}

TEST_F(TvkCodingTest, LargeFileSpansSeveralChunks)
{
    CData_tvkCoding c;
    unsigned seed = 1;
    // 3000 lines of 400 poorly compressing bytes make a file larger than kChunkSize, so reading it
    // spans several chunks.
    for (int i = 0; i < 3000; ++i) {
        std::string line;
        for (int k = 0; k < 400; ++k) {
            seed = seed * 1103515245u + 12345u;
            line += static_cast<char>(33 + (seed >> 16) % 90);
        }
        c.AddLine(line);
    }
    ASSERT_TRUE(testfiles::WriteCoded(Path("big.bin"), c));
    ASSERT_GT(fs::file_size(m_dir / "big.bin"), CData_tvkCoding::kChunkSize);
    CData_tvkCoding r;
    ASSERT_TRUE(testfiles::ReadCoded(Path("big.bin"), r));
    EXPECT_EQ(r.Lines(), c.Lines());
}

TEST_F(TvkCodingTest, FailedSaveLeavesTheOldFileWhole)
{
    CData_tvkCoding old;
    old.AddLine("old content");
    ASSERT_TRUE(testfiles::WriteCoded(Path("s.bin"), old));
    const std::string before = ReadBytes("s.bin");

    CData_tvkCoding next;
    for (int i = 0; i < 100; ++i)
        next.AddLine("new content line " + std::to_string(i * 7919));
    // The device fails a write with ENOSPC, which the store must report as kNoSpace.
    testfiles::CFaultyDevice full({testfiles::EDeviceOp::kWrite, ENOSPC, -1, 20});
    CDataStore store(full);
    const SStoreResult result = WriteCodedFile(store, Path("s.bin"), next);
    EXPECT_EQ(result.m_eFailure, EStoreFailure::kNoSpace);
    // The old file's bytes are unchanged, so the failed save never wrote into the target itself.
    EXPECT_EQ(ReadBytes("s.bin"), before);
    EXPECT_NE(Log().find("CData_tvkCoding::SaveFile Exception error: No space left"),
              std::string::npos);
    // Again two entries: the temporary file of the failed save was removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2);

    // A save into a folder that does not exist fails with its log line.
    EXPECT_FALSE(testfiles::WriteCoded(Path("nofolder/s.bin"), next));
}

// A save killed half-way leaves its new file ("<record>.<computer>.<pid>.tvk_new") behind. The
// next save of that record by the same process puts its own new file in its place, whatever it
// is: a leftover file or a link someone planted there, which must not lead the save into
// another file. Another computer's unfinished save of the same record (a shared folder) is
// never touched by it.
TEST_F(TvkCodingTest, StaleNewFileIsReplacedAtTheNextSave)
{
    struct SCase
    {
        const char* pszName;
        bool bLink;
    } cases[] = {{"leftover file", false}, {"planted link", true}};
    // The temporary name this process would use for r.bin comes from the store itself, so the test
    // follows whatever naming it applies.
    const std::string tempName = fs::path(CDataStore::TempPathFor(Path("r.bin"))).filename().string();
    ASSERT_NE(tempName.find(".tvk_new"), std::string::npos);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CData_tvkCoding old;
        old.AddLine("old content");
        ASSERT_TRUE(testfiles::WriteCoded(Path("r.bin"), old));
        WriteBytes("victim.txt", "not a record");
        // A temporary file in the same pattern but for another computer and process must survive
        // the save untouched.
        WriteBytes("r.bin.PC-99.4242.tvk_new", "another computer's save");
        // Removed first because create_symlink fails if the name already exists.
        fs::remove(m_dir / tempName);
        if (c.bLink)
            fs::create_symlink(m_dir / "victim.txt", m_dir / tempName);
        else
            WriteBytes(tempName.c_str(), "half a record");

        CData_tvkCoding next;
        next.AddLine("new content");
        ASSERT_TRUE(testfiles::WriteCoded(Path("r.bin"), next));
        // symlink_status looks at the entry itself, so a planted link counts as present even when
        // its target exists.
        EXPECT_FALSE(fs::exists(fs::symlink_status(m_dir / tempName)));
        // r.bin must be a regular file, not the planted link moved into place.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(m_dir / "r.bin")));
        EXPECT_EQ(ReadBytes("victim.txt"), "not a record");
        EXPECT_EQ(ReadBytes("r.bin.PC-99.4242.tvk_new"), "another computer's save");
        CData_tvkCoding back;
        ASSERT_TRUE(testfiles::ReadCoded(Path("r.bin"), back));
        EXPECT_EQ(back.Lines(), std::vector<std::string>{"new content"});
        // Removing r.bin lets the next case start from a fresh first save.
        fs::remove(m_dir / "r.bin");
    }
}

// The new file takes the old one's permission bits: a record the student made private stays
// private after the next save.
TEST_F(TvkCodingTest, SaveKeepsThePermissionBitsOfTheOldFile)
{
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0604)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        CData_tvkCoding c;
        c.AddLine("content");
        ASSERT_TRUE(testfiles::WriteCoded(Path("p.bin"), c));
        // The mode is set after the first save, so the second save has to copy it from the
        // existing file.
        fs::permissions(m_dir / "p.bin", mode);
        ASSERT_TRUE(testfiles::WriteCoded(Path("p.bin"), c));
        // Masking with perms::all compares only the permission bits, leaving out type and special
        // bits.
        EXPECT_EQ(fs::status(m_dir / "p.bin").permissions() & fs::perms::all, mode);
        fs::remove(m_dir / "p.bin");
    }
}
