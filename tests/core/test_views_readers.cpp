// Readers of the picture-set description files: keys.txt, hands.txt and the line readers.

#include "../shared/TestFiles.h"
#include "../shared/ViewTestFolder.h"
#include "ViewsFakeStore.h"
#include "data/DescriptionFile.h"
#include "views/DataHands.h"
#include "views/DataKeyTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Each test gets a new temporary program folder and picture store; set files go into the set's
// folder below the program's image folder, so the loaders find them by set name alone.
class PictureSetFiles : public ::testing::Test
{
protected:
    viewtest::CTempProgramFolder m_folder;
    CFakePictureStore m_store;

    std::string SetDir(const std::string& set) { return m_folder.File("image/" + set); }
    void Write(const std::string& set, const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(SetDir(set));
        // create_directories comes first because an ofstream does not make folders; binary mode
        // keeps "\r\n" as written, so each test decides the line endings the readers see.
        std::ofstream(SetDir(set) + "/" + name, std::ios::binary) << text;
    }
    // A picture file holds a single 'x'; the loads below succeed with such a file as the picture.
    void Picture(const std::string& set, const std::string& name) { Write(set, name, "x"); }
    std::string Log()
    {
        // The failure checks search this text for a message prefix, so earlier messages in the
        // same test do not disturb them.
        return testfiles::ReadFileBytes(m_folder.File("log/application.log"));
    }
};

// keys.txt holds only its first colour line here. The first three numbers give the plain variant
// and the next three the colour variant. When the second triple is incomplete, the colour variant
// repeats the first. When the first triple is incomplete, both variants keep the default. Text
// that is not a number reads as 0, and 300 keeps its low byte: 300 - 256 = 44.
TEST_F(PictureSetFiles, KeyColourLines)
{
    struct SCase
    {
        const char* line;
        STvkRgb plain;
        STvkRgb colour;
    } cases[] = {
        {"1:2:3:4:5:6:", {1, 2, 3}, {4, 5, 6}},
        {"1:2:3:", {1, 2, 3}, {1, 2, 3}},          // three numbers: both variants
        {"1:2:3:4:5:", {1, 2, 3}, {1, 2, 3}},      // incomplete second triple
        {"1:2:3:4::6:", {1, 2, 3}, {1, 2, 3}},
        {"1:2:", {239, 239, 239}, {239, 239, 239}}, // first triple missing: default kept
        {":2:3:", {239, 239, 239}, {239, 239, 239}},
        {"", {239, 239, 239}, {239, 239, 239}},
        {"a:b:c:", {0, 0, 0}, {0, 0, 0}},          // not numbers: 0
        {"300:2:3:", {44, 2, 3}, {44, 2, 3}},      // cut to a byte
    };
    for (const SCase& c : cases) {
        Write("s", "keys.txt", std::string(c.line) + "\r\n");
        CDataKeyTypes types;
        ASSERT_EQ(types.LoadKeyTypesInfo("s", m_store), 1) << c.line;
        EXPECT_EQ(types.Color(kKeyColorFaceNormal, false), c.plain) << c.line;
        EXPECT_EQ(types.Color(kKeyColorFaceNormal, true), c.colour) << c.line;
        // Only one colour line is present, yet the load returns 1 and the shift label colour keeps
        // its default.
        EXPECT_EQ(types.Color(kKeyColorShiftLabel, false), (STvkRgb{5, 20, 140})) << "missing line keeps its default";
        EXPECT_TRUE(types.m_arrKeyTypes.empty());
    }
}

// Six colour lines come first. Each later line is a key type: width, height, label x, label y,
// label width, label height and picture name, so the second type line yields 80, 40, 5, 6, 70, 30
// and k1.png.
TEST_F(PictureSetFiles, KeyTypesAfterTheColourLines)
{
    Picture("s", "k0.png");
    Picture("s", "k1.png");
    Write("s", "keys.txt", "1:1:1:\n2:2:2:\n3:3:3:\n4:4:4:\n5:5:5:\n6:6:6:\n"
                           "40:41:4:3:32:33:k0.png:\n80:40:5:6:70:30:k1.png:\n");
    CDataKeyTypes types;
    ASSERT_EQ(types.LoadKeyTypesInfo("s", m_store), 1);
    ASSERT_EQ(types.m_arrKeyTypes.size(), 2u);
    const SKeyType& t = types.m_arrKeyTypes[1];
    EXPECT_EQ(std::vector<int32_t>({t.m_nWidth, t.m_nHeight, t.m_nLabelX, t.m_nLabelY, t.m_nLabelWidth, t.m_nLabelHeight}),
              std::vector<int32_t>({80, 40, 5, 6, 70, 30}));
    // The store is asked for the picture by the set folder plus the name, with the format taken
    // from the extension.
    EXPECT_EQ(m_store.m_arrPaths[1], SetDir("s") + "/k1.png");
    EXPECT_EQ(m_store.m_arrFormats[1], "png");
    // The sixth colour line feeds kKeyColorAltShiftLabel; with only three numbers, its colour
    // variant is also 6, 6, 6.
    EXPECT_EQ(types.Color(kKeyColorAltShiftLabel, true), (STvkRgb{6, 6, 6}));
}

// Six empty lines keep every colour at its default and the first type line is valid, so only the
// second type line decides. Five fields give the format message; a picture absent from the folder
// gives the picture message. Either one makes the whole load return 0.
TEST_F(PictureSetFiles, KeyTypeFailuresStopTheLoad)
{
    struct SCase
    {
        const char* typeLine;
        const char* logged;
    } cases[] = {
        {"40:40:4:3:32:", "CDataKeyTypes::LoadKeyTypesInfo Format failed in file: "},
        {"40:40:4:3:32:33:missing.png:", "CDataKeyTypes::LoadKeyTypesInfo Load picture failed. File: "},
    };
    Picture("s", "k0.png");
    for (const SCase& c : cases) {
        Write("s", "keys.txt", std::string("\n\n\n\n\n\n40:40:4:3:32:33:k0.png:\n") + c.typeLine + "\n");
        CDataKeyTypes types;
        EXPECT_EQ(types.LoadKeyTypesInfo("s", m_store), 0) << c.typeLine;
        EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
    }
    CDataKeyTypes types;
    // A set folder that does not exist also returns 0, with the plain error message.
    EXPECT_EQ(types.LoadKeyTypesInfo("nowhere", m_store), 0);
    EXPECT_NE(Log().find("CDataKeyTypes::LoadKeyTypesInfo error: "), std::string::npos);
}

// hands.txt holds the left hand's x and picture, then the right hand's, then the transparent
// colour, then ten overlay lines of x, y, picture and colour picture. Line f gives x = f and y =
// 2f, so overlay 7 sits at 7, 14.
TEST_F(PictureSetFiles, HandsWithOverlays)
{
    for (const char* name : {"l.png", "r.png", "p.png", "c.png"})
        Picture("s", name);
    std::string text = "30:l.png:\r\n400:r.png:\r\n255:0:255:\r\n";
    for (int f = 0; f < 10; ++f)
        text += std::to_string(f) + ":" + std::to_string(2 * f) + ":p.png:c.png:\r\n";
    Write("s", "hands.txt", text);
    CDataHands hands;
    ASSERT_EQ(hands.LoadHandsInfo("s", m_store), 1);
    EXPECT_EQ(hands.m_nLeftX, 30);
    EXPECT_EQ(hands.m_nRightX, 400);
    EXPECT_EQ(hands.m_rgbTransparent, (STvkRgb{255, 0, 255}));
    ASSERT_EQ(hands.m_arrOverlays.size(), 10u);
    EXPECT_EQ(hands.m_arrOverlays[7].m_nX, 7);
    EXPECT_EQ(hands.m_arrOverlays[7].m_nY, 14);
    // Both overlay pictures get the transparent colour; the hands do not.
    EXPECT_EQ(m_store.m_mapTransparent.size(), 20u);
    EXPECT_EQ(m_store.m_mapTransparent.count(hands.m_nLeftPicture), 0u);
    EXPECT_EQ(m_store.m_mapTransparent[hands.m_arrOverlays[9].m_nColorPicture], (STvkRgb{255, 0, 255}));
}

// Unlike keys.txt, hands.txt has no lenient lines. An empty file or one that ends early still
// loads, but a line with too few fields fails: a colour of two numbers, which keys.txt would
// accept, or an overlay without its colour picture.
TEST_F(PictureSetFiles, HandsEdgeCases)
{
    Picture("s", "l.png");
    struct SCase
    {
        const char* text;
        int32_t result;
        const char* logged;
    } cases[] = {
        {"", 1, nullptr},                           // empty file: loads, no pictures
        {"30:l.png:\n", 1, nullptr},                // missing lines at the end are no error
        {"30\n", 0, "CDataHands::LoadHandsInfo Format failed in file: "},
        {"30:l.png:\n40:l.png:\n1:2:\n", 0, "CDataHands::LoadHandsInfo Format failed in file: "},
        {"30:nope.png:\n", 0, "CDataHands::LoadHandsInfo Load picture failed. File: "},
        {"30:l.png:\n40:l.png:\n1:1:1:\n5:5:l.png:\n", 0, "CDataHands::LoadHandsInfo Format failed in file: "},
    };
    for (const SCase& c : cases) {
        Write("s", "hands.txt", c.text);
        CDataHands hands;
        EXPECT_EQ(hands.LoadHandsInfo("s", m_store), c.result) << c.text;
        if (c.logged) {
            EXPECT_NE(Log().find(c.logged), std::string::npos) << c.text;
        }
    }
    CDataHands hands;
    // A missing set folder is logged with the Exception error message and returns 0.
    EXPECT_EQ(hands.LoadHandsInfo("nowhere", m_store), 0);
    EXPECT_NE(Log().find("CDataHands::LoadHandsInfo Exception error: "), std::string::npos);
}

// The readers share one open file, and each call takes the next line whether it succeeds or fails.
// The failed colour line is consumed before ReadIntLine sees "  42xyz", which reads as 42 with the
// leading blanks and trailing letters ignored.
TEST_F(PictureSetFiles, LineReaders)
{
    Picture("s", "tile.PNG");
    Picture("s", "tile.bmp");
    Write("s", "d.txt", "10:20:30:\r\n10:20\r\n  42xyz\r\ntile.PNG\r\ntile.bmp\r\npng\r\nmissing.gif\r\n");
    CDescriptionFile file;
    std::string error;
    const std::string path = SetDir("s") + "/d.txt";
    ASSERT_TRUE(file.Open(path, error));

    STvkRgb rgb;
    ASSERT_TRUE(ReadColorLine(file, rgb, error));
    EXPECT_EQ(rgb, (STvkRgb{10, 20, 30}));
    EXPECT_FALSE(ReadColorLine(file, rgb, error));
    EXPECT_EQ(error, "Format failed in file: " + path + " line: 20\r\n");
    int32_t n = 0;
    ASSERT_TRUE(ReadIntLine(file, n, error));
    EXPECT_EQ(n, 42);
    int32_t handle = -1;
    // tile.PNG is accepted and stored with the format "png", so upper-case extensions pass.
    EXPECT_TRUE(ReadPictureLine(file, "s", m_store, handle, error)) << error;
    EXPECT_EQ(m_store.m_arrFormats.back(), "png");
    // bmp is refused as an extension, and a name without a dot gives an empty extension. gif
    // passes the extension check, but the file is absent, so the message names the full path.
    EXPECT_FALSE(ReadPictureLine(file, "s", m_store, handle, error));
    EXPECT_EQ(error, "Load picture failed. Unknown extension: bmp line: tile.bmp\r\n");
    EXPECT_FALSE(ReadPictureLine(file, "s", m_store, handle, error));
    EXPECT_EQ(error, "Load picture failed. Unknown extension:  line: png\r\n");
    EXPECT_FALSE(ReadPictureLine(file, "s", m_store, handle, error));
    EXPECT_EQ(error, "Load picture failed. File: " + SetDir("s") + "/missing.gif line: missing.gif\r\n");
    // With every line read, the next read fails with the message that another line was expected.
    EXPECT_FALSE(ReadIntLine(file, n, error));
    EXPECT_EQ(error, "Format failed in file: " + path + " >> next line is expected\r\n");
}

// The shipped sets standard and contrast must load completely: 60 key types that come in pairs of
// equal width and height, and ten hand overlays.
TEST_F(PictureSetFiles, ShippedSetsLoadCompletely)
{
    for (const char* set : {"standard", "contrast"}) {
        CDataKeyTypes types;
        ASSERT_EQ(types.LoadKeyTypesInfo(set, m_store), 1) << set;
        EXPECT_EQ(types.m_arrKeyTypes.size(), 60u) << "52 key types of the 58-key tables and 8 of the ISO tables";
        for (size_t t = 0; t + 1 < types.m_arrKeyTypes.size(); t += 2) {
            EXPECT_EQ(types.m_arrKeyTypes[t].m_nWidth, types.m_arrKeyTypes[t + 1].m_nWidth);
            EXPECT_EQ(types.m_arrKeyTypes[t].m_nHeight, types.m_arrKeyTypes[t + 1].m_nHeight);
        }
        CDataHands hands;
        ASSERT_EQ(hands.LoadHandsInfo(set, m_store), 1) << set;
        EXPECT_EQ(hands.m_arrOverlays.size(), 10u);
    }
}

} // namespace
