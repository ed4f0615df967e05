/*
 * Keeps a local calendar date and time, converts it to and from time_t through the C library's
 * local-time functions, and writes and reads its text forms. Every way of setting a value ends in
 * SetDateTime. It either stores all six parts with m_bValid set or resets the object to the
 * invalid default, so no half-set value remains. The anonymous helpers serve only the range check
 * and the US-date parser.
 */
#include "common/DateTime.h"

#include <cctype>
#include <cstdio>
#include <tuple>

namespace {

bool IsLeapYear(int32_t nYear)
{
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

int32_t DaysInMonth(int32_t nYear, int32_t nMonth)
{
    // nMonth must be 1..12, because the table is indexed by nMonth - 1.
    static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (nMonth == 2 && IsLeapYear(nYear))
        return 29;
    return kDays[nMonth - 1];
}

// Reads 1 to nMaxDigits digits; false when there is none.
bool ReadNumber(const std::string& s, size_t& i, size_t nMaxDigits, int32_t& nOut, size_t* pDigits = nullptr)
{
    size_t start = i;
    int32_t value = 0;
    while (i < s.size() && i - start < nMaxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) {
        value = value * 10 + (s[i] - '0');
        ++i;
    }
    if (i == start)
        return false;
    // The loop stops after nMaxDigits digits, and a digit that still follows fails the whole
    // number: with two digits allowed, "123" is rejected rather than read as 12.
    if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        return false; // too many digits
    if (pDigits)
        *pDigits = i - start;
    nOut = value;
    return true;
}

void SkipBlanks(const std::string& s, size_t& i)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
}

} // namespace

CTvkDateTime::CTvkDateTime(int32_t nYear, int32_t nMonth, int32_t nDay, int32_t nHour,
                           int32_t nMinute, int32_t nSecond)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMinute, nSecond);
}

bool CTvkDateTime::SetDateTime(int32_t nYear, int32_t nMonth, int32_t nDay, int32_t nHour,
                               int32_t nMinute, int32_t nSecond)
{
    // The checks are joined by && so DaysInMonth is reached only with a month already known to be
    // 1..12. The day limit follows the month and the leap year, so February 29 of 2023 is
    // rejected.
    const bool valid = nYear >= 100 && nYear <= 9999 && nMonth >= 1 && nMonth <= 12 && nDay >= 1 &&
                       nDay <= DaysInMonth(nYear, nMonth) && nHour >= 0 && nHour <= 23 &&
                       nMinute >= 0 && nMinute <= 59 && nSecond >= 0 && nSecond <= 59;
    if (!valid) {
        // Every part is reset to zero, so a failed set never keeps the previous value.
        SetInvalid();
        return false;
    }
    m_nYear = nYear;
    m_nMonth = nMonth;
    m_nDay = nDay;
    m_nHour = nHour;
    m_nMinute = nMinute;
    m_nSecond = nSecond;
    m_bValid = true;
    return true;
}

CTvkDateTime CTvkDateTime::FromTimeT(std::time_t tValue)
{
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets below. A year outside
    // 100..9999 also gives an invalid value, through the constructor's check.
    std::tm local{};
#if defined(_WIN32)
    if (localtime_s(&local, &tValue) != 0)
        return CTvkDateTime();
#else
    if (!localtime_r(&tValue, &local))
        return CTvkDateTime();
#endif
    // A leap second (60) is folded into the last regular second.
    return CTvkDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec);
}

CTvkDateTime CTvkDateTime::GetCurrentTime()
{
    return FromTimeT(std::time(nullptr));
}

std::string CTvkDateTime::Format(const char* pszFormat) const
{
    std::string out;
    // An invalid value or a null format gives an empty string.
    if (!m_bValid || !pszFormat)
        return out;
    // Sixteen bytes hold any 32-bit number with its sign.
    char buffer[16];
    for (const char* p = pszFormat; *p; ++p) {
        // A '%' at the very end of the format has no conversion letter and is copied as it is.
        if (*p != '%' || !p[1]) {
            out += *p;
            continue;
        }
        ++p;
        switch (*p) {
        case 'Y': std::snprintf(buffer, sizeof buffer, "%d", m_nYear); break;
        // The last two digits of the year: 2005 gives "05".
        case 'y': std::snprintf(buffer, sizeof buffer, "%02d", m_nYear % 100); break;
        case 'm': std::snprintf(buffer, sizeof buffer, "%02d", m_nMonth); break;
        case 'd': std::snprintf(buffer, sizeof buffer, "%02d", m_nDay); break;
        case 'H': std::snprintf(buffer, sizeof buffer, "%02d", m_nHour); break;
        case 'M': std::snprintf(buffer, sizeof buffer, "%02d", m_nMinute); break;
        case 'S': std::snprintf(buffer, sizeof buffer, "%02d", m_nSecond); break;
        case '%': std::snprintf(buffer, sizeof buffer, "%%"); break;
        // An unknown conversion is written back unchanged with its '%', so "%Q" stays "%Q".
        default: std::snprintf(buffer, sizeof buffer, "%%%c", *p); break;
        }
        out += buffer;
    }
    return out;
}

bool CTvkDateTime::ParseUS(const std::string& strText)
{
    // The value is invalid from the start, so every early return below leaves it invalid.
    SetInvalid();
    const std::string& s = strText;
    size_t i = 0;
    SkipBlanks(s, i);
    int32_t month = 0, day = 0, year = 0;
    size_t yearDigits = 0;
    if (!ReadNumber(s, i, 2, month) || i >= s.size() || s[i++] != '/')
        return false;
    if (!ReadNumber(s, i, 2, day) || i >= s.size() || s[i++] != '/')
        return false;
    if (!ReadNumber(s, i, 4, year, &yearDigits))
        return false;
    // One or two year digits stand for a nearby year: 0..29 become 2000..2029 and 30..99 become
    // 1930..1999, so "12/31/05" is 2005 and "1/2/99" is 1999. Three or four digits are kept as
    // written.
    if (yearDigits <= 2)
        year += year < 30 ? 2000 : 1900;
    int32_t hour = 0, minute = 0, second = 0;
    SkipBlanks(s, i);
    // The time is optional. When present it needs hour and minute; the seconds may be left out and
    // stay 0.
    if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        if (!ReadNumber(s, i, 2, hour) || i >= s.size() || s[i++] != ':')
            return false;
        if (!ReadNumber(s, i, 2, minute))
            return false;
        if (i < s.size() && s[i] == ':') {
            ++i;
            if (!ReadNumber(s, i, 2, second))
                return false;
        }
        SkipBlanks(s, i);
        // A suffix is recognised by an 'M' or 'm' as its second character. The first character
        // must then be 'A' or 'P', and the hour a 12-hour value 1..12.
        const bool bHasSuffix = i + 1 < s.size() && (s[i + 1] == 'M' || s[i + 1] == 'm');
        if (bHasSuffix) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
            if ((c != 'A' && c != 'P') || hour < 1 || hour > 12)
                return false;
            // 12 AM is midnight (hour 0), 12 PM stays 12, and any other PM hour gains 12, so 7:05
            // PM becomes 19:05.
            if (c == 'A' && hour == 12)
                hour = 0;
            else if (c == 'P' && hour != 12)
                hour += 12;
            i += 2;
            SkipBlanks(s, i);
        }
    }
    // Anything left after the date, the time and blanks rejects the text.
    if (i != s.size())
        return false;
    return SetDateTime(year, month, day, hour, minute, second);
}

int64_t CTvkDateTime::ToTimeT() const
{
    if (!m_bValid)
        return -1;
    std::tm local{};
    local.tm_year = m_nYear - 1900;
    local.tm_mon = m_nMonth - 1;
    local.tm_mday = m_nDay;
    local.tm_hour = m_nHour;
    local.tm_min = m_nMinute;
    local.tm_sec = m_nSecond;
    // -1 lets mktime decide whether daylight saving time applies on that date. mktime itself
    // returns -1 for a time it cannot represent.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

bool CTvkDateTime::operator==(const CTvkDateTime& other) const
{
    if (m_bValid != other.m_bValid)
        return false;
    // Two invalid values are equal whatever their parts hold.
    if (!m_bValid)
        return true;
    return std::tie(m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, m_nSecond) ==
           std::tie(other.m_nYear, other.m_nMonth, other.m_nDay, other.m_nHour, other.m_nMinute,
                    other.m_nSecond);
}

bool CTvkDateTime::operator<(const CTvkDateTime& other) const
{
    if (m_bValid != other.m_bValid)
        return !m_bValid;
    if (!m_bValid)
        return false;
    // std::tie compares the parts lexicographically, year first, which is chronological order.
    return std::tie(m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, m_nSecond) <
           std::tie(other.m_nYear, other.m_nMonth, other.m_nDay, other.m_nHour, other.m_nMinute,
                    other.m_nSecond);
}
