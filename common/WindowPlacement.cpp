#include "common/WindowPlacement.h"

#include <algorithm>

SPlacementRect FitWindowIntoArea(const SPlacementRect& window, const SPlacementRect& area, int32_t nFrameLeft,
                                 int32_t nFrameTop, int32_t nFrameRight, int32_t nFrameBottom)
{
    SPlacementRect result = window;
    const int32_t nFrameWidth = nFrameLeft + nFrameRight;
    const int32_t nFrameHeight = nFrameTop + nFrameBottom;
    result.m_nWidth = std::max(1, std::min(window.m_nWidth, area.m_nWidth - nFrameWidth));
    result.m_nHeight = std::max(1, std::min(window.m_nHeight, area.m_nHeight - nFrameHeight));
    // The outer rectangle must end inside the area, then start inside it (the top-left corner
    // wins when the area is too small even for the frame).
    const int32_t nRight = area.m_nX + area.m_nWidth;
    const int32_t nBottom = area.m_nY + area.m_nHeight;
    int32_t nOuterX = window.m_nX - nFrameLeft;
    int32_t nOuterY = window.m_nY - nFrameTop;
    nOuterX = std::min(nOuterX, nRight - (result.m_nWidth + nFrameWidth));
    nOuterY = std::min(nOuterY, nBottom - (result.m_nHeight + nFrameHeight));
    nOuterX = std::max(nOuterX, area.m_nX);
    nOuterY = std::max(nOuterY, area.m_nY);
    result.m_nX = nOuterX + nFrameLeft;
    result.m_nY = nOuterY + nFrameTop;
    return result;
}

SPlacementRect CentreWindowOver(int32_t nWidth, int32_t nHeight, const SPlacementRect& anchorOuter,
                                int32_t nFrameLeft, int32_t nFrameTop, int32_t nFrameRight, int32_t nFrameBottom)
{
    const int32_t nOuterWidth = nWidth + nFrameLeft + nFrameRight;
    const int32_t nOuterHeight = nHeight + nFrameTop + nFrameBottom;
    // Rounded towards the top-left, as the halves of an odd difference fall.
    auto half = [](int32_t n) { return n >= 0 ? n / 2 : -((-n + 1) / 2); };
    SPlacementRect result;
    result.m_nX = anchorOuter.m_nX + half(anchorOuter.m_nWidth - nOuterWidth) + nFrameLeft;
    result.m_nY = anchorOuter.m_nY + half(anchorOuter.m_nHeight - nOuterHeight) + nFrameTop;
    result.m_nWidth = nWidth;
    result.m_nHeight = nHeight;
    return result;
}
