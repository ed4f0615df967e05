#pragma once

#include "data/DataConfigSet.h"
#include "data/DataUserInfo.h"
#include "wizard/tvkFramePage.h"

#include <vector>

class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

// A new lesson series for the student: configuration set, level and the order in which new
// keys are taught. Next creates the series in the record's working series and goes on to the
// lesson choice.
class CPropPageSelectLessonTypeNew : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageSelectLessonTypeNew(CDataUserInfo& record, const std::vector<CDataConfigSet>& arrSets,
                                 const QImage* pHeaderPicture, unsigned nTitleId,
                                 const QString& strHelpTopic, QWidget* pParent = nullptr);

    void OnInitDialog() override;
    bool UpdateData(bool bSave = true) override;
    void OnNext() override;

    QString m_strKeyboardType;      // the set's name as the list shows it
    int m_nLessonLevel = 1;
    QString m_strLevelDescription;
    int m_nOrderOption = 0;         // 0 by frequency, 1 from the middle of the keyboard
    QString m_strSetDescription;

    QComboBox* m_ctrlKeyboardType = nullptr;     // 1017
    QPlainTextEdit* m_pEditSetDescription = nullptr; // 1021
    QToolButton* m_pButtonHelp = nullptr;        // 1032
    QComboBox* m_pComboLevel = nullptr;          // 1019
    QPlainTextEdit* m_pEditLevelDescription = nullptr; // 1020
    QRadioButton* m_pRadioFrequency = nullptr;   // 1010
    QRadioButton* m_pRadioMiddle = nullptr;      // 1009

private:
    void OnCbnSelchangeComboKeyboardType();
    void OnCbnSelchangeComboLessonLevel();

    CDataUserInfo& m_record;
    const std::vector<CDataConfigSet>& m_arrSets;
};

// Fills a list with the names of the configuration sets (sorted, item data: the set's index),
// selects the first item and then the set with the lesson text "0407". pszLogLine is logged
// when an item cannot be added.
void FillConfigSetList(QComboBox* pCombo, const std::vector<CDataConfigSet>& arrSets, const char* pszLogLine);
// The index of the set selected in such a list; -1 when none or not a valid index.
int SelectedConfigSet(const QComboBox* pCombo, const std::vector<CDataConfigSet>& arrSets);
