/*
 * Paints a stateless pane that only fills the exposed rectangle with the palette's window colour.
 */
#include "views/ui/ViewMetronom.h"

#include <QPaintEvent>
#include <QPainter>

CViewMetronom::CViewMetronom(QWidget* pParent) : CViewExtension(pParent)
{
}

void CViewMetronom::paintEvent(QPaintEvent* pEvent)
{
    QPainter painter(this);
    painter.fillRect(pEvent->rect(), palette().color(QPalette::Window));
}
