#pragma once

#include "data/ViewTypes.h"
#include "views/GraphSamples.h"
#include "views/ui/ViewExtension.h"

#include <QBasicTimer>
#include <QImage>

#include <algorithm>
#include <string>

// The small pane beside the metronome pane: a chart of the recent typing speed on a grid that
// scrolls one pixel per tick, with a marker every cell width, on a scale in strokes per minute
// from 0 at the bottom to a round value above twice the limit and the fastest sample.
//
// The frame calls StartView at the start of a typing, SetViewParameters when the settings
// changed, SetCurrentValue after every accepted keystroke, and StartTimer(400) / StopTimer()
// while typing goes on or is paused.
class CViewGraphMonitoring : public CViewExtension
{
    Q_OBJECT
public:
    explicit CViewGraphMonitoring(QWidget* pParent = nullptr);

    void StartView(const std::string& strSetName);
    void SetViewParameters(const std::string& strSetName);
    // The recent speed after a keystroke, strokes per minute.
    void SetCurrentValue(int32_t nValue) { m_samples.SetCurrentValue(nValue); }
    // The typing's speed limit (strokes per minute): the scale's dashed line and the marker
    // rule; StartView clears it.
    void SetSpeedLimit(int32_t nSpeedLimit) { m_samples.m_nLimit = std::max(nSpeedLimit, 0); }
    bool InitBitmaps();

    void StartTimer(int32_t nPeriodMs = 400);
    void StopTimer();
    bool IsTimerActive() const { return m_timer.isActive(); }

    // One timer tick.
    void Tick();
    // Composes the chart into the off-screen picture; false when it could not be made.
    bool ComposeChart();

    bool IsActive() const { return m_bActive; }
    const CGraphSamples& Samples() const { return m_samples; }
    int32_t CellWidth() const { return m_nCellWidth; }
    int32_t CellHeight() const { return m_nCellHeight; }
    const QImage& Chart() const { return m_imgChart; }
    // The pane as it looks now (chart at its scroll offset).
    QImage Screen();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    bool PrepareForPaint();
    // The scale over the scrolling chart: the speed at the top edge and the speed limit as a
    // dashed line, both labelled in strokes per minute.
    void DrawScale(QPainter& painter) const;

    std::string m_strSetName;
    bool m_bActive = false;
    bool m_bNeedsInit = false;
    CQtPictureStore m_store;
    int32_t m_nTileA = -1;
    int32_t m_nTileB = -1;
    int32_t m_nMarkerBelow = -1;
    int32_t m_nMarkerAbove = -1;
    STvkRgb m_rgbTransparent{255, 255, 255};
    int32_t m_nCellWidth = 0;
    int32_t m_nCellHeight = 0;
    CGraphSamples m_samples;
    QImage m_imgChart;
    bool m_bTickPaint = false;
    QBasicTimer m_timer;
};
