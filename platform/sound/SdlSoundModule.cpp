// The entry point of the sound module: the tutor loads this library at run time and asks it for
// its layer over SDL2_mixer.

#include "platform/sound/SoundLayer.h"

#ifdef _WIN32
#define TASTINO_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define TASTINO_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

TASTINO_MODULE_EXPORT ISoundLayer* TastinoCreateSoundLayer()
{
    return new CSdlSoundLayer();
}
