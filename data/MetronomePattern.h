#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The beat pattern of a metronome set ("config.txt": the number of beat samples, then one
// sample index per beat) and the position of the next beat.
class CMetronomePattern
{
public:
    int32_t m_nDeclaredCount = 0;
    std::vector<int32_t> m_arrPattern;
    size_t m_nPosition = 0;

    void Reset() { *this = CMetronomePattern(); }

    // Reads the file; on failure returns false with the system's error text.
    bool ReadConfig(const std::string& strPath, std::string& strSystemError);

    // The sample to play on the next beat, or -1 for a silent beat; moves to the next beat.
    int32_t NextBeat(int32_t nLoadedSamples);
};

// The metronome period in milliseconds (0: no beat).
int32_t MetronomePeriod(bool bUseSoundMetronome, bool bUseDisplayMetronome, bool bSetMetronome120,
                        int32_t nMetronomeSpeed, int32_t nSpeedLimit);

// The sound library's error texts by code.
const char* SoundErrorText(int32_t nCode);

class CDataSettings;
// The same from the student's settings and the speed limit of the typing.
int32_t MetronomePeriodOf(const CDataSettings& settings, int32_t nSpeedLimit);
