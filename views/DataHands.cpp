/*
 * Loads a picture set's hands.txt. Each named picture goes into the picture store and only its
 * handle is kept, along with the hands' x positions, the overlays' transparent colour and one
 * overlay per further line. LoadHandsInfo logs and returns 0 when the file cannot be opened, a
 * line lacks fields or a picture does not load. Otherwise it returns 1, also when the file ends
 * before the colour line, with only what was read so far.
 */
#include "views/DataHands.h"

#include "common/Fields.h"
#include "common/Log.h"
#include "data/DescriptionFile.h"

namespace {
void LogFormatFailed(const std::string& strPath, const std::string& strRest)
{
    WriteToAppLog(1, kLogLessonData,
                  ViewFormat("CDataHands::LoadHandsInfo Format failed in file: %s line: %s\r\n",
                             strPath.c_str(), strRest.c_str()));
}

void LogPictureFailed(const std::string& strPicturePath, const std::string& strRest)
{
    WriteToAppLog(1, kLogLessonData,
                  ViewFormat("CDataHands::LoadHandsInfo Load picture failed. File: %s line: %s\r\n",
                             strPicturePath.c_str(), strRest.c_str()));
}

// An empty name counts as a failed load, without asking the store.
int32_t LoadOne(IPictureStore& store, const std::string& strSetName, const std::string& strName)
{
    if (strName.empty())
        return -1;
    return store.LoadPicture(PictureSetFilePath(strSetName, strName), "png");
}
} // namespace

int32_t CDataHands::LoadHandsInfo(const std::string& strSetName, IPictureStore& store)
{
    const std::string path = PictureSetFilePath(strSetName, "hands.txt");
    CDescriptionFile file;
    std::string systemError;
    if (!file.Open(path, systemError)) {
        WriteToAppLog(1, kLogLessonData, "CDataHands::LoadHandsInfo Exception error: " + systemError);
        return 0;
    }
    // Pictures of an earlier load belong to an emptied store: forget their handles first.
    m_nLeftPicture = m_nRightPicture = -1;
    m_arrOverlays.clear();
    std::string line;

    // Lines 1 and 2: the hands.
    int32_t* xs[2] = {&m_nLeftX, &m_nRightX};
    int32_t* pictures[2] = {&m_nLeftPicture, &m_nRightPicture};
    for (int32_t hand = 0; hand < 2; ++hand) {
        if (!file.ReadLine(line))
            return 1;
        std::string name;
        if (!PopFieldInt(line, *xs[hand]) || !PopFieldString(line, name)) {
            LogFormatFailed(path, line);
            return 0;
        }
        *pictures[hand] = LoadOne(store, strSetName, name);
        if (*pictures[hand] < 0) {
            LogPictureFailed(PictureSetFilePath(strSetName, name), name);
            return 0;
        }
    }

    // Line 3: the transparent colour of the overlays.
    if (file.ReadLine(line)) {
        int32_t rgb[3] = {255, 255, 255};
        for (int32_t& value : rgb) {
            if (!PopFieldInt(line, value)) {
                LogFormatFailed(path, line);
                return 0;
            }
        }
        // Stored only once all three numbers have parsed.
        m_rgbTransparent = TvkRgb(rgb[0], rgb[1], rgb[2]);
    } else {
        return 1;
    }

    // Lines 4 onwards: one overlay per finger type.
    while (file.ReadLine(line)) {
        SFingerOverlay overlay;
        std::string plain;
        std::string colour;
        if (!PopFieldInt(line, overlay.m_nX) || !PopFieldInt(line, overlay.m_nY) ||
            !PopFieldString(line, plain) || !PopFieldString(line, colour)) {
            LogFormatFailed(path, line);
            return 0;
        }
        overlay.m_nPlainPicture = LoadOne(store, strSetName, plain);
        if (overlay.m_nPlainPicture < 0) {
            LogPictureFailed(PictureSetFilePath(strSetName, plain), line);
            return 0;
        }
        overlay.m_nColorPicture = LoadOne(store, strSetName, colour);
        if (overlay.m_nColorPicture < 0) {
            LogPictureFailed(PictureSetFilePath(strSetName, colour), line);
            return 0;
        }
        // Transparency is set only after both pictures of the line have loaded.
        store.SetTransparentColor(overlay.m_nPlainPicture, m_rgbTransparent);
        store.SetTransparentColor(overlay.m_nColorPicture, m_rgbTransparent);
        m_arrOverlays.push_back(overlay);
    }
    return 1;
}
