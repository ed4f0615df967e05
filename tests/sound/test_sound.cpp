// The sound player over a recording layer (what is played, at which volume) and over
// SDL2_mixer on the dummy audio driver.

#include "../shared/ViewTestFolder.h"
#include "platform/sound/DataPlaySounds.h"
#include "platform/sound/ModuleSoundLayer.h"

#include <SDL_mixer.h>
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

// Records every call; a file loads when it exists.
struct SRecord
{
    std::vector<std::string> loaded;
    std::vector<int32_t> played;                 // sample handles
    std::vector<std::pair<int32_t, int32_t>> volumes; // channel, volume
    std::vector<int32_t> freed;
};

class CRecordingLayer : public ISoundLayer
{
public:
    explicit CRecordingLayer(SRecord& record, bool initOk = true) : m_record(record), m_bInitOk(initOk) {}
    bool Init(int32_t, int32_t) override
    {
        m_nError = m_bInitOk ? 0 : kSoundInitFailed;
        return m_bInitOk;
    }
    int32_t GetError() const override { return m_nError; }
    int32_t LoadSample(const std::string& path) override
    {
        if (!std::ifstream(path)) {
            m_nError = kSoundFileNotFound;
            return 0;
        }
        m_record.loaded.push_back(std::filesystem::path(path).filename().string());
        m_names[m_nNext] = m_record.loaded.back();
        return m_nNext++;
    }
    int32_t PlaySample(int32_t sample) override
    {
        m_record.played.push_back(sample);
        return static_cast<int32_t>(m_record.played.size());
    }
    void SetVolume(int32_t channel, int32_t volume) override { m_record.volumes.push_back({channel, volume}); }
    void FreeSample(int32_t sample) override { m_record.freed.push_back(sample); }
    void Close() override {}
    std::string NameOf(int32_t sample) { return m_names[sample]; }

private:
    SRecord& m_record;
    bool m_bInitOk;
    int32_t m_nError = 0;
    int32_t m_nNext = 1;
    std::map<int32_t, std::string> m_names;
};

class SoundPlayer : public ::testing::Test
{
protected:
    viewtest::CTempProgramFolder m_folder;
    SRecord m_record;
    CRecordingLayer* m_pLayer = nullptr;

    std::unique_ptr<CDataPlaySounds> Make(bool initOk = true)
    {
        auto layer = std::make_unique<CRecordingLayer>(m_record, initOk);
        m_pLayer = layer.get();
        return std::make_unique<CDataPlaySounds>(std::move(layer));
    }
    void WriteMetronome(const std::string& set, const std::string& config, int samples)
    {
        const auto dir = std::filesystem::path(m_folder.Path()) / "metronome" / set;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "config.txt") << config;
        for (int i = 1; i <= samples; ++i)
            std::filesystem::copy_file(dir.parent_path() / "standard" / "1.wav", dir / (std::to_string(i) + ".wav"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<std::string> PlayedNames()
    {
        std::vector<std::string> names;
        for (int32_t s : m_record.played)
            names.push_back(m_pLayer->NameOf(s));
        return names;
    }
};

TEST_F(SoundPlayer, SilentMutesKeysButNotTheMetronome)
{
    auto player = Make();
    std::string error;
    ASSERT_EQ(player->SetSoundAndMetronomeTypes(1, "standard", "standard", error, 60, 70), 1);
    EXPECT_TRUE(m_record.loaded.size() == 2u) << "a silent player loads no sound set";
    player->PlayStroke();
    player->PlayError();
    player->PlayCorrection();
    EXPECT_TRUE(m_record.played.empty());
    player->PlayMetronome();
    ASSERT_EQ(m_record.played.size(), 1u);
    EXPECT_EQ(m_record.volumes.back().second, 70);
}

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
    ASSERT_EQ(m_record.volumes.size(), 1u);
    EXPECT_EQ(m_record.volumes[0], std::make_pair(1, 100));
}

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

TEST_F(SoundPlayer, MissingSoundFileNamesTheFileAndLeavesTheRestUnloaded)
{
    std::filesystem::remove(m_folder.File("sound/standard/error1.wav"));
    auto player = Make();
    std::string error;
    EXPECT_EQ(player->SetSoundType("standard", error, 0, 50), 0);
    EXPECT_EQ(error, "Error! error1.wav:\nFile not found\n");
    EXPECT_EQ(m_record.loaded.size(), 2u);
    EXPECT_EQ(player->m_arrSamples[CDataPlaySounds::kTypingEndYes], 0);
}

TEST_F(SoundPlayer, FailedStartFailsEveryLoadAndPlaysNothing)
{
    auto player = Make(false);
    EXPECT_EQ(player->m_strInitError, "FSOUND_Init Error!\nError initializing output device.\n");
    std::string error;
    EXPECT_EQ(player->SetSoundAndMetronomeTypes(0, "standard", "standard", error, 50, 50), 0);
    EXPECT_EQ(error, player->m_strInitError);
    player->PlayStroke();
    player->PlayMetronome();
    EXPECT_TRUE(m_record.played.empty());
    // Silent needs no library at all.
    EXPECT_EQ(player->SetSoundType("standard", error, 1, 50), 1);
}

TEST_F(SoundPlayer, BeatPatternRepeatsAndSkipsBadEntries)
{
    WriteMetronome("waltz", "2\n0\n1\n\n7\n-1\n", 2);
    auto player = Make();
    std::string error;
    ASSERT_EQ(player->SetMetronomeType("waltz", error, 80), 1);
    EXPECT_EQ(player->m_cPattern.m_arrPattern, (std::vector<int32_t>{0, 1, 0, 7, -1}));
    for (int i = 0; i < 10; ++i)
        player->PlayMetronome();
    // Per round: sample 0, sample 1, sample 0 (empty line), nothing, nothing.
    const int32_t first = player->m_arrMetronomeSamples[0];
    const int32_t second = player->m_arrMetronomeSamples[1];
    EXPECT_EQ(m_record.played, (std::vector<int32_t>{first, second, first, first, second, first}));
}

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
    EXPECT_LE(player->m_cPattern.m_nPosition, 1u);
}

TEST_F(SoundPlayer, MissingBeatSampleIsSkippedAndIndicesFollowTheLoadedOnes)
{
    WriteMetronome("gap", "3\n1\n", 3);
    std::filesystem::remove(m_folder.File("metronome/gap/2.wav"));
    auto player = Make();
    std::string error;
    EXPECT_EQ(player->SetMetronomeType("gap", error, 80), 0);
    EXPECT_NE(error.find("Error! metronome file:\n"), std::string::npos);
    EXPECT_NE(error.find("2.wav\nFile not found\n"), std::string::npos);
    ASSERT_EQ(player->m_arrMetronomeSamples.size(), 2u);
    player->PlayMetronome();
    ASSERT_EQ(m_record.played.size(), 1u);
    EXPECT_EQ(m_pLayer->NameOf(m_record.played[0]), "3.wav");
}

TEST_F(SoundPlayer, MissingMetronomeConfigurationReplacesTheSoundError)
{
    std::filesystem::remove(m_folder.File("sound/standard/stroke1.wav"));
    auto player = Make();
    std::string error;
    EXPECT_EQ(player->SetSoundAndMetronomeTypes(0, "standard", "nowhere", error, 50, 50), 0);
    EXPECT_EQ(error.rfind("CDataPlaySounds::SetMetronomeType > file exception > ", 0), 0u);
}

TEST(MetronomePeriod, FollowsTheSettings)
{
    struct SCase
    {
        bool sound, display, set120;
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
    for (const SCase& c : cases)
        EXPECT_EQ(MetronomePeriod(c.sound, c.display, c.set120, c.speed, c.limit), c.period)
            << c.speed << " " << c.limit;
}

TEST(SoundErrorText, KnownAndUnknownCodes)
{
    EXPECT_STREQ(SoundErrorText(0), "No errors");
    EXPECT_STREQ(SoundErrorText(9), "File not found");
    EXPECT_STREQ(SoundErrorText(18), "Required Mediaplayer codec is not installed");
    EXPECT_STREQ(SoundErrorText(19), "Unknown error");
    EXPECT_STREQ(SoundErrorText(-1), "Unknown error");
}

// SDL2_mixer on the dummy driver (the test environment sets SDL_AUDIODRIVER=dummy).
TEST(SdlSoundLayer, PlaysTheShippedSetsAtTheMappedVolume)
{
    viewtest::CTempProgramFolder folder;
    CDataPlaySounds player;
    ASSERT_EQ(player.m_strInitError, "") << "needs SDL_AUDIODRIVER=dummy without a sound device";
    std::string error;
    ASSERT_EQ(player.SetSoundAndMetronomeTypes(0, "standard", "standard", error, 100, 60), 1) << error;
    EXPECT_EQ(player.m_arrMetronomeSamples.size(), 2u);
    player.PlayStroke();
    int strokeChannel = -1;
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c))
            strokeChannel = c;
    ASSERT_GE(strokeChannel, 0);
    EXPECT_EQ(Mix_Volume(strokeChannel, -1), CSdlSoundLayer::MixerVolume(100));
    player.PlayError(); // another free channel, at the default volume
    int errorChannel = -1;
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c) && c != strokeChannel)
            errorChannel = c;
    ASSERT_GE(errorChannel, 0);
    EXPECT_EQ(Mix_Volume(errorChannel, -1), MIX_MAX_VOLUME);
    player.PlayMetronome();
    player.PlayCorrection();
}

TEST(SdlSoundLayer, VolumeMapping)
{
    EXPECT_EQ(CSdlSoundLayer::MixerVolume(0), 0);
    EXPECT_EQ(CSdlSoundLayer::MixerVolume(100), 50);
    EXPECT_EQ(CSdlSoundLayer::MixerVolume(255), MIX_MAX_VOLUME);
    EXPECT_EQ(CSdlSoundLayer::MixerVolume(300), MIX_MAX_VOLUME);
    EXPECT_EQ(CSdlSoundLayer::MixerVolume(-4), 0);
}

TEST(SdlSoundLayer, NoOutputDeviceGivesTheInitialisationError)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        CDataPlaySounds player;
        EXPECT_EQ(player.m_strInitError, "FSOUND_Init Error!\nError initializing output device.\n");
        std::string error;
        EXPECT_EQ(player.SetSoundType("standard", error, 0, 50), 0);
        EXPECT_EQ(error, player.m_strInitError);
        player.PlayStroke();
    }
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

} // namespace

namespace {
TEST_F(SoundPlayer, HugeDeclaredCountEndsAtTheCap)
{
    WriteMetronome("huge", "2000000000\n0\n", 2);
    auto player = Make();
    std::string error;
    EXPECT_EQ(player->SetMetronomeType("huge", error, 80), 0) << "the numbers without files fail";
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
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> closed;
    std::atomic<int> nInits{0};
    std::atomic<int> nCloses{0};
};

class CGatedLayer : public CRecordingLayer
{
public:
    CGatedLayer(SRecord& record, SGate& gate, bool initOk) : CRecordingLayer(record, initOk), m_gate(gate) {}
    ~CGatedLayer() override { m_gate.closed.set_value(); }
    bool Init(int32_t nRate, int32_t nChannels) override
    {
        ++m_gate.nInits;
        m_gate.released.wait();
        return CRecordingLayer::Init(nRate, nChannels);
    }
    void Close() override { ++m_gate.nCloses; }
    std::string SystemMessage() const override { return "ALSA lib pcm.c:1:(open) Unknown PCM default"; }

private:
    SGate& m_gate;
};

class SoundPlayerLater : public SoundPlayer
{
protected:
    SGate m_gate;
    std::unique_ptr<CDataPlaySounds> MakeLater(bool initOk = true)
    {
        return std::make_unique<CDataPlaySounds>(std::make_unique<CGatedLayer>(m_record, m_gate, initOk),
                                                 CDataPlaySounds::EStart::kLater);
    }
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
    player->StartInBackground(); // once only
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_gate.release.set_value();
    });
    std::string error;
    EXPECT_EQ(player->SetSoundAndMetronomeTypes(0, "standard", "standard", error, 50, 50), 1) << error;
    releaser.join();
    EXPECT_EQ(m_gate.nInits, 1);
    EXPECT_EQ(m_record.loaded.size(), 7u); // five sounds, two beats
    player->PlayStroke();
    EXPECT_EQ(m_record.played.size(), 1u);
}

TEST_F(SoundPlayerLater, AFailedStartGivesTheInitialisationErrorAndLogsTheSystemLineOnce)
{
    auto player = MakeLater(false);
    player->StartInBackground();
    m_gate.release.set_value();
    std::string error;
    EXPECT_EQ(player->SetSoundType("standard", error, 0, 50), 0);
    EXPECT_EQ(error, "FSOUND_Init Error!\nError initializing output device.\n");
    EXPECT_EQ(player->SetMetronomeType("standard", error, 50), 0);
    EXPECT_EQ(error, "FSOUND_Init Error!\nError initializing output device.\n");
    const std::string log = Log();
    const std::string line = "CDataPlaySounds::CDataPlaySounds ALSA lib pcm.c:1:(open) Unknown PCM default";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << "logged once";
    player->PlayStroke();
    EXPECT_TRUE(m_record.played.empty());
}

TEST_F(SoundPlayerLater, WithoutABackgroundStartTheFirstLoadStartsTheLibrary)
{
    auto player = MakeLater();
    m_gate.release.set_value();
    std::string error;
    EXPECT_EQ(player->SetSoundType("standard", error, 0, 50), 1) << error;
    EXPECT_EQ(m_gate.nInits, 1);
}

TEST_F(SoundPlayerLater, ClosingWhileTheDeviceIsStillOpeningNeitherHangsNorLeaks)
{
    auto player = MakeLater();
    player->StartInBackground();
    while (m_gate.nInits == 0)
        std::this_thread::yield();
    player.reset(); // returns although Init has not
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
    EXPECT_EQ(closed.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(m_gate.nCloses, 1);
}

TEST(ModuleSoundLayer, AMissingModuleFailsLikeAMissingDevice)
{
    CModuleSoundLayer layer("/nonexistent/libtastino_sound_sdl.so");
    EXPECT_FALSE(layer.Init(44100, 32));
    EXPECT_EQ(layer.GetError(), kSoundInitFailed);
    EXPECT_NE(layer.SystemMessage().find("libtastino_sound_sdl.so"), std::string::npos) << layer.SystemMessage();
    EXPECT_EQ(layer.LoadSample("x.wav"), 0);
    EXPECT_EQ(layer.PlaySample(1), -1);
    layer.Close();
}

TEST(ModuleSoundLayer, TheBuiltModuleIsFoundAndPlaysOnTheDummyDriver)
{
    CModuleSoundLayer layer;
    ASSERT_TRUE(layer.Init(44100, 32)) << layer.SystemMessage();
    EXPECT_EQ(layer.GetError(), kSoundOk);
    layer.Close();
}

// ALSA's own lines stay off the terminal; the layer keeps the last one for the log.
TEST(SdlSoundLayer, AlsaErrorLinesAreKeptOffTheTerminal)
{
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    testing::internal::CaptureStderr();
    CSdlSoundLayer layer;
    const bool bOpened = layer.Init(44100, 32);
    const std::string printed = testing::internal::GetCapturedStderr();
    layer.Close();
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    if (bOpened)
        GTEST_SKIP() << "this machine has a sound device";
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_FALSE(layer.SystemMessage().empty());
}

} // namespace
