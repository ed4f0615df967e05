/*
 * Builds printf-style error texts and reads description files of sets. A file is read once into a
 * list of lines, and ReadLine then hands them out in order from a cursor that Read resets. The
 * line readers each take one line: three integers for a colour, one integer, or a picture file
 * name. The picture's extension is checked, the name is turned into a path under the set's folder,
 * and the picture is loaded into an IPictureStore. On failure each reader writes an error text
 * that names the file or the line.
 */
#include "data/DescriptionFile.h"

#include "common/Fields.h"
#include "common/ProgramPath.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

std::string ViewFormat(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    va_list copy;
    va_copy(copy, args);
    // The first pass with a null buffer only measures the length, without the terminator. It
    // consumes the list, so it works on a copy and the real pass still has the untouched
    // arguments.
    int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    std::string out;
    // A zero or negative count (an empty result or a formatting error) gives an empty string.
    if (n > 0) {
        // Adds one byte because vsnprintf always writes a terminator, then trims it off again.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), pszFormat, args);
        out.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return out;
}

bool CDescriptionFile::Open(const std::string& strPath, std::string& strSystemError)
{
    return Read(strPath, strSystemError, std::string::npos, false);
}

bool CDescriptionFile::OpenSetDescription(const std::string& strPath, std::string& strSystemError)
{
    return Read(strPath, strSystemError, kMaxSetDescriptionBytes, true);
}

bool CDescriptionFile::Read(const std::string& strPath, std::string& strSystemError, size_t nMaxBytes,
                            bool bLastNeedsEnd)
{
    // Every call starts from nothing, so reopening an object drops the old lines and restarts
    // ReadLine at the first line.
    m_strPath = strPath;
    m_arrLines.clear();
    m_nNext = 0;
    // errno is cleared so that a stale value is not reported; if the stream fails without setting
    // it, "not found" or "I/O error" is used instead.
    errno = 0;
    std::ifstream in(strPath, std::ios::binary);
    if (!in) {
        strSystemError = std::strerror(errno != 0 ? errno : ENOENT);
        return false;
    }
    std::string text;
    if (nMaxBytes == std::string::npos) {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else {
        // Reads at most nMaxBytes, then shrinks to what actually arrived: a 300-byte file with the
        // 512000 cap gives 300 bytes.
        text.resize(nMaxBytes);
        in.read(text.data(), static_cast<std::streamsize>(nMaxBytes));
        text.resize(static_cast<size_t>(in.gcount()));
    }
    // Only bad() counts as an error; a short read near the end of the file sets eof and fail, and
    // that is normal here.
    if (in.bad()) {
        strSystemError = std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // With bLastNeedsEnd, text after the last LF is dropped: "a\nb" gives only "a", otherwise
        // "a" and "b". A file ending in LF never adds an empty last line, because the loop stops
        // when start reaches the size.
        if (end == std::string::npos && bLastNeedsEnd)
            break;
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Drops the CR of a CR LF line end, so both kinds of line end give the same lines.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_arrLines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

bool CDescriptionFile::ReadLine(std::string& strLine)
{
    if (m_nNext >= m_arrLines.size())
        return false;
    strLine = m_arrLines[m_nNext++];
    return true;
}

std::string PictureSetFilePath(const std::string& strSetName, const std::string& strFileName)
{
    return GetProgramFilePath("image\\" + strSetName + "\\" + strFileName);
}

namespace {
std::string NoLineError(const CDescriptionFile& file)
{
    return ViewFormat("Format failed in file: %s >> next line is expected\r\n", file.Path().c_str());
}
} // namespace

bool ReadColorLine(CDescriptionFile& file, STvkRgb& rgbOut, std::string& strError)
{
    std::string line;
    if (!file.ReadLine(line)) {
        strError = NoLineError(file);
        return false;
    }
    int32_t rgb[3] = {0, 0, 0};
    for (int32_t& value : rgb) {
        // Each of the three fields must be present; the first missing one fails, and the error
        // quotes the whole line.
        if (!PopFieldInt(line, value)) {
            strError = ViewFormat("Format failed in file: %s line: %s\r\n", file.Path().c_str(),
                                  line.c_str());
            return false;
        }
    }
    rgbOut = TvkRgb(rgb[0], rgb[1], rgb[2]);
    return true;
}

bool ReadIntLine(CDescriptionFile& file, int32_t& nOut, std::string& strError)
{
    std::string line;
    if (!file.ReadLine(line)) {
        strError = NoLineError(file);
        return false;
    }
    // The content is not checked here; whatever AtoiLike returns is stored, so only a missing line
    // fails.
    nOut = AtoiLike(line);
    return true;
}

bool ReadPictureLine(CDescriptionFile& file, const std::string& strSetName, IPictureStore& store,
                     int32_t& nHandleOut, std::string& strError)
{
    std::string line;
    if (!file.ReadLine(line)) {
        strError = NoLineError(file);
        return false;
    }
    std::string extension;
    // The extension is the last three characters, lowered in ASCII: "Tree.PNG" gives "png". A line
    // of three characters or fewer leaves it empty and fails below.
    if (line.size() > 3) {
        extension = line.substr(line.size() - 3);
        for (char& ch : extension)
            if (ch >= 'A' && ch <= 'Z')
                ch = static_cast<char>(ch - 'A' + 'a');
    }
    if (extension != "png" && extension != "gif" && extension != "jpg") {
        strError = ViewFormat("Load picture failed. Unknown extension: %s line: %s\r\n",
                              extension.c_str(), line.c_str());
        return false;
    }
    const std::string path = PictureSetFilePath(strSetName, line);
    int32_t handle = store.LoadPicture(path, extension);
    // A negative handle is the store's sign that the picture did not load.
    if (handle < 0) {
        strError = ViewFormat("Load picture failed. File: %s line: %s\r\n", path.c_str(), line.c_str());
        return false;
    }
    nHandleOut = handle;
    return true;
}
