/*
 * Shows the page after a lesson: a bold message on whether the limits were met, four exclusive
 * choices for how to go on, and a button for the result sheet. The constructor only builds and
 * lays out the widgets. OnInitDialog then picks the message, the preselected choice and which
 * choices are enabled, using the state SetPractice stored, so SetPractice has to be called before
 * it. UpdateData moves the choice between m_nChoice and the radio buttons by their index, 0 to 3.
 * The results button and F10 both emit ResultsRequested.
 */
#include "app/ui/PropPageLessonEnd.h"

#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoStrings.h"

#include <QButtonGroup>
#include <QKeyEvent>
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
    m_pPractice = new QRadioButton(QStringLiteral("&Schwächen üben"), pBody);
    m_pPractice->setObjectName(QStringLiteral("radioPractice"));
    m_pPracticeNote = new QLabel(pBody);
    m_pPracticeNote->setObjectName(QStringLiteral("labelPracticeNote"));
    m_pPracticeNote->setWordWrap(true);
    m_pPracticeNote->setContentsMargins(22, 0, 0, 0);
    m_pPracticeNote->setVisible(false);
    // The group makes the four buttons exclusive; its ids 0 to 3 match the order in which
    // UpdateData indexes them, with the practice button at kChoicePractice, 3.
    auto* pGroup = new QButtonGroup(this);
    pGroup->addButton(m_pNextLesson, 0);
    pGroup->addButton(m_pSameLesson, 1);
    pGroup->addButton(m_pOtherLesson, 2);
    pGroup->addButton(m_pPractice, kChoicePractice);
    m_pResults = CreateTvkButton(pBody, QStringLiteral("buttonResults"), QStringLiteral("Aus&wertung anzeigen"), 130);

    auto* pLayout = new QVBoxLayout(pBody);
    pLayout->setContentsMargins(30, 16, 20, 4);
    pLayout->setSpacing(10);
    pLayout->addWidget(m_pMessage);
    pLayout->addSpacing(8);
    pLayout->addWidget(m_pNextLesson);
    pLayout->addWidget(m_pSameLesson);
    pLayout->addWidget(m_pOtherLesson);
    pLayout->addWidget(m_pPractice);
    pLayout->addWidget(m_pPracticeNote);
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

    // Next lesson is enabled only when the limits were met and the lesson was not a practice
    // lesson, so limits met after a practice still leave it off.
    m_pNextLesson->setEnabled(m_bLimitsMet && !m_bPracticeEnded);
    // Setting m_nChoice to 1 preselects the same lesson in both cases where next lesson is off;
    // when the limits were met without practice, m_nChoice keeps its value, 0 by default, so next
    // lesson is checked.
    if (m_bPracticeEnded) {
        m_strMessage = QStringLiteral("Die Übung ist beendet. Eine Übung schließt keine Lektion ab: Um weiterzukommen, "
                                      "schreiben Sie die Lektion selbst.");
        m_nChoice = 1;
    } else if (m_bLimitsMet) {
        m_strMessage = TvkString(223);
    } else {
        m_strMessage = TvkString(224);
        m_nChoice = 1;
    }
    // A non-empty note disables the practice choice and appears beneath it, indented by its
    // 22-pixel left margin.
    m_pPractice->setEnabled(m_strPracticeNote.isEmpty());
    m_pPracticeNote->setText(m_strPracticeNote);
    m_pPracticeNote->setVisible(!m_strPracticeNote.isEmpty());
    // Pushes m_strMessage and the preselected choice into the widgets.
    UpdateData(false);
}

void CPropPageLessonEnd::SetPractice(bool bPracticeEnded, const QString& strNote)
{
    m_bPracticeEnded = bPracticeEnded;
    m_strPracticeNote = strNote;
}

bool CPropPageLessonEnd::UpdateData(bool bSave)
{
    QRadioButton* radios[] = {m_pNextLesson, m_pSameLesson, m_pOtherLesson, m_pPractice};
    if (bSave) {
        // If no button is checked, m_nChoice keeps its previous value.
        for (int i = 0; i < 4; ++i)
            if (radios[i]->isChecked())
                m_nChoice = i;
    } else {
        m_pMessage->setText(m_strMessage);
        // A choice outside 0 to 3 leaves the buttons as they are.
        if (m_nChoice >= 0 && m_nChoice < 4)
            radios[m_nChoice]->setChecked(true);
    }
    return true;
}

void CPropPageLessonEnd::keyPressEvent(QKeyEvent* pEvent)
{
    // F10 shows the results after the typing as it does during it.
    if (pEvent->key() == Qt::Key_F10 && pEvent->modifiers() == Qt::NoModifier) {
        // Returning here keeps the base class from also handling F10; any other key, or F10 with a
        // modifier, goes on to it.
        emit ResultsRequested();
        return;
    }
    CtvkFramePage::keyPressEvent(pEvent);
}
