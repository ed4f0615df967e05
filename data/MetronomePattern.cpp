/*
 * Reads a metronome set's beat pattern and steps through it beat by beat. It also turns the
 * metronome settings into a period in milliseconds and maps the sound library's error codes to
 * texts. ReadConfig fills the declared count and the pattern. NextBeat then cycles over the
 * pattern from its stored position.
 */
#include "data/MetronomePattern.h"

#include "common/Fields.h"
#include "data/DataSettings.h"
#include "data/DescriptionFile.h"

bool CMetronomePattern::ReadConfig(const std::string& strPath, std::string& strSystemError)
{
    // Resets first, so a failed read leaves an empty pattern at position 0.
    Reset();
    CDescriptionFile file;
    if (!file.Open(strPath, strSystemError))
        return false;
    std::string line;
    // The first line is the declared count and is not part of the pattern; it is not compared with
    // the number of entries. An empty file gives count 0 and no beats.
    if (file.ReadLine(line))
        m_nDeclaredCount = AtoiLike(line);
    while (file.ReadLine(line))
        m_arrPattern.push_back(AtoiLike(line));
    return true;
}

int32_t CMetronomePattern::NextBeat(int32_t nLoadedSamples)
{
    // Wraps before reading, so a position past the end goes back to 0. The pattern {0, 1, 5} with
    // 2 loaded samples gives 0, 1, -1, 0 and so on.
    if (m_nPosition >= m_arrPattern.size())
        m_nPosition = 0;
    int32_t sample = -1;
    if (!m_arrPattern.empty()) {
        const int32_t entry = m_arrPattern[m_nPosition];
        // An entry below 0 or not below nLoadedSamples is a silent beat. An empty pattern always
        // gives -1, yet the position still advances.
        if (entry >= 0 && entry < nLoadedSamples)
            sample = entry;
    }
    ++m_nPosition;
    return sample;
}

int32_t MetronomePeriod(bool bUseSoundMetronome, bool bUseDisplayMetronome, bool bSetMetronome120,
                        int32_t nMetronomeSpeed, int32_t nSpeedLimit)
{
    if (!bUseSoundMetronome && !bUseDisplayMetronome)
        return 0;
    if (!bSetMetronome120)
        return nMetronomeSpeed > 0 ? 60000 / nMetronomeSpeed : 0;
    // Speed limit 100 gives 600000 / 1200 = 500 ms; a limit of 0 or less gives 0.
    return nSpeedLimit > 0 ? 600000 / (12 * nSpeedLimit) : 0;
}

const char* SoundErrorText(int32_t nCode)
{
    static const char* const texts[] = {
        "No errors",
        "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
        "This command failed because FSOUND_Init was not called",
        "Error initializing output device.",
        "The output device is already in use and cannot be reused.",
        "Playing the sound failed.",
        "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
        "Error setting cooperative level for hardware.",
        "Error creating hardware sound buffer.",
        "File not found",
        "Unknown file format",
        "Error loading file",
        "Not enough memory ",
        "The version number of this file format is not supported",
        "An invalid parameter was passed to this function",
        "Tried to use an EAX command on a non EAX enabled channel or output.",
        "Failed to allocate a new channel",
        "Recording not supported on this device",
        "Required Mediaplayer codec is not installed",
    };
    // The bound comes from the array's size, so codes outside the table, negative ones included,
    // give "Unknown error".
    if (nCode < 0 || nCode >= static_cast<int32_t>(sizeof texts / sizeof texts[0]))
        return "Unknown error";
    return texts[nCode];
}

int32_t MetronomePeriodOf(const CDataSettings& settings, int32_t nSpeedLimit)
{
    return MetronomePeriod(settings.m_bUseSoundMetronome != 0, settings.m_bUseDisplayMetronome != 0,
                           settings.m_bSetMetronome120 != 0, settings.m_nMetronomeSpeed, nSpeedLimit);
}
