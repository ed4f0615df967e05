/*
 * Finds, vets, loads and checks the program's shared modules. Load first refuses files that fail
 * RefusalBeforeLoading, then opens the library, calls only its tag function and keeps the handle
 * only when both tag fields equal the expected ones. Symbol and Unload then work on that kept
 * handle.
 */
#include "platform/RuntimeModule.h"

#include "common/ProgramPath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <sys/stat.h>
#endif

std::string RuntimeModuleFolder()
{
    // Only a set, non-empty variable counts; its separators are converted and a trailing one is
    // added if missing.
    if (const char* pszFolder = std::getenv(kModuleFolderVariable); pszFolder && *pszFolder) {
        std::string strFolder = ToPlatformSeparators(pszFolder);
        if (strFolder.back() != '/' && strFolder.back() != '\\')
            strFolder += std::filesystem::path::preferred_separator;
        return strFolder;
    }
    return GetExecutableFolder();
}

std::string RuntimeModulePath(const std::string& strFileName)
{
    return RuntimeModuleFolder() + strFileName;
}

namespace {

// Why the file at strPath must not be handed to the loader; empty when it may.
std::string RefusalBeforeLoading(const std::string& strPath)
{
#ifdef _WIN32
    std::error_code ec;
    const auto status = std::filesystem::status(strPath, ec);
    if (ec)
        return ec.message();
    if (!std::filesystem::is_regular_file(status))
        return "not a regular file";
#else
    // stat follows symbolic links, so the checks apply to the file a link points to.
    struct stat st = {};
    if (::stat(strPath.c_str(), &st) != 0)
        return std::strerror(errno);
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    // Only the write bit for other users is checked; group-writable files pass.
    if (st.st_mode & S_IWOTH)
        return "the file is writable by every user";
#endif
    return {};
}

std::string TagText(STastinoModuleAbi tag)
{
    // A tag of {2, 48} reads "version 2, interface size 48".
    return "version " + std::to_string(tag.m_nVersion) + ", interface size " + std::to_string(tag.m_nInterfaceSize);
}

} // namespace

bool CRuntimeModule::Load(const std::string& strPath, const char* pszAbiFunction, STastinoModuleAbi expected)
{
    m_strError.clear();
    // An object that already holds a module returns true without looking at the path or the tag
    // again.
    if (m_pHandle)
        return true;
    m_strError = RefusalBeforeLoading(strPath);
    if (!m_strError.empty())
        return false;

#ifdef _WIN32
    HMODULE hModule = LoadLibraryA(strPath.c_str());
    if (!hModule) {
        m_strError = "cannot load the file (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    void* pHandle = hModule;
    // Every failure after a successful open goes through this, so a rejected module does not stay
    // loaded.
    auto unload = [hModule] { FreeLibrary(hModule); };
    auto pAbi = reinterpret_cast<TastinoModuleAbiFunction>(GetProcAddress(hModule, pszAbiFunction));
#else
    // Lazy binding: nothing of the module is bound before its tag is checked. Local: none of
    // its names can stand in for the program's own or another module's.
    dlerror();
    void* pHandle = dlopen(strPath.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!pHandle) {
        const char* pszError = dlerror();
        m_strError = pszError ? pszError : "cannot load the file";
        return false;
    }
    auto unload = [pHandle] { dlclose(pHandle); };
    auto pAbi = reinterpret_cast<TastinoModuleAbiFunction>(dlsym(pHandle, pszAbiFunction));
#endif
    if (!pAbi) {
        m_strError = "the file has no interface tag " + std::string(pszAbiFunction);
        unload();
        return false;
    }
    // The tag function is the only code of the module the program calls before the tag is
    // accepted.
    const STastinoModuleAbi tag = pAbi();
    if (tag.m_nVersion != expected.m_nVersion || tag.m_nInterfaceSize != expected.m_nInterfaceSize) {
        m_strError = "the module's interface (" + TagText(tag) + ") is not the program's (" + TagText(expected) + ")";
        unload();
        return false;
    }
    // The handle is stored only now, so IsLoaded stays false after every failure.
    m_pHandle = pHandle;
    return true;
}

void* CRuntimeModule::Symbol(const char* pszName) const
{
    if (!m_pHandle)
        return nullptr;
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_pHandle), pszName));
#else
    return dlsym(m_pHandle, pszName);
#endif
}

void CRuntimeModule::Unload()
{
    if (!m_pHandle)
        return;
#ifdef _WIN32
    FreeLibrary(static_cast<HMODULE>(m_pHandle));
#else
    dlclose(m_pHandle);
#endif
    // Resetting the handle makes IsLoaded false and lets a later Load open a module again.
    m_pHandle = nullptr;
}
