/*
 * Forwards every sound call to an inner layer that a module loaded at run time creates through its
 * function table. Init loads the module and creates the inner layer once. Until that succeeds,
 * each call returns a failure value without touching the module, and SystemMessage reports the
 * load error instead.
 */
#include "platform/sound/ModuleSoundLayer.h"

CModuleSoundLayer::CModuleSoundLayer() : CModuleSoundLayer(DefaultModulePath())
{
}

CModuleSoundLayer::CModuleSoundLayer(std::string strModulePath) : m_strModulePath(std::move(strModulePath))
{
}

CModuleSoundLayer::~CModuleSoundLayer()
{
    // The inner layer exists only when the table was found, so m_pTable is set here.
    if (m_pInner)
        m_pTable->m_pfnDestroy(m_pInner); // its code lives in the module, which is never unloaded
}

std::string CModuleSoundLayer::DefaultModulePath()
{
    return RuntimeModulePath(TASTINO_SOUND_MODULE_NAME);
}

bool CModuleSoundLayer::Init(int32_t nMixRate, int32_t nChannels)
{
    if (!m_pInner) {
        // A failed load leaves m_pInner null, so the next Init tries the load again.
        if (!m_module.Load(m_strModulePath, kSoundModuleAbiName, kSoundModuleAbi)) {
            m_strLoadError = "the sound module " + m_strModulePath + " cannot be used: " + m_module.Error();
            return false;
        }
        auto pTableOf = reinterpret_cast<TastinoSoundModuleFunction>(m_module.Symbol(kSoundModuleTableName));
        m_pTable = pTableOf ? pTableOf() : nullptr;
        if (!m_pTable) {
            m_strLoadError = "the sound module " + m_strModulePath + " has no table " + kSoundModuleTableName;
            // Unloaded so that the next Init loads the module afresh.
            m_module.Unload();
            return false;
        }
        m_pInner = m_pTable->m_pfnCreate();
    }
    // A repeated Init reuses the inner layer and only calls its init again.
    return m_pTable->m_pfnInit(m_pInner, nMixRate, nChannels) != 0;
}

int32_t CModuleSoundLayer::GetError() const
{
    // Before a successful load, the error reads as an initialisation failure.
    return m_pInner ? m_pTable->m_pfnGetError(m_pInner) : int32_t(kSoundInitFailed);
}

int32_t CModuleSoundLayer::LoadSample(const std::string& strPath)
{
    return m_pInner ? m_pTable->m_pfnLoadSample(m_pInner, strPath.c_str()) : 0;
}

int32_t CModuleSoundLayer::PlaySample(int32_t nSample)
{
    return m_pInner ? m_pTable->m_pfnPlaySample(m_pInner, nSample) : -1;
}

void CModuleSoundLayer::SetVolume(int32_t nChannel, int32_t nVolume)
{
    if (m_pInner)
        m_pTable->m_pfnSetVolume(m_pInner, nChannel, nVolume);
}

void CModuleSoundLayer::FreeSample(int32_t nSample)
{
    if (m_pInner)
        m_pTable->m_pfnFreeSample(m_pInner, nSample);
}

void CModuleSoundLayer::Close()
{
    if (m_pInner)
        m_pTable->m_pfnClose(m_pInner);
}

std::string CModuleSoundLayer::SystemMessage() const
{
    if (!m_pInner)
        return m_strLoadError;
    const char* pszMessage = m_pTable->m_pfnSystemMessage(m_pInner);
    return pszMessage ? pszMessage : std::string();
}
