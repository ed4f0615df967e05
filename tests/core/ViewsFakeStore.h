#pragma once

#include "data/PictureStore.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

// A picture store that "loads" every file that exists and remembers what it was asked.
class CFakePictureStore : public IPictureStore
{
public:
    std::vector<std::string> m_arrPaths;
    std::vector<std::string> m_arrFormats;
    std::map<int32_t, STvkRgb> m_mapTransparent;

    int32_t LoadPicture(const std::string& strPath, const std::string& strFormat) override
    {
        if (!std::ifstream(strPath))
            return -1;
        m_arrPaths.push_back(strPath);
        m_arrFormats.push_back(strFormat);
        return static_cast<int32_t>(m_arrPaths.size() - 1);
    }
    void SetTransparentColor(int32_t nHandle, STvkRgb rgb) override { m_mapTransparent[nHandle] = rgb; }
};
