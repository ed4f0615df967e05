#pragma once

#include <cstdint>
#include <string>

// The two gauges of the indicators strip.
enum class EGaugeKind
{
    ErrorRate,
    Speed
};

// Live values are 0 to 99 (or 100) with 50 meaning exactly the limit: an error value is within
// the limit up to 50, a speed value only above it.
bool IsWithinLimit(EGaugeKind eKind, int32_t nValue);

// Where the three segments of a bar go, relative to the bar's start.
struct SBarLayout
{
    bool m_bBegin = false;
    bool m_bMiddle = false;
    int32_t m_nMiddleX = 0;
    int32_t m_nMiddleWidth = 0;
    bool m_bEnd = false;
    int32_t m_nEndX = 0;
};
SBarLayout LayoutValueBar(int32_t nValue, int32_t nLengthOffset, int32_t nBeginWidth,
                          int32_t nEndWidth);

// Clamps a live value to 0 ... 100.
int32_t ClampIndicatorValue(int32_t nValue);

// The texts of the value column and the limit texts.
std::string FormatElapsedTime(int32_t nSeconds);                 // " %H:%M:%S"
std::string FormatCounterPair(const std::string& strFormat, int32_t nFirst, int32_t nSecond);
std::string FormatSpeedLimit(int32_t nLimit);                     // "%d"
std::string FormatErrorLimit(double fLimit);                      // one decimal, a comma, " %"
inline constexpr const char* kCounterUnknown = " -/-";
