#pragma once

#include "views/SettingsSets.h"
#include "wizard/tvkFramePage.h"

#include <QBasicTimer>

class CDataSettings;
class ISettingsPlayer;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;

// Settings page "Metronom": on or off, the metronome set with a test, the volume, and the
// speed: 120 % of the lesson's speed limit or a speed of the student's choice (20 to 240).
class CPropPageEditorMetronom : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageEditorMetronom(CDataSettings* pSettings, ISettingsPlayer* pPlayer, const QImage* pHeaderPicture,
                            unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent = nullptr);

    static constexpr int kMinSpeed = 20;
    static constexpr int kMaxSpeed = 240;

    void OnInitDialog() override;
    // The speed field is checked against 20..240: out of range the page cannot be left.
    bool UpdateData(bool bSave = true) override;
    void OnNext() override;
    void OnBack() override;
    void OnOK() override;

    bool StoreStep();
    void EnableMetronomeControls();
    void EnableSpeedControls();
    // Any slider of the page moved: the speed slider's position becomes the speed.
    void OnSliderMoved();
    void OnSpeedTyped();
    // The test button: a beat every 300 ms while message 254 is open.
    void OnTest();
    void OnTestTick();
    bool IsTestRunning() const { return m_timer.isActive(); }

    CDataSettings* m_pSettings;
    ISettingsPlayer* m_pPlayer; // null: no sound player
    SSetOffer m_offer;

    QCheckBox* m_pCheckDisplay = nullptr;  // 1048, never shown
    QCheckBox* m_pCheckSound = nullptr;    // 1044
    QComboBox* m_pComboMetronome = nullptr; // 1049
    QPushButton* m_pButtonTest = nullptr;  // 1056
    QSlider* m_pSliderVolume = nullptr;    // 1057
    QCheckBox* m_pCheck120 = nullptr;      // 1045
    QLineEdit* m_pEditSpeed = nullptr;     // 1047
    QSlider* m_pSliderSpeed = nullptr;     // 1046

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    QBasicTimer m_timer;
    bool m_bSettingControls = false;
};
