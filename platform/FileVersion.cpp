/*
 * Scans the file in 64 KiB chunks for the version marker and returns the text after the first
 * valid occurrence. The tail of each window is carried into the next, so a marker or version split
 * between chunks is still found.
 */
#include "platform/FileVersion.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <vector>

bool CMarkerVersionReader::ReadFileVersion(const std::string& strPath, std::string& strVersion)
{
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return false;
    const size_t markerLength = std::strlen(kFileVersionMarker);
    const size_t kChunk = 1 << 16;
    const size_t kTail = markerLength + 64; // marker and version may straddle chunks
    std::vector<char> buffer;
    std::string carry;
    std::vector<char> chunk(kChunk);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const size_t got = static_cast<size_t>(in.gcount());
        if (got == 0)
            break;
        // The kept tail comes first, so a marker cut by the chunk boundary is whole again in this
        // window.
        std::string window = carry;
        window.append(chunk.data(), got);
        for (size_t pos = window.find(kFileVersionMarker); pos != std::string::npos;
             pos = window.find(kFileVersionMarker, pos + 1)) {
            size_t start = pos + markerLength;
            size_t end = start;
            while (end < window.size() && (std::isdigit(static_cast<unsigned char>(window[end])) ||
                                           window[end] == '.'))
                ++end;
            if (end == window.size() && in)
                break; // may continue in the next chunk: look again with it
            // A version needs at least one character, a leading digit and a zero byte right after
            // it: "1.2.3\0" gives 1.2.3, while the bare marker followed by a zero byte is skipped.
            if (end > start && std::isdigit(static_cast<unsigned char>(window[start])) &&
                end < window.size() && window[end] == '\0') {
                strVersion = window.substr(start, end - start);
                return true;
            }
        }
        carry = window.size() > kTail ? window.substr(window.size() - kTail) : window;
    }
    return false;
}
