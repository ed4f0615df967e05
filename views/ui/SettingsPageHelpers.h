#pragma once

#include "views/SettingsSets.h"

#include <cstdint>
#include <string>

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

// The set lists of the pages: entries sorted by the shown name, the item data the set's
// index in the folder-name list; the current set selected. nMessageId is shown (warning)
// when no description file could be read.
void FillSetList(QWidget* pPage, QComboBox* pCombo, const SSetOffer& offer, unsigned nMessageId);
// The set index of the selected entry, -1 without a selection.
int32_t SelectedSet(const QComboBox* pCombo);
