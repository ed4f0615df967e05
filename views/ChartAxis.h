#pragma once

#include <cstdint>

// A value axis of a chart that starts at 0: its top, the distance of its ticks and the
// decimals its labels need so that no two ticks read alike ("0 0,5 1 1,5 2", never "0 1 1 2 2").
struct SChartAxis
{
    double m_fTop = 1.0;
    double m_fStep = 1.0;
    int32_t m_nTicks = 2;    // tick marks including 0 and the top
    int32_t m_nDecimals = 0; // digits after the decimal mark of every label
};

// The axis for values up to fHighest: a step of 1, 2, 2.5 or 5 times a power of ten with at
// most nMaxSteps steps up to the top, the top the first step at or above fHighest (fHighest
// 0 or less: an axis up to fMinimumTop). fCap (0: none) is an upper bound the axis never
// passes while the values stay below it (error rates: 100 %); its step then divides it.
SChartAxis NiceChartAxis(double fHighest, int32_t nMaxSteps, double fMinimumTop = 1.0, double fCap = 0.0);

// The top of the live speed graph's scale in strokes per minute: room for twice the speed
// limit and for the fastest sample so far (a tenth above it), on a round value.
int32_t SpeedGraphTop(int32_t nSpeedLimit, int32_t nHighestSample);
