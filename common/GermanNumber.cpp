/*
 * Formats doubles with std::to_chars, which never consults the locale, then swaps the decimal
 * point for a comma. Reading swaps commas back and parses with std::from_chars.
 */
#include "common/GermanNumber.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace {

std::string WithComma(const char* pBegin, const std::to_chars_result& result)
{
    // When the text does not fit the buffer, as for a huge value with many decimals, the result is
    // "0".
    if (result.ec != std::errc())
        return "0";
    std::string text(pBegin, static_cast<const char*>(result.ptr));
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

} // namespace

std::string GermanDecimal(double fValue, int nDecimals)
{
    char buffer[512];
    return WithComma(buffer,
                     std::to_chars(buffer, buffer + sizeof buffer, fValue, std::chars_format::fixed, nDecimals));
}

std::string GermanDecimalShortest(double fValue)
{
    char buffer[64];
    return WithComma(buffer, std::to_chars(buffer, buffer + sizeof buffer, fValue, std::chars_format::general, 15));
}

double ReadGermanDecimal(const std::string& strText)
{
    std::string text = strText.substr(std::min(strText.size(), strText.find_first_not_of(" \t")));
    std::replace(text.begin(), text.end(), ',', '.');
    // std::from_chars takes a minus sign but not a plus, so a leading plus is dropped. Fixed
    // format leaves an exponent unread: "1e5" gives 1.
    if (!text.empty() && text.front() == '+')
        text.erase(0, 1);
    double fValue = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), fValue, std::chars_format::fixed);
    return result.ec == std::errc() ? fValue : 0.0;
}
