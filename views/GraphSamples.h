#pragma once

#include <cstdint>
#include <vector>

// The speed graph's data: the recent-speed samples and the scroll position.
//
// A sample is the recent speed in strokes per minute, taken every cell width ticks, or a gap
// (kNoSample) when no key was typed since the sample before: a hesitation or a pause adds no
// dot. The scale of the pane runs from 0 at the bottom to ScaleTop() at the top edge.
class CGraphSamples
{
public:
    static constexpr int32_t kNoSample = -1;

    int32_t m_nLimit = 0;        // the typing's speed limit, strokes per minute
    int32_t m_nCurrentValue = 0; // the recent speed of the last keystroke, strokes per minute
    bool m_bFresh = false;       // a keystroke came since the last sample
    int32_t m_nHighest = 0;      // the fastest sample of the typing
    int32_t m_nTickCounter = 0;
    std::vector<int32_t> m_arrSamples;

    // A fresh chart for a typing with this speed limit.
    void Start(int32_t nSpeedLimit = 0);
    // The recent speed after a keystroke.
    void SetCurrentValue(int32_t nValue);

    // One timer tick before the chart is composed: takes a sample (or a gap) every cell width
    // ticks. Returns false (and does nothing) for a zero cell width.
    bool TakeSample(int32_t nCellWidth);
    // After the chart was composed with the current counter.
    void Advance(int32_t nCellWidth);

    // Whether column i of the composed chart shows the grid tile (tile A).
    bool IsGridColumn(int32_t nColumn, int32_t nCellWidth) const;

    // The speed at the pane's top edge (SpeedGraphTop of the limit and the fastest sample).
    int32_t ScaleTop() const;
    // The height in a pane of nHeight pixels at which a speed lies (0 at the bottom line).
    int32_t YOf(int32_t nSpeed, int32_t nHeight) const;

    struct SMarker
    {
        int32_t m_nX = 0;
        int32_t m_nY = 0;
        bool m_bAtOrAboveLimit = false;
    };
    // Where the markers (nMarkerHeight pixels high) go in a pane of W x H with cells nCellWidth
    // wide: the newest sample in column W / w - 2, older ones further left, each marker centred
    // on its speed's height and kept inside the pane; gaps get no marker.
    std::vector<SMarker> Markers(int32_t nWidth, int32_t nHeight, int32_t nCellWidth,
                                 int32_t nMarkerHeight = 0) const;

    // The horizontal offset at which the composed chart is drawn.
    int32_t DrawOffset(int32_t nCellWidth) const
    {
        return nCellWidth > 0 ? -(m_nTickCounter % nCellWidth) : 0;
    }
};
