#pragma once

#include <cstdint>
#include <string>

// The run-time modules of the programs (the sound layer, the result sheet): shared libraries
// that are loaded when first needed, from one place only, and used only when they carry the
// tag of the interface the program was built with.
//
// Where a module is looked for: the folder that the environment variable TASTINO_MODULE_DIR
// names when it is set (the tests point it at the build's program folder), else the folder of
// the running executable. Both the portable program folder and a system-wide installation
// (lib/tastino) keep the modules beside the executable; no other folder is searched and no
// folder is compiled into the programs.
//
// The tag: every module exports a plain C function (its name differs per kind of module, so a
// module of one kind is never taken for another) that returns the version of the interface and
// the size of the structure that crosses it. Both must equal the program's own before any other
// function of the module is called; a module whose tag differs is unloaded again and treated
// like a missing one.
//
// What loading cannot avoid: the static constructors of a module (and of the libraries it
// needs) run inside the system's loader, before its tag can be read. So a file is only handed
// to the loader when it is a regular file at the expected place under the expected name and
// not writable by every user. Whoever can write to the executable's folder can replace the
// executable itself, so a module there is trusted as far as the program is.

inline constexpr const char* kModuleFolderVariable = "TASTINO_MODULE_DIR";

// The tag a module returns: the interface's version and the size of what crosses it.
struct STastinoModuleAbi
{
    uint32_t m_nVersion;
    uint32_t m_nInterfaceSize;
};

extern "C" {
using TastinoModuleAbiFunction = STastinoModuleAbi (*)();
}

// The folder the modules are looked for in, ending with a separator.
std::string RuntimeModuleFolder();

// The place of a module file of that name.
std::string RuntimeModulePath(const std::string& strFileName);

// A loaded module. Once used it stays loaded to the end of the run (its code may still be
// running in objects it made): the object going away does not unload it.
class CRuntimeModule
{
public:
    // Loads the module at strPath and checks the tag that its function pszAbiFunction returns
    // against expected. On any failure the module is not loaded (it is unloaded again when the
    // loader had taken it) and Error() says why, in a form fit for a log line.
    bool Load(const std::string& strPath, const char* pszAbiFunction, STastinoModuleAbi expected);

    bool IsLoaded() const { return m_pHandle != nullptr; }
    // A function or object of the loaded module by name; null when it has none.
    void* Symbol(const char* pszName) const;
    const std::string& Error() const { return m_strError; }
    // Unloads a module that is not to be used after all; only while nothing it made is alive.
    void Unload();

private:
    void* m_pHandle = nullptr;
    std::string m_strError;
};
