#include "app/ui/PropPageLessonEnd.h"

#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoStrings.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kImageResults = 5; // of bitmap 138
}

CPropPageLessonEnd::CPropPageLessonEnd(bool bLimitsMet, const QImage* pHeaderPicture, unsigned nTitleId,
                                       const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(QStringLiteral("Tastino"), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_bLimitsMet(bLimitsMet)
{
    QWidget* pBody = Body();
    m_pMessage = new QLabel(pBody);
    m_pMessage->setObjectName(QStringLiteral("labelMessage"));
    m_pMessage->setWordWrap(true);
    m_pNextLesson = new QRadioButton(QStringLiteral("Nä&chste Lektion abschreiben"), pBody);
    m_pNextLesson->setObjectName(QStringLiteral("radioNextLesson"));
    m_pSameLesson = new QRadioButton(QStringLiteral("Letzte &Lektion abschreiben"), pBody);
    m_pSameLesson->setObjectName(QStringLiteral("radioSameLesson"));
    m_pOtherLesson = new QRadioButton(QStringLiteral("An&dere Lektion wählen"), pBody);
    m_pOtherLesson->setObjectName(QStringLiteral("radioOtherLesson"));
    auto* pGroup = new QButtonGroup(this);
    pGroup->addButton(m_pNextLesson, 0);
    pGroup->addButton(m_pSameLesson, 1);
    pGroup->addButton(m_pOtherLesson, 2);
    m_pResults = CreateTvkButton(pBody, QStringLiteral("buttonResults"), QStringLiteral("Aus&wertung anzeigen"), 130);

    auto* pLayout = new QVBoxLayout(pBody);
    pLayout->setContentsMargins(30, 16, 20, 4);
    pLayout->setSpacing(10);
    pLayout->addWidget(m_pMessage);
    pLayout->addSpacing(8);
    pLayout->addWidget(m_pNextLesson);
    pLayout->addWidget(m_pSameLesson);
    pLayout->addWidget(m_pOtherLesson);
    pLayout->addStretch(1);
    pLayout->addWidget(m_pResults, 0, Qt::AlignLeft);

    connect(m_pResults, &QToolButton::clicked, this, &CPropPageLessonEnd::ResultsRequested);
}

void CPropPageLessonEnd::OnInitDialog()
{
    CtvkFramePage::OnInitDialog();
    m_pResults->setIcon(TvkButtonIcon(kTvkButtonBitmap138, kImageResults));
    QFont bold = m_pMessage->font();
    bold.setBold(true);
    m_pMessage->setFont(bold);

    m_pNextLesson->setEnabled(m_bLimitsMet);
    if (m_bLimitsMet) {
        m_strMessage = TvkString(223);
    } else {
        m_strMessage = TvkString(224);
        m_nChoice = 1;
    }
    UpdateData(false);
}

bool CPropPageLessonEnd::UpdateData(bool bSave)
{
    QRadioButton* radios[] = {m_pNextLesson, m_pSameLesson, m_pOtherLesson};
    if (bSave) {
        for (int i = 0; i < 3; ++i)
            if (radios[i]->isChecked())
                m_nChoice = i;
    } else {
        m_pMessage->setText(m_strMessage);
        if (m_nChoice >= 0 && m_nChoice < 3)
            radios[m_nChoice]->setChecked(true);
    }
    return true;
}
