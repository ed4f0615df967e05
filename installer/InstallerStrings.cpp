/*
 * Provides the installer's German string table and printf-style helpers. The table is built once
 * as an SStringModule whose texts are stored as 8-bit Windows-1250. InstallerText reads a text
 * back through LoadStringFromModule and converts it to UTF-8, and the FormatText and
 * FormatTwoStrings overloads fill in formats such as the table's %s texts.
 */
#include "installer/InstallerStrings.h"

#include "common/Cp1250.h"

#include <cstdio>
#include <vector>

namespace {

SStringModule MakeModule()
{
    SStringModule module;
    module.m_pszName = "tvkInstall";
    // Written in UTF-8 here, kept in the table as Windows-1250.
    const std::pair<uint32_t, const char*> texts[] = {
        {IDS_INST_CANCEL_QUESTION,
         "Die Installation wird unterbrochen!\nDas Programm ist noch nicht installiert.\n\n"
         "Wollen Sie die Installation wirklich beenden?"},
        {IDS_INST_NOT_ALL_COPIED,
         "Das Programm kann nicht alle Dateien kopieren. Überprüfen Sie, ob auf Ihrer "
         "Festplatte mindestens 5 MB freier Speicherplatz zu Verfügung stehen."},
        {IDS_INST_SYSTEM_TOO_OLD,
         "Diese Installation ist für die Betriebssysteme Windows 2000, Windows XP, oder neuere "
         "Versionen."},
        {IDS_INST_REGISTRY_FAILED,
         "Das Programm kann nicht in die Registrierungsdatei schreiben. Wahrscheinlich gibt es "
         "ein Problem mit den Benutzerrechten. Bitte überprüfen Sie das."},
        {IDS_INST_RESTART_NEEDED,
         "ACHTUNG! Nach der Installation müssen Sie den Computer neu starten, weil folgenden "
         "Datei nicht kopiert werden konnte:\r\n%s"},
        {IDS_INST_NO_CONFIG, "Programm kann die Datei CONFIG.TXT nicht lesen."},
        {IDS_INST_COPY_ERROR, "FEHLER: Es können nicht alle Dateien kopiert warden."},
        {IDS_INST_SIZE_1, "Größe 1:"},
        {IDS_INST_SIZE_2, "Größe 2:"},
        {IDS_INST_UNSAFE_LIST_LINE,
         "Die Liste %s enthält einen Pfad außerhalb des Installationsordners und wird nicht "
         "verwendet:\r\n%s"},
    };
    // Each text is converted to 8-bit on insertion and InstallerText converts it back, so callers
    // only see UTF-8.
    for (const auto& [id, text] : texts)
        module.m_mapStrings[id] = Utf8ToAnsi(text);
    return module;
}

} // namespace

const SStringModule& InstallerStringModule()
{
    // A function-local static: built on the first call and shared afterwards; C++ initializes it
    // once even when first calls come at the same time.
    static const SStringModule module = MakeModule();
    return module;
}

std::string InstallerText(uint32_t nId)
{
    std::string text;
    LoadStringFromModule(&InstallerStringModule(), nId, text);
    return AnsiToUtf8(text);
}

std::string FormatText(const std::string& strFormat, const std::string& strArgument)
{
    // The first pass with a null buffer only measures: "%s!" with "ab" returns 3, so the buffer
    // gets 4 bytes and the string is cut back to 3. A negative result returns the format unfilled.
    int size = std::snprintf(nullptr, 0, strFormat.c_str(), strArgument.c_str());
    if (size < 0)
        return strFormat;
    std::vector<char> out(static_cast<size_t>(size) + 1);
    std::snprintf(out.data(), out.size(), strFormat.c_str(), strArgument.c_str());
    return std::string(out.data(), static_cast<size_t>(size));
}

std::string FormatText(const std::string& strFormat, long nNumber, const std::string& strFirst,
                       const std::string& strSecond)
{
    // Same two-pass measuring; the arguments go in the order long, text, text, as
    // kMsgCopyFailedFormat's "%ld", "%s", "%s" expect.
    int size = std::snprintf(nullptr, 0, strFormat.c_str(), nNumber, strFirst.c_str(),
                             strSecond.c_str());
    if (size < 0)
        return strFormat;
    std::vector<char> out(static_cast<size_t>(size) + 1);
    std::snprintf(out.data(), out.size(), strFormat.c_str(), nNumber, strFirst.c_str(),
                  strSecond.c_str());
    return std::string(out.data(), static_cast<size_t>(size));
}

std::string FormatTwoStrings(const std::string& strFormat, const std::string& strFirst,
                             const std::string& strSecond)
{
    // Same two-pass pattern for a format with two %s.
    int size = std::snprintf(nullptr, 0, strFormat.c_str(), strFirst.c_str(), strSecond.c_str());
    if (size < 0)
        return strFormat;
    std::vector<char> out(static_cast<size_t>(size) + 1);
    std::snprintf(out.data(), out.size(), strFormat.c_str(), strFirst.c_str(), strSecond.c_str());
    return std::string(out.data(), static_cast<size_t>(size));
}
