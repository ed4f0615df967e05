#pragma once

#include "data/DataConfigSet.h"
#include "wizard/tvkFramePage.h"

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QPlainTextEdit;

// The configuration set (keyboard) a text file is typed with.
class CPropPageSelectKeyboard : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageSelectKeyboard(const std::vector<CDataConfigSet>& arrSets, const QImage* pHeaderPicture,
                            unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent = nullptr);

    void OnInitDialog() override;
    bool UpdateData(bool bSave = true) override;

    // The chosen set's name (8-bit, as the sets hold it) and its index in the list of sets
    // (-1 when none is chosen).
    std::string GetKeyboardSetName() const;
    int GetSelectedSetIndex() const;

    // The set the page starts with when it is first shown (the student's own); empty or
    // unknown: the usual preselection.
    std::function<std::string()> m_fnStartSet;

    QString m_strKeyboardType;
    QString m_strDescription;

    QComboBox* m_ctrlKeyboardType = nullptr;   // 1017
    QPlainTextEdit* m_pEditDescription = nullptr; // 1021

private:
    void OnSelchangeKeyboardType();

    const std::vector<CDataConfigSet>& m_arrSets;
};
