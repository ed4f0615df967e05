#pragma once

#include <cstdint>

// A rectangle on the desktop in device-independent pixels.
struct SPlacementRect
{
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
};

// Where a window goes so that all of it, its frame included, lies inside the available area of
// its screen: a window larger than the area is made as large as the area (never smaller than
// 1 x 1), then it is moved, as little as possible, until no side sticks out. The frame adds
// nFrameLeft/nFrameTop/nFrameRight/nFrameBottom pixels around the window's client rectangle;
// the result is the client rectangle.
SPlacementRect FitWindowIntoArea(const SPlacementRect& window, const SPlacementRect& area, int32_t nFrameLeft,
                                 int32_t nFrameTop, int32_t nFrameRight, int32_t nFrameBottom);

// Where a window of nWidth x nHeight (client size) goes so that its outer rectangle is centred
// on the outer rectangle of the window it belongs to (anchor); the frame sizes as above. The
// result is the client rectangle; FitWindowIntoArea then keeps it on the screen.
SPlacementRect CentreWindowOver(int32_t nWidth, int32_t nHeight, const SPlacementRect& anchorOuter,
                                int32_t nFrameLeft, int32_t nFrameTop, int32_t nFrameRight, int32_t nFrameBottom);
