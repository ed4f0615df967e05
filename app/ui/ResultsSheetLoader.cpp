// Loads the result sheet module when the sheet is first shown, so the chart library (and the
// libraries behind it) are not loaded at start, and not at all by a student who never looks at
// the results.
#include "app/ui/results/ResultsSheet.h"

#include "common/Log.h"
#include "common/ProgramPath.h"
#include "common/ui/ModalHost.h"

#include <QMessageBox>
#include <QString>

#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

ResultsSheetEntry g_pLinkedSheet = nullptr; // the pages linked into the program (tests)
ResultsSheetEntry g_pModuleSheet = nullptr; // the entry of the loaded module
std::string g_strModulePath;                // set by a test; empty: the default

// Loads the module and returns its sheet entry; on failure null, with the reason in strError.
// A module that was loaded stays loaded to the end of the run.
ResultsSheetEntry LoadModule(const std::string& strPath, std::string& strError)
{
    void* pVersion = nullptr;
    void* pEntry = nullptr;
#ifdef _WIN32
    HMODULE hModule = LoadLibraryA(strPath.c_str());
    if (!hModule) {
        strError = "cannot load the file (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    pVersion = reinterpret_cast<void*>(GetProcAddress(hModule, kResultsModuleVersionName));
    pEntry = reinterpret_cast<void*>(GetProcAddress(hModule, kResultsSheetEntryName));
    auto unload = [hModule] { FreeLibrary(hModule); };
#else
    void* pModule = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!pModule) {
        const char* pszError = dlerror();
        strError = pszError ? pszError : "cannot load the file";
        return nullptr;
    }
    pVersion = dlsym(pModule, kResultsModuleVersionName);
    pEntry = dlsym(pModule, kResultsSheetEntryName);
    auto unload = [pModule] { dlclose(pModule); };
#endif
    if (!pVersion || !pEntry) {
        strError = "the file has no entry " + std::string(pVersion ? kResultsSheetEntryName : kResultsModuleVersionName);
        unload();
        return nullptr;
    }
    const char* pszVersion = reinterpret_cast<ResultsModuleVersion>(pVersion)();
    if (!pszVersion || std::strcmp(pszVersion, TASTINO_VERSION_STRING) != 0) {
        strError = "the module is of version " + std::string(pszVersion ? pszVersion : "?") + ", the tutor of version " +
                   TASTINO_VERSION_STRING;
        unload();
        return nullptr;
    }
    return reinterpret_cast<ResultsSheetEntry>(pEntry);
}

} // namespace

void SetLinkedResultsSheet(ResultsSheetEntry pEntry)
{
    g_pLinkedSheet = pEntry;
}

std::string ResultsModulePath()
{
    if (!g_strModulePath.empty())
        return g_strModulePath;
    const std::filesystem::path beside = std::filesystem::path(GetExecutableFolder()) / TASTINO_RESULTS_MODULE_NAME;
    const std::filesystem::path built = std::filesystem::path(TASTINO_RESULTS_MODULE_BUILD_DIR) / TASTINO_RESULTS_MODULE_NAME;
    std::error_code ec;
    if (!std::filesystem::exists(beside, ec) && std::filesystem::exists(built, ec))
        return built.string();
    return beside.string(); // also when neither is there: the place the module belongs
}

void SetResultsModulePath(const std::string& strPath)
{
    g_strModulePath = strPath;
    g_pModuleSheet = nullptr; // look again at the next sheet
}

void ShowResultsSheet(QWidget* pParent, const SResultsSheetInput& input)
{
    ResultsSheetEntry pEntry = g_pLinkedSheet ? g_pLinkedSheet : g_pModuleSheet;
    if (!pEntry) {
        // Tried again at every call: a module put back in place is found without a restart.
        const std::string strPath = ResultsModulePath();
        std::string strError;
        pEntry = g_pModuleSheet = LoadModule(strPath, strError);
        if (!pEntry) {
            WriteToAppLog(1, kLogTypingTutorial,
                          "ShowResultsSheet: the result sheet module " + strPath + " cannot be loaded: " + strError);
            const QString strName = QString::fromStdString(std::filesystem::path(strPath).filename().string());
            TvkMessageBox(pParent, 0, QString::fromUtf8(kResultsModuleMissingText).arg(strName),
                          QMessageBox::Warning);
            return;
        }
    }
    pEntry(pParent, &input);
}
