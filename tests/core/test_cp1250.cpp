#include "common/Cp1250.h"

#include <gtest/gtest.h>

// The code-page table as the tutor's windows use it: every byte to Unicode and back.
TEST(Cp1250Table, EveryByteSurvivesTheRoundTripThroughUtf8)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    std::string back;
    ASSERT_TRUE(Utf8ToCp1250(Cp1250ToUtf8(all), back));
    EXPECT_EQ(back, all);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(UnicodeToCp1250(Cp1250ToUnicode(static_cast<unsigned char>(b))), b) << b;
}

TEST(Cp1250Table, KnownCharacters)
{
    struct Case
    {
        unsigned char byte;
        uint32_t cp;
    };
    const Case cases[] = {
        {'A', 'A'},     {0x80, 0x20AC}, {0xC4, 0x00C4}, {0xD6, 0x00D6}, {0xDC, 0x00DC}, {0xE4, 0x00E4},
        {0xF6, 0x00F6}, {0xFC, 0x00FC}, {0xDF, 0x00DF}, {0x8A, 0x0160}, {0x9E, 0x017E}, {0xE8, 0x010D},
        {0xB9, 0x0105}, {0xFF, 0x02D9}, {0x84, 0x201E}, {0x93, 0x201C}, {0x81, 0x0081},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1250ToUnicode(c.byte), c.cp) << int(c.byte);
        EXPECT_EQ(UnicodeToCp1250(c.cp), c.byte) << int(c.byte);
    }
    EXPECT_EQ(UnicodeToCp1250(0x00E0), -1); // a grave is not in Windows-1250
    EXPECT_EQ(UnicodeToCp1250(0x1F600), -1);
    std::string out = "unchanged";
    EXPECT_FALSE(Utf8ToCp1250("\xC3\xA0", out));
    EXPECT_FALSE(Utf8ToCp1250("\xC3", out));
    EXPECT_EQ(out, "unchanged");
}
