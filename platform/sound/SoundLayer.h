#pragma once

#include <cstdint>
#include <map>
#include <string>

// The few operations the sound player needs from a sound library: samples loaded from WAV
// files, played on a free channel, with a volume per channel. Errors are reported as codes
// whose texts SoundErrorText gives.
class ISoundLayer
{
public:
    virtual ~ISoundLayer() = default;

    // Opens the output with the mixing rate and the number of channels; false on failure.
    virtual bool Init(int32_t nMixRate, int32_t nChannels) = 0;
    // The code of the last failure (0 none).
    virtual int32_t GetError() const = 0;
    // A sample from a WAV file (16-bit mono expected), or 0 when it does not load.
    virtual int32_t LoadSample(const std::string& strPath) = 0;
    // Plays a sample once on a free channel at the default volume; the channel, or -1.
    virtual int32_t PlaySample(int32_t nSample) = 0;
    // Volume of a playing channel, 0 to 255.
    virtual void SetVolume(int32_t nChannel, int32_t nVolume) = 0;
    virtual void FreeSample(int32_t nSample) = 0;
    virtual void Close() = 0;
    // What the audio system itself said about the last failure to start (its own error line),
    // kept off the terminal; empty when it said nothing.
    virtual std::string SystemMessage() const { return {}; }
};

// Error codes of the sound layer (texts: SoundErrorText).
enum ESoundError : int32_t
{
    kSoundOk = 0,
    kSoundUninitialised = 2,
    kSoundInitFailed = 3,
    kSoundPlayFailed = 5,
    kSoundFileNotFound = 9,
    kSoundUnknownFormat = 10,
    kSoundLoadFailed = 11,
    kSoundInvalidParameter = 14,
    kSoundNoChannel = 16,
};

// The layer over SDL2_mixer. The channel volume 0...255 is mapped to SDL's 0...128. The tutor
// loads it at run time as a module (CModuleSoundLayer), so that the mixer and the many libraries
// behind it cost nothing before the first window.
class CSdlSoundLayer : public ISoundLayer
{
public:
    CSdlSoundLayer() = default;
    ~CSdlSoundLayer() override;

    bool Init(int32_t nMixRate, int32_t nChannels) override;
    int32_t GetError() const override { return m_nError; }
    int32_t LoadSample(const std::string& strPath) override;
    int32_t PlaySample(int32_t nSample) override;
    void SetVolume(int32_t nChannel, int32_t nVolume) override;
    void FreeSample(int32_t nSample) override;
    void Close() override;
    std::string SystemMessage() const override { return m_strSystemMessage; }

    // The SDL volume a channel volume maps to.
    static int32_t MixerVolume(int32_t nVolume);

private:
    bool m_bOpen = false;
    bool m_bSdlAudio = false;
    int32_t m_nError = kSoundOk;
    int32_t m_nNextSample = 1;
    std::string m_strSystemMessage;
    std::map<int32_t, void*> m_mapSamples; // handle -> Mix_Chunk
};
