/*
 * Holds a two-pane splitter at sizes computed by FixedPaneSizes and keeps its handles disabled so
 * they cannot be dragged. The sizes are recomputed on every resize and whenever the reserved size
 * or the first pane's minimum changes.
 */
#include "app/ui/SplitterWndTT.h"

#include <QResizeEvent>

CSplitterWndTT::CSplitterWndTT(Qt::Orientation orientation, bool bSecondFixed, int nReserved, int nMinimumFirst,
                               QWidget* pParent)
    : QSplitter(orientation, pParent)
    , m_bSecondFixed(bSecondFixed)
    , m_nReserved(nReserved)
    , m_nMinimumFirst(nMinimumFirst)
{
    // Panes cannot collapse to zero, and with opaque resize off a drag would not resize live.
    setChildrenCollapsible(false);
    setHandleWidth(3);
    setOpaqueResize(false);
}

void CSplitterWndTT::SetReserved(int nReserved)
{
    m_nReserved = nReserved;
    RecalcLayout();
}

void CSplitterWndTT::SetMinimumFirst(int nMinimumFirst)
{
    m_nMinimumFirst = nMinimumFirst;
    RecalcLayout();
}

void CSplitterWndTT::RecalcLayout()
{
    if (count() < 2)
        return;
    // The handles are disabled before the hidden-pane check, so they stay fixed even when the
    // sizing below is skipped.
    for (int i = 1; i < count(); ++i)
        if (QSplitterHandle* pHandle = handle(i))
            pHandle->setEnabled(false); // the bars do not move
    // With a pane hidden, QSplitter's own layout gives the space to the visible pane.
    if (widget(0)->isHidden() || widget(1)->isHidden())
        return;
    // The handle's width is taken off first, so the two sizes fill the splitter exactly: a width
    // of 800 with the 3-pixel handle leaves 797 to share.
    const int nTotal = (orientation() == Qt::Vertical ? height() : width()) - handleWidth();
    const SPaneSizes sizes = FixedPaneSizes(nTotal, m_nReserved, m_nMinimumFirst, m_bSecondFixed);
    setSizes({sizes.m_nFirst, sizes.m_nSecond});
}

void CSplitterWndTT::resizeEvent(QResizeEvent* pEvent)
{
    // The base class lays out first, then its sizes are overwritten by the fixed ones.
    QSplitter::resizeEvent(pEvent);
    RecalcLayout();
}
