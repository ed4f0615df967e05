// The entry points of the result sheet module. The module carries the pages and the chart
// library; the wizard framework, the string table and the tutor's state come from the
// executable that loads it (it exports its symbols).
#include "app/ui/results/ResultsSheet.h"

#if defined(_WIN32)
#define TASTINO_RESULTS_EXPORT __declspec(dllexport)
#else
#define TASTINO_RESULTS_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

TASTINO_RESULTS_EXPORT STastinoModuleAbi TastinoResultsModuleAbi()
{
    return kResultsModuleAbi;
}

TASTINO_RESULTS_EXPORT const char* TastinoResultsModuleVersion()
{
    return TASTINO_VERSION_STRING;
}

TASTINO_RESULTS_EXPORT void TastinoShowResultsSheet(QWidget* pParent, const SResultsSheetInput* pInput)
{
    if (pInput)
        RunResultsSheet(pParent, *pInput);
}
}
