// Linked into the GUI tests that look into the result pages: they carry the pages themselves
// (tastino_results_pages), so the sheet is shown from the linked code, not from the module.
#include "app/ui/results/ResultsSheet.h"

namespace {

const bool g_bLinked = [] {
    SetLinkedResultsSheet([](QWidget* pParent, const SResultsSheetInput* pInput) { RunResultsSheet(pParent, *pInput); });
    return true;
}();

} // namespace
