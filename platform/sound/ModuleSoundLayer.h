#pragma once

#include "platform/sound/SoundLayer.h"

#include <memory>
#include <string>

// The sound layer of a module loaded at run time (the layer over ALSA), so that the sound
// libraries are only loaded when the sound starts. The module is looked for beside the
// executable, then in the folder the build put it in. A module that cannot be loaded fails Init
// like a missing output device; SystemMessage then says why. The module stays loaded to the end
// of the run once it was loaded.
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

    // Where the module is looked for: beside the executable when it is there, else where the
    // build put it.
    static std::string DefaultModulePath();

private:
    std::string m_strModulePath;
    std::unique_ptr<ISoundLayer> m_pInner;
    std::string m_strLoadError;
};
