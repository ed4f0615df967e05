// The entry points of the sound module: the tutor loads this library at run time, checks its
// tag and then works the layer over ALSA through the table of functions.

#include "platform/sound/SoundLayer.h"
#include "platform/sound/SoundModuleInterface.h"

#include <string>

#define TASTINO_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct SModuleLayer
{
    CAlsaSoundLayer m_layer;
    std::string m_strSystemMessage; // what m_pfnSystemMessage last handed out
};

SModuleLayer* Layer(void* pLayer)
{
    return static_cast<SModuleLayer*>(pLayer);
}

const STastinoSoundModule kModule = {
    [] { return static_cast<void*>(new SModuleLayer()); },
    [](void* pLayer) { delete Layer(pLayer); },
    [](void* pLayer, int32_t nMixRate, int32_t nChannels) {
        return int32_t(Layer(pLayer)->m_layer.Init(nMixRate, nChannels) ? 1 : 0);
    },
    [](void* pLayer) { return Layer(pLayer)->m_layer.GetError(); },
    [](void* pLayer, const char* pszPath) { return Layer(pLayer)->m_layer.LoadSample(pszPath ? pszPath : ""); },
    [](void* pLayer, int32_t nSample) { return Layer(pLayer)->m_layer.PlaySample(nSample); },
    [](void* pLayer, int32_t nChannel, int32_t nVolume) { Layer(pLayer)->m_layer.SetVolume(nChannel, nVolume); },
    [](void* pLayer, int32_t nSample) { Layer(pLayer)->m_layer.FreeSample(nSample); },
    [](void* pLayer) { Layer(pLayer)->m_layer.Close(); },
    [](void* pLayer) {
        SModuleLayer* p = Layer(pLayer);
        p->m_strSystemMessage = p->m_layer.SystemMessage();
        return p->m_strSystemMessage.c_str();
    },
};

} // namespace

TASTINO_MODULE_EXPORT STastinoModuleAbi TastinoSoundModuleAbi()
{
    return kSoundModuleAbi;
}

TASTINO_MODULE_EXPORT const STastinoSoundModule* TastinoSoundModule()
{
    return &kModule;
}
