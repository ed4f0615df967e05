#pragma once

#include "data/PictureStore.h"
#include "data/ViewTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// The position of a finger overlay, relative to the picture of that finger's hand.
struct SFingerOverlay
{
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nPlainPicture = -1;
    int32_t m_nColorPicture = -1;
};

// "hands.txt" of a picture set: the two hand pictures with their x positions, the transparent
// colour of the overlays and one overlay line per finger type (0 left little ... 9 right little).
class CDataHands
{
public:
    int32_t m_nLeftX = 20;
    int32_t m_nRightX = 20;
    int32_t m_nLeftPicture = -1;
    int32_t m_nRightPicture = -1;
    STvkRgb m_rgbTransparent{255, 255, 255};
    std::vector<SFingerOverlay> m_arrOverlays; // indexed by finger type

    // Reads image/<set>/hands.txt; nonzero on success. Failures are logged ("LessonData").
    int32_t LoadHandsInfo(const std::string& strSetName, IPictureStore& store);
};
