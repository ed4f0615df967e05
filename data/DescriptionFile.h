#pragma once

#include "data/PictureStore.h"
#include "data/ViewTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// A small description file of a picture, sound or metronome set, read line by line in
// text mode (CR LF or LF line ends; the text after the last line end is a line too).
class CDescriptionFile
{
public:
    // Reads the whole file. On failure returns false with the system's error text.
    bool Open(const std::string& strPath, std::string& strSystemError);

    // The files beside the set folders (".images", ".sound", ".metronome"): only the first
    // kMaxSetDescriptionBytes are read, and text after the last LF is not a line.
    static constexpr size_t kMaxSetDescriptionBytes = 512000;
    bool OpenSetDescription(const std::string& strPath, std::string& strSystemError);

    size_t LineCount() const { return m_arrLines.size(); }
    const std::string& Line(size_t nIndex) const { return m_arrLines[nIndex]; }

    // The next line without its line end; false when there is none.
    bool ReadLine(std::string& strLine);

    const std::string& Path() const { return m_strPath; }

private:
    bool Read(const std::string& strPath, std::string& strSystemError, size_t nMaxBytes, bool bLastNeedsEnd);

    std::string m_strPath;
    std::vector<std::string> m_arrLines;
    size_t m_nNext = 0;
};

// The path of a file in a picture set: program folder, "image", set name, file name.
std::string PictureSetFilePath(const std::string& strSetName, const std::string& strFileName);

// The line readers of the view base. Each reads the next line; on failure it returns false
// and writes an error text that names the file.
bool ReadColorLine(CDescriptionFile& file, STvkRgb& rgbOut, std::string& strError);
bool ReadIntLine(CDescriptionFile& file, int32_t& nOut, std::string& strError);
// The line names a picture (png, gif or jpg) relative to the picture-set folder; it is loaded
// into the store and its handle returned.
bool ReadPictureLine(CDescriptionFile& file, const std::string& strSetName, IPictureStore& store,
                     int32_t& nHandleOut, std::string& strError);

// printf-style formatting into a std::string.
std::string ViewFormat(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
