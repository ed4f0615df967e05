#include "views/ui/SettingsSheet.h"

#include "common/ui/ModalHost.h"
#include "platform/sound/DataPlaySounds.h"
#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoStrings.h"
#include "views/ui/PropPageEditorErrorMode.h"
#include "views/ui/PropPageEditorFontColor.h"
#include "views/ui/PropPageEditorMetronom.h"
#include "views/ui/PropPageEditorSound.h"
#include "views/ui/PropPageEditorWindows.h"
#include "wizard/tvkFrameSheet.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QImage>

#include <algorithm>
#include <QSignalBlocker>

int32_t CSettingsPlayer::SetSoundType(const std::string& strSetName, std::string& strError, int32_t bSilent,
                                      int32_t nVolume)
{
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
    for (unsigned nTitle : {191u, 192u, 190u, 189u, 182u})
        nWidth = std::max(nWidth, fm.horizontalAdvance(QStringLiteral("   ") + TvkString(nTitle)));
    pSheet->setMinimumWidth(nWidth + (pPicture ? pPicture->width() : 0) + 50);
    return pSheet;
}

void FillSetList(QWidget* pPage, QComboBox* pCombo, const SSetOffer& offer, unsigned nMessageId)
{
    const QSignalBlocker block(pCombo);
    pCombo->clear();
    int nSelectedSet = -1;
    for (const SSetEntry& entry : offer.m_arrEntries) {
        const QString shown = QStringFromCp1250(entry.m_strShownName);
        int nRow = 0;
        while (nRow < pCombo->count() && QString::localeAwareCompare(pCombo->itemText(nRow), shown) <= 0)
            ++nRow;
        pCombo->insertItem(nRow, shown, entry.m_nSet);
        if (entry.m_nSet == offer.m_nCurrentSet)
            nSelectedSet = entry.m_nSet;
    }
    pCombo->setCurrentIndex(nSelectedSet >= 0 ? pCombo->findData(nSelectedSet) : -1);
    if (!offer.m_bRead)
        TvkMessageBox(pPage, nMessageId, TvkString(nMessageId), QMessageBox::Warning);
}

int32_t SelectedSet(const QComboBox* pCombo)
{
    if (pCombo->currentIndex() < 0)
        return -1;
    bool bOk = false;
    const int nSet = pCombo->currentData().toInt(&bOk);
    return bOk ? nSet : -1;
}
