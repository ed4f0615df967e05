#pragma once

// Whole-file reading and a temporary program folder for the core tests.

#include "common/ProgramPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include <unistd.h>

namespace testfiles {

// The bytes of a file; empty when it cannot be read.
inline std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A fresh folder "tastino_<name>_<pid>[_<test>]" below the temporary folder, with the given
// sub-folders, serving as the program folder for the object's life; removed afterwards.
class CTestProgramFolder
{
public:
    explicit CTestProgramFolder(const std::string& name,
                                std::initializer_list<const char*> subFolders = {"log"})
    {
        std::string leaf = "tastino_" + name + "_" + std::to_string(::getpid());
        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
            leaf += std::string("_") + test->name();
        m_dir = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::remove_all(m_dir);
        for (const char* sub : subFolders)
            std::filesystem::create_directories(m_dir / sub);
        SetProgramFolder(m_dir.string() + "/");
    }
    ~CTestProgramFolder()
    {
        SetProgramFolder("");
        std::filesystem::remove_all(m_dir);
    }
    CTestProgramFolder(const CTestProgramFolder&) = delete;
    CTestProgramFolder& operator=(const CTestProgramFolder&) = delete;

    const std::filesystem::path& Dir() const { return m_dir; }
    // The program's "application.log".
    std::string ReadLog() const { return ReadFileBytes(m_dir / "log" / "application.log"); }

private:
    std::filesystem::path m_dir;
};

} // namespace testfiles
