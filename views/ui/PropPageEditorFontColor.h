#pragma once

#include "wizard/tvkFramePage.h"

class CColorPicker;
class CDataSettings;
class CStaticTextSample;
class QCheckBox;
class QComboBox;
class QBoxLayout;
class QGroupBox;

// Settings page "Farben und Schrift": the editor's font, size and cursor, the five text
// colours (unless the characters are coloured by fingers) and a live sample.
class CPropPageEditorFontColor : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageEditorFontColor(CDataSettings* pSettings, const QImage* pHeaderPicture, unsigned nTitleId,
                             const QString& strHelpTopic, QWidget* pParent = nullptr);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool UpdateData(bool bSave = true) override;
    void OnNext() override;
    void OnBack() override;
    void OnOK() override;

    // Face, width and height of the chosen entries into the settings; sample colours,
    // cursor and flag; repaint.
    void UpdatePreview();
    void OnColoredChars();
    // A larger window where the sample lacks the room for both lines at their own size.
    void GrowForSample();
    void StoreStep();

    // The screen's vertical pixels per logical inch; 0: the page's screen.
    int m_nDpiY = 0;

    CDataSettings* m_pSettings;
    QComboBox* m_pComboFont = nullptr;       // 1040
    QComboBox* m_pComboSize = nullptr;       // 1042
    QComboBox* m_pComboCursor = nullptr;     // 1045
    QCheckBox* m_pCheckColored = nullptr;    // 1050
    CColorPicker* m_pPickerText = nullptr;   // 1038
    CColorPicker* m_pPickerGray = nullptr;   // 1046
    CColorPicker* m_pPickerBackground = nullptr; // 1039
    CColorPicker* m_pPickerSign = nullptr;   // 1041
    CColorPicker* m_pPickerErrors = nullptr; // 1043
    QGroupBox* m_pGroupSample = nullptr;     // 1052

    // Font and colours side by side, or the colours below where the screen (nAvailableWidth,
    // logical pixels) is too narrow for both.
    void ArrangeColumns(int nAvailableWidth);
    bool ColoursBelow() const;
    CStaticTextSample* m_pSample = nullptr;  // 1044

private:
    QBoxLayout* m_pColumns = nullptr;
    int DpiY() const;
    void SetPickersFromSettings();
    void EnablePickers();
    void WriteFontFields(bool bCharSet);
    CColorPicker* Pickers(int i) const;
};
