/*
 * Checks FormatTimeSpan against a table of second counts and format strings, covering hour
 * rollover, the day field, doubled and unknown percent signs, and the one-argument call.
 */
#include "data/TimeSpanFormat.h"

#include <gtest/gtest.h>

TEST(TimeSpanFormat, Table)
{
    struct Case
    {
        int64_t seconds;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {0, "%H:%M:%S", "00:00:00"},
        {1800, "%H:%M:%S", "00:30:00"},       // a 30-minute limit
        {3661, "%H:%M:%S", "01:01:01"},
        {86399, "%H:%M:%S", "23:59:59"},
        {90061, "%H:%M:%S", "01:01:01"},      // whole days are dropped
        {90061, "%D %H:%M:%S", "1 01:01:01"},
        {59, " %H:%M:%S", " 00:00:59"},
        {61, "100%% %S", "100% 01"},
        {5, "%X%", "%X%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTimeSpan(c.seconds, c.format), c.expected) << c.seconds << " " << c.format;
    // 125 seconds is 2 minutes 5 seconds, so the one-argument call gives the same layout as
    // "%H:%M:%S".
    EXPECT_EQ(FormatTimeSpan(125), "00:02:05");
}
