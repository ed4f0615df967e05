#pragma once

#include "views/SettingsSets.h"
#include "wizard/tvkFramePage.h"

#include <QBasicTimer>

class CDataSettings;
class ISettingsPlayer;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSlider;

// Settings page "Geräusche": all sounds off, the sound set with a test, the keystroke volume.
class CPropPageEditorSound : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageEditorSound(CDataSettings* pSettings, ISettingsPlayer* pPlayer, const QImage* pHeaderPicture,
                         unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent = nullptr);

    void OnInitDialog() override;
    bool UpdateData(bool bSave = true) override;
    void OnNext() override;
    void OnBack() override;
    void OnOK() override;

    bool StoreStep();
    void EnableControls();
    // The test button: four keystrokes, an error and a correction, one every 300 ms while
    // message 253 is open.
    void OnTest();
    void OnTestTick();
    bool IsTestRunning() const { return m_timer.isActive(); }

    CDataSettings* m_pSettings;
    ISettingsPlayer* m_pPlayer; // null: no sound player
    uint32_t m_nTick = 0;
    SSetOffer m_offer;

    QCheckBox* m_pCheckSilent = nullptr; // 1044
    QComboBox* m_pComboSound = nullptr;  // 1049
    QPushButton* m_pButtonTest = nullptr; // 1056
    QSlider* m_pSliderVolume = nullptr;  // 1057

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    QBasicTimer m_timer;
};
