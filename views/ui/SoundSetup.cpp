#include "views/ui/SoundSetup.h"

#include "common/Log.h"
#include "common/ui/ModalHost.h"
#include "platform/sound/DataPlaySounds.h"
#include "views/ui/ViewExtension.h"

int32_t LoadStudentSounds(QWidget* pParent, CDataPlaySounds& player, int32_t bSilent,
                          const std::string& strSoundSet, const std::string& strMetronomeSet,
                          int32_t nSoundVolume, int32_t nMetronomeVolume)
{
    std::string error;
    const int32_t result = player.SetSoundAndMetronomeTypes(bSilent, strSoundSet, strMetronomeSet, error,
                                                            nSoundVolume, nMetronomeVolume);
    if (result)
        return result;
    WriteToAppLog(1, kLogTypingTutorial, error);
    const QString text = ViewResourceString(
        246, "Die Geräusche für dieses Programm können nicht geladen werden.\n"
             "Schauen Sie in die LOG Datei und kontaktieren Sie unsere technische Unterstützung.");
    TvkMessageBox(pParent, 246, text, QMessageBox::Critical);
    return result;
}
