#include "views/GraphSamples.h"

#include <algorithm>

void CGraphSamples::Start()
{
    m_nLimit = 50;
    m_nCurrentValue = 0;
    m_nTickCounter = 0;
    m_arrSamples.clear();
}

bool CGraphSamples::TakeSample(int32_t nCellWidth)
{
    if (nCellWidth <= 0)
        return false;
    if (m_nTickCounter % nCellWidth == 0)
        m_arrSamples.push_back(std::min(m_nCurrentValue, 99));
    return true;
}

void CGraphSamples::Advance(int32_t nCellWidth)
{
    if (nCellWidth <= 0)
        return;
    if (++m_nTickCounter >= 4 * nCellWidth)
        m_nTickCounter = 0;
}

bool CGraphSamples::IsGridColumn(int32_t nColumn, int32_t nCellWidth) const
{
    const int32_t phase = nCellWidth > 0 ? m_nTickCounter / nCellWidth : 0;
    return (nColumn + phase) % 4 == 0;
}

std::vector<CGraphSamples::SMarker> CGraphSamples::Markers(int32_t nWidth, int32_t nHeight,
                                                           int32_t nCellWidth) const
{
    std::vector<SMarker> markers;
    const int32_t w = std::max(nCellWidth, 1);
    const int32_t m = nWidth / w;
    int32_t column = m - 2;
    int32_t count = 0;
    for (auto it = m_arrSamples.rbegin(); it != m_arrSamples.rend(); ++it) {
        if (count >= m - 1 || column < 0)
            break;
        SMarker marker;
        marker.m_nX = column * w;
        marker.m_nY = nHeight - nHeight * *it / 100;
        marker.m_bAtOrAboveLimit = *it >= m_nLimit;
        markers.push_back(marker);
        --column;
        ++count;
    }
    return markers;
}
