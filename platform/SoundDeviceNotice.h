#pragma once

#include <string>

// The computer has no sound device (the sound library did not start): the tutor goes on
// without sounds, logs the reason at every start and tells the student about it once per
// installation, not at every lesson; a note in the status bar says it every time.

// The marker below the data folder's "log" folder that says the student was told.
inline constexpr const char* kNoSoundDeviceMarker = "no-sound-device.txt";

// True the first time it is called for a marker path, which it then writes (with the error
// text, for whoever looks into the log folder); false while the marker exists. A marker that
// cannot be written gives true again next time: the message is then shown once per start
// rather than never.
bool FirstNoSoundDeviceNotice(const std::string& strMarkerPath, const std::string& strError);
