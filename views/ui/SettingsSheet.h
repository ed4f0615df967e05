#pragma once

#include "views/SettingsSets.h"

#include <cstdint>
#include <memory>
#include <string>

class CDataPlaySounds;
class CDataSettings;
class CtvkFrameSheet;
class QComboBox;
class QWidget;

// What the sound and metronome pages' test buttons use of the application's sound player.
class ISettingsPlayer
{
public:
    virtual ~ISettingsPlayer() = default;
    virtual int32_t SetSoundType(const std::string& strSetName, std::string& strError, int32_t bSilent,
                                 int32_t nVolume) = 0;
    virtual int32_t SetMetronomeType(const std::string& strSetName, std::string& strError, int32_t nVolume) = 0;
    virtual void PlayStroke() = 0;
    virtual void PlayError() = 0;
    virtual void PlayCorrection() = 0;
    virtual void PlayMetronome() = 0;
};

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

// The set lists of the pages: entries sorted by the shown name, the item data the set's
// index in the folder-name list; the current set selected. nMessageId is shown (warning)
// when no description file could be read.
void FillSetList(QWidget* pPage, QComboBox* pCombo, const SSetOffer& offer, unsigned nMessageId);
// The set index of the selected entry, -1 without a selection.
int32_t SelectedSet(const QComboBox* pCombo);
