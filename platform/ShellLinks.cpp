/*
 * Builds freedesktop menu entry text and saves it through WriteEntry, which adds the link
 * extension's file and marks it executable. DesktopStringValue applies the format's string
 * escaping; DesktopExecValue first quotes a program path for the Exec key and then applies that
 * same escaping.
 */
#include "platform/ShellLinks.h"

#include <fstream>

#include <sys/stat.h>

namespace {

bool WriteEntry(const std::string& file, const std::string& text)
{
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out << text;
        out.flush();
        if (!out)
            return false;
    }
    // Some desktops start only launchers that are marked executable.
    ::chmod(file.c_str(), 0755);
    return true;
}

} // namespace

std::string DesktopStringValue(const std::string& strText)
{
    std::string out;
    for (char ch : strText) {
        switch (ch) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += ch;
        }
    }
    return out;
}

// "/opt/a$b" becomes "/opt/a\$b" in quotes, and the string escaping then doubles the backslash,
// giving "/opt/a\\$b". Likewise "50%" becomes "50%%".
std::string DesktopExecValue(const std::string& strProgram)
{
    // Inside the quotes '"', '`', '$' and '\' take a backslash; '%' is doubled. The
    // string escaping of the file format then applies on top.
    std::string quoted = "\"";
    for (char ch : strProgram) {
        if (ch == '"' || ch == '`' || ch == '$' || ch == '\\')
            quoted += '\\';
        if (ch == '%')
            quoted += '%';
        quoted += ch;
    }
    quoted += '"';
    return DesktopStringValue(quoted);
}

bool CDesktopEntryLinks::CreateLink(const std::string& strFile, const std::string& strName,
                                    const std::string& strTarget, const std::string& strComment,
                                    const std::string& strIcon)
{
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\n";
    text += "Name=" + DesktopStringValue(strName) + "\n";
    // Comment and Icon lines are written only when they are given.
    if (!strComment.empty())
        text += "Comment=" + DesktopStringValue(strComment) + "\n";
    if (!strIcon.empty())
        text += "Icon=" + DesktopStringValue(strIcon) + "\n";
    text += "Exec=" + DesktopExecValue(strTarget) + "\n";
    text += "Terminal=false\nCategories=Education;\n";
    return WriteEntry(strFile + LinkExtension(), text);
}

bool CDesktopEntryLinks::CreateUrlShortcut(const std::string& strFile, const std::string& strName,
                                           const std::string& strUrl)
{
    std::string text = "[Desktop Entry]\nType=Link\nVersion=1.0\n";
    text += "Name=" + DesktopStringValue(strName) + "\n";
    // The shown name is repeated as the comment.
    text += "Comment=" + DesktopStringValue(strName) + "\n";
    text += "URL=" + DesktopStringValue(strUrl) + "\n";
    return WriteEntry(strFile + LinkExtension(), text);
}
