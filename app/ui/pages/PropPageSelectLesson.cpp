#include "app/ui/pages/PropPageSelectLesson.h"

#include "lessons/LessonSelectionRules.h"
#include "app/ui/pages/PageLayout.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/tvkFrameSheet.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
struct SColumn
{
    unsigned nHeaderId;
    int nWidth;
};
// The last try's date and time need more than the 80 pixels of the other number columns.
constexpr SColumn kColumns[9] = {{131, 80}, {132, 300}, {133, 80}, {134, 80}, {135, 80},
                                 {136, 80}, {161, 130}, {163, 80}, {162, 80}};

// The width a header section needs so that its longest word is not cut when the header
// wraps onto several lines.
int HeaderWordWidth(const QHeaderView* pHeader, const QString& strText)
{
    const QFontMetrics fm(pHeader->font());
    int nWord = 0;
    for (const QString& word : strText.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        nWord = std::max(nWord, fm.horizontalAdvance(word));
    const int nMargin = pHeader->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, pHeader);
    return nWord + 2 * nMargin + 6;
}

// The height of a header section of the given width, its text wrapped at blanks.
int HeaderHeight(const QHeaderView* pHeader, const QString& strText, int nWidth)
{
    const QFontMetrics fm(pHeader->font());
    const int nMargin = pHeader->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, pHeader);
    const QRect text = fm.boundingRect(QRect(0, 0, std::max(1, nWidth - 2 * nMargin - 6), 10000),
                                       Qt::TextWordWrap, strText);
    return text.height() + 2 * nMargin + 4;
}
// The lesson list: as large as its columns want where the screen has the room, but able to
// shrink to its header and a few rows (it scrolls itself), so that on a small screen or at a
// large scale the page needs no scroll bar of its own and "Lektion überspringen" stays in view.
class CLessonTable : public QTableWidget
{
public:
    CLessonTable(int nRows, int nColumns, QWidget* pParent) : QTableWidget(nRows, nColumns, pParent) {}
    QSize sizeHint() const override { return QSize(740, 280); }
    QSize minimumSizeHint() const override
    {
        const int nRow = verticalHeader()->defaultSectionSize();
        return QSize(240, horizontalHeader()->minimumHeight() + 2 * nRow + 2 * frameWidth() +
                              horizontalScrollBar()->sizeHint().height());
    }
};
} // namespace

CPropPageSelectLesson::CPropPageSelectLesson(CDataUserInfo& record, const QImage* pHeaderPicture,
                                             unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent)
    : CtvkFramePage(TvkString(nTitleId), pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_record(record)
{
    FitPageToTitle(this, nTitleId, pHeaderPicture);
    auto* pLayout = new QVBoxLayout(Body());
    pLayout->setContentsMargins(12, 10, 12, 4);
    pLayout->addWidget(new QLabel(QStringLiteral("Wählen Sie die Lektion, mit der Sie fortfahren möchten:"), Body()));
    m_pListLessons = new CLessonTable(0, 9, Body());
    m_pListLessons->setObjectName(QStringLiteral("listLessons"));
    m_pListLessons->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pListLessons->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pListLessons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pListLessons->setShowGrid(true);
    m_pListLessons->setWordWrap(false);
    m_pListLessons->verticalHeader()->hide();
    m_pListLessons->horizontalHeader()->setHighlightSections(false);
    // The narrow columns wrap their long headers onto several lines.
    m_pListLessons->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
    m_pListLessons->horizontalHeader()->setMinimumHeight(m_pListLessons->fontMetrics().height() * 4 + 8);
    m_pListLessons->verticalHeader()->setDefaultSectionSize(m_pListLessons->fontMetrics().height() + 8);
    m_pListLessons->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pListLessons->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    pLayout->addWidget(m_pListLessons, 1);
    m_pButtonSkip = new QPushButton(QStringLiteral("&Lektion überspringen"), Body());
    m_pButtonSkip->setObjectName(QStringLiteral("buttonSkipLesson"));
    pLayout->addWidget(m_pButtonSkip, 0, Qt::AlignLeft);

    connect(m_pButtonSkip, &QPushButton::clicked, this, [this] { OnSkipLesson(); });
    connect(m_pListLessons, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!m_pListLessons->selectedItems().isEmpty())
            OnNext();
    });
}

void CPropPageSelectLesson::OnInitDialog()
{
    m_bFinalStep = true;
    CtvkFramePage::OnInitDialog();
    QStringList arrHeaders;
    QHeaderView* pHeader = m_pListLessons->horizontalHeader();
    int nHeaderHeight = pHeader->minimumHeight();
    for (int i = 0; i < 9; ++i) {
        arrHeaders << TvkString(kColumns[i].nHeaderId);
        // Wide enough for the longest word of the header ("Geschwindigkeitslimit"), and the
        // header high enough for the lines it wraps onto.
        const int nWidth = std::max(kColumns[i].nWidth, HeaderWordWidth(pHeader, arrHeaders[i]));
        m_pListLessons->setColumnWidth(i, nWidth);
        nHeaderHeight = std::max(nHeaderHeight, HeaderHeight(pHeader, arrHeaders[i], nWidth));
    }
    pHeader->setMinimumHeight(nHeaderHeight);
    m_pListLessons->setHorizontalHeaderLabels(arrHeaders);
    for (int i = 0; i < 9; ++i) {
        // The whole header also shows as a tooltip.
        if (QTableWidgetItem* pHeader = m_pListLessons->horizontalHeaderItem(i))
            pHeader->setToolTip(arrHeaders[i]);
    }
}

void CPropPageSelectLesson::AddLessonRow(int nLesson)
{
    std::array<std::string, 9> arrColumns;
    if (!LessonRowTexts(m_record.m_dataLessons, nLesson, arrColumns))
        return;
    const int nRow = m_pListLessons->rowCount();
    m_pListLessons->insertRow(nRow);
    for (int i = 0; i < 9; ++i) {
        auto* pItem = new QTableWidgetItem(QStringFromCp1250(arrColumns[static_cast<size_t>(i)]));
        pItem->setData(Qt::UserRole, nLesson);
        if (i == 1)
            pItem->setToolTip(pItem->text());
        m_pListLessons->setItem(nRow, i, pItem);
    }
}

void CPropPageSelectLesson::SelectRow(int nRow)
{
    m_pListLessons->selectRow(nRow);
    m_pListLessons->setCurrentCell(nRow, 0);
    m_pListLessons->scrollToItem(m_pListLessons->item(nRow, 0));
}

void CPropPageSelectLesson::OnSetActive()
{
    m_record.m_dataLessons.m_nSelectedLessonIndex = 0;
    m_pListLessons->setRowCount(0);
    const int nLast = LastOfferedLesson(m_record.m_dataLessons);
    for (int j = 0; j <= nLast; ++j)
        AddLessonRow(j);
    if (m_pListLessons->rowCount() == 0) {
        TvkMessage(this, 146, QMessageBox::Critical);
    } else {
        SelectRow(m_pListLessons->rowCount() - 1);
        m_pListLessons->verticalScrollBar()->setValue(m_pListLessons->verticalScrollBar()->maximum());
    }
    CtvkFramePage::OnSetActive();
}

void CPropPageSelectLesson::OnSkipLesson()
{
    if (TvkMessage(this, 147, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const int nRows = m_pListLessons->rowCount();
    if (nRows == 0) {
        TvkMessage(this, 146, QMessageBox::Critical);
        return;
    }
    if (nRows >= static_cast<int>(m_record.m_dataLessons.m_arrDataLessonParameters.size())) {
        TvkMessage(this, 148, QMessageBox::NoIcon);
        return;
    }
    AddLessonRow(nRows);
    SelectRow(nRows);
    m_pListLessons->setFocus();
}

int CPropPageSelectLesson::GetSelectedLesson() const
{
    return m_record.m_dataLessons.m_nSelectedLessonIndex;
}

void CPropPageSelectLesson::OnNext()
{
    const QList<QTableWidgetItem*> arrSelected = m_pListLessons->selectedItems();
    if (arrSelected.isEmpty()) {
        TvkMessage(this, 145, QMessageBox::Warning);
        return;
    }
    m_record.m_dataLessons.m_nSelectedLessonIndex = arrSelected.first()->data(Qt::UserRole).toInt();
    if (GetSheet())
        GetSheet()->EndSheet(QDialog::Accepted);
}
