#pragma once

#include "data/DataSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The picture, sound and metronome sets that the settings pages offer. A set is a sub-folder
// of "image", "sound" or "metronome"; the file beside it, named after it with the extension
// ".images", ".sound" or ".metronome", gives its shown name (and for pictures six colours).

enum class ESetKind
{
    Pictures,  // "image", ".images": one record with the six editor colours
    Sounds,    // "sound", ".sound": ten-line records
    Metronomes // "metronome", ".metronome": ten-line records
};

// The six colours of a picture set, in the order of lines 2 to 7 of its ".images" file.
enum ESetColor
{
    kSetColorText = 0,   // m_nColorText
    kSetColorGrayText,   // m_nColorGrayText
    kSetColorBackground, // m_nColorBackground
    kSetColorSign,       // m_nColorSign
    kSetColorErrors,     // m_nColorErrors
    kSetColorBackground2, // m_nColorBackground2
    kSetColorCount
};
using SetColors = std::array<TvkColorRef, kSetColorCount>;
// The colours a ".images" file gives when its line is missing or begins with a colon.
SetColors DefaultSetColors();

// One entry of a page's list: the shown name and the index of its folder name.
struct SSetEntry
{
    std::string m_strShownName;
    int32_t m_nSet = -1;
};

// What a page offers: entries in reading order, the folder names and (pictures) the colours
// parallel to them; colour entry k belongs to folder-name entry k.
struct SSetOffer
{
    std::vector<SSetEntry> m_arrEntries;
    std::vector<std::string> m_arrFolderNames;
    std::vector<SetColors> m_arrColors;
    // The folder-name index of the last entry whose folder is the current set (case-sensitive),
    // -1 when none is.
    int32_t m_nCurrentSet = -1;
    // At least one description file was read without failure.
    bool m_bRead = false;

    void Clear() { *this = SSetOffer(); }
};

// Folder and extension of a kind: "image" and ".images", ...
const char* SetFolder(ESetKind kind);
const char* SetExtension(ESetKind kind);

// Parses a colour line "R:G:B:" (each number like atoi) into a colour; a line that begins
// with a colon, is empty or has fewer than three fields keeps the given colour.
TvkColorRef ParseSetColorLine(const std::string& strLine, TvkColorRef nDefault);

// Reads the description file of one set folder into the offer. strFolderName is the name of
// the directory, strFilePath its description file. Failures are logged with strLogPrefix
// (" > Wrong format of config file: <folder>", " > file exception > <system text>").
// Returns true when the file was read without failure.
bool ReadSetDescription(ESetKind kind, const std::string& strFilePath, const std::string& strFolderName,
                        const std::string& strCurrentSet, const std::string& strLogPrefix, SSetOffer& offer);

// Lists the sub-folders of the kind's folder in the program folder (in name order) and reads
// the description file of each. The offer starts empty.
void OfferSets(ESetKind kind, const std::string& strCurrentSet, const std::string& strLogPrefix, SSetOffer& offer);

// The picture page's store step for the chosen set (folder-name index, -1 for no choice):
// nothing while the choice is the remembered set; otherwise the remembered index becomes -1
// and the set's folder name and six colours are written into the settings.
void StorePictureSetChoice(const SSetOffer& offer, int32_t nChosenSet, int32_t& nRememberedSet, CDataSettings& s);

// The font page's size list and the conversions between a logical-font height and a size
// in points at a screen's vertical resolution.
const std::vector<std::string>& FontSizeEntries();
// n = lfHeight * (-72) / dpiY, truncated toward zero.
int32_t FontPointsFromHeight(int32_t nHeight, int32_t nDpiY);
// -MulDiv(size, dpiY, 72): rounded to the nearest.
int32_t FontHeightFromPoints(int32_t nPoints, int32_t nDpiY);
// The first entry that begins with the decimal text of n, searched from the second entry
// onward and wrapping to the first; -1 when none does.
int32_t FindFontSizeEntry(const std::vector<std::string>& arrEntries, int32_t nPoints);
// The entry to select for a height: the matching one, else the one nearest in size (the
// smaller on a tie), so that a resolution where no entry matches still gives a usable font;
// -1 only for an empty list.
int32_t FontSizeEntryForHeight(const std::vector<std::string>& arrEntries, int32_t nHeight, int32_t nDpiY);
