#pragma once

#include <cstdint>
#include <string>

class CDataPlaySounds;
class QObject;
class QWidget;

// Loads the student's sound and metronome sets into the player, as the application does after
// the start wizard and after the settings sheet. On failure the error text is logged and
// message 246 is shown with the error icon; the program then goes on without those sounds.
// Without a sound device (the player's library did not start) message 246 comes only once per
// installation (platform/SoundDeviceNotice.h) and the status bar of pParent's main window
// keeps a note instead. Returns the player's result.
// The status bar's note that the tutor runs without sounds (object name below).
inline constexpr const char* kNoSoundDeviceNoteName = "labelNoSoundDevice";
inline constexpr const char* kNoSoundDeviceNote = "Ohne Geräusche: kein Tonausgabegerät gefunden";
void ShowNoSoundDeviceNote(QWidget* pParent, bool bShow);

int32_t LoadStudentSounds(QWidget* pParent, CDataPlaySounds& player, int32_t bSilent,
                          const std::string& strSoundSet, const std::string& strMetronomeSet,
                          int32_t nSoundVolume, int32_t nMetronomeVolume);

// Starts the player's sound library on its worker thread once the first dialog (the log-in
// wizard) has been painted, so that loading the sound libraries and probing the device never
// compete with the first window; at the latest kSoundStartLatestMs after the call. pContext owns
// the player: nothing starts after it is gone.
constexpr int kSoundStartLatestMs = 1500;
void StartSoundsAfterFirstDialog(CDataPlaySounds& player, QObject* pContext);
