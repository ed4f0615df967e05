#pragma once

#include "views/ui/ViewExtension.h"

// The pane kept for a visual metronome: it has no state and draws only its background.
class CViewMetronom : public CViewExtension
{
    Q_OBJECT
public:
    explicit CViewMetronom(QWidget* pParent = nullptr);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};
