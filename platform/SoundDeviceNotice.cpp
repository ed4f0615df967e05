/*
 * Shows the no-sound notice only once: the marker file's existence means the student was already
 * told.
 */
#include "platform/SoundDeviceNotice.h"

#include <fstream>

bool FirstNoSoundDeviceNotice(const std::string& strMarkerPath, const std::string& strError)
{
    if (std::ifstream(strMarkerPath).good())
        return false;
    std::ofstream out(strMarkerPath, std::ios::binary | std::ios::trunc);
    out << "No sound device: the tutor runs without sounds.\n" << strError << '\n';
    return true;
}
