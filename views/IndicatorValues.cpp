/*
 * Stateless helpers for the indicator strip. They classify a gauge value against the limit mark at
 * 50, split a value bar into begin, middle and end pieces, clamp values, and build the texts of
 * the value and limit columns.
 */
#include "views/IndicatorValues.h"

#include "common/GermanNumber.h"
#include "format/DataXml.h"
#include "data/DescriptionFile.h"

#include <algorithm>

bool IsWithinLimit(EGaugeKind eKind, int32_t nValue)
{
    // At exactly 50, an error value counts as within the limit and a speed value does not.
    return eKind == EGaugeKind::ErrorRate ? nValue <= 50 : nValue > 50;
}

SBarLayout LayoutValueBar(int32_t nValue, int32_t nLengthOffset, int32_t nBeginWidth,
                          int32_t nEndWidth)
{
    SBarLayout bar;
    // Zero or a negative value gives a layout with no segments drawn.
    if (nValue <= 0)
        return bar;
    // Value 30, offset 4, begin 5 and end 6 give length 34, a middle at x 5 of width 23 and the
    // end at 28. With length 8 only the begin piece is drawn.
    const int32_t length = nValue + nLengthOffset;
    bar.m_bBegin = true;
    if (length - nBeginWidth - nEndWidth > 0) {
        bar.m_bMiddle = true;
        bar.m_nMiddleX = nBeginWidth;
        bar.m_nMiddleWidth = length - nBeginWidth - nEndWidth;
    }
    if (length - nEndWidth > nBeginWidth) {
        bar.m_bEnd = true;
        bar.m_nEndX = length - nEndWidth;
    }
    return bar;
}

int32_t ClampIndicatorValue(int32_t nValue)
{
    return std::clamp(nValue, 0, 100);
}

std::string FormatElapsedTime(int32_t nSeconds)
{
    if (nSeconds < 0)
        nSeconds = 0;
    // Hours wrap at 24: 90000 seconds gives " 01:00:00".
    const int32_t hours = (nSeconds / 3600) % 24;
    return ViewFormat(" %02d:%02d:%02d", hours, (nSeconds / 60) % 60, nSeconds % 60);
}

// Always starts with a space. "%%" becomes "%", and "%d" or "%u" with any number of 'l's takes the
// next of the two numbers, so "%ld/%ld" with 3 and 7 gives " 3/7". Any other '%', and any
// conversion after the second, is copied as written.
std::string FormatCounterPair(const std::string& strFormat, int32_t nFirst, int32_t nSecond)
{
    // The format comes from the string table ("%ld/%ld"); only the two numbers are filled in.
    std::string out = " ";
    int32_t values[2] = {nFirst, nSecond};
    int32_t used = 0;
    for (size_t i = 0; i < strFormat.size(); ++i) {
        if (strFormat[i] == '%' && i + 1 < strFormat.size()) {
            size_t j = i + 1;
            if (strFormat[j] == '%') {
                out += '%';
                i = j;
                continue;
            }
            while (j < strFormat.size() && strFormat[j] == 'l')
                ++j;
            if (j < strFormat.size() && (strFormat[j] == 'd' || strFormat[j] == 'u') && used < 2) {
                out += std::to_string(values[used++]);
                i = j;
                continue;
            }
        }
        out += strFormat[i];
    }
    return out;
}

std::string FormatSpeedLimit(int32_t nLimit)
{
    return ViewFormat("%d", nLimit);
}

std::string FormatErrorLimit(double fLimit)
{
    return GermanDecimal(fLimit, 1) + " %"; // a decimal comma whatever the process locale says
}
