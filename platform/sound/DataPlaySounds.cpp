/*
 * Owns one sound layer, loads the keystroke sound set and the metronome set into it, and plays
 * them on request. The layer starts either in the constructor or, with EStart::kLater, on a worker
 * thread that shares an SStart record with the player. Every load first calls WaitStarted, which
 * joins that worker or starts the layer itself, and FinishStart turns a failed start into
 * m_strInitError. Loaded handles live in m_arrSamples and m_arrMetronomeSamples, where 0 marks an
 * empty slot.
 */
#include "platform/sound/DataPlaySounds.h"

#include "common/Log.h"
#include "common/ProgramPath.h"
#include "data/DescriptionFile.h"

#include "platform/sound/ModuleSoundLayer.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
constexpr int32_t kMixRate = 44100;
constexpr int32_t kChannels = 32;
} // namespace

// A start on the worker thread, shared with it: the worker may outlive the player.
struct CDataPlaySounds::SStart
{
    std::mutex m_mutex;
    std::condition_variable m_cvDone;
    bool m_bLaunched = false;
    bool m_bDone = false;
    bool m_bOk = false;
    std::unique_ptr<ISoundLayer> m_pOrphan; // handed over by a player that did not wait
};

CDataPlaySounds::CDataPlaySounds(std::unique_ptr<ISoundLayer> pLayer, EStart eStart) : m_pLayer(std::move(pLayer))
{
    if (!m_pLayer)
        m_pLayer = std::make_unique<CModuleSoundLayer>();
    if (eStart == EStart::kLater)
        m_pStart = std::make_shared<SStart>();
    else
        FinishStart(m_pLayer->Init(kMixRate, kChannels));
}

CDataPlaySounds::~CDataPlaySounds()
{
    // Only a background start that is still open needs a wait; WaitStarted resets m_pStart once it
    // has taken the result.
    if (m_pStart && m_worker.joinable()) {
        std::unique_lock<std::mutex> lock(m_pStart->m_mutex);
        // Waits at most kCloseWaitMs for the worker's Init; the predicate also covers a worker
        // that finished before the wait began.
        if (!m_pStart->m_cvDone.wait_for(lock, std::chrono::milliseconds(kCloseWaitMs),
                                         [this] { return m_pStart->m_bDone; })) {
            // The device is still being opened: the worker closes the layer when that returns.
            m_pStart->m_pOrphan = std::move(m_pLayer);
            lock.unlock();
            // Once detached, the worker keeps SStart alive through its own shared pointer and
            // closes the orphaned layer itself.
            m_worker.detach();
            return;
        }
        lock.unlock();
        m_worker.join();
    }
    FreeSoundSamples();
    FreeMetronomeSamples();
    m_pLayer->Close();
}

void CDataPlaySounds::StartInBackground()
{
    // Runs at most once, and not at all after a start at construction or after WaitStarted.
    if (!m_pStart || m_pStart->m_bLaunched)
        return;
    m_pStart->m_bLaunched = true;
    m_worker = std::thread([pStart = m_pStart, pLayer = m_pLayer.get()] {
        const bool bOk = pLayer->Init(kMixRate, kChannels);
        std::unique_ptr<ISoundLayer> pOrphan;
        {
            std::lock_guard<std::mutex> lock(pStart->m_mutex);
            pStart->m_bOk = bOk;
            pStart->m_bDone = true;
            // Done under the lock, so the destructor either sees m_bDone or has already handed the
            // layer over, never neither.
            pOrphan = std::move(pStart->m_pOrphan);
        }
        pStart->m_cvDone.notify_all();
        if (pOrphan)
            pOrphan->Close();
    });
}

void CDataPlaySounds::WaitStarted()
{
    if (!m_pStart)
        return;
    bool bOk = false;
    if (m_worker.joinable()) {
        m_worker.join();
        bOk = m_pStart->m_bOk;
    } else {
        // Nobody called StartInBackground, so the layer starts here on the calling thread.
        bOk = m_pLayer->Init(kMixRate, kChannels);
    }
    // Dropping the record makes later calls return at once and lets the destructor skip its wait.
    m_pStart.reset();
    FinishStart(bOk);
}

void CDataPlaySounds::FinishStart(bool bOk)
{
    if (bOk)
        return;
    m_strInitError = ViewFormat("FSOUND_Init Error!\n%s\n", SoundErrorText(m_pLayer->GetError()));
    const std::string strSystem = m_pLayer->SystemMessage();
    if (!strSystem.empty())
        WriteToAppLog(1, kLogTypingTutorial, "CDataPlaySounds::CDataPlaySounds " + strSystem);
}

const char* CDataPlaySounds::SampleFileName(int32_t nSample)
{
    static const char* const names[kSampleCount] = {"stroke1.wav", "stroke2.wav", "error1.wav",
                                                    "typingend_yes.wav", "typingend_no.wav"};
    return nSample >= 0 && nSample < kSampleCount ? names[nSample] : "";
}

void CDataPlaySounds::FreeSoundSamples()
{
    for (int32_t& sample : m_arrSamples) {
        if (sample != 0)
            m_pLayer->FreeSample(sample);
        sample = 0;
    }
}

void CDataPlaySounds::FreeMetronomeSamples()
{
    for (int32_t sample : m_arrMetronomeSamples)
        m_pLayer->FreeSample(sample);
    m_arrMetronomeSamples.clear();
}

int32_t CDataPlaySounds::SetSoundType(const std::string& strSetName, std::string& strError,
                                      int32_t bSilent, int32_t nVolume)
{
    m_bSilent = bSilent;
    // Silent mode does not start the layer, keeps the previously loaded samples and leaves the
    // volume unchanged.
    if (bSilent)
        return 1;
    WaitStarted();
    if (nVolume >= 0)
        m_nSoundVolume = nVolume;
    if (!m_strInitError.empty()) {
        strError = m_strInitError;
        return 0;
    }
    FreeSoundSamples();
    for (int32_t i = 0; i < kSampleCount; ++i) {
        // For set "classic" and i = 2, this asks for sound\classic\error1.wav below the program's
        // folder.
        const std::string path = GetProgramFilePath("sound\\" + strSetName + "\\" + SampleFileName(i));
        m_arrSamples[i] = m_pLayer->LoadSample(path);
        // Loading stops at the first failure; the samples already loaded stay in m_arrSamples.
        if (m_arrSamples[i] == 0) {
            strError = ViewFormat("Error! %s:\n%s\n", SampleFileName(i), SoundErrorText(m_pLayer->GetError()));
            return 0;
        }
    }
    return 1;
}

int32_t CDataPlaySounds::SetMetronomeType(const std::string& strSetName, std::string& strError,
                                          int32_t nVolume)
{
    if (nVolume >= 0)
        m_nMetronomeVolume = nVolume;
    WaitStarted();
    if (!m_strInitError.empty()) {
        strError = m_strInitError;
        return 0;
    }
    m_cPattern.Reset();
    FreeMetronomeSamples();

    std::string systemError;
    const std::string folder = "metronome\\" + strSetName + "\\";
    if (!m_cPattern.ReadConfig(GetProgramFilePath(folder + "config.txt"), systemError)) {
        strError = "CDataPlaySounds::SetMetronomeType > file exception > " + systemError;
        WriteToAppLog(1, kLogTypingTutorial, strError);
        return 0;
    }
    int32_t result = 1;
    // A damaged count must not keep the player probing for files for minutes.
    const int32_t count = std::min(m_cPattern.m_nDeclaredCount, kMaxBeatSamples);
    for (int32_t i = 1; i <= count; ++i) {
        const std::string path = GetProgramFilePath(folder + std::to_string(i) + ".wav");
        const int32_t sample = m_pLayer->LoadSample(path);
        if (sample == 0) {
            strError = ViewFormat("Error! metronome file:\n%s\n%s\n", path.c_str(),
                                  SoundErrorText(m_pLayer->GetError()));
            result = 0;
            // A missing beat file is skipped so later files still load; strError keeps the last
            // failure, and the beat list ends up shorter than declared.
            continue;
        }
        m_arrMetronomeSamples.push_back(sample);
    }
    return result;
}

int32_t CDataPlaySounds::SetSoundAndMetronomeTypes(int32_t bSilent, const std::string& strSoundSet,
                                                   const std::string& strMetronomeSet,
                                                   std::string& strError, int32_t nSoundVolume,
                                                   int32_t nMetronomeVolume)
{
    const int32_t sound = SetSoundType(strSoundSet, strError, bSilent, nSoundVolume);
    // Both loads always run; when both fail, strError ends up holding the metronome error.
    const int32_t metronome = SetMetronomeType(strMetronomeSet, strError, nMetronomeVolume);
    return sound && metronome ? 1 : 0;
}

int32_t CDataPlaySounds::Play(int32_t nSample)
{
    // Handle 0 is never passed to the layer; it gives -1, which the callers treat as no channel to
    // set a volume on.
    if (nSample == 0)
        return -1;
    return m_pLayer->PlaySample(nSample);
}

void CDataPlaySounds::PlayStroke()
{
    if (m_bSilent)
        return;
    const int32_t channel = Play(m_arrSamples[kStroke]);
    // Only the stroke gets the sound volume; correction and error play without a SetVolume call.
    if (channel >= 0)
        m_pLayer->SetVolume(channel, m_nSoundVolume);
}

void CDataPlaySounds::PlayCorrection()
{
    if (!m_bSilent)
        Play(m_arrSamples[kCorrection]);
}

void CDataPlaySounds::PlayError()
{
    if (!m_bSilent)
        Play(m_arrSamples[kError]);
}

void CDataPlaySounds::PlayMetronome()
{
    // NextBeat is given the number of beats actually loaded, which can be fewer than the pattern
    // declares; a negative result plays nothing.
    const int32_t index = m_cPattern.NextBeat(static_cast<int32_t>(m_arrMetronomeSamples.size()));
    if (index < 0)
        return;
    const int32_t channel = Play(m_arrMetronomeSamples[static_cast<size_t>(index)]);
    if (channel >= 0)
        m_pLayer->SetVolume(channel, m_nMetronomeVolume);
}
