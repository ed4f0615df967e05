/*
 * The page edits three limits for a text file: speed and minutes as whole numbers, and the error
 * limit as free text. UpdateData(false) writes the three members into the fields. Saving checks
 * minutes, then speed, with CheckNumberField and stops at the first bad value. Next and OK both
 * pass through that check, so neither leaves the page with an invalid number.
 */
#include "app/ui/pages/PropPageSetLessonLimits.h"

#include "lessons/LessonSelectionRules.h"
#include "common/ui/ModalHost.h"
#include "app/ui/pages/PageLayout.h"
#include "resources/tastino/TastinoStrings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

CPropPageSetLessonLimits::CPropPageSetLessonLimits(const QImage* pHeaderPicture, unsigned nTitleId,
                                                   const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(TvkString(nTitleId), pHeaderPicture, nTitleId, strHelpTopic, pParent)
{
    FitPageToTitle(this, nTitleId, pHeaderPicture);
    auto* pLayout = new QVBoxLayout(Body());
    pLayout->setContentsMargins(24, 20, 24, 8);
    pLayout->addWidget(new QLabel(QStringLiteral("Wählen Sie ein Zeitlimit für den Text."), Body()));
    auto* pGrid = new QGridLayout();
    pGrid->setContentsMargins(24, 10, 0, 0);
    pGrid->setVerticalSpacing(10);
    // One validator is shared by the speed and minutes fields. Its pattern also allows an empty
    // field, which is left for ParseLimitField to judge.
    auto* pDigits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto makeRow = [&](int nRow, const char* pszLabel, const char* pszName, const char* pszUnit, bool bDigits) {
        auto* pEdit = new QLineEdit(Body());
        pEdit->setObjectName(QString::fromLatin1(pszName));
        pEdit->setMaximumWidth(90);
        if (bDigits)
            pEdit->setValidator(pDigits);
        pGrid->addWidget(new QLabel(QString::fromUtf8(pszLabel), Body()), nRow, 0);
        pGrid->addWidget(pEdit, nRow, 1);
        pGrid->addWidget(new QLabel(QString::fromUtf8(pszUnit), Body()), nRow, 2);
        return pEdit;
    };
    m_pEditSpeed = makeRow(0, "Geschwindigkeitslimit:", "editSpeedLimit", "Anschläge pro Minute", true);
    // The error field gets no validator, so a decimal comma or point such as "0,8" can be typed.
    m_pEditError = makeRow(1, "Fehlerlimit:", "editErrorLimit", "%", false);
    m_pEditMinutes = makeRow(2, "Testdauer:", "editMinuteLimit", "Minuten", true);
    pGrid->setColumnStretch(3, 1);
    pLayout->addLayout(pGrid);
    pLayout->addStretch(1);
}

void CPropPageSetLessonLimits::OnInitDialog()
{
    CtvkFramePage::OnInitDialog();
    UpdateData(false);
}

bool CPropPageSetLessonLimits::CheckNumberField(QLineEdit* pEdit, int nMin, int nMax, int& nValue)
{
    int32_t nParsed = 0;
    // A result of 0 stores the parsed value. A result of 1 shows the not-a-number message. Any
    // other result shows kIdParseIntRange with the bounds filled in, for example 10 and 1000 for
    // speed.
    switch (ParseLimitField(pEdit->text().toStdString(), nMin, nMax, nParsed)) {
    case 0:
        nValue = nParsed;
        return true;
    case 1:
        TvkMessage(this, kIdParseInt, QMessageBox::Warning);
        break;
    default:
        TvkMessageBox(this, kIdParseIntRange,
                      TvkString(kIdParseIntRange).arg(nMin).arg(nMax), QMessageBox::Warning);
        break;
    }
    // On failure nValue is left unchanged, and the field is focused with its text selected for
    // retyping.
    pEdit->setFocus();
    pEdit->selectAll();
    return false;
}

bool CPropPageSetLessonLimits::UpdateData(bool bSave)
{
    if (!bSave) {
        m_pEditSpeed->setText(QString::number(m_nSpeedLimit));
        m_pEditError->setText(m_strErrorLimit);
        m_pEditMinutes->setText(QString::number(m_nMinuteLimit));
        return true;
    }
    // Because minutes are checked first, a bad minutes value leaves speed unchecked. The error
    // text is only taken once both numbers pass.
    if (!CheckNumberField(m_pEditMinutes, kMinutesMin, kMinutesMax, m_nMinuteLimit))
        return false;
    if (!CheckNumberField(m_pEditSpeed, kSpeedMin, kSpeedMax, m_nSpeedLimit))
        return false;
    m_strErrorLimit = m_pEditError->text();
    return true;
}

void CPropPageSetLessonLimits::OnNext()
{
    // A value outside its range keeps the student on the page.
    if (!UpdateData(true))
        return;
    CtvkFramePage::OnNext();
}

void CPropPageSetLessonLimits::OnOK()
{
    // OK enforces the same checks as Next before the base handling runs.
    if (!UpdateData(true))
        return;
    CtvkFramePage::OnOK();
}
