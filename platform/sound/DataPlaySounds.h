#pragma once

#include "data/MetronomePattern.h"
#include "platform/sound/SoundLayer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The tutor's one sound player: the student's sound set (keystroke, correction, error and the
// two typing-end sounds) and metronome set (beat samples and a beat pattern).
//
// The application owns one for the whole run and calls SetSoundAndMetronomeTypes after the
// start wizard and after the settings sheet; on failure it logs the error text and shows
// message 246 (ReportSoundLoadFailure in views/ui/SoundSetup.h does both). The editor calls
// PlayStroke, PlayCorrection and PlayError, the frame's metronome tick PlayMetronome.
class CDataPlaySounds
{
public:
    // When the sound library starts: at construction, or later on a worker thread
    // (StartInBackground), so that opening and probing the device never holds up a window.
    enum class EStart
    {
        kNow,
        kLater
    };

    // Starts the sound library; a failure is kept as the initialisation error and makes every
    // later load fail with it. Without a layer the sound module is loaded (CModuleSoundLayer).
    // With EStart::kLater nothing is started yet: StartInBackground starts it on a worker thread,
    // and the first load waits for it (or starts it itself when nobody did).
    explicit CDataPlaySounds(std::unique_ptr<ISoundLayer> pLayer = nullptr, EStart eStart = EStart::kNow);
    // Waits a short while for a start still running; past that the worker closes the layer when
    // its start returns, so closing the program never hangs on a slow device.
    ~CDataPlaySounds();

    void StartInBackground();
    // How long the destructor waits for a start still running.
    static constexpr int32_t kCloseWaitMs = 500;
    CDataPlaySounds(const CDataPlaySounds&) = delete;
    CDataPlaySounds& operator=(const CDataPlaySounds&) = delete;

    int32_t SetSoundType(const std::string& strSetName, std::string& strError, int32_t bSilent,
                         int32_t nVolume);
    int32_t SetMetronomeType(const std::string& strSetName, std::string& strError, int32_t nVolume);
    int32_t SetSoundAndMetronomeTypes(int32_t bSilent, const std::string& strSoundSet,
                                      const std::string& strMetronomeSet, std::string& strError,
                                      int32_t nSoundVolume, int32_t nMetronomeVolume);

    void PlayStroke();
    void PlayCorrection();
    void PlayError();
    void PlayMetronome();

    // The five files of a sound set, in loading order.
    enum ESample : int32_t
    {
        kStroke = 0,
        kCorrection,
        kError,
        kTypingEndYes,
        kTypingEndNo,
        kSampleCount
    };
    static const char* SampleFileName(int32_t nSample);
    // The most beat samples a metronome set may declare.
    static constexpr int32_t kMaxBeatSamples = 1000;

    int32_t m_bSilent = 1;
    int32_t m_nSoundVolume = 0;
    int32_t m_nMetronomeVolume = 0;
    int32_t m_arrSamples[kSampleCount] = {0, 0, 0, 0, 0};
    std::vector<int32_t> m_arrMetronomeSamples;
    CMetronomePattern m_cPattern;
    std::string m_strInitError;

    ISoundLayer& Layer()
    {
        WaitStarted();
        return *m_pLayer;
    }

private:
    struct SStart;
    void WaitStarted();
    void FinishStart(bool bOk);
    void FreeSoundSamples();
    void FreeMetronomeSamples();
    int32_t Play(int32_t nSample);

    std::unique_ptr<ISoundLayer> m_pLayer;
    std::shared_ptr<SStart> m_pStart; // a start not yet finished (EStart::kLater)
    std::thread m_worker;
};
