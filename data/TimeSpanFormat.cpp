/*
 * Builds a string from a printf-like pattern with a duration in seconds. Hours, minutes and
 * seconds are each reduced to their range within the next larger unit, and days are left whole.
 */
#include "data/TimeSpanFormat.h"

#include <cstdio>

std::string FormatTimeSpan(int64_t s, const char* pszFormat)
{
    std::string out;
    if (!pszFormat)
        return out;
    char buf[32];
    for (const char* p = pszFormat; *p; ++p) {
        // A '%' that ends the pattern is copied as plain text.
        if (*p != '%' || p[1] == '\0') {
            out += *p;
            continue;
        }
        const char code = *++p;
        switch (code) {
        case 'H':
            // Example: 90000 s gives 25 − 1 × 24 = 1, printed "01".
            std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(s / 3600 - (s / 86400) * 24));
            out += buf;
            break;
        case 'M':
            // Example: 3725 s gives 62 − 1 × 60 = 2 minutes.
            std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(s / 60 - (s / 3600) * 60));
            out += buf;
            break;
        case 'S':
            std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(s - (s / 60) * 60));
            out += buf;
            break;
        case 'D':
            std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(s / 86400));
            out += buf;
            break;
        case '%':
            out += '%';
            break;
        default:
            // An unknown code is copied with its '%', as in "%X".
            out += '%';
            out += code;
            break;
        }
    }
    return out;
}
