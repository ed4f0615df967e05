#pragma once

#include "views/ui/SettingsPageHelpers.h"

#include <cstdint>
#include <memory>
#include <string>

class CDataPlaySounds;
class CDataSettings;
class CtvkFrameSheet;

// The pages' access to the application's one CDataPlaySounds. It notes whether a test
// loaded a set, so that a cancelled sheet can give the student's own sets back.
class CSettingsPlayer : public ISettingsPlayer
{
public:
    explicit CSettingsPlayer(CDataPlaySounds& player)
        : m_player(player)
    {
    }
    int32_t SetSoundType(const std::string& strSetName, std::string& strError, int32_t bSilent,
                         int32_t nVolume) override;
    int32_t SetMetronomeType(const std::string& strSetName, std::string& strError, int32_t nVolume) override;
    void PlayStroke() override;
    void PlayError() override;
    void PlayCorrection() override;
    void PlayMetronome() override;

    bool m_bSetLoaded = false;

private:
    CDataPlaySounds& m_player;
};

// The sheet "ttwizSettings" (caption 247, tabs) with the five settings pages on the scratch
// copy; pPlayer may be null (no sound player: the test buttons do nothing).
std::unique_ptr<CtvkFrameSheet> CreateSettingsSheet(CDataSettings* pSettings, ISettingsPlayer* pPlayer);
