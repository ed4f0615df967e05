/*
 * Keeps a process-wide list of string modules in the order they were registered, guarded by one
 * mutex. LoadStringResource searches that list in order, so the first module holding an id wins.
 */
#include "common/StringTable.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {
std::mutex& ModulesMutex()
{
    static std::mutex m;
    return m;
}
std::vector<TvkModule>& Modules()
{
    static std::vector<TvkModule> modules;
    return modules;
}
} // namespace

void RegisterStringModule(TvkModule module)
{
    // Null is ignored, and a module already in the list keeps its earlier place.
    if (!module)
        return;
    std::lock_guard<std::mutex> lock(ModulesMutex());
    auto& modules = Modules();
    if (std::find(modules.begin(), modules.end(), module) == modules.end())
        modules.push_back(module);
}

void UnregisterStringModule(TvkModule module)
{
    std::lock_guard<std::mutex> lock(ModulesMutex());
    auto& modules = Modules();
    modules.erase(std::remove(modules.begin(), modules.end(), module), modules.end());
}

bool LoadStringFromModule(TvkModule module, uint32_t id, std::string& out)
{
    if (!module)
        return false;
    // This lookup takes no lock; it only reads the module's own map.
    auto it = module->m_mapStrings.find(id);
    if (it == module->m_mapStrings.end())
        return false;
    out = it->second;
    return true;
}

bool LoadStringResource(uint32_t id, std::string& out)
{
    std::lock_guard<std::mutex> lock(ModulesMutex());
    for (TvkModule module : Modules())
        if (LoadStringFromModule(module, id, out))
            return true;
    return false;
}

// An id that no module has gives an empty string.
std::string LoadStringResource(uint32_t id)
{
    std::string text;
    LoadStringResource(id, text);
    return text;
}
