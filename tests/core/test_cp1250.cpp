#include "common/Cp1250.h"

#include <gtest/gtest.h>

TEST(Cp1250, EveryByteSurvivesTheRoundTripThroughUtf8)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Cp1250ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToCp1250(utf8), all);
}

TEST(Cp1250, KnownCharacters)
{
    struct Case
    {
        unsigned char byte;
        char32_t cp;
    };
    const Case cases[] = {
        {'A', U'A'},      {0x80, U'\u20AC'}, {0xC4, U'\u00C4'}, {0xD6, U'\u00D6'},
        {0xDC, U'\u00DC'}, {0xE4, U'\u00E4'}, {0xF6, U'\u00F6'}, {0xFC, U'\u00FC'},
        {0xDF, U'\u00DF'}, {0x8A, U'\u0160'}, {0x9E, U'\u017E'}, {0xE8, U'\u010D'},
        {0xB9, U'\u0105'}, {0xFF, U'\u02D9'}, {0x84, U'\u201E'}, {0x93, U'\u201C'},
        {0x81, U'\u0081'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1250ToUnicode(c.byte), c.cp) << int(c.byte);
        char ch = 0;
        ASSERT_TRUE(UnicodeToCp1250(c.cp, ch)) << int(c.byte);
        EXPECT_EQ(static_cast<unsigned char>(ch), c.byte);
    }
}

TEST(Cp1250, CharactersOutsideTheCodePageAreReplaced)
{
    char ch = 0;
    EXPECT_FALSE(UnicodeToCp1250(U'\u00E0', ch)); // a grave: not in Windows-1250
    EXPECT_FALSE(UnicodeToCp1250(U'\U0001F600', ch));
    EXPECT_EQ(Utf8ToCp1250("\xC3\xA0x"), "?x");
    EXPECT_EQ(Utf8ToCp1250("\xC3\xA0x", 0), "x");
    EXPECT_EQ(Utf8ToCp1250("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"), "Gr\xFC\xDF" "e \x80");
}

TEST(Cp1250, MalformedUtf8)
{
    const char* bad[] = {"\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xFF", "a\x80"};
    for (const char* s : bad) {
        EXPECT_FALSE(IsValidUtf8(s)) << s;
        EXPECT_EQ(Utf8ToCp1250(s, 0).find('\x80'), std::string::npos);
    }
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("\xEF\xBB\xBF\xC3\xA4"));
    EXPECT_EQ(Utf8ToCp1250("\xC3"), "?");
}
