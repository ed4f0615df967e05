/*
 * Loads a picture set's keys.txt. LoadKeyTypesInfo reads every line and hands them to
 * LoadKeyTypesFromLines, which resets the colours and takes up to the first six lines as colour
 * lines in EKeyColor order. Each further line becomes a key type, whose picture is loaded into the
 * store. Failures are logged and return 0, keeping the key types appended before them; success
 * returns 1.
 */
#include "views/DataKeyTypes.h"

#include "common/Fields.h"
#include "common/Log.h"
#include "data/DescriptionFile.h"

namespace {
constexpr STvkRgb kDefaultKeyColors[kKeyColorCount] = {
    {239, 239, 239}, {180, 180, 180}, {0, 0, 0}, {5, 20, 140}, {105, 105, 105}, {105, 105, 105}};

// A colour line: R:G:B: for the plain keyboard, optionally R:G:B: for the colour keyboard.
void ApplyColorLine(std::string strLine, STvkRgb (&pair)[2])
{
    std::string fields[6];
    int32_t present = 0;
    for (; present < 6; ++present) {
        if (!PopFieldString(strLine, fields[present]))
            break;
    }
    // Fewer than three filled fields leave both colours of the line unchanged, that is, at their
    // defaults after ResetColors.
    for (int32_t i = 0; i < 3; ++i)
        if (i >= present || fields[i].empty())
            return;
    pair[0] = TvkRgb(AtoiLike(fields[0]), AtoiLike(fields[1]), AtoiLike(fields[2]));
    // Without a full second triple the colour keyboard takes the plain colour: "0:0:0:" sets both
    // alike, while "0:0:0:9:9:9:" sets them apart.
    pair[1] = pair[0];
    for (int32_t i = 3; i < 6; ++i)
        if (i >= present || fields[i].empty())
            return;
    pair[1] = TvkRgb(AtoiLike(fields[3]), AtoiLike(fields[4]), AtoiLike(fields[5]));
}
} // namespace

CDataKeyTypes::CDataKeyTypes()
{
    ResetColors();
}

void CDataKeyTypes::ResetColors()
{
    for (int32_t i = 0; i < kKeyColorCount; ++i)
        m_arrColors[i][0] = m_arrColors[i][1] = kDefaultKeyColors[i];
}

int32_t CDataKeyTypes::LoadKeyTypesInfo(const std::string& strSetName, IPictureStore& store)
{
    // Cleared before opening, so a file that cannot be opened leaves no key types.
    m_arrKeyTypes.clear();
    const std::string path = PictureSetFilePath(strSetName, "keys.txt");
    CDescriptionFile file;
    std::string systemError;
    if (!file.Open(path, systemError)) {
        WriteToAppLog(1, kLogLessonData, "CDataKeyTypes::LoadKeyTypesInfo error: " + systemError);
        return 0;
    }
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line))
        lines.push_back(line);
    return LoadKeyTypesFromLines(path, lines, strSetName, store);
}

int32_t CDataKeyTypes::LoadKeyTypesFromLines(const std::string& strPath,
                                             const std::vector<std::string>& arrLines,
                                             const std::string& strSetName, IPictureStore& store)
{
    m_arrKeyTypes.clear();
    ResetColors();
    size_t index = 0;
    // The first lines are taken as colour lines whatever they hold; one that ApplyColorLine cannot
    // read is skipped, not treated as an error.
    for (int32_t colorLine = 0; colorLine < kKeyColorCount && index < arrLines.size(); ++colorLine)
        ApplyColorLine(arrLines[index++], m_arrColors[colorLine]);

    for (; index < arrLines.size(); ++index) {
        std::string rest = arrLines[index];
        SKeyType type;
        int32_t* numbers[6] = {&type.m_nWidth,  &type.m_nHeight,     &type.m_nLabelX,
                               &type.m_nLabelY, &type.m_nLabelWidth, &type.m_nLabelHeight};
        bool ok = true;
        // The && stops at the first field that fails. A line must read width, height, label x,
        // label y, label width and label height, then the picture name.
        for (int32_t* number : numbers)
            ok = ok && PopFieldInt(rest, *number);
        ok = ok && PopFieldString(rest, type.m_strPicture);
        if (!ok) {
            WriteToAppLog(1, kLogLessonData,
                          ViewFormat("CDataKeyTypes::LoadKeyTypesInfo Format failed in file: %s line: %s\r\n",
                                     strPath.c_str(), rest.c_str()));
            return 0;
        }
        const std::string picturePath = PictureSetFilePath(strSetName, type.m_strPicture);
        type.m_nPicture = type.m_strPicture.empty() ? -1 : store.LoadPicture(picturePath, "png");
        if (type.m_nPicture < 0) {
            WriteToAppLog(1, kLogLessonData,
                          ViewFormat("CDataKeyTypes::LoadKeyTypesInfo Load picture failed. File: %s line: %s\r\n",
                                     picturePath.c_str(), rest.c_str()));
            return 0;
        }
        // A type's index is its line's position after the six colour lines.
        m_arrKeyTypes.push_back(type);
    }
    return 1;
}
