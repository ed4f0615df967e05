#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// A local date and time to the second, with a valid/invalid status.
// Records store it as text in the form "%m/%d/%Y %H:%M:%S" (US order); the
// result pages show it as "%d.%m.%Y %H:%M:%S".
class CTvkDateTime
{
public:
    int32_t m_nYear = 0;
    int32_t m_nMonth = 0;  // 1..12
    int32_t m_nDay = 0;    // 1..31
    int32_t m_nHour = 0;   // 0..23
    int32_t m_nMinute = 0; // 0..59
    int32_t m_nSecond = 0; // 0..59
    bool m_bValid = false;

    // An invalid value.
    CTvkDateTime() = default;
    // The given local date and time; invalid when a part is out of range.
    CTvkDateTime(int32_t nYear, int32_t nMonth, int32_t nDay, int32_t nHour, int32_t nMinute,
                 int32_t nSecond);

    // The current local date and time, whole seconds.
    static CTvkDateTime GetCurrentTime();
    // The local date and time of a time_t value; invalid for a value the system cannot convert.
    static CTvkDateTime FromTimeT(std::time_t tValue);

    // Sets all parts; returns the new status (false leaves the value invalid).
    bool SetDateTime(int32_t nYear, int32_t nMonth, int32_t nDay, int32_t nHour, int32_t nMinute,
                     int32_t nSecond);
    void SetInvalid() { *this = CTvkDateTime(); }
    bool IsValid() const { return m_bValid; }

    // Formats with %Y %y %m %d %H %M %S and %%; any other character is copied.
    // An invalid value gives an empty string.
    std::string Format(const char* pszFormat) const;
    std::string FormatUS() const { return Format(kFormatUS); }         // "12/31/2005 23:59:58"
    std::string FormatGerman() const { return Format(kFormatGerman); } // "31.12.2005 23:59:58"

    // Reads "month/day/year" optionally followed by "hour:minute[:second]" and "AM"/"PM"
    // (the form FormatUS writes, plus the usual US variants). Returns the new status;
    // text that is not such a date leaves the value invalid.
    bool ParseUS(const std::string& strText);

    // Seconds since 1970 of this local time (mktime); -1 when invalid.
    int64_t ToTimeT() const;

    bool operator==(const CTvkDateTime& other) const;
    bool operator!=(const CTvkDateTime& other) const { return !(*this == other); }
    // Earlier first; an invalid value sorts before every valid one.
    bool operator<(const CTvkDateTime& other) const;

    static constexpr const char* kFormatUS = "%m/%d/%Y %H:%M:%S";
    static constexpr const char* kFormatGerman = "%d.%m.%Y %H:%M:%S";
};
