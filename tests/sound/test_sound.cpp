// The sound player over a recording layer (what is played, at which volume) and over the ALSA
// layer on ALSA's null device.

#include "../shared/ViewTestFolder.h"
#include "platform/sound/DataPlaySounds.h"
#include "platform/sound/ModuleSoundLayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>
#include <map>

namespace {

// The player looks for the sound module beside the executable only; this test program lies
// elsewhere, so it names the build's program folder (a test may point it elsewhere again).
const bool g_bModuleFolderSet = ::setenv("TASTINO_MODULE_DIR", TASTINO_PROGRAM_DIR, 0) == 0;

// Records every call; a file loads when it exists.
struct SRecord
{
    // File names only (the path's last part) of the samples that loaded, in the order they loaded;
    // a missing file adds nothing here.
    std::vector<std::string> loaded;
    std::vector<int32_t> played;                 // sample handles
    // One entry per SetVolume call, in call order, so a test can tell both which plays set a
    // volume and which left it alone.
    std::vector<std::pair<int32_t, int32_t>> volumes; // channel, volume
    std::vector<int32_t> freed;
};

// A sound layer without a device. A sample loads exactly when std::ifstream can open its path, and
// every call the player makes lands in the shared SRecord, so tests check what was loaded, played,
// set and freed.
class CRecordingLayer : public ISoundLayer
{
public:
    // With initOk false, Init fails and GetError reports kSoundInitFailed, which stands in for a
    // missing output device.
    explicit CRecordingLayer(SRecord& record, bool initOk = true) : m_record(record), m_bInitOk(initOk) {}
    bool Init(int32_t, int32_t) override
    {
        m_nError = m_bInitOk ? 0 : kSoundInitFailed;
        return m_bInitOk;
    }
    int32_t GetError() const override { return m_nError; }
    // Gives 0 and kSoundFileNotFound when the file cannot be opened. Otherwise it records the name
    // and hands out the next handle: the first load gives 1, the second 2, and so on. A successful
    // load leaves m_nError as it was.
    int32_t LoadSample(const std::string& path) override
    {
        if (!std::ifstream(path)) {
            m_nError = kSoundFileNotFound;
            return 0;
        }
        m_record.loaded.push_back(std::filesystem::path(path).filename().string());
        // Keeps the handle-to-name mapping so that PlayedNames can turn the recorded handles back
        // into file names.
        m_names[m_nNext] = m_record.loaded.back();
        return m_nNext++;
    }
    int32_t PlaySample(int32_t sample) override
    {
        m_record.played.push_back(sample);
        // Returns the number of plays so far as the channel: the first play gives channel 1, the
        // second 2. It is never negative, so the player always sees success.
        return static_cast<int32_t>(m_record.played.size());
    }
    void SetVolume(int32_t channel, int32_t volume) override { m_record.volumes.push_back({channel, volume}); }
    void FreeSample(int32_t sample) override { m_record.freed.push_back(sample); }
    void Close() override {}
    // operator[] gives an empty name for a handle that was never handed out, such as 0, and adds
    // it to the map.
    std::string NameOf(int32_t sample) { return m_names[sample]; }

private:
    SRecord& m_record;
    bool m_bInitOk;
    int32_t m_nError = 0;
    // Handles start at 1 because 0 is LoadSample's failure value.
    int32_t m_nNext = 1;
    std::map<int32_t, std::string> m_names;
};

// Each test gets a fresh temporary program folder holding copies of the shipped sets, so a test
// may delete or add files freely. It also gets a recording layer that is handed to the player.
class SoundPlayer : public ::testing::Test
{
protected:
    viewtest::CTempProgramFolder m_folder;
    SRecord m_record;
    // Points into the layer that the player owns. It is valid only while the player from the
    // latest Make lives, and each Make call overwrites it.
    CRecordingLayer* m_pLayer = nullptr;

    // The layer is moved into the player, so only the raw pointer stays here for NameOf lookups.
    std::unique_ptr<CDataPlaySounds> Make(bool initOk = true)
    {
        auto layer = std::make_unique<CRecordingLayer>(m_record, initOk);
        m_pLayer = layer.get();
        return std::make_unique<CDataPlaySounds>(std::move(layer));
    }
    // Writes config.txt with the given text and creates 1.wav up to <samples>.wav as copies of the
    // shipped standard set's 1.wav. That file must therefore exist in the copied metronome folder.
    void WriteMetronome(const std::string& set, const std::string& config, int samples)
    {
        const auto dir = std::filesystem::path(m_folder.Path()) / "metronome" / set;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "config.txt") << config;
        for (int i = 1; i <= samples; ++i)
            std::filesystem::copy_file(dir.parent_path() / "standard" / "1.wav", dir / (std::to_string(i) + ".wav"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // Needs m_pLayer from Make; handles the layer never issued come back as empty names.
    std::vector<std::string> PlayedNames()
    {
        std::vector<std::string> names;
        for (int32_t s : m_record.played)
            names.push_back(m_pLayer->NameOf(s));
        return names;
    }
};

// Arguments: silent flag 1, sound set, metronome set, error text, sound volume 60, metronome
// volume 70.
TEST_F(SoundPlayer, SilentMutesKeysButNotTheMetronome)
{
    auto player = Make();
    std::string error;
    ASSERT_EQ(player->SetSoundAndMetronomeTypes(1, "standard", "standard", error, 60, 70), 1);
    // The two files loaded are the standard metronome's two beats; no key sounds are loaded.
    EXPECT_TRUE(m_record.loaded.size() == 2u) << "a silent player loads no sound set";
    player->PlayStroke();
    player->PlayError();
    player->PlayCorrection();
    EXPECT_TRUE(m_record.played.empty());
    player->PlayMetronome();
    ASSERT_EQ(m_record.played.size(), 1u);
    // The metronome beat sets its own volume of 70 even though the key sounds are muted.
    EXPECT_EQ(m_record.volumes.back().second, 70);
}

// The expected names show the mapping of calls to files: PlayStroke plays stroke1, PlayCorrection
// plays stroke2 and PlayError plays error1.
TEST_F(SoundPlayer, StrokeTakesTheSoundVolumeOthersTheDefault)
{
    auto player = Make();
    std::string error;
    ASSERT_EQ(player->SetSoundType("standard", error, 0, 100), 1);
    EXPECT_EQ(m_record.loaded, (std::vector<std::string>{"stroke1.wav", "stroke2.wav", "error1.wav",
                                                          "typingend_yes.wav", "typingend_no.wav"}));
    player->PlayStroke();
    player->PlayCorrection();
    player->PlayError();
    EXPECT_EQ(PlayedNames(), (std::vector<std::string>{"stroke1.wav", "stroke2.wav", "error1.wav"}));
    // Only the stroke sets a volume. The correction and the error play without a SetVolume call,
    // at whatever the channel already had.
    ASSERT_EQ(m_record.volumes.size(), 1u);
    // Channel 1 is what the recording layer returned for the first play, the stroke, paired with
    // the sound volume of 100.
    EXPECT_EQ(m_record.volumes[0], std::make_pair(1, 100));
}

// Any negative volume, here -1 and -5, leaves the stored volume as it was.
TEST_F(SoundPlayer, NegativeVolumeKeepsTheOldOne)
{
    auto player = Make();
    std::string error;
    player->SetSoundType("standard", error, 0, 40);
    player->SetSoundType("standard", error, 0, -1);
    EXPECT_EQ(player->m_nSoundVolume, 40);
    player->SetMetronomeType("standard", error, 30);
    player->SetMetronomeType("standard", error, -5);
    EXPECT_EQ(player->m_nMetronomeVolume, 30);
}

// With error1.wav gone, loading stops at that file: stroke1 and stroke2 are loaded, and the sounds
// after it are never tried.
TEST_F(SoundPlayer, MissingSoundFileNamesTheFileAndLeavesTheRestUnloaded)
{
    std::filesystem::remove(m_folder.File("sound/standard/error1.wav"));
    auto player = Make();
    std::string error;
    EXPECT_EQ(player->SetSoundType("standard", error, 0, 50), 0);
    EXPECT_EQ(error, "Error! error1.wav:\nFile not found\n");
    EXPECT_EQ(m_record.loaded.size(), 2u);
    // The slot of a sound after the missing one stays at handle 0, which is what the player plays
    // nothing for.
    EXPECT_EQ(player->m_arrSamples[CDataPlaySounds::kTypingEndYes], 0);
}

// Make(false) makes the layer's Init fail, and the player keeps the fixed initialisation text in
// m_strInitError.
TEST_F(SoundPlayer, FailedStartFailsEveryLoadAndPlaysNothing)
{
    auto player = Make(false);
    EXPECT_EQ(player->m_strInitError, "FSOUND_Init Error!\nError initializing output device.\n");
    std::string error;
    EXPECT_EQ(player->SetSoundAndMetronomeTypes(0, "standard", "standard", error, 50, 50), 0);
    // Any load on a failed start copies the initialisation text into the caller's error string.
    EXPECT_EQ(error, player->m_strInitError);
    player->PlayStroke();
    player->PlayMetronome();
    EXPECT_TRUE(m_record.played.empty());
    // Silent needs no library at all.
    EXPECT_EQ(player->SetSoundType("standard", error, 1, 50), 1);
}

// The first line, 2, is the count of beat files; each later line is one pattern entry. The empty
// line becomes 0, while 7 and -1 stay in the pattern even though they name no loaded beat.
TEST_F(SoundPlayer, BeatPatternRepeatsAndSkipsBadEntries)
{
    WriteMetronome("waltz", "2\n0\n1\n\n7\n-1\n", 2);
    auto player = Make();
    std::string error;
    ASSERT_EQ(player->SetMetronomeType("waltz", error, 80), 1);
    // The pattern keeps all five entries, in order, with no bad entry dropped.
    EXPECT_EQ(player->m_cPattern.m_arrPattern, (std::vector<int32_t>{0, 1, 0, 7, -1}));
    for (int i = 0; i < 10; ++i)
        player->PlayMetronome();
    // Per round: sample 0, sample 1, sample 0 (empty line), nothing, nothing.
    const int32_t first = player->m_arrMetronomeSamples[0];
    // Handles are read back from the player rather than assumed, because the layer numbers them in
    // load order after any earlier loads.
    const int32_t second = player->m_arrMetronomeSamples[1];
    // Ten calls make two rounds of five. Each round plays 0, 1, 0 and then nothing for 7 and -1,
    // so six plays in all.
    EXPECT_EQ(m_record.played, (std::vector<int32_t>{first, second, first, first, second, first}));
}

// A configuration holding only the count "3" loads three beats but has an empty pattern.
TEST_F(SoundPlayer, CountOnlyConfigurationPlaysNothing)
{
    WriteMetronome("empty", "3\n", 3);
    auto player = Make();
    std::string error;
    ASSERT_EQ(player->SetMetronomeType("empty", error, 80), 1);
    EXPECT_EQ(player->m_arrMetronomeSamples.size(), 3u);
    player->PlayMetronome();
    player->PlayMetronome();
    EXPECT_TRUE(m_record.played.empty());
    // The position in an empty pattern stays at 0 or 1, so it does not run away over repeated
    // calls.
    EXPECT_LE(player->m_cPattern.m_nPosition, 1u);
}

// Config "3\n1\n" with 2.wav removed: 1.wav and 3.wav still load, but the call reports failure.
TEST_F(SoundPlayer, MissingBeatSampleIsSkippedAndIndicesFollowTheLoadedOnes)
{
    WriteMetronome("gap", "3\n1\n", 3);
    std::filesystem::remove(m_folder.File("metronome/gap/2.wav"));
    auto player = Make();
    std::string error;
    EXPECT_EQ(player->SetMetronomeType("gap", error, 80), 0);
    EXPECT_NE(error.find("Error! metronome file:\n"), std::string::npos);
    EXPECT_NE(error.find("2.wav\nFile not found\n"), std::string::npos);
    // Only the loaded beats are kept, so index 1 now means 3.wav rather than 2.wav.
    ASSERT_EQ(player->m_arrMetronomeSamples.size(), 2u);
    player->PlayMetronome();
    ASSERT_EQ(m_record.played.size(), 1u);
    // Pattern entry 1 plays the second loaded beat, 3.wav. Indices count loaded files, not file
    // numbers.
    EXPECT_EQ(m_pLayer->NameOf(m_record.played[0]), "3.wav");
}

// Both halves fail here: stroke1.wav is missing and the metronome set "nowhere" has no
// configuration.
TEST_F(SoundPlayer, MissingMetronomeConfigurationReplacesTheSoundError)
{
    std::filesystem::remove(m_folder.File("sound/standard/stroke1.wav"));
    auto player = Make();
    std::string error;
    EXPECT_EQ(player->SetSoundAndMetronomeTypes(0, "standard", "nowhere", error, 50, 50), 0);
    // rfind with position 0 checks for a prefix. The error starts with the metronome's exception
    // text, so the earlier sound error has been replaced.
    EXPECT_EQ(error.rfind("CDataPlaySounds::SetMetronomeType > file exception > ", 0), 0u);
}

// Arguments: sound on, display on, 120 % setting, speed and limit; the result is in milliseconds.
TEST(MetronomePeriod, FollowsTheSettings)
{
    struct SCase
    {
        bool sound, display, set120;
        // The expected values fit 60000 divided by either limit times 1.2 (with set120) or speed
        // (without). For example, 60000 / 120 = 500, 60000 / 80 = 750, and 60000 / 180 = 333 after
        // truncation. A zero divisor, or both sound and display off, gives 0.
        int32_t speed, limit, period;
    } cases[] = {
        {true, false, true, 80, 100, 500},    // one beat per stroke at 120 % of 100 strokes/min
        {false, true, true, 80, 100, 500},
        {false, false, true, 80, 100, 0},     // no metronome
        {true, false, false, 80, 100, 750},
        {true, false, false, 0, 100, 0},
        {true, false, true, 80, 0, 0},        // no limit, no beat
        {true, false, true, 80, 150, 333},
    };
    // The failure message shows speed and limit so the failing case can be identified.
    for (const SCase& c : cases)
        EXPECT_EQ(MetronomePeriod(c.sound, c.display, c.set120, c.speed, c.limit), c.period)
            << c.speed << " " << c.limit;
}

// 0 through 18 have texts of their own; 19 and any negative code fall back to "Unknown error".
TEST(SoundErrorText, KnownAndUnknownCodes)
{
    EXPECT_STREQ(SoundErrorText(0), "No errors");
    EXPECT_STREQ(SoundErrorText(9), "File not found");
    EXPECT_STREQ(SoundErrorText(18), "Required Mediaplayer codec is not installed");
    EXPECT_STREQ(SoundErrorText(19), "Unknown error");
    EXPECT_STREQ(SoundErrorText(-1), "Unknown error");
}

// The ALSA layer on the null device (the test environment sets TASTINO_SOUND_DEVICE=null).
class CDeviceEnv
{
public:
    // Sets TASTINO_SOUND_DEVICE for the object's life. m_bHad separates "unset" from "set to
    // empty", so the destructor can either restore the old value or remove the variable.
    explicit CDeviceEnv(const char* pszDevice)
    {
        const char* previous = std::getenv("TASTINO_SOUND_DEVICE");
        m_bHad = previous != nullptr;
        m_strSaved = previous ? previous : "";
        setenv("TASTINO_SOUND_DEVICE", pszDevice, 1);
    }
    ~CDeviceEnv()
    {
        if (m_bHad)
            setenv("TASTINO_SOUND_DEVICE", m_strSaved.c_str(), 1);
        else
            unsetenv("TASTINO_SOUND_DEVICE");
    }

private:
    bool m_bHad = false;
    std::string m_strSaved;
};

// Waits until the layer has handed at least nFrames to the device.
bool WaitForFrames(const CAlsaSoundLayer& layer, long long nFrames)
{
    // Polls every millisecond, up to 2000 times (about two seconds), then checks once more so
    // frames that arrive at the last moment still count.
    for (int i = 0; i < 2000 && layer.FramesWritten() < nFrames; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return layer.FramesWritten() >= nFrames;
}

// Sound volume 100 and metronome volume 60; the null device takes frames without real output.
TEST(AlsaSoundLayer, PlaysTheShippedSetsAtTheGivenVolume)
{
    viewtest::CTempProgramFolder folder;
    CDeviceEnv device("null");
    auto layer = std::make_unique<CAlsaSoundLayer>();
    CAlsaSoundLayer* pLayer = layer.get();
    CDataPlaySounds player(std::move(layer));
    ASSERT_EQ(player.m_strInitError, "");
    std::string error;
    ASSERT_EQ(player.SetSoundAndMetronomeTypes(0, "standard", "standard", error, 100, 60), 1) << error;
    // The shipped standard metronome set has two beats.
    EXPECT_EQ(player.m_arrMetronomeSamples.size(), 2u);
    // The stroke's length in frames, used later to know when its channel is free again.
    const long long nStroke = pLayer->SampleFrames(player.m_arrSamples[CDataPlaySounds::kStroke]);
    ASSERT_GT(nStroke, 0);
    player.PlayStroke();
    EXPECT_EQ(pLayer->ChannelVolume(0), 100) << "the stroke at the sound volume";
    player.PlayError();
    // The error plays at full volume: on a second channel while the stroke still plays, or on
    // the first again when the null device (faster than real time) has already finished it.
    if (pLayer->ChannelVolume(1) == -1)
        EXPECT_EQ(pLayer->ChannelVolume(0), 255);
    else
        EXPECT_EQ(pLayer->ChannelVolume(1), 255);
    const long long nError = pLayer->SampleFrames(player.m_arrSamples[CDataPlaySounds::kError]);
    // Waiting for the longer of the two samples means both channels have finished, so the
    // metronome must reuse channel 0.
    EXPECT_TRUE(WaitForFrames(*pLayer, std::max(nStroke, nError))) << pLayer->FramesWritten();
    // The delay from a play call until output starts is measured and cannot be negative.
    EXPECT_GE(pLayer->LastStartDelayMs(), 0.0);
    player.PlayMetronome();
    EXPECT_EQ(pLayer->ChannelVolume(0), 60) << "a free channel again, at the metronome volume";
    player.PlayCorrection();
}

// Samples of other forms than the shipped 16-bit mono at the mixing rate are converted when
// loaded; what is no PCM WAV fails with the library's codes.
TEST(AlsaSoundLayer, LoadsPcmWavFilesOfEveryCommonForm)
{
    // A fixed scratch folder of its own, not the program folder, removed at the end of the test.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tastino_wav_forms";
    std::filesystem::create_directories(dir);
    // Builds a minimal RIFF/WAVE file: a 16-byte fmt chunk, a 3-byte LIST chunk with one pad byte
    // (RIFF pads odd chunks to even length), then a data chunk filled with 0x10. Mono 16-bit with
    // 441 frames gives 441*1*16/8 = 882 data bytes.
    auto wav = [&](const char* name, uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                   uint32_t frames) {
        std::string data(frames * channels * bits / 8, '\x10');
        // Writes the lowest n bytes of v, little-endian, as RIFF requires.
        auto le = [](uint32_t v, int n) {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += static_cast<char>((v >> (8 * i)) & 0xFF);
            return s;
        };
        // The fmt fields in order: format tag, channels, rate, byte rate, block align, bits per
        // sample. For stereo 8-bit at 44100 Hz the byte rate is 88200 and the block align 2.
        std::string fmt = le(format, 2) + le(channels, 2) + le(rate, 4) + le(rate * channels * bits / 8, 4) +
                          le(channels * bits / 8, 2) + le(bits, 2);
        // The LIST chunk between fmt and data means the loader has to step over a chunk it does
        // not know, pad byte included.
        std::string body = "WAVE" + std::string("fmt ") + le(16, 4) + fmt + "LIST" + le(3, 4) + "abc" +
                           std::string(1, '\0') + "data" + le(static_cast<uint32_t>(data.size()), 4) + data;
        // The RIFF size counts everything after the size field, which is exactly the body.
        std::ofstream(dir / name, std::ios::binary) << "RIFF" << le(static_cast<uint32_t>(body.size()), 4) << body;
        return (dir / name).string();
    };
    struct SCase
    {
        std::string path;
        long long frames;  // -1: does not load
        int32_t error;
    } cases[] = {
        {wav("mono16.wav", 1, 1, 44100, 16, 441), 441, kSoundOk},
        {wav("stereo8.wav", 1, 2, 44100, 8, 441), 441, kSoundOk},
        {wav("mono16_22k.wav", 1, 1, 22050, 16, 441), 882, kSoundOk},
        {wav("float.wav", 3, 1, 44100, 32, 441), -1, kSoundUnknownFormat},
        {(dir / "missing.wav").string(), -1, kSoundFileNotFound},
    };
    // A file with a .wav name but no RIFF header at all.
    std::ofstream(dir / "text.wav") << "no sound";
    CDeviceEnv device("null");
    CAlsaSoundLayer layer;
    // 44100 Hz mixing rate and 32 channels.
    ASSERT_TRUE(layer.Init(44100, 32)) << layer.SystemMessage();
    for (const SCase& c : cases) {
        const int32_t sample = layer.LoadSample(c.path);
        EXPECT_EQ(layer.GetError(), c.error) << c.path;
        // A failed load returns 0, which maps to -1 here to match the cases' "does not load".
        EXPECT_EQ(sample != 0 ? layer.SampleFrames(sample) : -1, c.frames) << c.path;
    }
    EXPECT_EQ(layer.LoadSample((dir / "text.wav").string()), 0);
    EXPECT_EQ(layer.GetError(), kSoundUnknownFormat);
    // Handle 999 was never issued, so playing it is an invalid parameter.
    EXPECT_EQ(layer.PlaySample(999), -1);
    EXPECT_EQ(layer.GetError(), kSoundInvalidParameter);
    layer.Close();
    std::filesystem::remove_all(dir);
}

TEST(AlsaSoundLayer, AFreedSampleOrAClosedLayerPlaysNothing)
{
    viewtest::CTempProgramFolder folder;
    CDeviceEnv device("null");
    CAlsaSoundLayer layer;
    // Only two channels, so the third of the three plays below may find both still busy.
    ASSERT_TRUE(layer.Init(44100, 2));
    const int32_t sample = layer.LoadSample(folder.File("sound/standard/typingend_yes.wav"));
    ASSERT_NE(sample, 0);
    // The null device takes the frames as fast as they come: the sample is freed while its
    // channels may still play it.
    int32_t nPlayed = 0;
    for (int i = 0; i < 3; ++i)
        nPlayed += layer.PlaySample(sample) >= 0 ? 1 : 0;
    // At least the first two plays get a channel; the third succeeds only if one of them has
    // already finished.
    EXPECT_GE(nPlayed, 2);
    layer.FreeSample(sample);
    // After FreeSample the handle counts as unknown even if channels were still playing it.
    EXPECT_EQ(layer.PlaySample(sample), -1);
    EXPECT_EQ(layer.GetError(), kSoundInvalidParameter);
    layer.Close();
    EXPECT_EQ(layer.PlaySample(sample), -1);
    // After Close every call fails as uninitialised, ahead of any check of the handle.
    EXPECT_EQ(layer.GetError(), kSoundUninitialised);
}

TEST(AlsaSoundLayer, NoOutputDeviceGivesTheInitialisationError)
{
    CDeviceEnv device("no_such_device");
    // The default-constructed player picks its layer itself; with no such device its start fails.
    CDataPlaySounds player;
    EXPECT_EQ(player.m_strInitError, "FSOUND_Init Error!\nError initializing output device.\n");
    std::string error;
    EXPECT_EQ(player.SetSoundType("standard", error, 0, 50), 0);
    EXPECT_EQ(error, player.m_strInitError);
    // Playing on a failed start must simply do nothing.
    player.PlayStroke();
}

} // namespace

namespace {
// A declared count of two billion is cut off at a cap; only 1.wav and 2.wav exist, so the call
// reports failure for the numbers without files.
TEST_F(SoundPlayer, HugeDeclaredCountEndsAtTheCap)
{
    WriteMetronome("huge", "2000000000\n0\n", 2);
    auto player = Make();
    std::string error;
    EXPECT_EQ(player->SetMetronomeType("huge", error, 80), 0) << "the numbers without files fail";
    // The two beats that did load are kept, and pattern entry 0 still plays one of them.
    EXPECT_EQ(player->m_arrMetronomeSamples.size(), 2u);
    player->PlayMetronome();
    EXPECT_EQ(m_record.played.size(), 1u);
}
} // namespace

// Starting the library later, on a worker thread: loads wait for it, its failure is the same
// initialisation error, and a player destroyed while the device is still being opened neither
// waits for it nor leaks the layer.
namespace {

// A layer whose Init waits until the test releases it; it tells when it is closed and destroyed.
struct SGate
{
    // The test sets release to let the gated Init go on; released is its shared future, which Init
    // waits on from the worker thread.
    std::promise<void> release;
    // Initialised from release, so release has to be declared above it: members are initialised in
    // declaration order.
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> closed;
    // Atomic because the worker thread increments them while the test thread reads them.
    std::atomic<int> nInits{0};
    std::atomic<int> nCloses{0};
};

class CGatedLayer : public CRecordingLayer
{
public:
    CGatedLayer(SRecord& record, SGate& gate, bool initOk) : CRecordingLayer(record, initOk), m_gate(gate) {}
    // closed can be set only once (a second set_value throws), so each gate serves exactly one
    // layer's destruction.
    ~CGatedLayer() override { m_gate.closed.set_value(); }
    bool Init(int32_t nRate, int32_t nChannels) override
    {
        ++m_gate.nInits;
        // Blocks the calling thread, the player's worker in these tests, until the test releases
        // the gate.
        m_gate.released.wait();
        return CRecordingLayer::Init(nRate, nChannels);
    }
    // Counts closes without calling the recording layer's Close, so a test can check the layer was
    // closed exactly once.
    void Close() override { ++m_gate.nCloses; }
    // A fixed system line, so a test can find it in the log and count how often it appears.
    std::string SystemMessage() const override { return "ALSA lib pcm.c:1:(open) Unknown PCM default"; }

private:
    SGate& m_gate;
};

class SoundPlayerLater : public SoundPlayer
{
protected:
    SGate m_gate;
    // EStart::kLater keeps the player from starting the layer in its constructor. m_pLayer is not
    // set here, so PlayedNames cannot be used with these players.
    std::unique_ptr<CDataPlaySounds> MakeLater(bool initOk = true)
    {
        return std::make_unique<CDataPlaySounds>(std::make_unique<CGatedLayer>(m_record, m_gate, initOk),
                                                 CDataPlaySounds::EStart::kLater);
    }
    // Reads the whole application.log of the temporary program folder; it is empty if the file
    // does not exist.
    std::string Log() const
    {
        std::ifstream in(m_folder.File("log/application.log"));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(SoundPlayerLater, LoadsWaitForTheStartOnTheWorker)
{
    auto player = MakeLater();
    EXPECT_EQ(m_gate.nInits, 0) << "nothing starts before StartInBackground";
    player->StartInBackground();
    // A second call must not start a second Init; nInits is checked below.
    player->StartInBackground(); // once only
    // Releasing 20 ms later, from another thread, means the load below has to wait for the start
    // instead of failing.
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_gate.release.set_value();
    });
    std::string error;
    EXPECT_EQ(player->SetSoundAndMetronomeTypes(0, "standard", "standard", error, 50, 50), 1) << error;
    releaser.join();
    EXPECT_EQ(m_gate.nInits, 1);
    // Seven files: five key sounds and the two standard beats.
    EXPECT_EQ(m_record.loaded.size(), 7u); // five sounds, two beats
    player->PlayStroke();
    EXPECT_EQ(m_record.played.size(), 1u);
}

TEST_F(SoundPlayerLater, AFailedStartGivesTheInitialisationErrorAndLogsTheSystemLineOnce)
{
    auto player = MakeLater(false);
    player->StartInBackground();
    // Releasing before any load lets the failing Init finish.
    m_gate.release.set_value();
    std::string error;
    EXPECT_EQ(player->SetSoundType("standard", error, 0, 50), 0);
    EXPECT_EQ(error, "FSOUND_Init Error!\nError initializing output device.\n");
    EXPECT_EQ(player->SetMetronomeType("standard", error, 50), 0);
    EXPECT_EQ(error, "FSOUND_Init Error!\nError initializing output device.\n");
    const std::string log = Log();
    // The system line is logged with the constructor's name in front.
    const std::string line = "CDataPlaySounds::CDataPlaySounds ALSA lib pcm.c:1:(open) Unknown PCM default";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // find and rfind agree only when the line occurs exactly once, even though two loads each
    // reported the failure.
    EXPECT_EQ(log.find(line), log.rfind(line)) << "logged once";
    player->PlayStroke();
    EXPECT_TRUE(m_record.played.empty());
}

TEST_F(SoundPlayerLater, WithoutABackgroundStartTheFirstLoadStartsTheLibrary)
{
    auto player = MakeLater();
    // Released first, so the Init that the first load triggers does not block.
    m_gate.release.set_value();
    std::string error;
    EXPECT_EQ(player->SetSoundType("standard", error, 0, 50), 1) << error;
    EXPECT_EQ(m_gate.nInits, 1);
}

TEST_F(SoundPlayerLater, ClosingWhileTheDeviceIsStillOpeningNeitherHangsNorLeaks)
{
    auto player = MakeLater();
    player->StartInBackground();
    // Spins until the worker has entered Init and is blocked on the gate.
    while (m_gate.nInits == 0)
        std::this_thread::yield();
    // Destroying the player must not wait for the blocked Init.
    player.reset(); // returns although Init has not
    // Nothing is closed yet: the layer still belongs to the blocked worker.
    EXPECT_EQ(m_gate.nCloses, 0);
    m_gate.release.set_value();
    // The worker closes and destroys the layer once its start returns.
    m_gate.closed.get_future().wait();
    EXPECT_EQ(m_gate.nCloses, 1);
}

TEST_F(SoundPlayerLater, ClosingAfterTheStartClosesTheLayerAtOnce)
{
    auto player = MakeLater();
    player->StartInBackground();
    m_gate.release.set_value();
    auto closed = m_gate.closed.get_future();
    player.reset();
    // Waiting zero seconds shows that the layer was already destroyed when reset returned.
    EXPECT_EQ(closed.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(m_gate.nCloses, 1);
}

TEST(ModuleSoundLayer, AMissingModuleFailsLikeAMissingDevice)
{
    // A path with no module at all.
    CModuleSoundLayer layer("/nonexistent/libtastino_sound_sdl.so");
    EXPECT_FALSE(layer.Init(44100, 32));
    EXPECT_EQ(layer.GetError(), kSoundInitFailed);
    // The system message names the file that could not be opened.
    EXPECT_NE(layer.SystemMessage().find("libtastino_sound_sdl.so"), std::string::npos) << layer.SystemMessage();
    EXPECT_EQ(layer.LoadSample("x.wav"), 0);
    EXPECT_EQ(layer.PlaySample(1), -1);
    layer.Close();
}

// Uses the default module path, which comes from TASTINO_MODULE_DIR as set at the top of this
// file.
TEST(ModuleSoundLayer, TheBuiltModuleIsFoundAndOpensTheNullDevice)
{
    CModuleSoundLayer layer;
    ASSERT_TRUE(layer.Init(44100, 32)) << layer.SystemMessage();
    EXPECT_EQ(layer.GetError(), kSoundOk);
    layer.Close();
}

// A module that is not the one the tutor was built with is refused before any of its functions
// is called (each of them aborts), and fails like a missing device.
TEST(ModuleSoundLayer, AModuleWithAnotherTagIsRefusedLikeAMissingOne)
{
    const struct
    {
        const char* pszKind;
        const char* pszReason;
    } cases[] = {
        {"wrong_version", "is not the program's"},
        {"wrong_size", "is not the program's"},
        {"no_tag", "has no interface tag TastinoSoundModuleAbi"},
    };
    for (const auto& c : cases) {
        // TASTINO_FOREIGN_MODULE_DIR holds test-built modules, one per kind of mismatch.
        const std::string path = std::string(TASTINO_FOREIGN_MODULE_DIR) + "/libtastino_foreign_" + c.pszKind + ".so";
        CModuleSoundLayer layer(path);
        EXPECT_FALSE(layer.Init(44100, 32)) << c.pszKind;
        EXPECT_EQ(layer.GetError(), kSoundInitFailed) << c.pszKind;
        const std::string message = layer.SystemMessage();
        // Every refusal starts with this phrase, which includes the path; the kind-specific reason
        // follows it.
        EXPECT_NE(message.find("the sound module " + path + " cannot be used: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.pszReason), std::string::npos) << message;
        EXPECT_EQ(layer.LoadSample("x.wav"), 0);
        EXPECT_EQ(layer.PlaySample(1), -1);
        layer.Close();
    }
}

// The player looks for the module in the modules' folder only; a foreign module there gives the
// log line and no sound.
TEST_F(SoundPlayerLater, AForeignModuleInTheModulesFolderGivesNoSoundAndALogLine)
{
    // The modules folder inside the temporary program folder.
    const std::string folder = m_folder.File("modules");
    std::filesystem::create_directory(folder);
    // The foreign module takes the file name the player looks for.
    std::filesystem::copy_file(std::string(TASTINO_FOREIGN_MODULE_DIR) + "/libtastino_foreign_wrong_version.so",
                               folder + "/libtastino_sound_alsa.so");
    // The old value is kept so it can be restored; pszOld is checked for null, because an unset
    // variable and an empty one differ.
    const char* pszOld = std::getenv("TASTINO_MODULE_DIR");
    const std::string old = pszOld ? pszOld : "";
    ::setenv("TASTINO_MODULE_DIR", folder.c_str(), 1);
    // The default path follows TASTINO_MODULE_DIR.
    EXPECT_EQ(CModuleSoundLayer::DefaultModulePath(), folder + "/libtastino_sound_alsa.so");
    // The environment is restored right after construction, so the player must take the module
    // path while constructing.
    CDataPlaySounds player;
    if (pszOld)
        ::setenv("TASTINO_MODULE_DIR", old.c_str(), 1);
    else
        ::unsetenv("TASTINO_MODULE_DIR");

    EXPECT_EQ(player.m_strInitError, "FSOUND_Init Error!\nError initializing output device.\n");
    std::string error;
    EXPECT_EQ(player.SetSoundType("standard", error, 0, 50), 0);
    const std::string log = Log();
    // The foreign module reports the interface version one above the program's own.
    EXPECT_NE(log.find("the sound module " + folder + "/libtastino_sound_alsa.so cannot be used: the module's "
                       "interface (version " + std::to_string(kSoundModuleAbiVersion + 1) + ", "),
              std::string::npos)
        << log;
}

// ALSA's own lines stay off the terminal; the layer keeps the last one for the log.
TEST(AlsaSoundLayer, AlsaErrorLinesAreKeptOffTheTerminal)
{
    CDeviceEnv device("no_such_device");
    // Stderr is captured only around the layer's construction and Init.
    testing::internal::CaptureStderr();
    CAlsaSoundLayer layer;
    const bool bOpened = layer.Init(44100, 32);
    const std::string printed = testing::internal::GetCapturedStderr();
    layer.Close();
    EXPECT_FALSE(bOpened);
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    // The kept message still names the device that could not be opened.
    EXPECT_NE(layer.SystemMessage().find("no_such_device"), std::string::npos) << layer.SystemMessage();
}

} // namespace
