#pragma once

#include <string>

// Reads the version text a file carries ("FileVersion" of a version resource on Windows).
class IFileVersionReader
{
public:
    virtual ~IFileVersionReader() = default;
    // False when the file has no version (or cannot be read).
    virtual bool ReadFileVersion(const std::string& strPath, std::string& strVersion) = 0;
};

// Our programs carry their version as the marker below followed by the version text
// (digits and dots) and a zero byte; the reader takes the first such occurrence. The
// marker text alone (as the reader itself holds it) is no version: a digit must follow.
inline constexpr const char kFileVersionMarker[] = "@(#)TastinoFileVersion:";

class CMarkerVersionReader : public IFileVersionReader
{
public:
    bool ReadFileVersion(const std::string& strPath, std::string& strVersion) override;
};
