/*
 * Finds the picture, sound and metronome sets under the program folder and turns their description
 * files into the lists the settings pages show. OfferSets clears the offer, lists and sorts the
 * kind's sub-folders and hands each one to ReadSetDescription. ReadSetDescription appends folder
 * names, entries and, for pictures, colours to one SSetOffer, so their indexes stay aligned.
 * StorePictureSetChoice reads that offer back by folder-name index. The font helpers convert
 * between logical-font heights and point sizes and pick the size entry to select.
 */
#include "views/SettingsSets.h"

#include "common/Fields.h"
#include "common/Log.h"
#include "common/ProgramPath.h"
#include "store/DataFiles.h"
#include "data/DescriptionFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr TvkColorRef Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    // Red is in the low byte: Rgb(0, 0, 128) is 0x800000.
    return r | (g << 8) | (b << 16);
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        // Each byte is cast to unsigned char because tolower is undefined for negative values
        // other than EOF.
        if (ca != cb && std::tolower(ca) != std::tolower(cb))
            return false;
    }
    return true;
}

void LogSetError(const std::string& strMessage)
{
    WriteToAppLog(1, kLogTypingTutorial, strMessage);
}

} // namespace

SetColors DefaultSetColors()
{
    return {Rgb(0, 0, 128), Rgb(192, 192, 192), Rgb(255, 255, 255),
            Rgb(0, 128, 128), Rgb(255, 102, 0), Rgb(255, 255, 255)};
}

const char* SetFolder(ESetKind kind)
{
    switch (kind) {
    case ESetKind::Pictures:
        return "image";
    case ESetKind::Sounds:
        return "sound";
    default:
        return "metronome";
    }
}

const char* SetExtension(ESetKind kind)
{
    switch (kind) {
    case ESetKind::Pictures:
        return ".images";
    case ESetKind::Sounds:
        return ".sound";
    default:
        return ".metronome";
    }
}

TvkColorRef ParseSetColorLine(const std::string& strLine, TvkColorRef nDefault)
{
    if (strLine.empty() || strLine[0] == ':')
        return nDefault;
    std::string rest = strLine;
    std::string fields[3];
    for (std::string& field : fields)
        if (!PopFieldString(rest, field))
            return nDefault;
    // Each channel is masked to one byte, so 300 becomes 44.
    auto channel = [](const std::string& s) { return static_cast<uint32_t>(AtoiLike(s)) & 0xFF; };
    return Rgb(channel(fields[0]), channel(fields[1]), channel(fields[2]));
}

bool ReadSetDescription(ESetKind kind, const std::string& strFilePath, const std::string& strFolderName,
                        const std::string& strCurrentSet, const std::string& strLogPrefix, SSetOffer& offer)
{
    CDescriptionFile file;
    std::string strSystemError;
    if (!file.OpenSetDescription(strFilePath, strSystemError)) {
        LogSetError(strLogPrefix + " > file exception > " + strSystemError.substr(0, 500));
        return false;
    }
    const size_t nLines = file.LineCount();
    const bool bPictures = kind == ESetKind::Pictures;
    const size_t nRecordLength = bPictures ? nLines + 1 : 10; // pictures: one record
    bool bAdded = false;
    bool bOk = true;
    for (size_t r = 0; r < nLines; r += nRecordLength) {
        const std::string& strFolder = file.Line(r);
        // A mismatch stops reading but keeps the entries of earlier records.
        if (!EqualNoCase(strFolder, strFolderName)) {
            LogSetError(strLogPrefix + " > Wrong format of config file: " + strFolderName);
            bOk = false;
            break;
        }
        // A record without its shown-name line ends reading quietly, and the result stays true.
        if (r + 1 >= nLines)
            break;
        // The folder name is stored as the file spells it, once per record, and each entry gets
        // its own index.
        offer.m_arrFolderNames.push_back(strFolder);
        const auto nSet = static_cast<int32_t>(offer.m_arrFolderNames.size() - 1);
        offer.m_arrEntries.push_back({file.Line(r + 1), nSet});
        if (strFolder == strCurrentSet)
            offer.m_nCurrentSet = nSet;
        bAdded = true;
    }
    if (bPictures && bAdded) {
        SetColors colors = DefaultSetColors();
        for (size_t c = 0; c < colors.size() && 2 + c < nLines; ++c)
            colors[c] = ParseSetColorLine(file.Line(2 + c), colors[c]);
        offer.m_arrColors.push_back(colors);
    }
    return bOk;
}

void OfferSets(ESetKind kind, const std::string& strCurrentSet, const std::string& strLogPrefix, SSetOffer& offer)
{
    namespace fs = std::filesystem;
    offer.Clear();
    const std::string strFolder = GetProgramFilePath(SetFolder(kind));
    std::vector<std::string> arrNames;
    std::error_code ec;
    // An error opening or advancing the directory just ends the listing.
    for (fs::directory_iterator it(fs::path(strFolder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ecType;
        // The name as the records and the description files hold it (8-bit); a folder whose
        // name has no such form cannot be a set.
        std::string strName;
        if (it->is_directory(ecType) && FileNameFromSystem(it->path().filename().string(), strName))
            arrNames.push_back(strName);
    }
    // Names sort in byte order, so upper-case names come before lower-case ones, and this is the
    // order of the entries.
    std::sort(arrNames.begin(), arrNames.end());
    for (const std::string& strName : arrNames) {
        const std::string strFile = GetProgramFilePath(SetFolder(kind), strName + SetExtension(kind));
        // A failing file may still have added entries before it failed.
        if (ReadSetDescription(kind, strFile, strName, strCurrentSet, strLogPrefix, offer))
            offer.m_bRead = true;
    }
}

void StorePictureSetChoice(const SSetOffer& offer, int32_t nChosenSet, int32_t& nRememberedSet, CDataSettings& s)
{
    if (nChosenSet < 0 || nChosenSet >= static_cast<int32_t>(offer.m_arrFolderNames.size()))
        return;
    if (nChosenSet == nRememberedSet)
        return;
    // With the remembered index reset, a later call with this same index stores again.
    nRememberedSet = -1;
    s.m_strGraphicType = offer.m_arrFolderNames[nChosenSet];
    // Offers of other kinds carry no colours, so then only the folder name is stored.
    if (nChosenSet >= static_cast<int32_t>(offer.m_arrColors.size()))
        return;
    const SetColors& c = offer.m_arrColors[nChosenSet];
    s.m_nColorText = c[kSetColorText];
    s.m_nColorGrayText = c[kSetColorGrayText];
    s.m_nColorBackground = c[kSetColorBackground];
    s.m_nColorSign = c[kSetColorSign];
    s.m_nColorErrors = c[kSetColorErrors];
    s.m_nColorBackground2 = c[kSetColorBackground2];
}

const std::vector<std::string>& FontSizeEntries()
{
    static const std::vector<std::string> entries = {"9", "12", "14", "18", "20", "24", "36"};
    return entries;
}

int32_t FontPointsFromHeight(int32_t nHeight, int32_t nDpiY)
{
    if (nDpiY <= 0)
        return 0;
    // The division truncates toward zero: a height of -16 at 96 dpi gives 1152 / 96 = 12 points,
    // and -19 gives 14.
    return static_cast<int32_t>(static_cast<int64_t>(nHeight) * -72 / nDpiY);
}

int32_t FontHeightFromPoints(int32_t nPoints, int32_t nDpiY)
{
    const int64_t product = static_cast<int64_t>(nPoints) * nDpiY;
    // Adding 36 (half of 72) rounds to the nearest value: 12 points at 96 dpi gives 1188 / 72 =
    // 16, returned as -16.
    const int64_t rounded = product >= 0 ? (product + 36) / 72 : -((-product + 36) / 72);
    return static_cast<int32_t>(-rounded);
}

int32_t FindFontSizeEntry(const std::vector<std::string>& arrEntries, int32_t nPoints)
{
    const std::string strText = std::to_string(nPoints);
    const size_t n = arrEntries.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (k + 1) % n;
        // This is a prefix match starting at index 1 and wrapping to 0, so 1 point matches "12",
        // and "9" is tried last.
        if (arrEntries[i].compare(0, strText.size(), strText) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t FontSizeEntryForHeight(const std::vector<std::string>& arrEntries, int32_t nHeight, int32_t nDpiY)
{
    const int32_t nPoints = FontPointsFromHeight(nHeight, nDpiY);
    int32_t nFound = FindFontSizeEntry(arrEntries, nPoints);
    if (nFound >= 0)
        return nFound;
    int64_t nBest = 0;
    for (size_t i = 0; i < arrEntries.size(); ++i) {
        const int64_t nDistance = std::llabs(static_cast<int64_t>(AtoiLike(arrEntries[i])) - nPoints);
        // Strictly smaller, so a tie keeps the earlier entry: at 120 dpi a height of -27 is 16
        // points, which matches no entry; "14" and "18" are both 2 away, and "14" wins.
        if (nFound < 0 || nDistance < nBest) {
            nFound = static_cast<int32_t>(i);
            nBest = nDistance;
        }
    }
    return nFound;
}
