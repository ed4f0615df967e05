/*
 * Plays short WAV samples through ALSA on one mono 16-bit stream. Init opens the device named by
 * TASTINO_SOUND_DEVICE or "default", fixes small buffer sizes and starts a mixer thread that runs
 * SState::Run. LoadSample decodes a file into frames at the mix rate under a new handle, and
 * PlaySample puts it on a free voice and wakes the thread. SState's mutex guards the shared state
 * except the two atomic statistics, and Close stops the thread before the device and state are
 * released.
 */
#include "platform/sound/SoundLayer.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>

namespace {

// ALSA writes its own error lines ("ALSA lib pcm.c:…: Unknown PCM default") to the terminal
// when it finds no device. Its handler takes them instead; the last one is kept for the
// tutor's log.
std::mutex g_systemMutex;
std::string g_strSystemMessage;

// Formats the message and its source location into fixed buffers, so overlong text is cut rather
// than overflowing; null strings print as empty.
void OnAlsaError(const char* pszFile, int nLine, const char* pszFunction, int, const char* pszFormat, ...)
{
    char text[400];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(text, sizeof text, pszFormat ? pszFormat : "", args);
    va_end(args);
    char line[600];
    std::snprintf(line, sizeof line, "ALSA lib %s:%d:(%s) %s", pszFile ? pszFile : "", nLine,
                  pszFunction ? pszFunction : "", text);
    std::lock_guard<std::mutex> lock(g_systemMutex);
    g_strSystemMessage = line;
}

void CatchAudioSystemMessages()
{
    static std::once_flag once;
    // The handler is process-wide, so it is installed once however many layers start.
    std::call_once(once, [] { snd_lib_error_set_handler(OnAlsaError); });
}

std::string TakeSystemMessage()
{
    std::lock_guard<std::mutex> lock(g_systemMutex);
    std::string message;
    message.swap(g_strSystemMessage);
    return message;
}

using Clock = std::chrono::steady_clock;

uint32_t ReadLe(const unsigned char* p, int nBytes)
{
    uint32_t v = 0;
    // Reads little-endian bytes from the highest address down; bytes 44 AC 00 00 give 0xAC44 =
    // 44100.
    for (int i = nBytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The frames of a PCM WAV file as 16-bit mono at nRate; false when the file is no such WAV.
bool DecodeWav(const std::vector<unsigned char>& file, int32_t nRate, std::vector<int16_t>& frames)
{
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return false;
    uint32_t nFormat = 0, nChannels = 0, nRateIn = 0, nBits = 0;
    const unsigned char* pData = nullptr;
    size_t nDataBytes = 0;
    // Walks the chunk list after the 12-byte RIFF header; unknown chunks are skipped, and a later
    // fmt or data chunk replaces an earlier one.
    for (size_t pos = 12; pos + 8 <= file.size();) {
        const unsigned char* chunk = file.data() + pos;
        const size_t nSize = ReadLe(chunk + 4, 4);
        // A chunk whose declared size runs past the end of the file is cut to the bytes present.
        const size_t nAvail = std::min(nSize, file.size() - pos - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && nAvail >= 16) {
            nFormat = ReadLe(chunk + 8, 2);
            nChannels = ReadLe(chunk + 10, 2);
            nRateIn = ReadLe(chunk + 12, 4);
            // The bits-per-sample field sits 14 bytes into the fmt body; the byte rate and block
            // align before it are not used.
            nBits = ReadLe(chunk + 22, 2);
            if (nFormat == 0xFFFE && nAvail >= 26)
                nFormat = ReadLe(chunk + 32, 2); // the sub-format of an extensible header
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pData = chunk + 8;
            nDataBytes = nAvail;
        }
        // Chunks are padded to an even length, so an odd size skips one extra byte.
        pos += 8 + nSize + (nSize & 1);
    }
    // Only integer PCM with one or two channels and 8 or 16 bits is accepted.
    if (nFormat != 1 || !pData || nChannels < 1 || nChannels > 2 || (nBits != 8 && nBits != 16) || nRateIn == 0)
        return false;
    const size_t nFrameBytes = nChannels * nBits / 8;
    const size_t nIn = nDataBytes / nFrameBytes;
    auto frameAt = [&](size_t i) {
        int32_t sum = 0;
        for (uint32_t c = 0; c < nChannels; ++c) {
            const unsigned char* p = pData + i * nFrameBytes + c * nBits / 8;
            // 8-bit WAV data is unsigned around 128, so it is centred and scaled to the 16-bit
            // range; stereo channels are averaged to mono.
            sum += nBits == 16 ? int16_t(ReadLe(p, 2)) : (int32_t(*p) - 128) * 256;
        }
        return sum / int32_t(nChannels);
    };
    // An empty data chunk gives zero frames and still succeeds, on either path.
    if (nRateIn == uint32_t(nRate)) {
        frames.resize(nIn);
        for (size_t i = 0; i < nIn; ++i)
            frames[i] = static_cast<int16_t>(frameAt(i));
        return true;
    }
    // Another rate: linear interpolation between the neighbouring frames.
    const size_t nOut = static_cast<size_t>(static_cast<double>(nIn) * nRate / nRateIn);
    frames.resize(nOut);
    for (size_t o = 0; o < nOut; ++o) {
        const double x = static_cast<double>(o) * nRateIn / nRate;
        const size_t i = static_cast<size_t>(x);
        const double f = x - static_cast<double>(i);
        // Indices past the last input frame repeat that frame, so the tail needs no neighbour.
        const int32_t a = frameAt(std::min(i, nIn - 1)), b = frameAt(std::min(i + 1, nIn - 1));
        frames[o] = static_cast<int16_t>(a + (b - a) * f);
    }
    return true;
}

} // namespace

struct CAlsaSoundLayer::SState
{
    struct SVoice
    {
        int32_t m_nSample = 0; // 0: free
        size_t m_nPos = 0;
        int32_t m_nVolume = 255;
        bool m_bStarted = false;
        Clock::time_point m_tmPlay;
    };

    snd_pcm_t* m_pPcm = nullptr;
    int32_t m_nRate = 44100;
    snd_pcm_uframes_t m_nBuffer = 0, m_nPeriod = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_cvWork;
    bool m_bQuit = false;
    // The number of voices holding a sample; the mixer thread sleeps while it is 0.
    int32_t m_nActive = 0;
    // Handles start at 1 and are never reused, so 0 can mean no sample.
    int32_t m_nNextSample = 1;
    std::map<int32_t, std::vector<int16_t>> m_mapSamples;
    std::vector<SVoice> m_arrVoices;
    // The last volume given to each channel, -1 for a channel never played; unlike
    // SVoice::m_nVolume it is kept after the voice ends.
    std::vector<int32_t> m_arrChannelVolumes;
    std::atomic<long long> m_nFramesWritten{0};
    // Written by the mixer thread and read without the mutex, hence atomic; it stays -1 until a
    // first voice starts.
    std::atomic<double> m_fLastDelayMs{-1.0};

    // Adds the playing channels into one period; the caller holds the mutex.
    void Mix(std::vector<int32_t>& acc, snd_pcm_sframes_t nQueued)
    {
        std::fill(acc.begin(), acc.end(), 0);
        for (SVoice& v : m_arrVoices) {
            if (v.m_nSample == 0)
                continue;
            const std::vector<int16_t>& frames = m_mapSamples[v.m_nSample];
            if (!v.m_bStarted) {
                v.m_bStarted = true;
                const double fWaitMs = std::chrono::duration<double, std::milli>(Clock::now() - v.m_tmPlay).count();
                // The delay from PlaySample to the ear is the wait until this mix plus the frames
                // still queued in the device; for example, 441 queued frames at 44100 Hz add 10
                // ms.
                m_fLastDelayMs = fWaitMs + 1000.0 * static_cast<double>(std::max<snd_pcm_sframes_t>(nQueued, 0)) / m_nRate;
            }
            const size_t n = std::min(acc.size(), frames.size() - v.m_nPos);
            for (size_t i = 0; i < n; ++i)
                acc[i] += frames[v.m_nPos + i] * v.m_nVolume / 255;
            v.m_nPos += n;
            // A finished voice frees its slot; the rest of the period keeps the zeros filled
            // above.
            if (v.m_nPos >= frames.size()) {
                v.m_nSample = 0;
                --m_nActive;
            }
        }
    }

    void Run()
    {
        std::vector<int32_t> acc(m_nPeriod);
        std::vector<int16_t> out(m_nPeriod);
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_cvWork.wait(lock, [this] { return m_bQuit || m_nActive > 0; });
            if (m_bQuit)
                return;
            snd_pcm_sframes_t nQueued = 0;
            // No queue delay is counted before the stream runs or when the query fails.
            if (snd_pcm_state(m_pPcm) != SND_PCM_STATE_RUNNING || snd_pcm_delay(m_pPcm, &nQueued) < 0)
                nQueued = 0;
            Mix(acc, nQueued);
            // The lock is released while converting and writing, because snd_pcm_writei blocks
            // until the device takes the frames, and PlaySample and SetVolume must not wait on
            // that.
            lock.unlock();
            for (size_t i = 0; i < out.size(); ++i)
                out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
            const int16_t* p = out.data();
            snd_pcm_uframes_t nLeft = out.size();
            while (nLeft > 0) {
                snd_pcm_sframes_t n = snd_pcm_writei(m_pPcm, p, nLeft);
                if (n < 0)
                    n = snd_pcm_recover(m_pPcm, static_cast<int>(n), 1); // an underrun after a pause
                // A failed recovery drops the rest of this period instead of retrying.
                if (n < 0)
                    break;
                p += n;
                nLeft -= static_cast<snd_pcm_uframes_t>(n);
                m_nFramesWritten += n;
            }
            lock.lock();
        }
    }
};

CAlsaSoundLayer::CAlsaSoundLayer() = default;

CAlsaSoundLayer::~CAlsaSoundLayer()
{
    Close();
}

std::string CAlsaSoundLayer::DeviceName()
{
    const char* pszDevice = std::getenv("TASTINO_SOUND_DEVICE");
    return pszDevice && *pszDevice ? pszDevice : "default";
}

bool CAlsaSoundLayer::Init(int32_t nMixRate, int32_t nChannels)
{
    if (m_pState) {
        // A second Init without Close fails and keeps the running state.
        m_nError = 1; // already initialised
        return false;
    }
    CatchAudioSystemMessages();
    TakeSystemMessage();
    m_strSystemMessage.clear();
    auto pState = std::make_unique<SState>();
    pState->m_nRate = nMixRate;
    const std::string device = DeviceName();
    int rc = snd_pcm_open(&pState->m_pPcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
    // About 20 ms of buffer in periods of about 5 ms: a key click is heard within that.
    if (rc >= 0)
        rc = snd_pcm_set_params(pState->m_pPcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                static_cast<unsigned>(nMixRate), 1, 20000);
    if (rc >= 0)
        rc = snd_pcm_get_params(pState->m_pPcm, &pState->m_nBuffer, &pState->m_nPeriod);
    if (rc >= 0) {
        // Start with the first period written, not with a full buffer: a click shorter than the
        // buffer is heard too.
        snd_pcm_sw_params_t* pSw = nullptr;
        snd_pcm_sw_params_alloca(&pSw);
        rc = snd_pcm_sw_params_current(pState->m_pPcm, pSw);
        if (rc >= 0)
            rc = snd_pcm_sw_params_set_start_threshold(pState->m_pPcm, pSw, pState->m_nPeriod);
        if (rc >= 0)
            rc = snd_pcm_sw_params(pState->m_pPcm, pSw);
    }
    // A zero period would leave the mixer nothing to write, so it counts as a failure too.
    if (rc < 0 || pState->m_nPeriod == 0) {
        m_strSystemMessage = TakeSystemMessage();
        if (m_strSystemMessage.empty())
            m_strSystemMessage = "ALSA " + device + ": " + snd_strerror(rc);
        if (pState->m_pPcm)
            snd_pcm_close(pState->m_pPcm);
        m_nError = kSoundInitFailed;
        return false;
    }
    // There is at least one voice, so PlaySample always has a slot to look at.
    pState->m_arrVoices.resize(static_cast<size_t>(std::max(nChannels, 1)));
    pState->m_arrChannelVolumes.assign(pState->m_arrVoices.size(), -1);
    // The raw pointer stays valid for the thread's life because Close joins the thread before the
    // state is freed.
    SState* p = pState.get();
    pState->m_thread = std::thread([p] {
        pthread_setname_np(pthread_self(), "TastinoSound");
        p->Run();
    });
    m_pState = std::move(pState);
    m_nError = kSoundOk;
    return true;
}

int32_t CAlsaSoundLayer::LoadSample(const std::string& strPath)
{
    if (!m_pState) {
        m_nError = kSoundUninitialised;
        return 0;
    }
    std::ifstream in(strPath, std::ios::binary);
    if (!in) {
        m_nError = kSoundFileNotFound;
        return 0;
    }
    // Reads the whole file into memory; decoding runs outside the mutex so a playing mix is not
    // held up.
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        m_nError = kSoundLoadFailed;
        return 0;
    }
    std::vector<int16_t> frames;
    if (!DecodeWav(file, m_pState->m_nRate, frames)) {
        m_nError = kSoundUnknownFormat;
        return 0;
    }
    std::lock_guard<std::mutex> lock(m_pState->m_mutex);
    const int32_t handle = m_pState->m_nNextSample++;
    m_pState->m_mapSamples[handle] = std::move(frames);
    m_nError = kSoundOk;
    return handle;
}

int32_t CAlsaSoundLayer::PlaySample(int32_t nSample)
{
    if (!m_pState) {
        m_nError = kSoundUninitialised;
        return -1;
    }
    std::unique_lock<std::mutex> lock(m_pState->m_mutex);
    auto it = m_pState->m_mapSamples.find(nSample);
    if (it == m_pState->m_mapSamples.end()) {
        m_nError = kSoundInvalidParameter;
        return -1;
    }
    auto& voices = m_pState->m_arrVoices;
    // The first free voice is taken; when all voices are busy the play fails rather than cutting
    // one off.
    auto free = std::find_if(voices.begin(), voices.end(), [](const SState::SVoice& v) { return v.m_nSample == 0; });
    if (free == voices.end()) {
        m_nError = kSoundNoChannel;
        return -1;
    }
    const int32_t channel = static_cast<int32_t>(free - voices.begin());
    // Every play starts at the full volume; SetVolume may lower it before it is heard.
    *free = SState::SVoice{nSample, 0, 255, false, Clock::now()};
    m_pState->m_arrChannelVolumes[static_cast<size_t>(channel)] = 255;
    // An empty sample is not played: its voice is freed at once, yet the channel is still returned
    // and its volume recorded.
    if (!it->second.empty()) {
        ++m_pState->m_nActive;
        lock.unlock();
        m_pState->m_cvWork.notify_one();
    } else {
        free->m_nSample = 0;
    }
    m_nError = kSoundOk;
    return channel;
}

void CAlsaSoundLayer::SetVolume(int32_t nChannel, int32_t nVolume)
{
    // Channels out of range are ignored; the volume is clamped, so 300 becomes 255 and -5 becomes
    // 0.
    if (!m_pState || nChannel < 0 || nChannel >= static_cast<int32_t>(m_pState->m_arrVoices.size()))
        return;
    std::lock_guard<std::mutex> lock(m_pState->m_mutex);
    const int32_t volume = std::clamp(nVolume, 0, 255);
    m_pState->m_arrVoices[static_cast<size_t>(nChannel)].m_nVolume = volume;
    m_pState->m_arrChannelVolumes[static_cast<size_t>(nChannel)] = volume;
}

void CAlsaSoundLayer::FreeSample(int32_t nSample)
{
    if (!m_pState)
        return;
    std::lock_guard<std::mutex> lock(m_pState->m_mutex);
    // A sample is not freed under a channel that plays it.
    for (SState::SVoice& v : m_pState->m_arrVoices) {
        // Each voice still playing the sample is stopped, which keeps m_nActive equal to the
        // number of busy voices.
        if (v.m_nSample == nSample) {
            v.m_nSample = 0;
            --m_pState->m_nActive;
        }
    }
    m_pState->m_mapSamples.erase(nSample);
}

void CAlsaSoundLayer::Close()
{
    if (!m_pState)
        return;
    {
        std::lock_guard<std::mutex> lock(m_pState->m_mutex);
        // Set under the lock so that the thread's wait predicate cannot miss it.
        m_pState->m_bQuit = true;
    }
    m_pState->m_cvWork.notify_one();
    if (m_pState->m_thread.joinable())
        m_pState->m_thread.join();
    // Frames still queued in the device are discarded, not played out.
    snd_pcm_drop(m_pState->m_pPcm);
    snd_pcm_close(m_pState->m_pPcm);
    m_pState.reset();
}

int32_t CAlsaSoundLayer::ChannelVolume(int32_t nChannel) const
{
    if (!m_pState || nChannel < 0 || nChannel >= static_cast<int32_t>(m_pState->m_arrChannelVolumes.size()))
        return -1;
    std::lock_guard<std::mutex> lock(m_pState->m_mutex);
    return m_pState->m_arrChannelVolumes[static_cast<size_t>(nChannel)];
}

long long CAlsaSoundLayer::FramesWritten() const
{
    return m_pState ? m_pState->m_nFramesWritten.load() : 0;
}

long long CAlsaSoundLayer::SampleFrames(int32_t nSample) const
{
    if (!m_pState)
        return -1;
    std::lock_guard<std::mutex> lock(m_pState->m_mutex);
    auto it = m_pState->m_mapSamples.find(nSample);
    return it == m_pState->m_mapSamples.end() ? -1 : static_cast<long long>(it->second.size());
}

double CAlsaSoundLayer::LastStartDelayMs() const
{
    return m_pState ? m_pState->m_fLastDelayMs.load() : -1.0;
}

long CAlsaSoundLayer::BufferFrames() const
{
    return m_pState ? static_cast<long>(m_pState->m_nBuffer) : 0;
}

long CAlsaSoundLayer::PeriodFrames() const
{
    return m_pState ? static_cast<long>(m_pState->m_nPeriod) : 0;
}
