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

// The height reserved for the keyboard-and-hands pane: its preferred height, grown in
// proportion when the pane is wider than the pictures need (at most fMaxScale times), but
// never beyond nMaxSharePercent per cent of the height both rows share, so that the text
// keeps its room. A pane narrower than the pictures keeps the preferred height.
inline int32_t GrownPaneHeight(int32_t nPreferredHeight, int32_t nPreferredWidth, int32_t nPaneWidth,
                               int32_t nTotalHeight, double fMaxScale, int32_t nMaxSharePercent)
{
    if (nPreferredHeight <= 0 || nPreferredWidth <= 0 || nPaneWidth <= nPreferredWidth)
        return nPreferredHeight;
    double fScale = static_cast<double>(nPaneWidth) / nPreferredWidth;
    if (fScale > fMaxScale)
        fScale = fMaxScale;
    const int32_t nGrown = static_cast<int32_t>(nPreferredHeight * fScale);
    const int32_t nCap = nTotalHeight * nMaxSharePercent / 100;
    if (nGrown <= nCap)
        return nGrown;
    return nCap > nPreferredHeight ? nCap : nPreferredHeight;
}
