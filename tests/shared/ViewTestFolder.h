#pragma once

// A temporary program folder holding a copy of the built picture, sound and metronome sets,
// so that tests read the shipped sets and write their log lines away from the build.

#include "TestPaths.h"
#include "common/ProgramPath.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace viewtest {

class CTempProgramFolder
{
public:
    CTempProgramFolder()
    {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/tastino_views_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        m_path = made ? made : "/tmp/tastino_views_fallback";
        std::error_code ec;
        fs::create_directories(fs::path(m_path) / "log", ec);
        for (const char* sub : {"image", "sound", "metronome"}) {
            fs::copy(fs::path(TASTINO_PROGRAM_DIR) / sub, fs::path(m_path) / sub,
                     fs::copy_options::recursive, ec);
        }
        SetProgramFolder(m_path + "/");
    }
    ~CTempProgramFolder()
    {
        SetProgramFolder("");
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& relative) const { return m_path + "/" + relative; }

private:
    std::string m_path;
};

} // namespace viewtest
