/*
 * Checks the Windows-1250 table: bytes to Unicode code points and to UTF-8 and back, refusal of
 * characters the code page lacks, and the byte-wise letter-case functions.
 */
#include "common/Cp1250.h"

#include <gtest/gtest.h>

// The code-page table as the tutor's windows use it: every byte to Unicode and back.
TEST(Cp1250Table, EveryByteSurvivesTheRoundTripThroughUtf8)
{
    std::string all;
    // Byte 0 is left out of the string; the per-byte loop below covers it.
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
    // Byte 0x81 has no character of its own and maps to U+0081 in both directions.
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
    // A character outside the code page and a cut-off UTF-8 sequence both fail, and out is not
    // touched.
    EXPECT_FALSE(Utf8ToCp1250("\xC3\xA0", out));
    EXPECT_FALSE(Utf8ToCp1250("\xC3", out));
    EXPECT_EQ(out, "unchanged");
}

// Letter case: every upper-case letter has its Unicode lower-case partner (one code point
// further in Latin Extended-A, 0x20 further in Latin-1); other bytes are no letters.
TEST(Cp1250Table, LetterCase)
{
    int nUpper = 0;
    for (int b = 0; b < 256; ++b) {
        const auto ch = static_cast<unsigned char>(b);
        if (!Cp1250IsUpper(ch)) {
            EXPECT_EQ(Cp1250ToLower(ch), ch) << b;
            continue;
        }
        ++nUpper;
        const unsigned char lower = Cp1250ToLower(ch);
        EXPECT_TRUE(Cp1250IsLower(lower)) << b;
        const uint32_t up = Cp1250ToUnicode(ch), low = Cp1250ToUnicode(lower);
        // For example, 0xC4 gives U+00C4 and its partner U+00E4 is 0x20 higher; 0x8A gives U+0160
        // and its partner U+0161 is one higher.
        EXPECT_TRUE(low - up == (up < 0x100 ? 0x20u : 1u)) << b;
    }
    EXPECT_EQ(nUpper, 26 + 10 + 30);
    struct Case { const char* a; const char* b; bool equal; };
    const Case cases[] = {
        {"J\xFCrgen", "j\xFCrgen", true}, {"J\xDCRGEN", "j\xFCrgen", true}, {"\x8A\x8E\xC8", "\x9A\x9E\xE8", true},
        {"stra\xDF" "e", "STRASSE", false}, {"anna", "anna2", false}, {"1+1", "1+1", true}, {"\xD7", "\xF7", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp1250EqualNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_TRUE(Cp1250IsLower(0xDF));
    EXPECT_FALSE(Cp1250IsUpper('1'));
}
