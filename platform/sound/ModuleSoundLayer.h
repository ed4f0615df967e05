#pragma once

#include "platform/RuntimeModule.h"
#include "platform/sound/SoundLayer.h"
#include "platform/sound/SoundModuleInterface.h"

#include <string>

// The sound layer of a module loaded at run time (the layer over ALSA), so that the sound
// libraries are only loaded when the sound starts. The module is looked for beside the
// executable only (platform/RuntimeModule.h). A module that is missing, cannot be loaded or
// carries another interface tag than the tutor's fails Init like a missing output device, and
// none of its functions is called; SystemMessage then says why. The module stays loaded to the
// end of the run once it was loaded.
class CModuleSoundLayer : public ISoundLayer
{
public:
    CModuleSoundLayer();
    explicit CModuleSoundLayer(std::string strModulePath);
    ~CModuleSoundLayer() override;

    bool Init(int32_t nMixRate, int32_t nChannels) override;
    int32_t GetError() const override;
    int32_t LoadSample(const std::string& strPath) override;
    int32_t PlaySample(int32_t nSample) override;
    void SetVolume(int32_t nChannel, int32_t nVolume) override;
    void FreeSample(int32_t nSample) override;
    void Close() override;
    std::string SystemMessage() const override;

    // Where the module is looked for: its file name in the modules' folder.
    static std::string DefaultModulePath();

private:
    std::string m_strModulePath;
    CRuntimeModule m_module;
    const STastinoSoundModule* m_pTable = nullptr;
    void* m_pInner = nullptr; // the module's layer, made by its table
    std::string m_strLoadError;
};
