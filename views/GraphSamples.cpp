/*
 * Collects speed samples for a scrolling speed chart. SetCurrentValue records the latest speed. On
 * each timer tick TakeSample runs before the chart is composed and Advance runs after it. The tick
 * counter cycles through four cells, so the grid columns and DrawOffset scroll with it. ScaleTop
 * and YOf map speeds to pixel rows, and Markers turns the stored samples, newest first, into
 * marker positions. Start clears everything.
 */
#include "views/GraphSamples.h"

#include "views/ChartAxis.h"

#include <algorithm>

void CGraphSamples::Start(int32_t nSpeedLimit)
{
    // A negative limit is stored as 0.
    m_nLimit = std::max(nSpeedLimit, 0);
    m_nCurrentValue = 0;
    m_bFresh = false;
    m_nHighest = 0;
    m_nTickCounter = 0;
    m_arrSamples.clear();
}

void CGraphSamples::SetCurrentValue(int32_t nValue)
{
    m_nCurrentValue = std::max(nValue, 0);
    m_bFresh = true;
}

bool CGraphSamples::TakeSample(int32_t nCellWidth)
{
    if (nCellWidth <= 0)
        return false;
    // A sample is taken only when the counter is a multiple of the cell width. With width 5 the
    // counter runs 0 to 19, and samples fall at ticks 0, 5, 10 and 15.
    if (m_nTickCounter % nCellWidth == 0) {
        if (m_bFresh) {
            m_arrSamples.push_back(m_nCurrentValue);
            m_nHighest = std::max(m_nHighest, m_nCurrentValue);
        } else {
            m_arrSamples.push_back(kNoSample);
        }
        // Clearing the flag makes the next sample a gap unless another keystroke arrives first.
        m_bFresh = false;
    }
    return true;
}

void CGraphSamples::Advance(int32_t nCellWidth)
{
    if (nCellWidth <= 0)
        return;
    // The counter wraps after four cells, so the phase in IsGridColumn stays within 0 to 3.
    if (++m_nTickCounter >= 4 * nCellWidth)
        m_nTickCounter = 0;
}

bool CGraphSamples::IsGridColumn(int32_t nColumn, int32_t nCellWidth) const
{
    // Counter 12 with width 5 gives phase 2, so columns 2, 6, 10 and so on pass the test.
    const int32_t phase = nCellWidth > 0 ? m_nTickCounter / nCellWidth : 0;
    return (nColumn + phase) % 4 == 0;
}

int32_t CGraphSamples::ScaleTop() const
{
    return SpeedGraphTop(m_nLimit, m_nHighest);
}

int32_t CGraphSamples::YOf(int32_t nSpeed, int32_t nHeight) const
{
    // A top of at least 1 avoids a division by zero, and 64-bit arithmetic keeps nHeight * speed
    // from overflowing.
    const int64_t top = std::max(ScaleTop(), 1);
    const int64_t speed = std::clamp<int64_t>(nSpeed, 0, top);
    // Speed 0 gives nHeight and speed ScaleTop gives 0. Height 100, top 200 and speed 50 give 100
    // - 25 = 75.
    return nHeight - static_cast<int32_t>(static_cast<int64_t>(nHeight) * speed / top);
}

std::vector<CGraphSamples::SMarker> CGraphSamples::Markers(int32_t nWidth, int32_t nHeight, int32_t nCellWidth,
                                                           int32_t nMarkerHeight) const
{
    std::vector<SMarker> markers;
    const int32_t w = std::max(nCellWidth, 1);
    // Width 100 with cells of 10 gives m = 10, so the newest sample goes to column 8 (x 80) and at
    // most 9 samples are walked.
    const int32_t m = nWidth / w;
    int32_t column = m - 2;
    int32_t count = 0;
    for (auto it = m_arrSamples.rbegin(); it != m_arrSamples.rend(); ++it, --column, ++count) {
        if (count >= m - 1 || column < 0)
            break;
        // A gap still uses up a column, because the loop header decrements column for it too.
        if (*it == kNoSample)
            continue;
        SMarker marker;
        marker.m_nX = column * w;
        // The marker is centred on the speed's row and clamped to 0 through nHeight -
        // nMarkerHeight.
        marker.m_nY = std::clamp(YOf(*it, nHeight) - nMarkerHeight / 2, 0, std::max(0, nHeight - nMarkerHeight));
        marker.m_bAtOrAboveLimit = *it >= m_nLimit;
        markers.push_back(marker);
    }
    return markers;
}
