#pragma once

#include <cstdint>
#include <vector>

// The speed graph's data: the recent-speed samples and the scroll position.
class CGraphSamples
{
public:
    int32_t m_nLimit = 50;
    int32_t m_nCurrentValue = 0;
    int32_t m_nTickCounter = 0;
    std::vector<int32_t> m_arrSamples;

    // A fresh chart for a lesson.
    void Start();

    // One timer tick before the chart is composed: takes a sample every cell width ticks.
    // Returns false (and does nothing) for a zero cell width.
    bool TakeSample(int32_t nCellWidth);
    // After the chart was composed with the current counter.
    void Advance(int32_t nCellWidth);

    // Whether column i of the composed chart shows the grid tile (tile A).
    bool IsGridColumn(int32_t nColumn, int32_t nCellWidth) const;

    struct SMarker
    {
        int32_t m_nX = 0;
        int32_t m_nY = 0;
        bool m_bAtOrAboveLimit = false;
    };
    // Where the markers go in a pane of W x H with cells nCellWidth wide.
    std::vector<SMarker> Markers(int32_t nWidth, int32_t nHeight, int32_t nCellWidth) const;

    // The horizontal offset at which the composed chart is drawn.
    int32_t DrawOffset(int32_t nCellWidth) const
    {
        return nCellWidth > 0 ? -(m_nTickCounter % nCellWidth) : 0;
    }
};
