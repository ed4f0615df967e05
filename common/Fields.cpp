/*
 * Parses the colon-terminated text and number fields of a record line, each pop consuming one
 * field from the front of the line.
 */
#include "common/Fields.h"

#include <cctype>
#include <climits>

int32_t AtoiLike(const std::string& strText)
{
    size_t i = 0;
    while (i < strText.size() && std::isspace(static_cast<unsigned char>(strText[i])))
        ++i;
    bool negative = false;
    if (i < strText.size() && (strText[i] == '+' || strText[i] == '-')) {
        negative = strText[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < strText.size() && std::isdigit(static_cast<unsigned char>(strText[i])); ++i) {
        value = value * 10 + (strText[i] - '0');
        // Capping at INT32_MAX + 1 keeps long digit runs from overflowing and lets "-2147483648"
        // come out exactly. After the sign, a positive cap is lowered to INT32_MAX, so
        // "99999999999" gives 2147483647 and "-99999999999" gives -2147483648.
        if (value > static_cast<long long>(INT32_MAX) + 1)
            value = static_cast<long long>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

bool PopFieldString(std::string& strLine, std::string& strOut)
{
    size_t pos = strLine.find(':');
    if (strLine.empty() || pos == std::string::npos)
        return false;
    // An empty first field, as in "::", gives an empty string.
    strOut = strLine.substr(0, pos);
    strLine.erase(0, pos + 1);
    return true;
}

bool PopFieldInt(std::string& strLine, int32_t& nOut)
{
    std::string field;
    if (!PopFieldString(strLine, field))
        return false;
    nOut = AtoiLike(field);
    return true;
}

bool PopFieldLong(std::string& strLine, int32_t& nOut)
{
    return PopFieldInt(strLine, nOut);
}
