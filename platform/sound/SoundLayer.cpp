#include "platform/sound/SoundLayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <mutex>

#ifdef __linux__
#include <dlfcn.h>
#endif

namespace {

// ALSA writes its own error lines ("ALSA lib pcm.c:…: Unknown PCM default") to the terminal
// while SDL probes for a device. Its handler takes them instead; the last one is kept for the
// tutor's log.
std::mutex g_systemMutex;
std::string g_strSystemMessage;

#ifdef __linux__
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
#endif

void CatchAudioSystemMessages()
{
#ifdef __linux__
    static std::once_flag once;
    std::call_once(once, [] {
        // The library stays loaded for the rest of the run: the handler must outlive this call.
        void* pLib = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
        if (!pLib)
            pLib = dlopen("libasound.so.2", RTLD_NOW);
        if (!pLib)
            return;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto pSet = reinterpret_cast<SetHandler>(dlsym(pLib, "snd_lib_error_set_handler")))
            pSet(OnAlsaError);
    });
#endif
}

std::string TakeSystemMessage()
{
    std::lock_guard<std::mutex> lock(g_systemMutex);
    std::string message;
    message.swap(g_strSystemMessage);
    return message;
}

} // namespace

CSdlSoundLayer::~CSdlSoundLayer()
{
    Close();
}

bool CSdlSoundLayer::Init(int32_t nMixRate, int32_t nChannels)
{
    if (m_bOpen) {
        m_nError = 1; // already initialised
        return false;
    }
    // SDL would catch SIGINT and SIGTERM for an event queue the tutor never reads; the program
    // ends on them by its own handlers.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    CatchAudioSystemMessages();
    TakeSystemMessage();
    m_strSystemMessage.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_strSystemMessage = TakeSystemMessage();
        if (m_strSystemMessage.empty())
            m_strSystemMessage = SDL_GetError();
        m_nError = kSoundInitFailed;
        return false;
    }
    m_bSdlAudio = true;
    if (Mix_OpenAudio(nMixRate, AUDIO_S16SYS, 2, 1024) != 0) {
        m_strSystemMessage = TakeSystemMessage();
        if (m_strSystemMessage.empty())
            m_strSystemMessage = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_bSdlAudio = false;
        m_nError = kSoundInitFailed;
        return false;
    }
    Mix_AllocateChannels(nChannels);
    m_bOpen = true;
    m_nError = kSoundOk;
    return true;
}

int32_t CSdlSoundLayer::LoadSample(const std::string& strPath)
{
    if (!m_bOpen) {
        m_nError = kSoundUninitialised;
        return 0;
    }
    if (!std::ifstream(strPath, std::ios::binary)) {
        m_nError = kSoundFileNotFound;
        return 0;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(strPath.c_str());
    if (!chunk) {
        m_nError = kSoundUnknownFormat;
        return 0;
    }
    const int32_t handle = m_nNextSample++;
    m_mapSamples[handle] = chunk;
    m_nError = kSoundOk;
    return handle;
}

int32_t CSdlSoundLayer::PlaySample(int32_t nSample)
{
    auto it = m_mapSamples.find(nSample);
    if (!m_bOpen || it == m_mapSamples.end()) {
        m_nError = m_bOpen ? kSoundInvalidParameter : kSoundUninitialised;
        return -1;
    }
    // A channel keeps its volume between plays: start every play at the default volume.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        m_nError = kSoundNoChannel;
        return -1;
    }
    Mix_Volume(channel, MIX_MAX_VOLUME);
    if (Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(it->second), 0) < 0) {
        m_nError = kSoundPlayFailed;
        return -1;
    }
    m_nError = kSoundOk;
    return channel;
}

int32_t CSdlSoundLayer::MixerVolume(int32_t nVolume)
{
    return std::clamp(nVolume, 0, 255) * MIX_MAX_VOLUME / 255;
}

void CSdlSoundLayer::SetVolume(int32_t nChannel, int32_t nVolume)
{
    if (!m_bOpen || nChannel < 0)
        return;
    Mix_Volume(nChannel, MixerVolume(nVolume));
}

void CSdlSoundLayer::FreeSample(int32_t nSample)
{
    auto it = m_mapSamples.find(nSample);
    if (it == m_mapSamples.end())
        return;
    Mix_Chunk* chunk = static_cast<Mix_Chunk*>(it->second);
    // A chunk must not be freed while a channel plays it.
    for (int channel = 0; m_bOpen && channel < Mix_AllocateChannels(-1); ++channel)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk)
            Mix_HaltChannel(channel);
    Mix_FreeChunk(chunk);
    m_mapSamples.erase(it);
}

void CSdlSoundLayer::Close()
{
    if (m_bOpen)
        Mix_HaltChannel(-1);
    for (auto& [handle, chunk] : m_mapSamples)
        Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk));
    m_mapSamples.clear();
    if (m_bOpen)
        Mix_CloseAudio();
    m_bOpen = false;
    if (m_bSdlAudio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_bSdlAudio = false;
}
