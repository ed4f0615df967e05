#pragma once

#include "data/DataUserInfo.h"
#include "wizard/tvkFramePage.h"

class QComboBox;
class QPlainTextEdit;
class QRadioButton;

// The student chooses what to type: one of the lesson series (choice 0), a new series
// (choice 1) or a text file (choice 2). Mode 0 in the start wizard, 3 in the lesson-change
// wizard; the mode decides the page indices Next jumps to.
class CPropPageSelectLessonType : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageSelectLessonType(CDataUserInfo& record, int nMode, const QImage* pHeaderPicture,
                              unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent = nullptr);

    void OnSetActive() override;
    bool UpdateData(bool bSave = true) override;
    void OnNext() override;

    int GetChoice() const { return m_nChoice; }

    int m_nMode = 0;
    int m_nChoice = 0;
    QString m_strNameOfLessons;
    QString m_strInfo;

    QRadioButton* m_pRadioExisting = nullptr; // 1009
    QComboBox* m_ctrlNameOfLessons = nullptr; // 1003
    QPlainTextEdit* m_pEditInfo = nullptr;    // 1030
    QRadioButton* m_pRadioNew = nullptr;      // 1010
    QRadioButton* m_pRadioTextFile = nullptr; // 1011

private:
    void ShowSeriesInfo();

    CDataUserInfo& m_record;
};
