// A module that is not the one the programs were built with: it exports the names of the sound
// module and of the result sheet module, with a tag that differs from the programs' (one build
// per way of differing), and a test tag for the loader itself. Every entry aborts: a program
// that calls one before checking the tag fails its test at once.
#include "app/ui/results/ResultsSheet.h"
#include "platform/RuntimeModule.h"
#include "platform/sound/SoundModuleInterface.h"

#include <cstdio>
#include <cstdlib>

#define TEST_MODULE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

[[noreturn]] void Called(const char* pszName)
{
    std::fprintf(stderr, "%s of a foreign module was called\n", pszName);
    std::abort();
}

#if defined(FOREIGN_WRONG_VERSION)
constexpr uint32_t kVersionStep = 1;
constexpr uint32_t kSizeStep = 0;
#elif defined(FOREIGN_WRONG_SIZE)
constexpr uint32_t kVersionStep = 0;
constexpr uint32_t kSizeStep = sizeof(void*);
#endif

} // namespace

#if defined(FOREIGN_WRONG_VERSION) || defined(FOREIGN_WRONG_SIZE)
TEST_MODULE_EXPORT STastinoModuleAbi TastinoSoundModuleAbi()
{
    return {kSoundModuleAbi.m_nVersion + kVersionStep, kSoundModuleAbi.m_nInterfaceSize + kSizeStep};
}

TEST_MODULE_EXPORT STastinoModuleAbi TastinoResultsModuleAbi()
{
    return {kResultsModuleAbi.m_nVersion + kVersionStep, kResultsModuleAbi.m_nInterfaceSize + kSizeStep};
}
#endif

// The loader's own test tag (platform/RuntimeModule.h): version 7, size 24.
TEST_MODULE_EXPORT STastinoModuleAbi TastinoTestModuleAbi()
{
    return {7, 24};
}

TEST_MODULE_EXPORT int TastinoTestModuleAnswer()
{
    return 42;
}

TEST_MODULE_EXPORT const STastinoSoundModule* TastinoSoundModule()
{
    Called("TastinoSoundModule");
}

TEST_MODULE_EXPORT const char* TastinoResultsModuleVersion()
{
    Called("TastinoResultsModuleVersion");
}

TEST_MODULE_EXPORT void TastinoShowResultsSheet(QWidget*, const SResultsSheetInput*)
{
    Called("TastinoShowResultsSheet");
}
