#pragma once

#include "platform/RuntimeModule.h"

#include <cstdint>

// What crosses between the tutor and the sound module (libtastino_sound_alsa.so): plain C, a
// table of functions over an opaque layer. The table's size is part of the module's tag, so a
// module with another set of functions is refused before any of them is called; a change of a
// function's meaning or arguments raises kSoundModuleAbiVersion.
extern "C" {

struct STastinoSoundModule
{
    void* (*m_pfnCreate)();
    void (*m_pfnDestroy)(void* pLayer);
    int32_t (*m_pfnInit)(void* pLayer, int32_t nMixRate, int32_t nChannels); // 1 opened, 0 failed
    int32_t (*m_pfnGetError)(void* pLayer);
    int32_t (*m_pfnLoadSample)(void* pLayer, const char* pszPath);
    int32_t (*m_pfnPlaySample)(void* pLayer, int32_t nSample);
    void (*m_pfnSetVolume)(void* pLayer, int32_t nChannel, int32_t nVolume);
    void (*m_pfnFreeSample)(void* pLayer, int32_t nSample);
    void (*m_pfnClose)(void* pLayer);
    // The audio system's own line about the last failure; valid until the next call on the layer.
    const char* (*m_pfnSystemMessage)(void* pLayer);
};

using TastinoSoundModuleFunction = const STastinoSoundModule* (*)();
}

inline constexpr uint32_t kSoundModuleAbiVersion = 1;
inline constexpr STastinoModuleAbi kSoundModuleAbi = {kSoundModuleAbiVersion, uint32_t(sizeof(STastinoSoundModule))};

// The module's exports: its tag (STastinoModuleAbi ()) and its table (TastinoSoundModuleFunction).
inline constexpr const char* kSoundModuleAbiName = "TastinoSoundModuleAbi";
inline constexpr const char* kSoundModuleTableName = "TastinoSoundModule";
