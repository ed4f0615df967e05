#pragma once

#include "views/SettingsSets.h"
#include "wizard/tvkFramePage.h"

class CDataSettings;
class QCheckBox;
class QComboBox;

// Settings page "Hauptfenster": the picture set (with its six editor colours) and which
// panes the main window shows.
class CPropPageEditorWindows : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageEditorWindows(CDataSettings* pSettings, const QImage* pHeaderPicture, unsigned nTitleId,
                           const QString& strHelpTopic, QWidget* pParent = nullptr);

    void OnInitDialog() override;
    bool UpdateData(bool bSave = true) override;
    bool OnKillActive() override;
    void OnNext() override;
    void OnBack() override;
    void OnOK() override;

    // The chosen set's name and colours reach the settings (see StorePictureSetChoice).
    void StoreStep();

    CDataSettings* m_pSettings;
    SSetOffer m_offer;            // folder names and colour arrays of the offered sets
    int32_t m_nRememberedSet = -1; // the set whose colours the settings already hold

    QComboBox* m_pComboGraphic = nullptr;   // 1042
    QCheckBox* m_pCheckStatistics = nullptr; // 1040
    QCheckBox* m_pCheckSpeedGraph = nullptr; // 1044
    QCheckBox* m_pCheckKeyboard = nullptr;   // 1038
    QCheckBox* m_pCheckHands = nullptr;      // 1039
    QCheckBox* m_pCheckColorKeyboard = nullptr; // 1043
};
