#pragma once

#include "app/FrameLayout.h"

#include <QSplitter>

// A splitter of two panes that the student cannot drag: one pane keeps its reserved size
// while the window changes size (see FixedPaneSizes). A hidden pane gives the other one the
// whole splitter.
class CSplitterWndTT : public QSplitter
{
    Q_OBJECT
public:
    CSplitterWndTT(Qt::Orientation orientation, bool bSecondFixed, int nReserved, int nMinimumFirst,
                   QWidget* pParent = nullptr);

    void SetReserved(int nReserved);
    void SetMinimumFirst(int nMinimumFirst);
    int Reserved() const { return m_nReserved; }
    int MinimumFirst() const { return m_nMinimumFirst; }

    // Puts both panes at their sizes now.
    void RecalcLayout();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    bool m_bSecondFixed;
    int m_nReserved;
    int m_nMinimumFirst;
};
