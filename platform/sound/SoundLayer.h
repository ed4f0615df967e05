#pragma once

#include <cstdint>
#include <memory>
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

// The layer over ALSA: one output stream (16-bit mono at the mixing rate, about 20 ms of
// buffer) fed by a playback thread that adds up the playing channels, each at its own volume
// (0...255 of the sample's level). It runs only while something plays. WAV files are read as
// PCM, 8 or 16 bits, mono or stereo, and made 16-bit mono at the mixing rate when loaded.
// The device is ALSA's "default", or the PCM that TASTINO_SOUND_DEVICE names ("null" plays into
// nothing, for machines without sound). The tutor loads it at run time as a module
// (CModuleSoundLayer), so that the sound library costs nothing before the first window.
class CAlsaSoundLayer : public ISoundLayer
{
public:
    CAlsaSoundLayer();
    ~CAlsaSoundLayer() override;

    bool Init(int32_t nMixRate, int32_t nChannels) override;
    int32_t GetError() const override { return m_nError; }
    int32_t LoadSample(const std::string& strPath) override;
    int32_t PlaySample(int32_t nSample) override;
    void SetVolume(int32_t nChannel, int32_t nVolume) override;
    void FreeSample(int32_t nSample) override;
    void Close() override;
    std::string SystemMessage() const override { return m_strSystemMessage; }

    // The ALSA PCM the layer opens.
    static std::string DeviceName();

    // What a test or a measurement looks at: the volume a channel was last given (-1 when it
    // never played), the frames handed to the device so far, the sample frames a loaded sample
    // holds, and the delay from the last PlaySample until its first frame will be heard (the
    // wait for the playback thread plus the audio queued before it), -1 before any play.
    int32_t ChannelVolume(int32_t nChannel) const;
    long long FramesWritten() const;
    long long SampleFrames(int32_t nSample) const;
    double LastStartDelayMs() const;
    // The device's buffer and period in frames (0 while closed).
    long BufferFrames() const;
    long PeriodFrames() const;

private:
    struct SState;
    std::unique_ptr<SState> m_pState;
    int32_t m_nError = kSoundOk;
    std::string m_strSystemMessage;
};
