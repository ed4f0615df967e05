// The entry point of the sound module: the tutor loads this library at run time and asks it for
// its layer over ALSA.

#include "platform/sound/SoundLayer.h"

#define TASTINO_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

TASTINO_MODULE_EXPORT ISoundLayer* TastinoCreateSoundLayer()
{
    return new CAlsaSoundLayer();
}
