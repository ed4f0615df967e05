#pragma once

#include "data/PictureStore.h"
#include "data/ViewTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// One key type of a picture set: the key's cell, its label area and its picture.
struct SKeyType
{
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nLabelX = 0;
    int32_t m_nLabelY = 0;
    int32_t m_nLabelWidth = 0;
    int32_t m_nLabelHeight = 0;
    std::string m_strPicture;   // file name relative to the set folder
    int32_t m_nPicture = -1;    // handle in the picture store
};

// The six colour lines of keys.txt.
enum EKeyColor : int32_t
{
    kKeyColorFaceNormal = 0,
    kKeyColorFaceHighlighted = 1,
    kKeyColorMainLabel = 2,
    kKeyColorShiftLabel = 3,
    kKeyColorAltLabel = 4,
    kKeyColorAltShiftLabel = 5,
    kKeyColorCount = 6
};

// "keys.txt" of a picture set: colours for the plain and the colour keyboard, then the
// key types the layout tables refer to by number.
class CDataKeyTypes
{
public:
    CDataKeyTypes();

    std::vector<SKeyType> m_arrKeyTypes;
    // [line][0] plain keyboard, [line][1] colour keyboard.
    STvkRgb m_arrColors[kKeyColorCount][2];

    STvkRgb Color(int32_t nLine, bool bColorKeyboard) const
    {
        return m_arrColors[nLine][bColorKeyboard ? 1 : 0];
    }

    void ResetColors();

    // Reads image/<set>/keys.txt; nonzero on success. Failures are logged ("LessonData").
    int32_t LoadKeyTypesInfo(const std::string& strSetName, IPictureStore& store);

    // The file as text, for callers that have it already (the path is used in messages only).
    int32_t LoadKeyTypesFromLines(const std::string& strPath, const std::vector<std::string>& arrLines,
                                  const std::string& strSetName, IPictureStore& store);
};
