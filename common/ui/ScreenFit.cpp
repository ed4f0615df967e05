#include "common/ui/ScreenFit.h"

#include "common/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

namespace {

// Frame sizes the window manager adds, until the window has been shown and knows its own.
constexpr int kGuessedFrameSide = 4;
constexpr int kGuessedFrameTop = 30;

SPlacementRect ToPlacement(const QRect& r)
{
    return SPlacementRect{r.x(), r.y(), r.width(), r.height()};
}

// The frame the window manager puts around the window's client area, as the window knows it
// once shown, or guessed before.
struct SFrame
{
    int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
};

SFrame FrameOf(const QWidget* pWindow)
{
    const QRect client = pWindow->geometry();
    const QRect outer = pWindow->frameGeometry();
    SFrame f{client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
             outer.bottom() - client.bottom()};
    if (!pWindow->isVisible() || (f.m_nLeft == 0 && f.m_nTop == 0 && f.m_nRight == 0 && f.m_nBottom == 0))
        f = SFrame{kGuessedFrameSide, kGuessedFrameTop, kGuessedFrameSide, kGuessedFrameSide};
    return f;
}

} // namespace

void FitIntoScreen(QWidget* pWindow)
{
    if (!pWindow || !pWindow->isWindow())
        return;
    const QRect client = pWindow->geometry();
    QScreen* pScreen = QGuiApplication::screenAt(client.center());
    if (!pScreen)
        pScreen = pWindow->screen();
    if (!pScreen)
        pScreen = QGuiApplication::primaryScreen();
    if (!pScreen)
        return;
    const QRect area = pScreen->availableGeometry();
    const SFrame frame = FrameOf(pWindow);
    const SPlacementRect fitted = FitWindowIntoArea(ToPlacement(client), ToPlacement(area), frame.m_nLeft,
                                                    frame.m_nTop, frame.m_nRight, frame.m_nBottom);
    const QSize size(fitted.m_nWidth, fitted.m_nHeight);
    // Only a minimum that does not fit is lowered: setting one fixes it, and a window whose
    // layout keeps its minimum up to date (a dialog) must go on doing so.
    const QSize minimum = pWindow->minimumSize();
    if (minimum.width() > size.width() || minimum.height() > size.height())
        pWindow->setMinimumSize(minimum.boundedTo(size));
    if (size != client.size())
        pWindow->resize(size);
    // A window that nobody has placed yet is placed by the window system (dialogs centred on
    // their parent, inside the screen); only a placed or shown window is moved here.
    const bool bPlaced = pWindow->isVisible() || pWindow->testAttribute(Qt::WA_Moved);
    if (bPlaced && QPoint(fitted.m_nX, fitted.m_nY) != client.topLeft())
        pWindow->move(fitted.m_nX - frame.m_nLeft, fitted.m_nY - frame.m_nTop); // move() places the frame
}

QWidget* MainWindowFor(const QWidget* pWindow)
{
    if (!pWindow)
        return nullptr;
    if (QWidget* pParent = pWindow->parentWidget()) {
        QWidget* pAnchor = pParent->window();
        if (pAnchor && pAnchor != pWindow && pAnchor->isVisible())
            return pAnchor;
    }
    // A sheet opened by a menu handler has no parent: the program's main window is its anchor.
    for (QWidget* pTop : QApplication::topLevelWidgets())
        if (pTop != pWindow && pTop->isVisible() && qobject_cast<QMainWindow*>(pTop))
            return pTop;
    return nullptr;
}

void CentreOverMainWindow(QWidget* pWindow)
{
    if (!pWindow || !pWindow->isWindow())
        return;
    SPlacementRect anchor;
    if (const QWidget* pAnchor = MainWindowFor(pWindow)) {
        anchor = ToPlacement(pAnchor->frameGeometry());
    } else {
        QScreen* pScreen = pWindow->screen() ? pWindow->screen() : QGuiApplication::primaryScreen();
        if (!pScreen)
            return;
        anchor = ToPlacement(pScreen->availableGeometry());
    }
    const QRect client = pWindow->geometry();
    const SFrame frame = FrameOf(pWindow);
    const SPlacementRect centred = CentreWindowOver(client.width(), client.height(), anchor, frame.m_nLeft,
                                                    frame.m_nTop, frame.m_nRight, frame.m_nBottom);
    pWindow->move(centred.m_nX - frame.m_nLeft, centred.m_nY - frame.m_nTop); // move() places the frame
    FitIntoScreen(pWindow);
}
