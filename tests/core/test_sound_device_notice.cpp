#include "platform/SoundDeviceNotice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

// Without a sound device the student is told once per installation: the first call writes the
// marker, every later one (another start, another student) finds it; a marker that cannot be
// written leaves the notice due.
TEST(SoundDeviceNotice, ToldOncePerInstallation)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tastino_notice_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string marker = (folder / kNoSoundDeviceMarker).string();
    EXPECT_TRUE(FirstNoSoundDeviceNotice(marker, "FSOUND_Init Error!"));
    EXPECT_FALSE(FirstNoSoundDeviceNotice(marker, "FSOUND_Init Error!"));
    EXPECT_FALSE(FirstNoSoundDeviceNotice(marker, "another error"));
    std::ifstream in(marker);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("FSOUND_Init Error!"), std::string::npos);

    const std::string unwritable = (folder / "missing" / kNoSoundDeviceMarker).string();
    EXPECT_TRUE(FirstNoSoundDeviceNotice(unwritable, "x"));
    EXPECT_TRUE(FirstNoSoundDeviceNotice(unwritable, "x"));
    std::filesystem::remove_all(folder);
}
