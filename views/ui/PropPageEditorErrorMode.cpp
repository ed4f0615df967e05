/*
 * Settings page that loads the error mode and the idle pause from CDataSettings into three radio
 * buttons and a check box, and writes them back through UpdateData. The radio buttons' group ids
 * 0, 1 and 2 are the stored m_nWhenErrorType values, so both directions use the id directly.
 */
#include "views/ui/PropPageEditorErrorMode.h"

#include "data/DataSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CPropPageEditorErrorMode::CPropPageEditorErrorMode(CDataSettings* pSettings, const QImage* pHeaderPicture,
                                                   unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(QStringLiteral("Reaktion auf Fehler und auf Untätigkeit"), pHeaderPicture, nTitleId,
                    strHelpTopic, pParent)
    , m_pSettings(pSettings)
{
    auto* pLayout = new QVBoxLayout(Body());
    pLayout->setContentsMargins(20, 16, 20, 8);
    m_pLabelErrors = new QLabel(QStringLiteral("Wie soll das Programm auf Fehler reagieren?"), Body());
    pLayout->addWidget(m_pLabelErrors);
    m_pGroupMode = new QButtonGroup(this);
    const QString texts[] = {
        QStringLiteral("Zwei aufeinanderfolgende Fehler nicht erlauben"),
        QStringLiteral("Der Benutzer muss den letzten Fehler mit der Backspace-Taste verbessern"),
        QStringLiteral("Auf Fehler nicht reagieren. Der Benutzer kann eine Ansammlung von Fehlern machen."),
    };
    for (int i = 0; i < 3; ++i) {
        auto* pRadio = new QRadioButton(texts[i], Body());
        pRadio->setObjectName(QStringLiteral("radioErrorMode%1").arg(i));
        m_pGroupMode->addButton(pRadio, i);
        pLayout->addWidget(pRadio);
    }
    pLayout->addSpacing(16);
    m_pLabelIdle = new QLabel(QStringLiteral("Wie soll das Programm bei Untätigkeit reagieren?"), Body());
    pLayout->addWidget(m_pLabelIdle);
    m_pCheckStopAfter5 = new QCheckBox(
        QStringLiteral("Pause aktivieren, wenn der Benutzer bei der Abschrift 5 Sekunden lang keine Taste betätigt"),
        Body());
    m_pCheckStopAfter5->setObjectName(QStringLiteral("checkStopAfter5"));
    pLayout->addWidget(m_pCheckStopAfter5);
    pLayout->addStretch(1);
}

void CPropPageEditorErrorMode::OnInitDialog()
{
    CtvkFramePage::OnInitDialog();
    for (QLabel* pLabel : {m_pLabelErrors, m_pLabelIdle}) {
        QFont bold = pLabel->font();
        bold.setBold(true);
        pLabel->setFont(bold);
    }
    // Nothing on this page connects a signal, so changes reach the settings only through
    // UpdateData(true).
    UpdateData(false);
}

bool CPropPageEditorErrorMode::UpdateData(bool bSave)
{
    if (bSave) {
        // No button checked keeps the mode (the group's value -1 is not a mode).
        if (m_pGroupMode->checkedId() >= 0)
            m_pSettings->m_nWhenErrorType = m_pGroupMode->checkedId();
        // Stored as 1 or 0, and read back as true for any non-zero value.
        m_pSettings->m_bStopAfter5 = m_pCheckStopAfter5->isChecked() ? 1 : 0;
    } else {
        // button() returns null for a stored mode outside 0 to 2, leaving no button checked. A
        // later save then keeps that mode, because checkedId() is -1.
        if (QAbstractButton* pButton = m_pGroupMode->button(m_pSettings->m_nWhenErrorType))
            pButton->setChecked(true);
        m_pCheckStopAfter5->setChecked(m_pSettings->m_bStopAfter5 != 0);
    }
    return true;
}
