#pragma once

#include <string>

// The program's icon, shipped in the program folder's "icons" in the layout of the freedesktop icon
// theme "hicolor" in every size a desktop menu or window manager asks for. The artwork tool
// paints these files; the tutor, the installer and the uninstaller take their window icon from
// them, the installer's menu entry points at one of them.
inline constexpr int kProgramIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon file of one size, relative to the program folder (the tutor's path convention).
inline std::string ProgramIconFile(int nSize)
{
    const std::string strSize = std::to_string(nSize);
    return "icons\\hicolor\\" + strSize + "x" + strSize + "\\apps\\tastino.png";
}
