/*
 * Checks CTvkDateTime's US and German formatting, its parsing of the US form, and its validity and
 * ordering rules. The parse test also does a round trip through FormatUS and ParseUS, and the last
 * test does one through ToTimeT and FromTimeT. A default-constructed value is invalid, formats as
 * an empty string and sorts before every valid time.
 */
#include "common/DateTime.h"

#include <gtest/gtest.h>

TEST(DateTime, FormatsBothForms)
{
    const CTvkDateTime t(2005, 8, 5, 7, 8, 9);
    ASSERT_TRUE(t.IsValid());
    EXPECT_EQ(t.FormatUS(), "08/05/2005 07:08:09");
    EXPECT_EQ(t.FormatGerman(), "05.08.2005 07:08:09");
    EXPECT_EQ(CTvkDateTime().FormatUS(), "");
    EXPECT_EQ(CTvkDateTime(1973, 1, 1, 1, 1, 1).Format("%Y-%m-%d %% %y"), "1973-01-01 % 73");
}

TEST(DateTime, ParsesTheUsForm)
{
    struct Case { const char* text; bool valid; CTvkDateTime expected; };
    const Case cases[] = {
        {"08/05/2005 07:08:09", true, CTvkDateTime(2005, 8, 5, 7, 8, 9)},
        {"  8/5/2005 7:08:09 ", true, CTvkDateTime(2005, 8, 5, 7, 8, 9)},
        {"12/31/1999 11:59 PM", true, CTvkDateTime(1999, 12, 31, 23, 59, 0)},
        {"1/1/2000 12:00:00 AM", true, CTvkDateTime(2000, 1, 1, 0, 0, 0)},
        {"02/29/2004", true, CTvkDateTime(2004, 2, 29, 0, 0, 0)},
        {"01/01/05 01:01:01", true, CTvkDateTime(2005, 1, 1, 1, 1, 1)},
        {"02/29/2005 00:00:00", false, {}},  // no leap year
        {"13/01/2005 00:00:00", false, {}},
        {"05.08.2005 07:08:09", false, {}},  // German order is not read back
        {"08/05/2005 24:00:00", false, {}},
        {"08/05/2005 07:08:09 x", false, {}},
        {"", false, {}},
        {"Invalid DateTime", false, {}},
    };
    for (const Case& c : cases) {
        // t starts as a valid date so that a failed parse shows up as a loss of validity, and does
        // not just leave the old value standing. IsValid must then match what ParseUS returned.
        CTvkDateTime t(2001, 1, 1, 0, 0, 0);
        EXPECT_EQ(t.ParseUS(c.text), c.valid) << c.text;
        EXPECT_EQ(t.IsValid(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(t, c.expected) << c.text;
        }
    }
    // Round trip through the stored form.
    CTvkDateTime back;
    const CTvkDateTime t(2026, 12, 14, 23, 0, 59);
    ASSERT_TRUE(back.ParseUS(t.FormatUS()));
    EXPECT_EQ(back, t);
}

TEST(DateTime, ValidityAndOrder)
{
    EXPECT_FALSE(CTvkDateTime().IsValid());
    EXPECT_FALSE(CTvkDateTime(2005, 4, 31, 0, 0, 0).IsValid());
    EXPECT_TRUE(CTvkDateTime(2000, 2, 29, 23, 59, 59).IsValid());
    // 1900 is divisible by 100 but not by 400, so it has no February 29. The 2000 above is
    // divisible by 400, so it does.
    EXPECT_FALSE(CTvkDateTime(1900, 2, 29, 0, 0, 0).IsValid());
    EXPECT_LT(CTvkDateTime(1973, 1, 1, 1, 1, 1), CTvkDateTime(1973, 1, 1, 1, 1, 2));
    EXPECT_LT(CTvkDateTime(), CTvkDateTime(1973, 1, 1, 1, 1, 1));
    EXPECT_TRUE(CTvkDateTime::GetCurrentTime().IsValid());
    const CTvkDateTime t(2010, 6, 15, 12, 30, 0);
    // ToTimeT's result is cast to std::time_t before it goes back through FromTimeT, and the value
    // must come back unchanged.
    EXPECT_EQ(CTvkDateTime::FromTimeT(static_cast<std::time_t>(t.ToTimeT())), t);
}
