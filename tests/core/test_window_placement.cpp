#include "common/WindowPlacement.h"

#include <gtest/gtest.h>

// A window (client rectangle) with a frame of 4 pixels at the sides and the bottom and 30 at
// the top, on a screen whose available area is 0,0 640 x 482 (1280 x 1024 at twice the scale,
// a panel taking 30 pixels).
TEST(WindowPlacement, WindowsLandInsideTheAvailableArea)
{
    struct SCase
    {
        const char* m_pszName;
        SPlacementRect m_window;
        SPlacementRect m_expected;
    };
    const SPlacementRect area{0, 0, 640, 482};
    const SCase cases[] = {
        {"fits: unchanged", {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"restored from a larger screen: as large as the area", {200, 150, 900, 680}, {4, 30, 632, 448}},
        {"partly below the screen: moved up", {100, 300, 400, 300}, {100, 178, 400, 300}},
        {"partly right of the screen: moved left", {500, 100, 400, 300}, {236, 100, 400, 300}},
        {"left of and above the screen: moved in", {-300, -50, 400, 300}, {4, 30, 400, 300}},
        {"exactly the area", {4, 30, 632, 448}, {4, 30, 632, 448}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        const SPlacementRect r = FitWindowIntoArea(c.m_window, area, 4, 30, 4, 4);
        EXPECT_EQ(r.m_nX, c.m_expected.m_nX);
        EXPECT_EQ(r.m_nY, c.m_expected.m_nY);
        EXPECT_EQ(r.m_nWidth, c.m_expected.m_nWidth);
        EXPECT_EQ(r.m_nHeight, c.m_expected.m_nHeight);
    }
    // An area that does not start at 0 (a second screen, a panel at the left), and one too small
    // even for the frame: the window keeps a size of 1 x 1 at the area's corner.
    const SPlacementRect r = FitWindowIntoArea({0, 0, 300, 200}, {1280, 40, 1024, 728}, 4, 30, 4, 4);
    EXPECT_EQ(r.m_nX, 1284);
    EXPECT_EQ(r.m_nY, 70);
    const SPlacementRect tiny = FitWindowIntoArea({50, 50, 300, 200}, {0, 0, 5, 5}, 4, 30, 4, 4);
    EXPECT_EQ(tiny.m_nWidth, 1);
    EXPECT_EQ(tiny.m_nHeight, 1);
    EXPECT_EQ(tiny.m_nX, 4);
    EXPECT_EQ(tiny.m_nY, 30);
}
