#pragma once

#include "app/ResultFigures.h"
#include "wizard/tvkFramePage.h"

class QLabel;
class QLineEdit;

// "Übersicht": the measured figures of the typing, the lesson's limits, when it was made and
// who typed it. Speed, speed limit, error rate and error limit are bold. For a text file the
// lesson-number label is empty and the field names the text file; the time-limit line shows
// only for a typing with a time limit.
class CPropPageMainResults : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageMainResults(const CDataMainFrame& data, const CDataLessonParameters* pParams,
                         const CDataLessonResults* pResults, const CDataUserInfo* pUser, bool bTextFile,
                         bool bTimeLimit, const QImage* pHeaderPicture, unsigned nTitleId = 164,
                         const QString& strHelpTopic = QStringLiteral("help_main.chm::/results.html#results"),
                         QWidget* pParent = nullptr);

    const SMainResultsFields& Fields() const { return m_fields; }

    QLabel* m_pLessonNumberLabel = nullptr; // label of 1018
    QLineEdit* m_pLessonNumber = nullptr;   // 1018
    QLineEdit* m_pSpeed = nullptr;          // 1017
    QLineEdit* m_pSpeedLimit = nullptr;     // 1019
    QLineEdit* m_pErrorRate = nullptr;      // 1013
    QLineEdit* m_pErrorLimit = nullptr;     // 1014
    QLineEdit* m_pDuration = nullptr;       // 1009
    QLabel* m_pTimeLimitLabel = nullptr;    // label of 1070
    QLineEdit* m_pTimeLimit = nullptr;      // 1070
    QLineEdit* m_pTypedStrokes = nullptr;   // 1010
    QLineEdit* m_pTypedPercent = nullptr;   // 1015
    QLineEdit* m_pErrorCount = nullptr;     // 1012
    QLineEdit* m_pCompleted = nullptr;      // 1028
    QLineEdit* m_pUserInfo = nullptr;       // 1029

    void OnInitDialog() override;

private:
    SMainResultsFields m_fields;
};
