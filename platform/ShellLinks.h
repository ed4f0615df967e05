#pragma once

#include <string>

// Menu entries: links to programs and web shortcuts, saved as files in a menu folder.
class IShellLinks
{
public:
    virtual ~IShellLinks() = default;
    // The extension the platform gives a link file (".lnk" on Windows).
    virtual std::string LinkExtension() const = 0;
    // A link to a program: strFile is the link file without extension, strName the
    // name shown, strTarget the program's full path; an optional comment (the tooltip of the
    // menu entry) and the full path of its icon. All UTF-8.
    virtual bool CreateLink(const std::string& strFile, const std::string& strName,
                            const std::string& strTarget, const std::string& strComment = std::string(),
                            const std::string& strIcon = std::string()) = 0;
    // A web shortcut to strUrl (with its scheme).
    virtual bool CreateUrlShortcut(const std::string& strFile, const std::string& strName,
                                   const std::string& strUrl) = 0;
};

// Freedesktop menu entries: a link is a "Type=Application" .desktop file, a web
// shortcut a "Type=Link" one.
class CDesktopEntryLinks : public IShellLinks
{
public:
    std::string LinkExtension() const override { return ".desktop"; }
    bool CreateLink(const std::string& strFile, const std::string& strName,
                    const std::string& strTarget, const std::string& strComment = std::string(),
                    const std::string& strIcon = std::string()) override;
    bool CreateUrlShortcut(const std::string& strFile, const std::string& strName,
                           const std::string& strUrl) override;
};

// The Exec value that runs one program path without arguments (quoted and escaped
// as the desktop entry format asks).
std::string DesktopExecValue(const std::string& strProgram);
// A string value of a desktop entry: backslashes, line ends and tabs escaped.
std::string DesktopStringValue(const std::string& strText);
