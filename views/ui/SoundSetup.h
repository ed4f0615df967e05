#pragma once

#include <cstdint>
#include <string>

class CDataPlaySounds;
class QWidget;

// Loads the student's sound and metronome sets into the player, as the application does after
// the start wizard and after the settings sheet. On failure the error text is logged and
// message 246 is shown with the error icon; the program then goes on without those sounds.
// Returns the player's result.
int32_t LoadStudentSounds(QWidget* pParent, CDataPlaySounds& player, int32_t bSilent,
                          const std::string& strSoundSet, const std::string& strMetronomeSet,
                          int32_t nSoundVolume, int32_t nMetronomeVolume);
