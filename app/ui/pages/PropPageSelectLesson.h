#pragma once

#include "data/DataUserInfo.h"
#include "wizard/tvkFramePage.h"

class QPushButton;
class QTableWidget;

// The lesson of the working series the student goes on with: every lesson up to the one after
// the last completed (or the last tried) is listed with its limits and results. Next ends the
// whole wizard, whatever pages follow.
class CPropPageSelectLesson : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageSelectLesson(CDataUserInfo& record, const QImage* pHeaderPicture, unsigned nTitleId,
                          const QString& strHelpTopic, QWidget* pParent = nullptr);

    void OnInitDialog() override;
    void OnSetActive() override;
    void OnNext() override;

    // The lesson chosen (the working series' m_nSelectedLessonIndex after Next).
    int GetSelectedLesson() const;

    QTableWidget* m_pListLessons = nullptr; // 1022
    QPushButton* m_pButtonSkip = nullptr;   // 1032

private:
    void AddLessonRow(int nLesson);
    void SelectRow(int nRow);
    void OnSkipLesson();

    CDataUserInfo& m_record;
};
