/*
 * Picks round chart scales. NiceChartAxis tries 1, 2, 2.5 and 5 times rising powers of ten and
 * keeps the first step that covers the target in at most nMaxSteps, then derives the ticks and
 * label decimals. SpeedGraphTop feeds it the speed graph's wanted top.
 */
#include "views/ChartAxis.h"

#include <algorithm>
#include <cmath>

SChartAxis NiceChartAxis(double fHighest, int32_t nMaxSteps, double fMinimumTop, double fCap)
{
    nMaxSteps = std::max<int32_t>(nMaxSteps, 1);
    double fTarget = std::max(fHighest, fMinimumTop);
    if (!(fTarget > 0.0) || !std::isfinite(fTarget))
        fTarget = 1.0;
    // The cap binds only while fHighest stays at or below it.
    const bool bCapped = fCap > 0.0 && fHighest <= fCap;
    if (bCapped)
        fTarget = std::min(fTarget, fCap);
    static const double kMantissas[] = {1.0, 2.0, 2.5, 5.0};
    // Starts one power below the needed step, so the smallest fitting step comes first: 200 in 4
    // steps gives log10(50) floored to 1, less 1, which is 0.
    const int32_t nFirstExponent = static_cast<int32_t>(std::floor(std::log10(fTarget / nMaxSteps))) - 1;
    SChartAxis axis;
    for (int32_t nExponent = nFirstExponent; nExponent < nFirstExponent + 40; ++nExponent) {
        bool bFound = false;
        // A negative power as a division: 0.1 as 1 / 10, so that steps are the nearest doubles.
        const double fPower = nExponent >= 0 ? std::pow(10.0, nExponent) : 1.0 / std::pow(10.0, -nExponent);
        for (double fMantissa : kMantissas) {
            const double fStep = fMantissa * fPower;
            // The 1e-9 keeps a quotient that rounding left a hair above a whole number from adding
            // a step.
            const double fSteps = std::ceil(fTarget / fStep - 1e-9);
            if (fSteps > nMaxSteps)
                continue;
            // A capped axis ends on the cap exactly: its steps must divide it.
            if (bCapped && fSteps * fStep > fCap + 1e-9) {
                const double fParts = fCap / fStep;
                if (std::fabs(fParts - std::round(fParts)) > 1e-9)
                    continue;
            }
            axis.m_fStep = fStep;
            axis.m_fTop = std::max(1.0, fSteps) * fStep;
            if (bCapped)
                axis.m_fTop = std::min(axis.m_fTop, fCap);
            bFound = true;
            break;
        }
        if (bFound)
            break;
    }
    axis.m_nTicks = static_cast<int32_t>(std::lround(axis.m_fTop / axis.m_fStep)) + 1;
    // Digits the step needs: 2.5 needs one more than its power of ten.
    int32_t nDecimals = 0;
    // 0.25 needs two decimals: 2.5 is not whole, 25 is; six at most.
    for (double f = axis.m_fStep; nDecimals < 6 && std::fabs(f - std::round(f)) > 1e-9; f *= 10.0)
        ++nDecimals;
    axis.m_nDecimals = nDecimals;
    return axis;
}

int32_t SpeedGraphTop(int32_t nSpeedLimit, int32_t nHighestSample)
{
    // Example: limit 100 and fastest 150 give max(200, 165, 20) = 200, reached by 4 steps of 50.
    const double fWanted = std::max({2.0 * std::max(nSpeedLimit, 0), 1.1 * std::max(nHighestSample, 0), 20.0});
    const SChartAxis axis = NiceChartAxis(fWanted, 4);
    return static_cast<int32_t>(std::lround(axis.m_fTop));
}
