#include "platform/sound/DataPlaySounds.h"

#include "common/Log.h"
#include "common/ProgramPath.h"
#include "views/DescriptionFile.h"

#include <algorithm>

CDataPlaySounds::CDataPlaySounds(std::unique_ptr<ISoundLayer> pLayer) : m_pLayer(std::move(pLayer))
{
    if (!m_pLayer)
        m_pLayer = std::make_unique<CSdlSoundLayer>();
    if (!m_pLayer->Init(44100, 32))
        m_strInitError = ViewFormat("FSOUND_Init Error!\n%s\n", SoundErrorText(m_pLayer->GetError()));
}

CDataPlaySounds::~CDataPlaySounds()
{
    FreeSoundSamples();
    FreeMetronomeSamples();
    m_pLayer->Close();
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
    if (bSilent)
        return 1;
    if (nVolume >= 0)
        m_nSoundVolume = nVolume;
    if (!m_strInitError.empty()) {
        strError = m_strInitError;
        return 0;
    }
    FreeSoundSamples();
    for (int32_t i = 0; i < kSampleCount; ++i) {
        const std::string path = GetProgramFilePath("sound\\" + strSetName + "\\" + SampleFileName(i));
        m_arrSamples[i] = m_pLayer->LoadSample(path);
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
    const int32_t metronome = SetMetronomeType(strMetronomeSet, strError, nMetronomeVolume);
    return sound && metronome ? 1 : 0;
}

int32_t CDataPlaySounds::Play(int32_t nSample)
{
    if (nSample == 0)
        return -1;
    return m_pLayer->PlaySample(nSample);
}

void CDataPlaySounds::PlayStroke()
{
    if (m_bSilent)
        return;
    const int32_t channel = Play(m_arrSamples[kStroke]);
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
    const int32_t index = m_cPattern.NextBeat(static_cast<int32_t>(m_arrMetronomeSamples.size()));
    if (index < 0)
        return;
    const int32_t channel = Play(m_arrMetronomeSamples[static_cast<size_t>(index)]);
    if (channel >= 0)
        m_pLayer->SetVolume(channel, m_nMetronomeVolume);
}
