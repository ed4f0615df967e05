/*
 * Builds the uninstaller's German string table and reads texts back out of it. MakeModule converts
 * every UTF-8 literal with Utf8ToAnsi as it stores it under its id. UninstallerStringModule builds
 * that module once and returns the same instance to every caller. UninstallerText looks a text up
 * with LoadStringFromModule and converts it back with AnsiToUtf8, so callers only ever pass and
 * receive UTF-8.
 */
#include "uninstaller/UninstallerStrings.h"

#include "common/Cp1250.h"

#include <utility>

namespace {

SStringModule MakeModule()
{
    SStringModule module;
    module.m_pszName = "tvkUnInstall";
    // Written in UTF-8 here, kept in the table as Windows-1250.
    const std::pair<uint32_t, const char*> texts[] = {
        {IDS_UNINST_NOT_REMOVED, "Das Programm \"Tastino\" wurde nicht gelöscht!"},
        {IDS_UNINST_QUESTION,
         "Vorsicht! Wollen Sie wirklich das ganze Programm \"%s\" deinstallieren? Falls ja, "
         "dann wird das gesamte Programm von Ihrem Computer entfernt."},
        {IDS_UNINST_NO_CONFIG,
         "Das Programm kann die Grundkonfigurationsdatei (config.txt) nicht öffnen. Die "
         "Installation befindet sich im Ordner: %s"},
        {IDS_UNINST_FINISHED, "Die Deinstallation von \"%s\" ist abgeschlossen."},
        {IDS_UNINST_DATA_KEPT, "Die Benutzerdaten und das Protokoll bleiben erhalten in:\r\n%s"},
        {IDS_UNINST_FOLDERS_REMAIN,
         "Diese Ordner bleiben bestehen, weil sie noch andere Dateien enthalten:\r\n%s"},
        {IDS_UNINST_REGISTRY_FAILED,
         "Die Programminformationen konnten nicht aus der Registrierungsdatei gelöscht werden!"},
        {IDS_UNINST_CANNOT_DELETE_FILE, "Das Programm kann folgende Datei nicht löschen: %s"},
        {IDS_UNINST_CANNOT_REMOVE_FOLDER,
         "Das Programm kann das folgende Verzeichnis nicht löschen: %s \nWahrscheinlich "
         "enthält es neue Dateien."},
        {IDS_UNINST_UNSAFE_LIST_LINE,
         "Die Liste %s enthält einen Pfad außerhalb des Installationsordners. Er wird nicht "
         "gelöscht:\r\n%s"},
    };
    for (const auto& [id, text] : texts)
        module.m_mapStrings[id] = Utf8ToAnsi(text);
    return module;
}

} // namespace

const SStringModule& UninstallerStringModule()
{
    // A function-local static is built on the first call, only once even when threads race, and
    // lives until the program ends, so the reference handed out stays valid.
    static const SStringModule module = MakeModule();
    return module;
}

std::string UninstallerText(uint32_t nId)
{
    std::string text;
    LoadStringFromModule(&UninstallerStringModule(), nId, text);
    return AnsiToUtf8(text);
}
