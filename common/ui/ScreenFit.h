#pragma once

class QWidget;

// Keeps a top-level window inside the available area of its screen (the screen under the
// window's centre, else the primary one): a window that is too large shrinks to the area, its
// minimum size with it, and a window that sticks out is moved in. Call it after the window's
// size and position are settled (a restored position included), before or right after it
// is shown.
void FitIntoScreen(QWidget* pWindow);
