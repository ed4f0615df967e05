/*
 * Tests how a student record, with its lesson series, summaries and tries, is named, written as
 * XML inside a coded container in the students folder, read back in full or as a head only, listed
 * and deleted. The fixture gives each test its own program folder with log and students
 * subfolders. Tests judge results by file names, raw bytes and log text. Builder helpers fill a
 * student with texts holding line breaks, markup characters and 8-bit bytes, so escaping and
 * code-page handling are covered. Store devices passed to CDataStore count the bytes read or act
 * as a full disk, so tests can check how much a listing reads and that a failed save keeps the
 * earlier file.
 */
#include "../shared/StoreDevices.h"
#include "../shared/TestFiles.h"

#include "store/DataFiles.h"
#include "data/DataLessonResultsXml.h"
#include "data/DataUserInfo.h"
#include "store/CodedFile.h"
#include "store/DataStore.h"
#include "format/Data_tvkCoding.h"
#include "format/DataXml.h"
#include "common/Password.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh program folder; the helpers below read back what the code under test left
// in it.
class StudentRecordTest : public ::testing::Test
{
protected:
    // Tests expect an empty string when nothing went wrong, or search the text for a message
    // prefix.
    std::string Log() const { return m_folder.ReadLog(); }
    std::string Bytes(const fs::path& p) const { return testfiles::ReadFileBytes(p); }
    // Sorted so that comparing with an expected vector does not depend on the order the directory
    // is iterated in.
    std::vector<std::string> StudentFiles() const
    {
        std::vector<std::string> names;
        // The overview's summary beside each record is no student file of its own.
        for (const auto& e : fs::directory_iterator(m_dir / "students"))
            if (e.path().extension() != ".summary")
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The text of a student file as the container holds it.
    std::string FileText(const std::string& systemName) const
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function. The lines
        // are joined without separators, so a search finds an attribute even if the record spans
        // several lines.
        CData_tvkCoding c;
        EXPECT_TRUE(testfiles::ReadCoded((m_dir / "students" / systemName).string(), c));
        std::string all;
        for (const auto& l : c.Lines())
            all += l;
        return all;
    }
    // Writes a container straight into the students folder, bypassing CDataUserInfo, so tests can
    // plant hand-made or broken records. A failed ASSERT returns from this helper only; the
    // calling test goes on.
    void WriteCoded(const std::string& systemName, const std::vector<std::string>& lines) const
    {
        CData_tvkCoding c;
        for (const auto& l : lines)
            c.AddLine(l);
        ASSERT_TRUE(testfiles::WriteCoded((m_dir / "students" / systemName).string(), c));
    }

    // Declared before m_dir, so it is constructed first; m_dir's initializer depends on that
    // order.
    testfiles::CTestProgramFolder m_folder{"student", {"log", "students"}};
    const fs::path m_dir = m_folder.Dir();
};

// Duration and completion second depend on n, so tries with different n differ: n = 2 gives
// duration 63 and completion at 09:05:09. The texts mix line feed, tab, backspace, markup
// characters and an 8-bit byte, and the maps are keyed by a newline and an 8-bit character.
CDataLessonResults MakeTry(int n)
{
    CDataLessonResults r;
    r.m_tmspanDuration = 61 + n;
    r.m_fErrorRate = 0.0625;
    r.m_fTypingSpeed = 180.25;
    r.m_tmLessonCompleted = CTvkDateTime(2006, 3, 2, 9, 5, 7 + n);
    r.m_strOriginalText = "Zeile eins\nZeile \xE4 <zwei>\tEnde &";
    r.m_strUserText = "Zeile eins\nZeilx \xE4 <zwei>\b Ende &";
    r.m_mapErrorCharacters['e'] = "x\b";
    r.m_mapErrorCharacters['\n'] = " ";
    r.m_mapAverageCharacterSpeed['\xE4'] = 420;
    r.m_mapAverageCharacterSpeed['\n'] = 300;
    return r;
}

// Two series of three lesson parameters each. Each series holds one summary with two tries and one
// empty summary. The 8-bit names, the quoted city, a nonzero colour and an italic value of 255
// test escaping and the range of stored values.
CDataUserInfo MakeStudent()
{
    CDataUserInfo u;
    u.m_strUserName = "j\xFCrgen";
    u.m_strFirstName = "J\xFCrgen";
    u.m_strLastName = "M\xFCller";
    u.m_strCity = "Br\xFCnn \"Mitte\"";
    u.m_strCountry = "Germany";
    u.m_tmAccountCreation = CTvkDateTime(2006, 3, 2, 9, 5, 7);
    u.m_nSelectedDataLessonsIndex = 1;
    u.m_dataSettings.m_nColorErrors = 0x123456;
    u.m_dataSettings.m_strSoundType = "laut";
    u.m_dataSettings.m_sLogFont.lfFaceName = "Courier New";
    u.m_dataSettings.m_sLogFont.lfItalic = 255;
    for (int s = 0; s < 2; ++s) {
        CDataLessons series;
        series.m_strKeyboardNr = "00000407";
        series.m_nLessonLevel = s;
        series.m_strLessonsName = "Deutsch - Standard " + std::to_string(s);
        series.m_dataAbcd.m_strAbcd = "abc\xE4\xF6\xFC";
        for (int l = 0; l < 3; ++l) {
            CDataLessonParameters p;
            p.m_nLessonNumber = l + 1;
            p.m_strLessonDescription = "Linker Zeigefinger f.\r\nRechter Zeigefinger j.\r\n";
            p.m_nSpeedLimit = 70 + l;
            p.m_nErrorRateLimit = 50;
            p.m_arrstrNewCharacters = {"f", "j", "Space", "\xE4"};
            series.m_arrDataLessonParameters.push_back(p);
        }
        CDataOneLessonResults summary;
        // After both calls the round-trip test expects a try count of 2, completion set, and the
        // last try at MakeTry(2)'s time.
        summary.AddTry(MakeTry(1), 0, true, true);
        summary.AddTry(MakeTry(2), 0, false, false);
        series.m_arrDataOneLessonResults.push_back(summary);
        // An empty summary checks that its default last-try time survives a round trip.
        series.m_arrDataOneLessonResults.push_back(CDataOneLessonResults());
        u.m_arrDataLessons.push_back(series);
    }
    return u;
}

// Equal XML serves as the measure of equal records, so fields the writer leaves out are not
// compared this way.
std::string Xml(const CDataUserInfo& u)
{
    std::string xml;
    WriteXml(u, xml);
    return xml;
}

} // namespace

// The name is user name, first name and last name joined by underscores, then the creation time as
// date_time, then the .student_a extension.
TEST_F(StudentRecordTest, FileNameFromNamesAndCreationTime)
{
    CDataUserInfo u;
    u.m_strUserName = "anna";
    u.m_strFirstName = "Anna";
    u.m_strLastName = "Lang";
    u.m_tmAccountCreation = CTvkDateTime(2006, 3, 2, 9, 5, 7);
    EXPECT_EQ(u.MakeFileName(), "anna_Anna_Lang20060302_090507.student_a");
    // Blanks and the colon are dropped from the name part, so "An na:" still gives "Anna".
    u.m_strFirstName = "An na:";
    EXPECT_EQ(u.MakeFileName(), "anna_Anna_Lang20060302_090507.student_a");
    u.m_tmAccountCreation = CTvkDateTime(2006, 3, 2, 9, 5, 8);
    EXPECT_EQ(u.MakeFileName(), "anna_Anna_Lang20060302_090508.student_a");

    // After the first save the record keeps its name. Changing the last name and saving again
    // rewrites the same file rather than adding a second one.
    ASSERT_TRUE(u.SaveData());
    u.m_strLastName = "Kurz"; // the name is made once
    ASSERT_TRUE(u.SaveData());
    // The one file left carries second 08, from the time set before the first save.
    EXPECT_EQ(StudentFiles(), std::vector<std::string>{"anna_Anna_Lang20060302_090508.student_a"});
}

TEST_F(StudentRecordTest, RoundTripIsByteForByte)
{
    CDataUserInfo u = MakeStudent();
    ASSERT_TRUE(u.SaveData());
    // Taken after the save, so any values the save stores in the record are part of the
    // comparison.
    const std::string written = Xml(u);
    // The 8-bit name is UTF-8 on disk.
    ASSERT_EQ(StudentFiles(),
              std::vector<std::string>{"j\xC3\xBCrgen_J\xC3\xBCrgen_M\xC3\xBCller20060302_090507.student_a"});

    CDataUserInfo back;
    // Loaded by the name the program holds, not by its UTF-8 form on disk.
    ASSERT_TRUE(back.LoadData(u.m_strFileName));
    EXPECT_EQ(Xml(back), written);
    EXPECT_EQ(Log(), "");

    ASSERT_EQ(back.m_arrDataLessons.size(), 2u);
    const CDataLessons& series = back.m_arrDataLessons[1];
    EXPECT_EQ(series.m_nLessonLevel, 1);
    ASSERT_EQ(series.m_arrDataLessonParameters.size(), 3u);
    EXPECT_EQ(series.m_arrDataLessonParameters[2].m_strLessonDescription,
              "Linker Zeigefinger f.\r\nRechter Zeigefinger j.\r\n");
    EXPECT_EQ(series.m_arrDataLessonParameters[2].m_arrstrNewCharacters,
              (std::vector<std::string>{"f", "j", "Space", "\xE4"}));
    ASSERT_EQ(series.m_arrDataOneLessonResults.size(), 2u);
    const CDataOneLessonResults& summary = series.m_arrDataOneLessonResults[0];
    // Two tries were added; the last-try time is that of MakeTry(2), second 9.
    EXPECT_EQ(summary.m_nTry, 2);
    EXPECT_EQ(summary.m_bCompleted, 1);
    EXPECT_EQ(summary.m_tmLastTry, CTvkDateTime(2006, 3, 2, 9, 5, 9));
    ASSERT_EQ(summary.m_arrLessonResults.size(), 2u);
    const CDataLessonResults& r = summary.m_arrLessonResults[1];
    const CDataLessonResults expected = MakeTry(2);
    EXPECT_EQ(r.m_strOriginalText, expected.m_strOriginalText);
    EXPECT_EQ(r.m_strUserText, expected.m_strUserText);
    EXPECT_EQ(r.m_mapErrorCharacters, expected.m_mapErrorCharacters);
    EXPECT_EQ(r.m_mapAverageCharacterSpeed, expected.m_mapAverageCharacterSpeed);
    EXPECT_EQ(r.m_tmLessonCompleted, expected.m_tmLessonCompleted);
    // The untouched summary reads back with the default last-try time.
    EXPECT_EQ(series.m_arrDataOneLessonResults[1].m_tmLastTry, CDataOneLessonResults::DefaultLastTry());
    EXPECT_EQ(back.m_dataSettings.m_sLogFont.lfItalic, 255);
    EXPECT_EQ(back.m_dataSettings.m_nColorErrors, 0x123456u);
    EXPECT_EQ(back.m_strCity, u.m_strCity);

    // Listed, saved again and deleted under its UTF-8 name.
    std::vector<CDataUserInfo> heads;
    // A listing loads only heads: the series stay empty, but the file name matches the full
    // record.
    ASSERT_EQ(LoadArrayDataUserInfo(heads), 1);
    EXPECT_EQ(heads[0].m_strFileName, u.m_strFileName);
    EXPECT_TRUE(heads[0].m_arrDataLessons.empty());
    ASSERT_TRUE(back.SaveData());
    EXPECT_EQ(StudentFiles().size(), 1u);
    // Deleting leaves the file renamed with a .bck_a suffix, and the listing below skips that
    // backup.
    ASSERT_TRUE(back.DeleteData());
    EXPECT_EQ(StudentFiles(), std::vector<std::string>{
                                  "j\xC3\xBCrgen_J\xC3\xBCrgen_M\xC3\xBCller20060302_090507.student_a.bck_a"});
    heads.clear();
    EXPECT_EQ(LoadArrayDataUserInfo(heads), 0);
}

// The log-in page's "Letzte Anmeldung" reads the stored log-in time; a record of an older
// program has none (and no attribute is written for it), so the time of its last save stands in.
TEST_F(StudentRecordTest, LastLoginIsStoredBesideTheLastSave)
{
    CDataUserInfo u = MakeStudent();
    EXPECT_EQ(Xml(u).find("m_tmLastLogin"), std::string::npos);
    ASSERT_TRUE(u.SaveData());
    std::vector<CDataUserInfo> heads;
    ASSERT_EQ(LoadArrayDataUserInfo(heads), 1);
    EXPECT_FALSE(heads[0].m_tmLastLogin.IsValid());
    EXPECT_EQ(heads[0].LastLogin(), heads[0].m_tmLastModification);

    u.m_tmLastLogin = CTvkDateTime(2026, 11, 30, 7, 45, 12);
    ASSERT_TRUE(u.SaveData());
    heads.clear();
    ASSERT_EQ(LoadArrayDataUserInfo(heads), 1);
    EXPECT_EQ(heads[0].LastLogin(), CTvkDateTime(2026, 11, 30, 7, 45, 12));
    // A stored log-in time is returned as it is, not replaced by the later save time.
    EXPECT_NE(heads[0].m_tmLastModification, heads[0].m_tmLastLogin);
}

namespace {

// Counts the bytes the store reads.
class CCountingDevice : public IStoreDevice
{
public:
    // Adds only positive counts, so an error (-1) or end of file (0) leaves the total unchanged.
    ssize_t Read(int fd, void* pData, size_t nSize) override
    {
        const ssize_t got = IStoreDevice::Read(fd, pData, nSize);
        if (got > 0)
            m_nRead += got;
        return got;
    }
    // Total bytes read through this device, summed over every file it reads.
    long long m_nRead = 0;
};

// Tries of text that compresses badly, so that the record is many times the head's bytes.
void AddNoisyTries(CDataUserInfo& u, int nTries)
{
    // A fixed seed gives the same letters, and so the same file size, on every run. The unsigned
    // linear congruential step wraps modulo 2^32.
    unsigned seed = 7;
    CDataOneLessonResults summary;
    for (int t = 0; t < nTries; ++t) {
        CDataLessonResults r = MakeTry(1);
        r.m_strOriginalText.clear();
        for (int k = 0; k < 600; ++k) {
            seed = seed * 1103515245u + 12345u;
            // The higher bits of the state pick one of 26 lowercase letters; the low bits of such
            // a generator repeat with short periods.
            r.m_strOriginalText += static_cast<char>('a' + (seed >> 16) % 26);
        }
        // The user text equals the original, so each try adds the noisy bytes twice without adding
        // errors.
        r.m_strUserText = r.m_strOriginalText;
        summary.AddTry(r, 0, true, true);
    }
    // All tries go into one extra summary appended to the first series.
    u.m_arrDataLessons[0].m_arrDataOneLessonResults.push_back(summary);
}

} // namespace

// A list of students reads each record's head from the first bytes of its file, not its tries;
// a head those bytes do not hold, or a small file, is read whole. The heads are those of a full read.
TEST_F(StudentRecordTest, ListingReadsOnlyTheStartOfEachRecord)
{
    struct SCase
    {
        const char* name;
        int nTries; // -1: a student without a series
        size_t nCityBytes; // incompressible bytes in the head
        // Whether the listing is expected to read only a bounded start of the file rather than all
        // of it.
        bool bStartOnly;
    };
    const SCase cases[] = {
        {"large record", 200, 0, true},
        {"small record", -1, 0, false}, // no series at all: the file is smaller than the start
        {"head longer than the start", 200, 3000, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so StudentFiles()[0] and the listing see only
        // this case's file.
        fs::remove_all(m_dir / "students");
        fs::create_directories(m_dir / "students");
        CDataUserInfo u = MakeStudent();
        if (c.nTries < 0) {
            u.m_arrDataLessons.clear();
            // With no series there is none to select, so the index becomes -1.
            u.m_nSelectedDataLessonsIndex = -1;
        }
        // A password, a changed flag and a log-in time put values into the head that the listing
        // must read back.
        u.m_strPassword = "geheim";
        u.m_bPasswordChanged = true;
        u.m_tmLastLogin = CTvkDateTime(2026, 12, 1, 8, 0, 0);
        unsigned seed = 3;
        // Codes from 'A' over 58 values run from 'A' to 'z', including the punctuation in between.
        // The 3000 bytes compress badly and push the head past the start a listing reads first.
        for (size_t i = 0; i < c.nCityBytes; ++i) {
            seed = seed * 1103515245u + 12345u;
            u.m_strCity += static_cast<char>('A' + (seed >> 16) % 58);
        }
        if (c.nTries > 0)
            AddNoisyTries(u, c.nTries);
        ASSERT_TRUE(u.SaveData());
        const auto fileBytes = static_cast<long long>(fs::file_size(m_dir / "students" / StudentFiles()[0]));

        // Only the listing goes through the counting device; the full load below is not given this
        // store.
        CCountingDevice device;
        CDataStore store(device);
        std::vector<CDataUserInfo> heads;
        ASSERT_EQ(LoadArrayDataUserInfo(store, heads), 1);
        CDataUserInfo full;
        ASSERT_TRUE(full.LoadData(u.m_strFileName));
        const CDataUserInfo& h = heads[0];
        EXPECT_EQ(h.m_strUserName, full.m_strUserName);
        EXPECT_EQ(h.m_strCity, full.m_strCity);
        EXPECT_EQ(h.m_strPasswordHash, full.m_strPasswordHash);
        EXPECT_TRUE(h.HasPassword());
        EXPECT_EQ(h.m_tmLastModification, full.m_tmLastModification);
        EXPECT_EQ(h.LastLogin(), CTvkDateTime(2026, 12, 1, 8, 0, 0));
        EXPECT_EQ(h.m_nSelectedDataLessonsIndex, full.m_nSelectedDataLessonsIndex);
        EXPECT_EQ(h.m_strFileName, u.m_strFileName);
        EXPECT_TRUE(h.m_arrDataLessons.empty());
        // A large record must exceed 80 KiB while the listing reads no more than the small limit
        // checked here. Otherwise the whole file must have been read.
        if (c.bStartOnly) {
            EXPECT_GT(fileBytes, 80 * 1024);
            EXPECT_LE(device.m_nRead, 1025);
        } else {
            EXPECT_GE(device.m_nRead, fileBytes);
        }
    }
    // Checked once after all cases, so no case may log anything.
    EXPECT_EQ(Log(), "");
}

// A class is listed by several readers at once: every head once, in the folder's order, a
// broken record left out.
TEST_F(StudentRecordTest, ClassListedByReadersTogether)
{
    std::vector<std::string> expected;
    for (int i = 0; i < 100; ++i) {
        CDataUserInfo u;
        // Names s1000 to s1099 all have the same length, so their sorted order is their numeric
        // order.
        u.m_strUserName = "s" + std::to_string(1000 + i);
        u.m_strLastName = std::to_string(i);
        ASSERT_TRUE(u.SaveData());
        expected.push_back(u.m_strUserName);
    }
    // A file that is not a coded container, named to sort last, must be skipped and logged without
    // stopping the listing.
    std::ofstream(m_dir / "students" / "zz_broken.student_a") << "not a coded file";
    std::vector<CDataUserInfo> heads;
    // The count is of heads read, 100; the broken file is not counted.
    ASSERT_EQ(LoadArrayDataUserInfo(heads), 100);
    std::vector<std::string> names;
    for (const CDataUserInfo& h : heads)
        names.push_back(h.m_strUserName);
    EXPECT_EQ(names, expected); // the file names begin with the log-in names
    EXPECT_NE(Log().find("LoadArrayDataUserInfo cData.LoadData() failed"), std::string::npos);
}

// The container gives the lines complete within the first bytes of a coded file, the same as
// the start of a full load, and never a line cut off; a start that is no coded file fails.
TEST(TvkCodingStart, LinesCompleteWithinTheFirstBytes)
{
    // i * 7919 % 10007 scrambles the numbers, so the lines differ irregularly and the compressed
    // bytes are not simply repetitive.
    CData_tvkCoding all;
    for (int i = 0; i < 3000; ++i)
        all.AddLine("Zeile " + std::to_string(i * 7919 % 10007) + " \xE4\xF6 " + std::to_string(i));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(all.SaveToBytes(bytes));
    // Cuts range from 9 bytes to half the container. Each one must give a proper prefix of the
    // full line list.
    for (size_t n : {size_t(9), size_t(64), size_t(1000), size_t(4096), bytes.size() / 2}) {
        SCOPED_TRACE(n);
        CData_tvkCoding start;
        ASSERT_EQ(start.LoadStart(bytes.data(), n, kRecordReadLimits.m_bound), CData_tvkCoding::EFault::kNone);
        // Strictly fewer lines than the whole, since no cut covers all bytes.
        ASSERT_LT(start.GetSize(), all.GetSize());
        for (int i = 0; i < start.GetSize(); ++i)
            ASSERT_EQ(start.GetAt(i), all.GetAt(i));
        // From 1000 bytes on, more than ten complete lines must come back, so the start is useful
        // and not merely valid.
        if (n >= 1000)
            EXPECT_GT(start.GetSize(), 10);
    }
    const unsigned char notCoded[] = "not a coded file at all";
    CData_tvkCoding bad;
    // sizeof counts the array's terminating null byte as well.
    EXPECT_NE(bad.LoadStart(notCoded, sizeof notCoded, kRecordReadLimits.m_bound), CData_tvkCoding::EFault::kNone);
}

TEST_F(StudentRecordTest, LargeRecordGoesToTheFileInPiecesAsOneText)
{
    // Enough tries for the XML to reach the compressor in many pieces, with texts that need
    // escaping and the code page (umlauts, euro sign, markup, backspace, tab, line feed).
    CDataUserInfo u = MakeStudent();
    // The literal is split after the hex escape so that the following 'e' is not read as another
    // hex digit.
    const std::string piece = "Gr\xFC\xDF" "e <&> \"\x80\" \b\t\n\xE4\xF6\xFC \x8A\x9E abc ";
    CDataOneLessonResults summary;
    for (int t = 0; t < 80; ++t) {
        // Alternating n between 1 and 2 gives two different durations and completion times.
        CDataLessonResults r = MakeTry(1 + t % 2);
        r.m_strOriginalText.clear();
        for (int k = 0; k < 40; ++k)
            r.m_strOriginalText += piece;
        r.m_strUserText = r.m_strOriginalText;
        summary.AddTry(r, 0, true, true);
    }
    u.m_arrDataLessons[0].m_arrDataOneLessonResults.push_back(summary);
    ASSERT_TRUE(u.SaveData());

    const std::string xml = Xml(u);
    // Guards the premise that the text is large enough to be passed on in pieces.
    ASSERT_GT(xml.size(), 4u * 64 * 1024);
    std::vector<unsigned char> streamed, whole;
    // Writing in pieces must give exactly the bytes of compressing the whole XML as a single
    // container line.
    ASSERT_TRUE(WriteRecordBytes(u, streamed));
    CData_tvkCoding container;
    container.AddLine(xml);
    ASSERT_TRUE(container.SaveToBytes(whole));
    EXPECT_TRUE(streamed == whole);

    CDataUserInfo back;
    ASSERT_TRUE(back.LoadData(u.m_strFileName));
    EXPECT_EQ(Xml(back), xml);
    // The last of the 80 tries survives the reload unchanged.
    EXPECT_EQ(back.m_arrDataLessons[0].m_arrDataOneLessonResults.back().m_arrLessonResults[79].m_strUserText,
              summary.m_arrLessonResults[79].m_strUserText);
    EXPECT_EQ(Log(), "");
}

TEST_F(StudentRecordTest, WrittenFormOfTheResultRecords)
{
    CDataOneLessonResults summary;
    summary.m_nLesson = 3;
    std::string xml;
    WriteXml(summary, xml);
    // Defaults as written: best error rate 10.000, speed 0.0 and a last try of 01/01/1973
    // 01:01:01. Rates get three decimals, speeds one, and dates read month/day/year.
    EXPECT_EQ(xml, "<_tvk_CDataOneLessonResults m_nLesson=\"3\" m_nTry=\"0\" m_fBestErrorRate=\"10.000\" "
                   "m_fBestTypingSpeed=\"0.0\" m_bCompleted=\"0\" m_tmspanDuration=\"0\" "
                   "m_tmLastTry=\"01/01/1973 01:01:01\" >\r\n</_tvk_CDataOneLessonResults>\r\n");
    CDataLessonResults r;
    r.m_tmspanDuration = 1;
    r.m_fErrorRate = 0.2;
    r.m_fTypingSpeed = 180.0;
    r.m_tmLessonCompleted = CTvkDateTime(2005, 12, 31, 23, 59, 58);
    r.m_strOriginalText = "Ab";
    r.m_strUserText = "Ax";
    r.m_mapErrorCharacters['b'] = "x";
    r.m_mapAverageCharacterSpeed['A'] = 300;
    xml.clear();
    WriteXml(r, xml);
    // Only the start and end tags are followed by CR LF; child elements follow each other with no
    // break.
    EXPECT_EQ(xml, "<_tvk_CDataLessonResults m_tmspanDuration=\"1\" m_fErrorRate=\"0.200\" "
                   "m_fTypingSpeed=\"180.0\" m_tmLessonCompleted=\"12/31/2005 23:59:58\" "
                   "m_nLessonType=\"0\">\r\n<m_strOriginalText>Ab</m_strOriginalText>"
                   "<m_strUserText>Ax</m_strUserText>"
                   "<m_mapErrorCharacters key=\"b\" errors=\"x\"></m_mapErrorCharacters>"
                   "<m_mapAverageCharacterSpeed key=\"A\" avg_speed=\"300\"></m_mapAverageCharacterSpeed>"
                   "</_tvk_CDataLessonResults>\r\n");
    CDataLessonParameters p;
    p.m_arrstrNewCharacters = {"a", "<"};
    xml.clear();
    WriteXml(p, xml);
    // The lesson number defaults to -1 and the lesson length to 8; a '<' in an attribute is
    // written as &lt;.
    EXPECT_EQ(xml, "<_tvk_CDataLessonParameters m_nLessonNumber=\"-1\" m_strLessonDescription=\"\" "
                   "m_nSpeedLimit=\"0\" m_nErrorRateLimit=\"0\" m_nLessonType=\"0\" "
                   "m_nLessonMinuteLength=\"8\" >\r\n"
                   "<m_arrstrNewCharacters char=\"a\"></m_arrstrNewCharacters>"
                   "<m_arrstrNewCharacters char=\"&lt;\"></m_arrstrNewCharacters>"
                   "</_tvk_CDataLessonParameters>\r\n");
}

TEST_F(StudentRecordTest, ResultEntriesThatAreIgnoredOnReading)
{
    // A hand-made record with an impossible date, an empty map key, a negative speed and an empty
    // error string. Each such entry is dropped on reading, yet the record still loads.
    WriteCoded("x.student_a",
               {"<_tvk_CDataUserInfo m_strUserName=\"x\" ><_tvk_CDataLessons >"
                "<_tvk_CDataOneLessonResults ><_tvk_CDataLessonResults m_tmLessonCompleted=\"13/45/2006\" >"
                "<m_mapAverageCharacterSpeed key=\"\" avg_speed=\"5\"></m_mapAverageCharacterSpeed>"
                "<m_mapAverageCharacterSpeed key=\"a\" avg_speed=\"-1\"></m_mapAverageCharacterSpeed>"
                "<m_mapErrorCharacters key=\"a\" errors=\"\"></m_mapErrorCharacters>"
                "</_tvk_CDataLessonResults></_tvk_CDataOneLessonResults></_tvk_CDataLessons>"
                "<_tvk_CDataSettings ></_tvk_CDataSettings></_tvk_CDataUserInfo>"});
    CDataUserInfo u;
    ASSERT_TRUE(u.LoadData("x.student_a"));
    const auto& r = u.m_arrDataLessons.at(0).m_arrDataOneLessonResults.at(0).m_arrLessonResults.at(0);
    EXPECT_TRUE(r.m_mapAverageCharacterSpeed.empty());
    EXPECT_TRUE(r.m_mapErrorCharacters.empty());
    // The impossible date leaves the completion time invalid.
    EXPECT_FALSE(r.m_tmLessonCompleted.IsValid());
    // A settings element without attributes gives the defaults.
    std::string a, b;
    WriteXml(u.m_dataSettings, a);
    WriteXml(CDataSettings(), b);
    EXPECT_EQ(a, b);
}

TEST_F(StudentRecordTest, StartTagOverTwoLinesParsesOnlyWithABlankAtTheJoin)
{
    // The container joins lines with no separator, so the trailing blank of the first line is all
    // that separates the two attributes. In file b the parser sees "b"m_strCity and fails.
    WriteCoded("a.student_a", {"<_tvk_CDataUserInfo m_strUserName=\"a\" ", "m_strCity=\"c\" >",
                               "</_tvk_CDataUserInfo>"});
    WriteCoded("b.student_a", {"<_tvk_CDataUserInfo m_strUserName=\"b\"", "m_strCity=\"c\" >",
                               "</_tvk_CDataUserInfo>"});
    CDataUserInfo a, b;
    EXPECT_TRUE(a.LoadData("a.student_a"));
    EXPECT_EQ(a.m_strCity, "c");
    EXPECT_FALSE(b.LoadData("b.student_a"));
    EXPECT_NE(Log().find("CDataUserInfo::LoadData - XML_Parse failed: "), std::string::npos);
}

TEST_F(StudentRecordTest, FileBrokenAfterTheHeadIsListedButCannotBeLoaded)
{
    // The head element is complete in the first line and the XML breaks after it. A listing
    // reading the head accepts the file, while a full load fails.
    WriteCoded("broken.student_a",
               {"<_tvk_CDataUserInfo m_strUserName=\"anna\" >", "<_tvk_CDataSettings <<<"});
    // A foreign file and a directory with the same extension must both be skipped.
    std::ofstream(m_dir / "students" / "foreign.student_a") << "not a coded file";
    fs::create_directories(m_dir / "students" / "dir.student_a");
    // A name that is not UTF-8 has no 8-bit form to save under again: left out and logged.
    fs::copy_file(m_dir / "students" / "broken.student_a", m_dir / "students" / "raw\xE4.student_a");
    std::vector<CDataUserInfo> heads;
    ASSERT_EQ(LoadArrayDataUserInfo(heads), 1);
    EXPECT_EQ(heads[0].m_strUserName, "anna");
    EXPECT_NE(Log().find("LoadArrayDataUserInfo cData.LoadData() failed"), std::string::npos);

    // A failed load must leave the file's bytes untouched.
    const std::string before = Bytes(m_dir / "students" / "broken.student_a");
    CDataUserInfo full;
    EXPECT_FALSE(full.LoadData("broken.student_a"));
    EXPECT_EQ(Bytes(m_dir / "students" / "broken.student_a"), before);
}

TEST_F(StudentRecordTest, ListedNameWithABackslashIsNotFollowedOutOfTheFolder)
{
    // On this file system a backslash is an ordinary byte of a name; in the program's paths
    // it is a separator, so "..\\x" would name a file beside the students folder.
    const std::vector<std::string> head = {"<_tvk_CDataUserInfo m_strUserName=\"outside\" >",
                                           "</_tvk_CDataUserInfo>"};
    // Here the backslash is part of a file name inside the students folder. A real record with the
    // same head lies one level up, so following the name as a path would find a student.
    WriteCoded("..\\outside.student_a", head);
    CData_tvkCoding c;
    for (const auto& l : head)
        c.AddLine(l);
    ASSERT_TRUE(testfiles::WriteCoded((m_dir / "outside.student_a").string(), c));

    std::vector<CDataUserInfo> heads;
    // Neither file may be listed.
    EXPECT_EQ(LoadArrayDataUserInfo(heads), 0);
    EXPECT_TRUE(heads.empty());
}

TEST_F(StudentRecordTest, CodedFileWithoutAStudentIsNotListedNorLoaded)
{
    // An empty container and one holding another element type are both valid containers, but
    // neither holds a student.
    WriteCoded("empty.student_a", {});
    WriteCoded("set.student_a", {"<_tvk_CDataConfigSet m_strName=\"x\" >", "</_tvk_CDataConfigSet>"});
    const std::string before = Bytes(m_dir / "students" / "set.student_a");
    std::vector<CDataUserInfo> heads;
    EXPECT_EQ(LoadArrayDataUserInfo(heads), 0);
    CDataUserInfo full;
    EXPECT_FALSE(full.LoadData("set.student_a"));
    EXPECT_NE(Log().find("CDataUserInfo::LoadData no _tvk_CDataUserInfo element"), std::string::npos);
    // The failed load leaves the file as it was.
    EXPECT_EQ(Bytes(m_dir / "students" / "set.student_a"), before);
}

TEST_F(StudentRecordTest, ClearPasswordOfAnOlderRecordIsReplacedByHashAtTheNextSave)
{
    // An older record keeps its password in clear, as the UTF-8 form of the 8-bit password that
    // CheckPassword is given.
    WriteCoded("old.student_a",
               {"<_tvk_CDataUserInfo m_strUserName=\"old\" m_strPassword=\"geheim\xC3\xA4\" >",
                "<_tvk_CDataSettings ></_tvk_CDataSettings></_tvk_CDataUserInfo>"});
    CDataUserInfo head;
    ASSERT_TRUE(head.LoadData("old.student_a", true));
    EXPECT_TRUE(head.HasPassword());
    EXPECT_TRUE(head.CheckPassword("geheim\xE4"));
    EXPECT_FALSE(head.CheckPassword("geheim"));
    // While a password exists, an empty input is rejected.
    EXPECT_FALSE(head.CheckPassword(""));

    CDataUserInfo full;
    ASSERT_TRUE(full.LoadData("old.student_a"));
    // After RememberPassword and a save, the file holds neither the clear attribute nor the
    // password text.
    full.RememberPassword("geheim\xE4");
    ASSERT_TRUE(full.SaveData());
    const std::string text = FileText("old.student_a");
    EXPECT_EQ(text.find("m_strPassword="), std::string::npos);
    EXPECT_EQ(text.find("geheim"), std::string::npos);
    // Salt and hash are stored as two characters per byte.
    EXPECT_EQ(full.m_strPasswordSalt.size(), 2u * kPasswordSaltBytes);
    EXPECT_EQ(full.m_strPasswordHash.size(), 2u * kPasswordHashBytes);

    CDataUserInfo again;
    ASSERT_TRUE(again.LoadData("old.student_a", true));
    EXPECT_TRUE(again.CheckPassword("geheim\xE4"));
    // The check is case-sensitive.
    EXPECT_FALSE(again.CheckPassword("Geheim\xE4"));
    // Once the hashed form has been saved, the clear-password flag no longer comes back on
    // loading.
    EXPECT_FALSE(again.m_bClearPasswordInFile);

    // Dropping the password leaves a record that accepts only an empty input.
    again.SetPassword("");
    ASSERT_TRUE(again.SaveData());
    CDataUserInfo none;
    ASSERT_TRUE(none.LoadData("old.student_a", true));
    EXPECT_FALSE(none.HasPassword());
    EXPECT_TRUE(none.CheckPassword(""));
    EXPECT_FALSE(none.CheckPassword("geheim\xE4"));
}

namespace {
// A disk that is full once nRoom bytes of new files have been written.
struct SFullDiskDevice : IStoreDevice
{
    // The room counts only writes that go through this device.
    explicit SFullDiskDevice(long long nRoom) : m_nRoom(nRoom) {}
    ssize_t Write(int fd, const void* pData, size_t nSize) override
    {
        // Once the room is used up, every write fails with ENOSPC, as a full disk reports.
        if (m_nRoom <= 0) {
            errno = ENOSPC;
            return -1;
        }
        // A write larger than the room is shortened to it, so the store first sees a short write
        // and the error only on its next call. With 100 bytes left, a 4096-byte write writes 100
        // and the next returns -1.
        const ssize_t w = IStoreDevice::Write(fd, pData, std::min<size_t>(nSize, static_cast<size_t>(m_nRoom)));
        if (w > 0)
            m_nRoom -= w;
        return w;
    }
    long long m_nRoom;
};
} // namespace

TEST_F(StudentRecordTest, FailedSaveKeepsTheOldFileAndReportsFalse)
{
    CDataUserInfo u = MakeStudent();
    ASSERT_TRUE(u.SaveData());
    const fs::path file = m_dir / "students" / FileNameToSystem(u.m_strFileName);
    const std::string before = Bytes(file);

    // Adding a third series makes the new record differ from the saved one, so matching bytes show
    // the old file was kept.
    u.m_arrDataLessons.push_back(u.m_arrDataLessons[0]);
    // 100 bytes is far less than the record needs.
    SFullDiskDevice full(100);
    CDataStore store(full);
    const SStoreResult result = u.SaveData(store);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.m_eFailure, EStoreFailure::kNoSpace);
    // StudentText is a message for the student; only its no-space wording is checked.
    EXPECT_NE(result.StudentText().find("kein Platz"), std::string::npos);
    EXPECT_EQ(Bytes(file), before);
    EXPECT_NE(Log().find("CDataUserInfo::SaveData cRedFile.SaveFile() failed: write "), std::string::npos);
    // No temporary or partial file is left beside the record.
    EXPECT_EQ(StudentFiles().size(), 1u);

    CDataUserInfo back;
    ASSERT_TRUE(back.LoadData(u.m_strFileName));
    // The reload gives the two series of the earlier successful save.
    EXPECT_EQ(back.m_arrDataLessons.size(), 2u);
}

TEST(Password, HashesAreSaltedAndVerified)
{
    // Each call draws a fresh salt, so hashing the same password twice gives different salts and
    // hashes.
    std::string s1, h1, s2, h2;
    ASSERT_TRUE(HashPassword("pw", s1, h1));
    ASSERT_TRUE(HashPassword("pw", s2, h2));
    EXPECT_NE(s1, s2);
    EXPECT_NE(h1, h2);
    EXPECT_TRUE(VerifyPassword("pw", s1, h1));
    // Verification needs the salt the hash was made with. A wrong or malformed salt, or a
    // shortened hash, fails.
    EXPECT_FALSE(VerifyPassword("pw", s2, h1));
    EXPECT_FALSE(VerifyPassword("pw", "zz", h1));
    EXPECT_FALSE(VerifyPassword("pw", s1, h1.substr(2)));
}
