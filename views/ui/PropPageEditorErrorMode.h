#pragma once

#include "wizard/tvkFramePage.h"

class CDataSettings;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

// Settings page "Reaktion auf Fehler und auf Untätigkeit": the error mode and the pause after
// five seconds without a keystroke.
class CPropPageEditorErrorMode : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageEditorErrorMode(CDataSettings* pSettings, const QImage* pHeaderPicture, unsigned nTitleId,
                             const QString& strHelpTopic, QWidget* pParent = nullptr);

    void OnInitDialog() override;
    bool UpdateData(bool bSave = true) override;

    CDataSettings* m_pSettings;
    QLabel* m_pLabelErrors = nullptr;   // 1055
    QLabel* m_pLabelIdle = nullptr;     // 1054
    QButtonGroup* m_pGroupMode = nullptr; // 1009, 1010, 1011 as 0, 1, 2
    QCheckBox* m_pCheckStopAfter5 = nullptr; // 1042
};
