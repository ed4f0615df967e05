#pragma once

class QWidget;

// Keeps a top-level window inside the available area of its screen (the screen under the
// window's centre, else the primary one): a window that is too large shrinks to the area, its
// minimum size with it, and a window that sticks out is moved in. Call it after the window's
// size and position are settled (a restored position included), before or right after it
// is shown.
void FitIntoScreen(QWidget* pWindow);

// Centres a top-level window (a sheet, a wizard) on the main window it belongs to: its parent's
// window, else the visible main window of the program, else the available area of the screen;
// then keeps it inside the screen as FitIntoScreen does. Call it before the window is shown.
void CentreOverMainWindow(QWidget* pWindow);

// The window CentreOverMainWindow centres pWindow on (null: none, the screen).
QWidget* MainWindowFor(const QWidget* pWindow);
