// The sets the settings pages offer (".images", ".sound", ".metronome" beside their folders),
// the picture page's store step and the font page's size conversions.

#include "../shared/TestFiles.h"
#include "../shared/ViewTestFolder.h"
#include "common/Fields.h"
#include "data/DescriptionFile.h"
#include "views/SettingsSets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr TvkColorRef Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}

class SetFolders : public ::testing::Test
{
protected:
    SetFolders()
    {
        // Start from empty kind folders: the tests build the sets they need.
        for (const char* sub : {"image", "sound", "metronome"}) {
            std::filesystem::remove_all(m_folder.File(sub));
            std::filesystem::create_directories(m_folder.File(sub));
        }
    }
    void Set(ESetKind kind, const std::string& name, const std::string* pText)
    {
        const std::string dir = m_folder.File(std::string(SetFolder(kind)) + "/" + name);
        std::filesystem::create_directories(dir);
        if (pText)
            std::ofstream(m_folder.File(std::string(SetFolder(kind)) + "/" + name + SetExtension(kind)),
                          std::ios::binary)
                << *pText;
    }
    void Set(ESetKind kind, const std::string& name, const std::string& text) { Set(kind, name, &text); }
    std::string Log() { return testfiles::ReadFileBytes(m_folder.File("log/application.log")); }
    static std::string Record(const std::string& folder, const std::string& shown)
    {
        std::string s = folder + "\r\n" + shown + "\r\n";
        for (int i = 2; i < 10; ++i)
            s += "x\r\n";
        return s;
    }

    viewtest::CTempProgramFolder m_folder;
};

TEST_F(SetFolders, SoundRecordsOneEntryPerRecord)
{
    Set(ESetKind::Sounds, "klick", Record("klick", "Klick A") + Record("KLICK", "Klick B"));
    Set(ESetKind::Sounds, "leise", Record("leise", "Leise"));
    SSetOffer offer;
    OfferSets(ESetKind::Sounds, "leise", "CPropPageEditorSound::OnInitDialog", offer);
    EXPECT_TRUE(offer.m_bRead);
    ASSERT_EQ(offer.m_arrEntries.size(), 3u);
    EXPECT_EQ(offer.m_arrEntries[0].m_strShownName, "Klick A");
    EXPECT_EQ(offer.m_arrEntries[1].m_strShownName, "Klick B");
    // Both records choose the folder as the file names it (the case check is only a check).
    EXPECT_EQ(offer.m_arrFolderNames[offer.m_arrEntries[0].m_nSet], "klick");
    EXPECT_EQ(offer.m_arrFolderNames[offer.m_arrEntries[1].m_nSet], "KLICK");
    EXPECT_EQ(offer.m_nCurrentSet, offer.m_arrEntries[2].m_nSet);
    EXPECT_TRUE(offer.m_arrColors.empty());
}

TEST_F(SetFolders, FilesThatFailOrAddNothing)
{
    struct SCase
    {
        const char* name;
        std::string text;
        bool bHasFile;
        size_t nEntries;
        bool bRead;
        const char* log;
    } cases[] = {
        {"empty file adds nothing, counts as read", "", true, 0, true, nullptr},
        {"missing file", "", false, 0, false, "CPropPageEditorMetronom::OnInitDialog > file exception > "},
        {"first line names another folder", Record("andere", "Andere"), true, 0, false,
         "CPropPageEditorMetronom::OnInitDialog > Wrong format of config file: takt"},
        {"second record names another folder: the first stays", Record("takt", "Takt") + Record("x", "X"), true, 1,
         false, "Wrong format of config file: takt"},
        {"text after the last LF is not a line", "takt\nTakt", true, 0, true, nullptr},
        {"LF only", "takt\nTakt\n", true, 1, true, nullptr},
    };
    for (const SCase& c : cases) {
        std::filesystem::remove_all(m_folder.File("metronome"));
        std::filesystem::remove(m_folder.File("log/application.log"));
        Set(ESetKind::Metronomes, "takt", c.bHasFile ? &c.text : nullptr);
        SSetOffer offer;
        OfferSets(ESetKind::Metronomes, "takt", "CPropPageEditorMetronom::OnInitDialog", offer);
        EXPECT_EQ(offer.m_arrEntries.size(), c.nEntries) << c.name;
        EXPECT_EQ(offer.m_arrFolderNames.size(), c.nEntries) << c.name;
        EXPECT_EQ(offer.m_bRead, c.bRead) << c.name;
        EXPECT_EQ(offer.m_nCurrentSet, c.nEntries ? 0 : -1) << c.name;
        if (c.log)
            EXPECT_NE(Log().find(c.log), std::string::npos) << c.name << ": " << Log();
        else
            EXPECT_EQ(Log().find("OnInitDialog"), std::string::npos) << c.name;
    }
}

TEST_F(SetFolders, MissingKindFolderAndPlainFilesAreNotSets)
{
    std::filesystem::remove_all(m_folder.File("sound"));
    SSetOffer offer;
    OfferSets(ESetKind::Sounds, "standard", "P", offer);
    EXPECT_FALSE(offer.m_bRead);
    EXPECT_TRUE(offer.m_arrEntries.empty());
    // A description file without its folder is not offered.
    std::filesystem::create_directories(m_folder.File("sound"));
    std::ofstream(m_folder.File("sound/lose.sound")) << Record("lose", "Lose");
    OfferSets(ESetKind::Sounds, "standard", "P", offer);
    EXPECT_FALSE(offer.m_bRead);
    EXPECT_TRUE(offer.m_arrEntries.empty());
}

TEST_F(SetFolders, OverlongFileIsCutAt512000Bytes)
{
    // Whole records up to the limit; the last unread line is padded so that the next record's
    // folder line ends on byte 512000 and its shown name lies beyond.
    const size_t nLimit = CDescriptionFile::kMaxSetDescriptionBytes;
    const std::string record = Record("gross", "G");
    const size_t nRecords = (nLimit - 200) / record.size();
    std::string text;
    for (size_t i = 0; i < nRecords; ++i)
        text += record;
    const std::string next = "gross\n";
    text.insert(text.size() - 2, nLimit - next.size() - text.size(), 'x');
    ASSERT_EQ(text.size() + next.size(), nLimit);
    text += next + "Zuletzt\n";
    Set(ESetKind::Sounds, "gross", text);
    SSetOffer offer;
    OfferSets(ESetKind::Sounds, "gross", "P", offer);
    EXPECT_TRUE(offer.m_bRead);
    ASSERT_EQ(offer.m_arrEntries.size(), nRecords);
    EXPECT_EQ(offer.m_arrEntries.back().m_strShownName, "G");
    // Eight bytes less padding: the shown name's line end falls inside and the record counts.
    text.erase(text.size() - next.size() - 8 - 2 - 8, 8);
    Set(ESetKind::Sounds, "gross", text);
    OfferSets(ESetKind::Sounds, "gross", "P", offer);
    ASSERT_EQ(offer.m_arrEntries.size(), nRecords + 1);
    EXPECT_EQ(offer.m_arrEntries.back().m_strShownName, "Zuletzt");
}

TEST_F(SetFolders, PictureColours)
{
    const SetColors defaults = DefaultSetColors();
    EXPECT_EQ(defaults[kSetColorText], Rgb(0, 0, 128));
    EXPECT_EQ(defaults[kSetColorErrors], Rgb(255, 102, 0));
    struct SCase
    {
        const char* name;
        std::string text;
        SetColors expected;
    } cases[] = {
        {"only the two name lines: six defaults", "bunt\r\nBunt\r\n", defaults},
        {"all six", "bunt\r\nBunt\r\n1:2:3:\r\n4:5:6:\r\n7:8:9:\r\n10:11:12:\r\n13:14:15:\r\n16:17:18:\r\n",
         {Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9), Rgb(10, 11, 12), Rgb(13, 14, 15), Rgb(16, 17, 18)}},
        {"a line with a leading colon keeps its default", "bunt\nBunt\n1:2:3:\n:5:6:\n7:8:9:\n",
         {Rgb(1, 2, 3), defaults[1], Rgb(7, 8, 9), defaults[3], defaults[4], defaults[5]}},
    };
    for (const SCase& c : cases) {
        Set(ESetKind::Pictures, "bunt", c.text);
        SSetOffer offer;
        OfferSets(ESetKind::Pictures, "bunt", "CPropPageEditorWindows::OnInitDialog", offer);
        ASSERT_EQ(offer.m_arrColors.size(), 1u) << c.name;
        EXPECT_EQ(offer.m_arrColors[0], c.expected) << c.name;
    }
}

TEST_F(SetFolders, PictureFileNamingAnotherFolderAddsNoColours)
{
    Set(ESetKind::Pictures, "aaa", "zzz\nFalsch\n1:1:1:\n");
    Set(ESetKind::Pictures, "bbb", "bbb\nRichtig\n2:2:2:\n");
    SSetOffer offer;
    OfferSets(ESetKind::Pictures, "standard", "CPropPageEditorWindows::OnInitDialog", offer);
    EXPECT_TRUE(offer.m_bRead);
    ASSERT_EQ(offer.m_arrEntries.size(), 1u);
    ASSERT_EQ(offer.m_arrColors.size(), 1u);
    EXPECT_EQ(offer.m_arrFolderNames[0], "bbb");
    EXPECT_EQ(offer.m_arrColors[0][kSetColorText], Rgb(2, 2, 2));
    EXPECT_EQ(offer.m_nCurrentSet, -1);
    EXPECT_NE(Log().find("CPropPageEditorWindows::OnInitDialog > Wrong format of config file: aaa"),
              std::string::npos);
}

TEST_F(SetFolders, FolderNameWithUmlautIsOfferedInTheRecordsForm)
{
    // On disk the folder name is UTF-8; its description file and the student's record hold
    // the 8-bit name, and the sound player builds the path from that.
    const std::string cp1250 = "Kl\xE4nge";
    Set(ESetKind::Sounds, "Kl\xC3\xA4nge", Record(cp1250, "Kl\xE4nge leise"));
    Set(ESetKind::Sounds, "leise", Record("leise", "Leise"));
    SSetOffer offer;
    OfferSets(ESetKind::Sounds, cp1250, "CPropPageEditorSound::OnInitDialog", offer);
    ASSERT_EQ(offer.m_arrEntries.size(), 2u);
    ASSERT_GE(offer.m_nCurrentSet, 0);
    EXPECT_EQ(offer.m_arrFolderNames[static_cast<size_t>(offer.m_nCurrentSet)], cp1250);
    EXPECT_EQ(Log().find("Wrong format"), std::string::npos);
    EXPECT_EQ(Log().find("file exception"), std::string::npos);
}

TEST_F(SetFolders, PictureStoreStep)
{
    Set(ESetKind::Pictures, "erst", "erst\nErst\n1:1:1:\n");
    Set(ESetKind::Pictures, "zweit", "zweit\nZweit\n2:2:2:\n3:3:3:\n4:4:4:\n5:5:5:\n6:6:6:\n7:7:7:\n");
    CDataSettings s;
    s.m_strGraphicType = "erst";
    s.m_nColorText = Rgb(99, 99, 99);
    SSetOffer offer;
    OfferSets(ESetKind::Pictures, s.m_strGraphicType, "P", offer);
    int32_t nRemembered = offer.m_nCurrentSet;
    ASSERT_EQ(nRemembered, 0);
    // Keeping the current set leaves colours changed elsewhere alone.
    StorePictureSetChoice(offer, 0, nRemembered, s);
    EXPECT_EQ(s.m_nColorText, Rgb(99, 99, 99));
    // No choice: nothing.
    StorePictureSetChoice(offer, -1, nRemembered, s);
    EXPECT_EQ(s.m_strGraphicType, "erst");
    // Another set: its name and colours.
    StorePictureSetChoice(offer, 1, nRemembered, s);
    EXPECT_EQ(nRemembered, -1);
    EXPECT_EQ(s.m_strGraphicType, "zweit");
    EXPECT_EQ(s.m_nColorText, Rgb(2, 2, 2));
    EXPECT_EQ(s.m_nColorBackground2, Rgb(7, 7, 7));
    // The text colour changed on the font page; leaving the picture page again sets it back.
    s.m_nColorText = Rgb(50, 60, 70);
    StorePictureSetChoice(offer, 1, nRemembered, s);
    EXPECT_EQ(s.m_nColorText, Rgb(2, 2, 2));
    // Back to the first set: the first set's colours, defaults where its file has none.
    StorePictureSetChoice(offer, 0, nRemembered, s);
    EXPECT_EQ(s.m_strGraphicType, "erst");
    EXPECT_EQ(s.m_nColorText, Rgb(1, 1, 1));
    EXPECT_EQ(s.m_nColorErrors, DefaultSetColors()[kSetColorErrors]);
}

TEST(FontSizes, HeightAndSizeAtTwoResolutions)
{
    const auto& entries = FontSizeEntries();
    ASSERT_EQ(entries.size(), 7u);
    struct SCase
    {
        int32_t nHeight;
        int32_t nDpi;
        int32_t nPoints;
        int32_t nExactEntry; // -1: no entry begins with the points
        int32_t nChosenEntry;
    } cases[] = {
        {-19, 96, 14, 2, 2},   // the default font: "14"
        {-19, 120, 11, -1, 1}, // no entry begins with "11": the nearest, "12", not height 0
        {-12, 96, 9, 0, 0},    // "9" is the first entry, found after wrapping
        {-48, 96, 36, 6, 6},
        {-21, 96, 15, -1, 2},  // no entry: the nearest, 14
        {-22, 96, 16, -1, 2},  // between 14 and 18: the smaller
        {-100, 96, 75, -1, 6}, // beyond the list: 36
        {0, 96, 0, -1, 0},     // height 0: the smallest
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(FontPointsFromHeight(c.nHeight, c.nDpi), c.nPoints) << c.nHeight << "@" << c.nDpi;
        EXPECT_EQ(FindFontSizeEntry(entries, c.nPoints), c.nExactEntry) << c.nHeight << "@" << c.nDpi;
        EXPECT_EQ(FontSizeEntryForHeight(entries, c.nHeight, c.nDpi), c.nChosenEntry) << c.nHeight << "@" << c.nDpi;
    }
    EXPECT_NE(FontHeightFromPoints(AtoiLike(entries[1]), 120), 0);
    // Size to height: -MulDiv(size, dpi, 72), rounded.
    EXPECT_EQ(FontHeightFromPoints(14, 96), -19);
    EXPECT_EQ(FontHeightFromPoints(12, 120), -20);
    EXPECT_EQ(FontHeightFromPoints(9, 96), -12);
    EXPECT_EQ(FontHeightFromPoints(0, 96), 0);
    EXPECT_EQ(FontPointsFromHeight(-19, 0), 0);
    // A prefix counts: 1 point finds "12" (after the first entry).
    EXPECT_EQ(FindFontSizeEntry(entries, 1), 1);
}

} // namespace
