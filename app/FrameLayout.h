#pragma once

#include <cstdint>

// The sizes of the two panes of a fixed splitter. With the second pane fixed, the first gets
// max(total - reserved, minimum) and the second the rest (never below 0); with the first pane
// fixed, it gets min(reserved, total) and the second the rest.
struct SPaneSizes
{
    int32_t m_nFirst = 0;
    int32_t m_nSecond = 0;
};

inline SPaneSizes FixedPaneSizes(int32_t nTotal, int32_t nReserved, int32_t nMinimumFirst, bool bSecondFixed)
{
    SPaneSizes sizes;
    if (nTotal < 0)
        nTotal = 0;
    if (bSecondFixed) {
        sizes.m_nFirst = nTotal - nReserved > nMinimumFirst ? nTotal - nReserved : nMinimumFirst;
        if (sizes.m_nFirst > nTotal)
            sizes.m_nFirst = nTotal;
    } else {
        sizes.m_nFirst = nReserved < nTotal ? nReserved : nTotal;
    }
    if (sizes.m_nFirst < 0)
        sizes.m_nFirst = 0;
    sizes.m_nSecond = nTotal - sizes.m_nFirst;
    return sizes;
}
