/*
 * Builds the sound settings page and moves its silent flag and keystroke volume between the
 * controls and CDataSettings, with the sound set picked from a sorted list. StoreStep saves the
 * controls and the chosen set; the test, Next and OK go through it. The test plays a repeating
 * six-beat pattern from a timer while a message box is open.
 */
#include "views/ui/PropPageEditorSound.h"

#include "common/ui/ModalHost.h"
#include "data/DataSettings.h"
#include "resources/tastino/TastinoStrings.h"
#include "views/ui/SettingsPageHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {
constexpr int kTestPeriodMs = 300;
}

CPropPageEditorSound::CPropPageEditorSound(CDataSettings* pSettings, ISettingsPlayer* pPlayer,
                                           const QImage* pHeaderPicture, unsigned nTitleId,
                                           const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(QStringLiteral("Geräusche"), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_pSettings(pSettings)
    , m_pPlayer(pPlayer)
{
    auto* pLayout = new QVBoxLayout(Body());
    pLayout->setContentsMargins(20, 16, 20, 8);
    m_pCheckSilent = new QCheckBox(QStringLiteral("Alle Geräusche ausschalten"), Body());
    m_pCheckSilent->setObjectName(QStringLiteral("checkSilent"));
    pLayout->addWidget(m_pCheckSilent);
    pLayout->addSpacing(12);
    auto* pRow = new QHBoxLayout();
    auto* pLabel = new QLabel(QStringLiteral("Wählen Sie einen Geräuschtyp:"), Body());
    m_pComboSound = new QComboBox(Body());
    m_pComboSound->setObjectName(QStringLiteral("comboSound"));
    m_pComboSound->setMinimumWidth(200);
    pLabel->setBuddy(m_pComboSound);
    m_pButtonTest = new QPushButton(QStringLiteral("Geräusche testen"), Body());
    m_pButtonTest->setObjectName(QStringLiteral("buttonTest"));
    m_pButtonTest->setAutoDefault(false);
    pRow->addWidget(pLabel);
    pRow->addWidget(m_pComboSound);
    pRow->addSpacing(10);
    pRow->addWidget(m_pButtonTest);
    pRow->addStretch(1);
    pLayout->addLayout(pRow);
    pLayout->addSpacing(12);
    pLayout->addWidget(new QLabel(QStringLiteral("Lautstärke für das fehlerfreie Drücken der Tastatur:"), Body()));
    m_pSliderVolume = new QSlider(Qt::Horizontal, Body());
    m_pSliderVolume->setObjectName(QStringLiteral("sliderVolume"));
    // The range is set here, before UpdateData(false) loads the stored volume, so a volume of 100
    // is not clamped to Qt's default maximum of 99.
    m_pSliderVolume->setRange(0, 100);
    m_pSliderVolume->setTickPosition(QSlider::NoTicks);
    pLayout->addWidget(m_pSliderVolume);
    auto* pNote = new QLabel(
        QStringLiteral("(Die Lautstärke von Fehlern und anderen Ereignissen ist immer auf Maximum.)"), Body());
    pNote->setWordWrap(true);
    pLayout->addWidget(pNote);
    pLayout->addStretch(1);

    // EnableControls reads the saved flag, so the save has to come first.
    connect(m_pCheckSilent, &QCheckBox::clicked, this, [this] {
        UpdateData(true);
        EnableControls();
    });
    connect(m_pButtonTest, &QPushButton::clicked, this, [this] { OnTest(); });
}

void CPropPageEditorSound::OnInitDialog()
{
    CtvkFramePage::OnInitDialog();
    UpdateData(false);
    EnableControls();
    OfferSets(ESetKind::Sounds, m_pSettings->m_strSoundType, "CPropPageEditorSound::OnInitDialog", m_offer);
    FillSetList(this, m_pComboSound, m_offer, 250);
}

bool CPropPageEditorSound::UpdateData(bool bSave)
{
    if (bSave) {
        m_pSettings->m_bSilent = m_pCheckSilent->isChecked() ? 1 : 0;
        m_pSettings->m_nSoundVolume = m_pSliderVolume->value();
    } else {
        m_pCheckSilent->setChecked(m_pSettings->m_bSilent != 0);
        m_pSliderVolume->setValue(m_pSettings->m_nSoundVolume);
    }
    // Nothing is validated here, so this always returns true.
    return true;
}

void CPropPageEditorSound::EnableControls()
{
    // Silent mode disables the set list, the test button and the volume slider together.
    const bool bEnable = m_pSettings->m_bSilent == 0;
    m_pComboSound->setEnabled(bEnable);
    m_pButtonTest->setEnabled(bEnable);
    m_pSliderVolume->setEnabled(bEnable);
}

bool CPropPageEditorSound::StoreStep()
{
    if (!UpdateData(true))
        return false;
    const int32_t nSet = SelectedSet(m_pComboSound);
    // No selection (-1), or an index outside the offer, keeps the stored sound type.
    if (nSet >= 0 && nSet < static_cast<int32_t>(m_offer.m_arrFolderNames.size()))
        m_pSettings->m_strSoundType = m_offer.m_arrFolderNames[nSet];
    return true;
}

void CPropPageEditorSound::OnTest()
{
    if (!m_pPlayer)
        return;
    // Each test starts the pattern at its first keystroke.
    m_nTick = 0;
    StoreStep();
    std::string strError;
    if (!m_pPlayer->SetSoundType(m_pSettings->m_strSoundType, strError, m_pSettings->m_bSilent,
                                 m_pSettings->m_nSoundVolume)) {
        TvkMessageBox(this, 0, QString::fromLocal8Bit(strError.c_str()), QMessageBox::Critical);
        return;
    }
    // Ticks play only while the message box call is open; the timer stops when it returns.
    m_timer.start(kTestPeriodMs, this);
    TvkMessageBox(this, 253, TvkString(253), QMessageBox::Information);
    m_timer.stop();
}

void CPropPageEditorSound::OnTestTick()
{
    if (!m_pPlayer)
        return;
    // The cycle has six beats: ticks 0 to 3 play keystrokes, 4 an error and 5 a correction. For
    // example, tick 10 gives 10 % 6 = 4, which plays an error.
    switch (m_nTick % 6) {
    case 4:
        m_pPlayer->PlayError();
        break;
    case 5:
        m_pPlayer->PlayCorrection();
        break;
    default:
        m_pPlayer->PlayStroke();
        break;
    }
    ++m_nTick;
}

void CPropPageEditorSound::timerEvent(QTimerEvent* pEvent)
{
    if (pEvent->timerId() == m_timer.timerId())
        OnTestTick();
    else
        CtvkFramePage::timerEvent(pEvent);
}

void CPropPageEditorSound::OnNext()
{
    if (StoreStep())
        CtvkFramePage::OnNext();
}

void CPropPageEditorSound::OnBack()
{
    // Back leaves without checking the save result; StoreStep here returns true after UpdateData,
    // which cannot fail.
    StoreStep();
    CtvkFramePage::OnBack();
}

void CPropPageEditorSound::OnOK()
{
    if (StoreStep())
        CtvkFramePage::OnOK();
}
