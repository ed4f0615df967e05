#pragma once

#include <string>

// The setup programs keep texts as the package files hold them: 8-bit Windows-1250.
// File names on this system and the desktop files are UTF-8.
std::string AnsiToUtf8(const std::string& strAnsi);
// Characters without a Windows-1250 form become '?'.
std::string Utf8ToAnsi(const std::string& strUtf8);
