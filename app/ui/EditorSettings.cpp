/*
 * Turns the student's stored settings into the editor's display parameters and finds a keyboard
 * configuration set by name. Colours and the font are converted from their stored forms; the
 * keyboard lookup hands back pointers into the vector, not copies.
 */
#include "app/ui/EditorSettings.h"

SEditorDisplayParameters DisplayParametersFromSettings(const CDataSettings& s, int nMetronomeMs)
{
    SEditorDisplayParameters params;
    params.m_font = QFontFromLogFont(s.m_sLogFont);
    params.m_colorText = QColorFromColorRef(s.m_nColorText);
    params.m_colorDone = QColorFromColorRef(s.m_nColorGrayText);
    params.m_colorBackground = QColorFromColorRef(s.m_nColorBackground);
    params.m_colorErrors = QColorFromColorRef(s.m_nColorErrors);
    params.m_colorSign = QColorFromColorRef(s.m_nColorSign);
    params.m_nCursorType = s.m_nCursorType;
    params.m_nWhenErrorType = s.m_nWhenErrorType;
    params.m_bUseColoredChars = s.m_bUseColoredChars != 0;
    params.m_colorBackground2 = QColorFromColorRef(s.m_nColorBackground2);
    params.m_nMetronomeMs = nMetronomeMs;
    return params;
}

// Scans in vector order, so among duplicate names the first wins. When nothing matches, keyboard
// is left untouched and m_nIndex is not set.
bool FindEditorKeyboard(const std::vector<CDataConfigSet>& arrSets, const std::string& strName,
                        SEditorKeyboard& keyboard)
{
    for (size_t i = 0; i < arrSets.size(); ++i) {
        const CDataConfigSet& set = arrSets[i];
        if (set.m_strName != strName)
            continue;
        keyboard.m_nIndex = static_cast<int32_t>(i);
        keyboard.m_pKeys = &set.m_dataKeyboard.m_arrKeys;
        keyboard.m_pSequenceChars = &set.m_dataAbcdKeyboard.m_strSequenceChars;
        keyboard.m_pSequences = &set.m_dataAbcdKeyboard.m_arrSequences;
        return true;
    }
    return false;
}
