#pragma once

#include <cstdint>
#include <map>
#include <string>

// A program's string resources: 8-bit (Windows-1250) texts by numeric id.
// Each program registers its own table at start; the log writer's "R" forms
// search the registered tables in order of registration.
struct SStringModule
{
    const char* m_pszName = "";
    std::map<uint32_t, std::string> m_mapStrings;
};

// The handle the "HR" log forms take: one string module, or null for none.
using TvkModule = const SStringModule*;

// Adds a module to the search list (kept by pointer; it must outlive its use).
void RegisterStringModule(TvkModule module);
void UnregisterStringModule(TvkModule module);

// Looks an id up in one module; false when the module is null or lacks the id.
bool LoadStringFromModule(TvkModule module, uint32_t id, std::string& out);

// Looks an id up in every registered module; false when none has it.
bool LoadStringResource(uint32_t id, std::string& out);

// The registered text for an id, or an empty string.
std::string LoadStringResource(uint32_t id);
