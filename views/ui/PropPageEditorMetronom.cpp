/*
 * Builds the metronome settings page and moves its values between the controls and CDataSettings.
 * UpdateData loads or saves the check boxes, the volume and the speed, and refuses a speed field
 * that is empty or outside kMinSpeed..kMaxSpeed. The speed field and the speed slider mirror each
 * other through OnSpeedTyped and OnSliderMoved, and m_bSettingControls stops the echo while code
 * is setting a control. StoreStep saves the fields and the chosen metronome set; every way of
 * leaving the page, and the test button, goes through it. The enable helpers read the settings
 * rather than the check boxes, so they run after a save.
 */
#include "views/ui/PropPageEditorMetronom.h"

#include "common/ui/ModalHost.h"
#include "data/DataSettings.h"
#include "resources/tastino/TastinoStrings.h"
#include "views/ui/SettingsPageHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QPushButton>
#include <QSlider>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {
// Interval between test beats; QBasicTimer repeats it until it is stopped.
constexpr int kTestPeriodMs = 300;
}

CPropPageEditorMetronom::CPropPageEditorMetronom(CDataSettings* pSettings, ISettingsPlayer* pPlayer,
                                                 const QImage* pHeaderPicture, unsigned nTitleId,
                                                 const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(QStringLiteral("Metronom"), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_pSettings(pSettings)
    , m_pPlayer(pPlayer)
{
    auto* pLayout = new QVBoxLayout(Body());
    pLayout->setContentsMargins(20, 12, 20, 6);
    // The display check box is never added to the layout and stays hidden, yet UpdateData still
    // loads and saves it, so its setting passes through unchanged.
    m_pCheckDisplay = new QCheckBox(QStringLiteral("Fenster mit Metronom einblenden (rechts vom Text)"), Body());
    m_pCheckDisplay->setObjectName(QStringLiteral("checkDisplayMetronome"));
    m_pCheckDisplay->hide();
    m_pCheckSound = new QCheckBox(QStringLiteral("Metronom einschalten"), Body());
    m_pCheckSound->setObjectName(QStringLiteral("checkSoundMetronome"));
    pLayout->addWidget(m_pCheckSound);
    pLayout->addSpacing(8);

    auto* pRow = new QHBoxLayout();
    auto* pLabel = new QLabel(QStringLiteral("Wählen Sie einen Geräuschtyp:"), Body());
    m_pComboMetronome = new QComboBox(Body());
    m_pComboMetronome->setObjectName(QStringLiteral("comboMetronome"));
    m_pComboMetronome->setMinimumWidth(200);
    pLabel->setBuddy(m_pComboMetronome);
    m_pButtonTest = new QPushButton(QStringLiteral("Testen"), Body());
    m_pButtonTest->setObjectName(QStringLiteral("buttonTest"));
    // Keeps the test button from becoming the dialog's default button when it gets focus.
    m_pButtonTest->setAutoDefault(false);
    pRow->addWidget(pLabel);
    pRow->addWidget(m_pComboMetronome);
    pRow->addSpacing(10);
    pRow->addWidget(m_pButtonTest);
    pRow->addStretch(1);
    pLayout->addLayout(pRow);

    auto* pVolumeRow = new QHBoxLayout();
    pVolumeRow->addWidget(new QLabel(QStringLiteral("Lautstärke:"), Body()));
    m_pSliderVolume = new QSlider(Qt::Horizontal, Body());
    m_pSliderVolume->setObjectName(QStringLiteral("sliderVolume"));
    m_pSliderVolume->setTickPosition(QSlider::NoTicks);
    pVolumeRow->addWidget(m_pSliderVolume, 1);
    pLayout->addLayout(pVolumeRow);
    pLayout->addSpacing(12);

    m_pCheck120 =
        new QCheckBox(QStringLiteral("Das Metronom immer auf 120 % des Geschwindigkeitslimits einstellen"), Body());
    m_pCheck120->setObjectName(QStringLiteral("check120"));
    pLayout->addWidget(m_pCheck120);
    auto* pSpeedRow = new QHBoxLayout();
    auto* pSpeedLabel =
        new QLabel(QStringLiteral("Wählen Sie eine beliebige Geschwindigkeit (Anschläge/Minute):"), Body());
    m_pEditSpeed = new QLineEdit(Body());
    m_pEditSpeed->setObjectName(QStringLiteral("editSpeed"));
    // Up to three digits and nothing else, but the field may still be empty, which UpdateData
    // refuses.
    m_pEditSpeed->setMaxLength(3);
    m_pEditSpeed->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_pEditSpeed));
    m_pEditSpeed->setMaximumWidth(60);
    pSpeedLabel->setBuddy(m_pEditSpeed);
    pSpeedRow->addWidget(pSpeedLabel);
    pSpeedRow->addWidget(m_pEditSpeed);
    pSpeedRow->addStretch(1);
    pLayout->addLayout(pSpeedRow);
    m_pSliderSpeed = new QSlider(Qt::Horizontal, Body());
    m_pSliderSpeed->setObjectName(QStringLiteral("sliderSpeed"));
    m_pSliderSpeed->setTickPosition(QSlider::NoTicks);
    pLayout->addWidget(m_pSliderSpeed);
    pLayout->addStretch(1);

    // The flags are saved before the speed is checked, so the enabling follows the click even when
    // a bad speed makes the save show its warning.
    connect(m_pCheckSound, &QCheckBox::clicked, this, [this] {
        UpdateData(true);
        EnableMetronomeControls();
    });
    connect(m_pCheck120, &QCheckBox::clicked, this, [this] {
        UpdateData(true);
        EnableSpeedControls();
    });
    // Both sliders run OnSliderMoved, which copies the speed slider into the field, so moving the
    // volume slider also rewrites the field from the speed slider.
    connect(m_pSliderSpeed, &QSlider::valueChanged, this, [this] { OnSliderMoved(); });
    connect(m_pSliderVolume, &QSlider::valueChanged, this, [this] { OnSliderMoved(); });
    connect(m_pEditSpeed, &QLineEdit::textEdited, this, [this] { OnSpeedTyped(); });
    connect(m_pButtonTest, &QPushButton::clicked, this, [this] { OnTest(); });
}

void CPropPageEditorMetronom::OnInitDialog()
{
    CtvkFramePage::OnInitDialog();
    UpdateData(false);
    EnableMetronomeControls();
    EnableSpeedControls();
    // Guard against OnSliderMoved: setting ranges and values here must not copy the speed slider
    // into the field.
    m_bSettingControls = true;
    // UpdateData(false) set the volume while the slider still had Qt's default range 0..99, which
    // would clamp 100 to 99. The value is set again once the range is 0..100.
    m_pSliderVolume->setRange(0, 100);
    m_pSliderVolume->setValue(m_pSettings->m_nMetronomeVolume);
    m_pSliderSpeed->setRange(kMinSpeed, kMaxSpeed);
    // UpdateData(false) only fills the text field; the slider gets the stored speed here.
    m_pSliderSpeed->setValue(m_pSettings->m_nMetronomeSpeed);
    m_bSettingControls = false;
    // Fills m_offer from the stored metronome type. FillSetList then lists the sets sorted,
    // selects the current one and shows message 251 if m_offer says the sets were not read.
    OfferSets(ESetKind::Metronomes, m_pSettings->m_strMetronomeType, "CPropPageEditorMetronom::OnInitDialog",
              m_offer);
    FillSetList(this, m_pComboMetronome, m_offer, 251);
}

bool CPropPageEditorMetronom::UpdateData(bool bSave)
{
    CDataSettings& s = *m_pSettings;
    if (!bSave) {
        // Loading sets the volume slider, whose valueChanged would otherwise make OnSliderMoved
        // overwrite the field with the slider's old speed.
        m_bSettingControls = true;
        m_pCheckDisplay->setChecked(s.m_bUseDisplayMetronome != 0);
        m_pCheckSound->setChecked(s.m_bUseSoundMetronome != 0);
        m_pSliderVolume->setValue(s.m_nMetronomeVolume);
        m_pCheck120->setChecked(s.m_bSetMetronome120 != 0);
        m_pEditSpeed->setText(QString::number(s.m_nMetronomeSpeed));
        m_bSettingControls = false;
        return true;
    }
    s.m_bUseDisplayMetronome = m_pCheckDisplay->isChecked() ? 1 : 0;
    s.m_bUseSoundMetronome = m_pCheckSound->isChecked() ? 1 : 0;
    s.m_nMetronomeVolume = m_pSliderVolume->value();
    s.m_bSetMetronome120 = m_pCheck120->isChecked() ? 1 : 0;
    // Example: an empty or blank field gives bNumber false, so warning 61712 appears and focus
    // returns to the field. "300" parses, but DDV_MinMaxInt refuses it. In both cases the check
    // boxes and the volume are already saved, and the stored speed keeps its old value.
    bool bNumber = false;
    const int nSpeed = m_pEditSpeed->text().trimmed().toInt(&bNumber);
    if (!bNumber) {
        TvkMessageBox(this, 61712, TvkString(61712), QMessageBox::Warning);
        m_pEditSpeed->setFocus();
        return false;
    }
    if (!DDV_MinMaxInt(nSpeed, kMinSpeed, kMaxSpeed, m_pEditSpeed))
        return false;
    s.m_nMetronomeSpeed = nSpeed;
    return true;
}

void CPropPageEditorMetronom::EnableMetronomeControls()
{
    const bool bOn = m_pSettings->m_bUseSoundMetronome != 0;
    m_pSliderVolume->setEnabled(bOn);
    m_pComboMetronome->setEnabled(bOn);
    m_pButtonTest->setEnabled(bOn);
}

void CPropPageEditorMetronom::EnableSpeedControls()
{
    const bool bFree = m_pSettings->m_bSetMetronome120 == 0;
    m_pEditSpeed->setEnabled(bFree);
    m_pSliderSpeed->setEnabled(bFree);
}

void CPropPageEditorMetronom::OnSliderMoved()
{
    if (m_bSettingControls)
        return;
    // The settings take the slider's speed at once and the field is rewritten to match, so a later
    // save reads the same number.
    m_pSettings->m_nMetronomeSpeed = m_pSliderSpeed->value();
    m_pEditSpeed->setText(QString::asprintf("%d", m_pSettings->m_nMetronomeSpeed));
}

// A typed speed inside the slider's range moves the slider along; one outside it stays in the field
// until the page's data transfer refuses it.
void CPropPageEditorMetronom::OnSpeedTyped()
{
    bool bNumber = false;
    const int nSpeed = m_pEditSpeed->text().toInt(&bNumber);
    // Example: typing "50" passes through "5", which is below 20 and ignored, and then "50", which
    // moves the slider. The guard keeps the slider's valueChanged from rewriting the field while
    // the student is typing.
    if (!bNumber || nSpeed < kMinSpeed || nSpeed > kMaxSpeed)
        return;
    m_pSettings->m_nMetronomeSpeed = nSpeed;
    m_bSettingControls = true;
    m_pSliderSpeed->setValue(nSpeed);
    m_bSettingControls = false;
}

bool CPropPageEditorMetronom::StoreStep()
{
    if (!UpdateData(true))
        return false;
    // A result of -1 (no selection), or an index outside the offer, leaves the stored metronome
    // type unchanged. Otherwise the item's set number indexes the folder names.
    const int32_t nSet = SelectedSet(m_pComboMetronome);
    if (nSet >= 0 && nSet < static_cast<int32_t>(m_offer.m_arrFolderNames.size()))
        m_pSettings->m_strMetronomeType = m_offer.m_arrFolderNames[nSet];
    return true;
}

void CPropPageEditorMetronom::OnTest()
{
    // The test saves first, so the player gets the chosen set and volume. If there is no player or
    // the speed is refused, no test runs.
    if (!m_pPlayer || !StoreStep())
        return;
    std::string strError;
    if (!m_pPlayer->SetMetronomeType(m_pSettings->m_strMetronomeType, strError, m_pSettings->m_nMetronomeVolume)) {
        TvkMessageBox(this, 0, QString::fromLocal8Bit(strError.c_str()), QMessageBox::Critical);
        return;
    }
    // Beats come from timerEvent only until the message box call returns; the timer stops as soon
    // as it does.
    m_timer.start(kTestPeriodMs, this);
    TvkMessageBox(this, 254, TvkString(254), QMessageBox::Information);
    m_timer.stop();
}

void CPropPageEditorMetronom::OnTestTick()
{
    if (m_pPlayer)
        m_pPlayer->PlayMetronome();
}

void CPropPageEditorMetronom::timerEvent(QTimerEvent* pEvent)
{
    // Only this page's test timer plays beats; other timers go to the base class.
    if (pEvent->timerId() == m_timer.timerId())
        OnTestTick();
    else
        CtvkFramePage::timerEvent(pEvent);
}

void CPropPageEditorMetronom::OnNext()
{
    // Leaving the page in any direction needs a successful save, so an out-of-range speed keeps
    // the student on the page.
    if (StoreStep())
        CtvkFramePage::OnNext();
}

void CPropPageEditorMetronom::OnBack()
{
    if (StoreStep())
        CtvkFramePage::OnBack();
}

void CPropPageEditorMetronom::OnOK()
{
    if (StoreStep())
        CtvkFramePage::OnOK();
}
