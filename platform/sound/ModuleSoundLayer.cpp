#include "platform/sound/ModuleSoundLayer.h"

#include "common/ProgramPath.h"

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace {

using CreateLayer = ISoundLayer* (*)();

} // namespace

CModuleSoundLayer::CModuleSoundLayer() : CModuleSoundLayer(DefaultModulePath())
{
}

CModuleSoundLayer::CModuleSoundLayer(std::string strModulePath) : m_strModulePath(std::move(strModulePath))
{
}

CModuleSoundLayer::~CModuleSoundLayer()
{
    m_pInner.reset(); // its code lives in the module, which is never unloaded
}

std::string CModuleSoundLayer::DefaultModulePath()
{
    const std::filesystem::path beside = std::filesystem::path(GetExecutableFolder()) / TASTINO_SOUND_MODULE_NAME;
    std::error_code ec;
    if (std::filesystem::exists(beside, ec))
        return beside.string();
    return (std::filesystem::path(TASTINO_SOUND_MODULE_BUILD_DIR) / TASTINO_SOUND_MODULE_NAME).string();
}

bool CModuleSoundLayer::Init(int32_t nMixRate, int32_t nChannels)
{
    if (!m_pInner) {
#ifdef _WIN32
        HMODULE hModule = LoadLibraryA(m_strModulePath.c_str());
        auto pCreate = hModule ? reinterpret_cast<CreateLayer>(GetProcAddress(hModule, "TastinoCreateSoundLayer"))
                               : nullptr;
        if (!pCreate)
            m_strLoadError = "cannot load " + m_strModulePath;
#else
        void* pModule = dlopen(m_strModulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto pCreate = pModule ? reinterpret_cast<CreateLayer>(dlsym(pModule, "TastinoCreateSoundLayer")) : nullptr;
        if (!pCreate) {
            const char* pszError = dlerror();
            m_strLoadError = pszError ? pszError : "cannot load " + m_strModulePath;
        }
#endif
        if (!pCreate)
            return false;
        m_pInner.reset(pCreate());
    }
    return m_pInner->Init(nMixRate, nChannels);
}

int32_t CModuleSoundLayer::GetError() const
{
    return m_pInner ? m_pInner->GetError() : int32_t(kSoundInitFailed);
}

int32_t CModuleSoundLayer::LoadSample(const std::string& strPath)
{
    return m_pInner ? m_pInner->LoadSample(strPath) : 0;
}

int32_t CModuleSoundLayer::PlaySample(int32_t nSample)
{
    return m_pInner ? m_pInner->PlaySample(nSample) : -1;
}

void CModuleSoundLayer::SetVolume(int32_t nChannel, int32_t nVolume)
{
    if (m_pInner)
        m_pInner->SetVolume(nChannel, nVolume);
}

void CModuleSoundLayer::FreeSample(int32_t nSample)
{
    if (m_pInner)
        m_pInner->FreeSample(nSample);
}

void CModuleSoundLayer::Close()
{
    if (m_pInner)
        m_pInner->Close();
}

std::string CModuleSoundLayer::SystemMessage() const
{
    return m_pInner ? m_pInner->SystemMessage() : m_strLoadError;
}
