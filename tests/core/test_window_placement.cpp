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

// Sheets open centred on the main window, also when they are larger than it or when the main
// window stands near a screen edge (FitWindowIntoArea then moves them in).
TEST(WindowPlacement, SheetsAreCentredOnTheMainWindow)
{
    struct SCase
    {
        const char* m_pszName;
        int32_t m_nWidth;
        int32_t m_nHeight;
        SPlacementRect m_anchor;
        SPlacementRect m_expected;
    };
    const SCase cases[] = {
        {"smaller than the main window", 400, 300, {100, 50, 908, 718}, {354, 272, 400, 300}},
        {"larger than the main window", 800, 600, {300, 200, 408, 318}, {104, 72, 800, 600}},
        {"odd difference rounds to the top-left", 401, 301, {0, 0, 410, 340}, {4, 32, 401, 301}},
        {"main window at the left screen edge", 600, 400, {-200, 0, 400, 434}, {-300, 30, 600, 400}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszName);
        const SPlacementRect r = CentreWindowOver(c.m_nWidth, c.m_nHeight, c.m_anchor, 4, 30, 4, 4);
        EXPECT_EQ(r.m_nX, c.m_expected.m_nX);
        EXPECT_EQ(r.m_nY, c.m_expected.m_nY);
        EXPECT_EQ(r.m_nWidth, c.m_expected.m_nWidth);
        EXPECT_EQ(r.m_nHeight, c.m_expected.m_nHeight);
    }
    // Centred, then kept on the screen: the left edge comes back to the area.
    const SPlacementRect centred = CentreWindowOver(600, 400, {-200, 0, 400, 434}, 4, 30, 4, 4);
    const SPlacementRect fitted = FitWindowIntoArea(centred, {0, 0, 1024, 768}, 4, 30, 4, 4);
    EXPECT_EQ(fitted.m_nX, 4);
    EXPECT_EQ(fitted.m_nY, 30);
}
