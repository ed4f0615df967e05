/*
 * Builds the settings sheet with five tabbed pages that all edit the same CDataSettings, and wraps
 * the application's sound player for the test buttons of the sound and metronome pages. Each call
 * through the wrapper that loads a set raises m_bSetLoaded before passing the call on, so the
 * caller can tell afterwards that the player may no longer hold the student's own sets. The
 * sheet's minimum width is worked out from the page titles before any page is shown.
 */
#include "views/ui/SettingsSheet.h"

#include "platform/sound/DataPlaySounds.h"
#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoStrings.h"
#include "views/ui/PropPageEditorErrorMode.h"
#include "views/ui/PropPageEditorFontColor.h"
#include "views/ui/PropPageEditorMetronom.h"
#include "views/ui/PropPageEditorSound.h"
#include "views/ui/PropPageEditorWindows.h"
#include "wizard/tvkFrameSheet.h"

#include <QFontMetrics>
#include <QImage>

#include <algorithm>

int32_t CSettingsPlayer::SetSoundType(const std::string& strSetName, std::string& strError, int32_t bSilent,
                                      int32_t nVolume)
{
    // The flag is raised before the call and whatever its result, so a load that fails also counts
    // as loaded.
    m_bSetLoaded = true;
    return m_player.SetSoundType(strSetName, strError, bSilent, nVolume);
}

int32_t CSettingsPlayer::SetMetronomeType(const std::string& strSetName, std::string& strError, int32_t nVolume)
{
    m_bSetLoaded = true;
    return m_player.SetMetronomeType(strSetName, strError, nVolume);
}

void CSettingsPlayer::PlayStroke()
{
    m_player.PlayStroke();
}

void CSettingsPlayer::PlayError()
{
    m_player.PlayError();
}

void CSettingsPlayer::PlayCorrection()
{
    m_player.PlayCorrection();
}

void CSettingsPlayer::PlayMetronome()
{
    m_player.PlayMetronome();
}

std::unique_ptr<CtvkFrameSheet> CreateSettingsSheet(CDataSettings* pSettings, ISettingsPlayer* pPlayer)
{
    auto pSheet = std::make_unique<CtvkFrameSheet>(QStringLiteral("ttwizSettings"), 247);
    const QImage* pPicture = TvkHeaderPicture(QStringLiteral("IO.jpg"));
    const QString topic = QStringLiteral("help_main.chm::/settings.html#");
    pSheet->AddPage(new CPropPageEditorWindows(pSettings, pPicture, 191, topic + QStringLiteral("EditorWindows")));
    pSheet->AddPage(
        new CPropPageEditorFontColor(pSettings, pPicture, 192, topic + QStringLiteral("EditorFontColor")));
    pSheet->AddPage(
        new CPropPageEditorSound(pSettings, pPlayer, pPicture, 190, topic + QStringLiteral("EditorSound")));
    pSheet->AddPage(
        new CPropPageEditorMetronom(pSettings, pPlayer, pPicture, 189, topic + QStringLiteral("EditorMetronom")));
    pSheet->AddPage(
        new CPropPageEditorErrorMode(pSettings, pPicture, 182, topic + QStringLiteral("EditorErrorMode")));
    pSheet->SetWizardMode(false);
    // Wide enough for the longest title: the pages set theirs only when first shown.
    const QFontMetrics fm(CtvkFramePage::TitleFont(pSheet->font()));
    int nWidth = 0;
    // These are the same title ids that are passed to the pages above, so a page that is added or
    // renumbered needs its id here too.
    for (unsigned nTitle : {191u, 192u, 190u, 189u, 182u})
        nWidth = std::max(nWidth, fm.horizontalAdvance(QStringLiteral("   ") + TvkString(nTitle)));
    // For example, a widest title of 200 pixels and a 120-pixel picture give a minimum width of
    // 370; without a picture, only the titles and the 50 count.
    pSheet->setMinimumWidth(nWidth + (pPicture ? pPicture->width() : 0) + 50);
    return pSheet;
}
