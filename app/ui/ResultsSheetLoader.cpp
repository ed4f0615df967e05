// Loads the result sheet module when the sheet is first shown, so the chart library (and the
// libraries behind it) are not loaded at start, and not at all by a student who never looks at
// the results.
#include "app/ui/results/ResultsSheet.h"

#include "common/Log.h"
#include "common/ui/ModalHost.h"

#include <QMessageBox>
#include <QString>

#include <cstring>
#include <filesystem>

namespace {

ResultsSheetEntry g_pLinkedSheet = nullptr; // the pages linked into the program (tests)
ResultsSheetEntry g_pModuleSheet = nullptr; // the entry of the loaded module
std::string g_strModulePath;                // set by a test; empty: the default

// Loads the module and returns its sheet entry; on failure null, with the reason in strError.
// Nothing of the module is called before its tag and its version are checked. A module that
// was loaded stays loaded to the end of the run.
ResultsSheetEntry LoadModule(const std::string& strPath, std::string& strError)
{
    CRuntimeModule module;
    if (!module.Load(strPath, kResultsModuleAbiName, kResultsModuleAbi)) {
        strError = module.Error();
        return nullptr;
    }
    void* pVersion = module.Symbol(kResultsModuleVersionName);
    void* pEntry = module.Symbol(kResultsSheetEntryName);
    if (!pVersion || !pEntry) {
        strError = "the file has no entry " + std::string(pVersion ? kResultsSheetEntryName : kResultsModuleVersionName);
        module.Unload();
        return nullptr;
    }
    const char* pszVersion = reinterpret_cast<ResultsModuleVersion>(pVersion)();
    if (!pszVersion || std::strcmp(pszVersion, TASTINO_VERSION_STRING) != 0) {
        strError = "the module is of version " + std::string(pszVersion ? pszVersion : "?") + ", the tutor of version " +
                   TASTINO_VERSION_STRING;
        module.Unload();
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
    return RuntimeModulePath(TASTINO_RESULTS_MODULE_NAME);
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
