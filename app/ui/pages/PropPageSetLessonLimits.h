#pragma once

#include "wizard/tvkFramePage.h"

class QLineEdit;

// Messages of the number fields: not a whole number; outside a range ("%1" and "%2" are the
// bounds).
inline constexpr unsigned kIdParseInt = 61712;
inline constexpr unsigned kIdParseIntRange = 61715;

// Time, speed and error limits for a text file. The speed must be 10 to 1000 strokes per
// minute and the time 1 to 600 minutes; the error limit is free text with a decimal comma or
// point, converted when the wizard ends.
class CPropPageSetLessonLimits : public CtvkFramePage
{
    Q_OBJECT
public:
    CPropPageSetLessonLimits(const QImage* pHeaderPicture, unsigned nTitleId, const QString& strHelpTopic,
                             QWidget* pParent = nullptr);

    void OnInitDialog() override;
    // Saving checks the two numbers (minutes first): a bad value shows the range message,
    // takes the focus and returns false.
    bool UpdateData(bool bSave = true) override;
    void OnNext() override;
    void OnOK() override;

    int m_nSpeedLimit = 120;
    QString m_strErrorLimit = QStringLiteral("0,8");
    int m_nMinuteLimit = 5;

    QLineEdit* m_pEditSpeed = nullptr;   // 1034
    QLineEdit* m_pEditError = nullptr;   // 1035
    QLineEdit* m_pEditMinutes = nullptr; // 1036

    static constexpr int kSpeedMin = 10;
    static constexpr int kSpeedMax = 1000;
    static constexpr int kMinutesMin = 1;
    static constexpr int kMinutesMax = 600;

private:
    bool CheckNumberField(QLineEdit* pEdit, int nMin, int nMax, int& nValue);
};
