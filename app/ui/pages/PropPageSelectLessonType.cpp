/*
 * The page lets the student choose what to type through three exclusive radio buttons: an existing
 * lesson series picked from a combo, a new series, or a text file. OnSetActive refills the combo
 * from the record's m_arrDataLessons, sorted by name, with each item holding that series' index in
 * the list, and preselects the record's selected series. ShowSeriesInfo then fills the read-only
 * box for whichever series is current. OnNext saves the radio choice through UpdateData and acts
 * on the record for that choice. It then jumps the sheet to the page that LessonTypeNextPage
 * returns for the choice and m_nMode.
 */
#include "app/ui/pages/PropPageSelectLessonType.h"

#include "common/Log.h"
#include "lessons/LessonSelectionRules.h"
#include "app/ui/pages/PageLayout.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/tvkFrameSheet.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

CPropPageSelectLessonType::CPropPageSelectLessonType(CDataUserInfo& record, int nMode,
                                                     const QImage* pHeaderPicture, unsigned nTitleId,
                                                     const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(TvkString(nTitleId), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_nMode(nMode)
    , m_record(record)
{
    FitPageToTitle(this, nTitleId, pHeaderPicture);
    auto* pLayout = new QVBoxLayout(Body());
    pLayout->setContentsMargins(24, 16, 24, 8);
    m_pRadioExisting = new QRadioButton(QStringLiteral("Eine bereits erstellte Lektion auswählen."), Body());
    m_pRadioExisting->setObjectName(QStringLiteral("radioExistingSeries"));
    m_pRadioNew = new QRadioButton(QStringLiteral("Neue Lektion erstellen."), Body());
    m_pRadioNew->setObjectName(QStringLiteral("radioNewSeries"));
    m_pRadioTextFile = new QRadioButton(QStringLiteral("Textdatei benutzen"), Body());
    m_pRadioTextFile->setObjectName(QStringLiteral("radioTextFile"));
    // The group makes the three radios exclusive, and its ids 0, 1 and 2 are the same values
    // UpdateData maps to and from m_nChoice.
    auto* pGroup = new QButtonGroup(this);
    pGroup->addButton(m_pRadioExisting, 0);
    pGroup->addButton(m_pRadioNew, 1);
    pGroup->addButton(m_pRadioTextFile, 2);

    m_ctrlNameOfLessons = new QComboBox(Body());
    m_ctrlNameOfLessons->setObjectName(QStringLiteral("comboNameOfLessons"));
    m_pEditInfo = new QPlainTextEdit(Body());
    m_pEditInfo->setObjectName(QStringLiteral("editSeriesInfo"));
    m_pEditInfo->setReadOnly(true);
    m_pEditInfo->setMaximumHeight(80);

    pLayout->addWidget(m_pRadioExisting);
    auto* pGrid = new QGridLayout();
    pGrid->setContentsMargins(24, 4, 0, 8);
    pGrid->addWidget(new QLabel(QStringLiteral("Lektionstyp:"), Body()), 0, 0);
    pGrid->addWidget(m_ctrlNameOfLessons, 0, 1);
    pGrid->addWidget(m_pEditInfo, 1, 1);
    pGrid->setColumnStretch(1, 1);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(m_pRadioNew);
    pLayout->addSpacing(6);
    pLayout->addWidget(m_pRadioTextFile);
    pLayout->addStretch(1);

    // Every index change, by the user or by code, refreshes the info box. The exception is
    // OnSetActive's refill, which blocks this signal and calls ShowSeriesInfo once afterwards.
    connect(m_ctrlNameOfLessons, &QComboBox::currentIndexChanged, this, [this] { ShowSeriesInfo(); });
    // This pushes the initial m_nChoice of 0 to the radios, so "existing series" starts checked.
    UpdateData(false);
}

void CPropPageSelectLessonType::OnSetActive()
{
    // The series by name, as a sorted list shows them; item data: index in the record's list.
    QSignalBlocker blocker(m_ctrlNameOfLessons);
    // While the blocker lives, clear(), addItem() and setCurrentIndex() emit no
    // currentIndexChanged, so ShowSeriesInfo does not run on half-filled lists.
    m_ctrlNameOfLessons->clear();
    std::vector<int> arrOrder;
    for (size_t i = 0; i < m_record.m_arrDataLessons.size(); ++i)
        arrOrder.push_back(static_cast<int>(i));
    // The sort is case-insensitive and stable, so equal names keep the record's order. For
    // example, the names "b", "A", "a" at indices 0, 1, 2 end up in the order 1, 2, 0.
    std::stable_sort(arrOrder.begin(), arrOrder.end(), [this](int a, int b) {
        return QStringFromCp1250(m_record.m_arrDataLessons[a].m_strLessonsName)
                   .compare(QStringFromCp1250(m_record.m_arrDataLessons[b].m_strLessonsName), Qt::CaseInsensitive) < 0;
    });
    for (int nSeries : arrOrder) {
        const int nCount = m_ctrlNameOfLessons->count();
        m_ctrlNameOfLessons->addItem(QStringFromCp1250(m_record.m_arrDataLessons[nSeries].m_strLessonsName), nSeries);
        // An add counts as failed when the item count did not grow by exactly one; the failure is
        // only logged, and the loop goes on.
        if (m_ctrlNameOfLessons->count() != nCount + 1)
            WriteToAppLog(1, kLogTypingTutorial,
                          "CPropPageSelectLessonType::OnSetActive m_ctrlNameOfLessons.AddString failed");
    }
    // The default is the first item, or -1 when the record has no series. The record's selected
    // series wins when findData locates its index among the item data.
    int nItem = m_ctrlNameOfLessons->count() > 0 ? 0 : -1;
    if (m_record.m_nSelectedDataLessonsIndex >= 0) {
        const int nFound = m_ctrlNameOfLessons->findData(m_record.m_nSelectedDataLessonsIndex);
        if (nFound >= 0)
            nItem = nFound;
    }
    m_ctrlNameOfLessons->setCurrentIndex(nItem);
    // Unblocking must come before the explicit ShowSeriesInfo call: the blocked setCurrentIndex
    // sent no signal, and later user changes must be heard again.
    blocker.unblock();
    ShowSeriesInfo();
    CtvkFramePage::OnSetActive();
}

void CPropPageSelectLessonType::ShowSeriesInfo()
{
    const int nItem = m_ctrlNameOfLessons->currentIndex();
    // With no current item, the box keeps whatever text it already had.
    if (nItem < 0)
        return;
    const int nSeries = m_ctrlNameOfLessons->itemData(nItem).toInt();
    // Item data outside the record's list leaves the box unchanged instead of indexing out of
    // range.
    if (nSeries < 0 || nSeries >= static_cast<int>(m_record.m_arrDataLessons.size()))
        return;
    const CDataLessons& series = m_record.m_arrDataLessons[static_cast<size_t>(nSeries)];
    // The first line is one of two strings chosen by the series' frequency-priority flag. The
    // second is string 140 filled with SumOfTries for the series. Each line ends in CRLF.
    m_strInfo = TvkString(series.m_bUseFrequencyPriority ? 138 : 139) + QStringLiteral("\r\n") +
                TvkStringFormat(140, QString::number(SumOfTries(series))) + QStringLiteral("\r\n");
    m_pEditInfo->setPlainText(m_strInfo);
}

bool CPropPageSelectLessonType::UpdateData(bool bSave)
{
    if (bSave) {
        // A checked "new" radio gives 1 and a checked text-file radio gives 2. Any other state,
        // including none checked, gives 0.
        m_nChoice = m_pRadioNew->isChecked() ? 1 : m_pRadioTextFile->isChecked() ? 2 : 0;
        m_strNameOfLessons = m_ctrlNameOfLessons->currentText();
    } else {
        m_pRadioExisting->setChecked(m_nChoice == 0);
        m_pRadioNew->setChecked(m_nChoice == 1);
        m_pRadioTextFile->setChecked(m_nChoice == 2);
    }
    return true;
}

void CPropPageSelectLessonType::OnNext()
{
    UpdateData(true);
    if (m_nChoice == kChoiceExistingSeries) {
        const int nItem = m_ctrlNameOfLessons->currentIndex();
        // With no current item, -1 goes to SelectExistingSeries. Any false result shows message
        // 141, logs the failure and leaves the student on the page.
        const int nSeries = nItem >= 0 ? m_ctrlNameOfLessons->itemData(nItem).toInt() : -1;
        if (!SelectExistingSeries(m_record, nSeries)) {
            TvkMessage(this, 141, QMessageBox::Critical);
            WriteToAppLog(1, kLogTypingTutorial,
                          "CPropPageSelectLessonType::OnBnClickedNextStep there is not lesson for selection!");
            return;
        }
    } else if (m_nChoice == kChoiceNewSeries) {
        // Only the new-series choice touches this flag; the text-file choice leaves the record as
        // it was.
        m_record.m_bNewLessonSeries = 1;
    }
    // The sheet jumps straight to a computed page instead of the base OnNext, so the following
    // page depends on both the choice and the wizard mode.
    if (GetSheet())
        GetSheet()->SetActivePage(LessonTypeNextPage(m_nChoice, m_nMode));
}
