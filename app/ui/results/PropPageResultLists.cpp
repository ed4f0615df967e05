/*
 * Implements the sortable result lists. The constructor lays out a read-only table from an
 * SResultList, sizes each column from its header, sorts the rows once and calls Fill. Header
 * clicks reach OnHeaderClick: left clicks come through sectionClicked and right clicks through the
 * event filter on the header viewport. OnHeaderClick updates m_sort, re-sorts the rows of m_list
 * and refills the table. Fill rebuilds every item, turning stored cells into display text with
 * ResultCellText, which decodes the marks for characters outside the code page. The three pages at
 * the end only choose the caption, the list builder and the note.
 */
#include "app/ui/results/PropPageResultLists.h"

#include "app/TypingKeyboard.h"
#include "resources/tastino/TastinoStrings.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kHeaderPadding = 28; // room for the margins and the sort arrow
constexpr int kCellPadding = 16;
// Cell text wider than this is cut in the column and shown whole in a tooltip.
constexpr int kMaxColumnWidth = 220;

// A header text that is wider than its column breaks at the blank nearest its middle.
QString WrappedHeader(const QString& strText, const QFontMetrics& metrics, int nWidth)
{
    // A header that fits is kept. Otherwise the blank nearest the middle is chosen, the first one
    // on a tie: for a 17-character header with blanks at 6 and 10 (middle 8), both are 2 away, so
    // the break goes at 6.
    if (metrics.horizontalAdvance(strText) + kHeaderPadding <= nWidth)
        return strText;
    int nBest = -1;
    for (int i = 0; i < strText.size(); ++i)
        if (strText[i] == QLatin1Char(' ') && (nBest < 0 || qAbs(i - strText.size() / 2) < qAbs(nBest - strText.size() / 2)))
            nBest = i;
    // A header without blanks stays on one line, even when it is wider than the column.
    if (nBest < 0)
        return strText;
    return strText.left(nBest) + QLatin1Char('\n') + strText.mid(nBest + 1);
}

// Returns the width of the widest line, so a wrapped header is measured by its longer part.
int WidestLine(const QString& strText, const QFontMetrics& metrics)
{
    int nWidest = 0;
    for (const QString& line : strText.split(QLatin1Char('\n')))
        nWidest = qMax(nWidest, metrics.horizontalAdvance(line));
    return nWidest;
}

} // namespace

namespace {

// The character written after kCharOutsideCodePage at nAt (hex digits and ';'), 0 when the cell
// does not know it; nEnd: the last byte of the mark.
char32_t OutsideCharacterAt(const std::string& strCell, size_t nAt, size_t& nEnd)
{
    // nEnd stays at the mark when parsing fails, so callers resume just after the mark byte.
    nEnd = nAt;
    const size_t nSemicolon = strCell.find(';', nAt + 1);
    // The mark needs 1 to 8 hex digits before its semicolon. For example, a mark at 3 with its
    // semicolon at 8 leaves the four digits at 4..7.
    if (nSemicolon == std::string::npos || nSemicolon == nAt + 1 || nSemicolon > nAt + 9)
        return 0;
    bool bOk = false;
    const uint nCode = QByteArray::fromStdString(strCell.substr(nAt + 1, nSemicolon - nAt - 1)).toUInt(&bOk, 16);
    // Zero, and anything above the largest Unicode code point 0x10FFFF, counts as unknown.
    if (!bOk || nCode == 0 || nCode > 0x10FFFF)
        return 0;
    nEnd = nSemicolon;
    return nCode;
}

} // namespace

QString ResultCellText(const std::string& strCell)
{
    QString text;
    size_t nStart = 0;
    for (size_t i = strCell.find(kCharOutsideCodePage); i != std::string::npos;
         i = strCell.find(kCharOutsideCodePage, nStart)) {
        text += QStringFromCp1250(strCell.substr(nStart, i - nStart));
        size_t nEnd = i;
        const char32_t ch = OutsideCharacterAt(strCell, i, nEnd);
        text += ch ? QString::fromUcs4(&ch, 1) : QString::fromLatin1(kOutsideCodePageName);
        nStart = nEnd + 1;
    }
    // Converts the rest after the last mark, or the whole cell when it has no mark.
    return text + QStringFromCp1250(strCell.substr(std::min(nStart, strCell.size())));
}

bool HasUnknownOutsideCharacter(const SResultList& list)
{
    for (const ResultRow& row : list.m_arrRows)
        for (const std::string& cell : row)
            for (size_t i = cell.find(kCharOutsideCodePage); i != std::string::npos;
                 i = cell.find(kCharOutsideCodePage, i + 1)) {
                size_t nEnd = i;
                if (!OutsideCharacterAt(cell, i, nEnd))
                    return true;
            }
    return false;
}

CPropPageResultList::CPropPageResultList(const QString& strCaption, SResultList list, const QImage* pHeaderPicture,
                                         unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent,
                                         const QString& strNote)
    : CtvkFramePage(strCaption, pHeaderPicture, nTitleId, strHelpTopic, pParent)
    , m_list(std::move(list))
{
    QWidget* pBody = Body();
    m_pList = new QTableWidget(pBody);
    m_pList->setObjectName(QStringLiteral("listResults"));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setShowGrid(true);
    m_pList->setWordWrap(false);
    m_pList->verticalHeader()->hide();
    // The row height is the font height plus a small margin, set as the default section size.
    m_pList->verticalHeader()->setDefaultSectionSize(m_pList->fontMetrics().height() + 6);

    QHeaderView* pHeader = m_pList->horizontalHeader();
    pHeader->setSortIndicatorShown(true);
    pHeader->setSectionsClickable(true);
    pHeader->setHighlightSections(false);
    pHeader->setStretchLastSection(false);
    const QFontMetrics metrics(pHeader->font());
    m_pList->setColumnCount(static_cast<int>(m_list.m_arrColumns.size()));
    for (int c = 0; c < m_pList->columnCount(); ++c) {
        const SResultColumn& column = m_list.m_arrColumns[static_cast<size_t>(c)];
        // Wrapping is decided against the column's stored width, before the base width may grow to
        // fit the header.
        const QString strHeader = WrappedHeader(TvkString(column.m_nHeaderId), metrics, column.m_nWidth);
        auto* pItem = new QTableWidgetItem(strHeader);
        pItem->setTextAlignment((column.m_bRightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        m_pList->setHorizontalHeaderItem(c, pItem);
        // The base width is the larger of the column's width and the widest header line plus
        // padding; Fill never makes a column narrower than this.
        m_arrBaseWidths.append(qMax(column.m_nWidth, WidestLine(strHeader, metrics) + kHeaderPadding));
        m_pList->setColumnWidth(c, m_arrBaseWidths.last());
    }
    // Left clicks come as section clicks; right clicks are caught on the header's viewport.
    connect(pHeader, &QHeaderView::sectionClicked, this, [this](int nColumn) { OnHeaderClick(nColumn, true); });
    // The filter receives the viewport's events, and eventFilter turns a right-button release
    // there into OnHeaderClick.
    pHeader->viewport()->installEventFilter(this);

    auto* pLayout = new QVBoxLayout(pBody);
    pLayout->setContentsMargins(12, 10, 12, 4);
    pLayout->addWidget(m_pList, 1);
    QString strNoteShown = strNote;
    // The code-page note goes on its own line after strNote, or stands alone when strNote is
    // empty. The label is created only when some note text remains.
    if (HasUnknownOutsideCharacter(m_list)) // stored tries know such a character only as wrong
        strNoteShown += (strNoteShown.isEmpty() ? QString() : QStringLiteral("\n")) +
                        QStringFromCp1250(kOutsideCodePageNote);
    if (!strNoteShown.isEmpty()) {
        m_pNote = new QLabel(strNoteShown, pBody);
        m_pNote->setObjectName(QStringLiteral("labelCounted"));
        m_pNote->setWordWrap(true);
        pLayout->addWidget(m_pNote);
    }

    // The first order: descending by the initial column, as the header's arrow shows it.
    SortResultListInitially(m_list);
    m_sort.m_nColumn = m_list.m_nInitialColumn;
    m_sort.m_bAscending = false;
    Fill();
}

void CPropPageResultList::OnHeaderClick(int nColumn, bool bLeftButton)
{
    // logicalIndexAt yields -1 outside any section, so a right click beside the headers does
    // nothing.
    if (nColumn < 0 || nColumn >= static_cast<int>(m_list.m_arrColumns.size()))
        return;
    m_sort.OnHeaderClick(nColumn, bLeftButton);
    // Sorts by the column that m_sort now holds, using the compare function of the clicked column;
    // Fill then rebuilds the table from scratch.
    SortResultRows(m_list.m_arrRows, m_sort.m_nColumn, m_sort.m_bAscending,
                   m_list.m_arrColumns[static_cast<size_t>(nColumn)].m_compare);
    Fill();
}

bool CPropPageResultList::eventFilter(QObject* pObject, QEvent* pEvent)
{
    QHeaderView* pHeader = m_pList->horizontalHeader();
    if (pObject == pHeader->viewport() && pEvent->type() == QEvent::MouseButtonRelease) {
        auto* pMouse = static_cast<QMouseEvent*>(pEvent);
        // Only right-button releases are consumed. Every other event, including left clicks, goes
        // on to the base filter, so sectionClicked still fires.
        if (pMouse->button() == Qt::RightButton) {
            OnHeaderClick(pHeader->logicalIndexAt(pMouse->position().toPoint()), false);
            return true;
        }
    }
    return CtvkFramePage::eventFilter(pObject, pEvent);
}

void CPropPageResultList::Fill()
{
    m_pList->setRowCount(static_cast<int>(m_list.m_arrRows.size()));
    for (int r = 0; r < m_pList->rowCount(); ++r) {
        const ResultRow& row = m_list.m_arrRows[static_cast<size_t>(r)];
        for (int c = 0; c < m_pList->columnCount(); ++c) {
            // A row shorter than the column count gets empty cells for its missing columns.
            const std::string strCell = static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : std::string();
            auto* pItem = new QTableWidgetItem(ResultCellText(strCell));
            pItem->setTextAlignment((m_list.m_arrColumns[static_cast<size_t>(c)].m_bRightAligned ? Qt::AlignRight
                                                                                                  : Qt::AlignLeft) |
                                    Qt::AlignVCenter);
            m_pList->setItem(r, c, pItem);
        }
    }
    // Wide enough for every cell (a very long list of wrong keystrokes is cut; its tooltip has it all).
    const QFontMetrics cellMetrics(m_pList->font());
    for (int c = 0; c < m_pList->columnCount(); ++c) {
        // Each column starts at its base width and grows to its widest cell, capped at
        // kMaxColumnWidth. A cell needing 300 pixels with padding, in a column of base 80, makes
        // the column 220 wide and gets a tooltip.
        int nWidth = m_arrBaseWidths.value(c);
        for (int r = 0; r < m_pList->rowCount(); ++r) {
            QTableWidgetItem* pItem = m_pList->item(r, c);
            const int nText = cellMetrics.horizontalAdvance(pItem->text()) + kCellPadding;
            if (nText > kMaxColumnWidth)
                pItem->setToolTip(pItem->text());
            nWidth = qMax(nWidth, qMin(nText, kMaxColumnWidth));
        }
        m_pList->setColumnWidth(c, nWidth);
    }
    // The indicator is set after filling so that it reflects m_sort; the table's own sorting is
    // not switched on.
    m_pList->horizontalHeader()->setSortIndicator(m_sort.m_nColumn,
                                                   m_sort.m_bAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

QList<QStringList> CPropPageResultList::ShownRows() const
{
    QList<QStringList> rows;
    for (int r = 0; r < m_pList->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_pList->columnCount(); ++c)
            cells << (m_pList->item(r, c) ? m_pList->item(r, c)->text() : QString());
        rows << cells;
    }
    return rows;
}

// ---------------------------------------------------------------------------------------------

namespace {
SResultList SpeedsOrEmpty(const CDataMainFrame& data, const CDataLessonResults* pResults)
{
    // Without results, the list is built from a default-constructed CDataLessonResults, so the
    // page is built the same way either way.
    return pResults ? ListSpeedsFigures(data, *pResults) : ListSpeedsFigures(data, CDataLessonResults());
}
SResultList ErrorsOrEmpty(const CDataMainFrame& data, const CDataLessonResults* pResults)
{
    // The error list handles a missing result set the same way as the speed list.
    return pResults ? ListErrorsFigures(data, *pResults) : ListErrorsFigures(data, CDataLessonResults());
}
} // namespace

CPropPageListSpeeds::CPropPageListSpeeds(const CDataMainFrame& data, const CDataLessonResults* pResults,
                                         const QImage* pHeaderPicture, unsigned nTitleId,
                                         const QString& strHelpTopic, QWidget* pParent)
    : CPropPageResultList(QStringLiteral("Geschwindigkeit der Zeichen"), SpeedsOrEmpty(data, pResults),
                          pHeaderPicture, nTitleId, strHelpTopic, pParent)
{
}

CPropPageListErrors::CPropPageListErrors(const CDataMainFrame& data, const CDataLessonResults* pResults,
                                         const QImage* pHeaderPicture, unsigned nTitleId,
                                         const QString& strHelpTopic, QWidget* pParent)
    : CPropPageResultList(QStringLiteral("Fehlerzeichen"), ErrorsOrEmpty(data, pResults), pHeaderPicture,
                          nTitleId, strHelpTopic, pParent, TvkString(431))
{
}

CPropPageListFingers::CPropPageListFingers(const CDataMainFrame& data, const QImage* pHeaderPicture,
                                           unsigned nTitleId, const QString& strHelpTopic, QWidget* pParent,
                                           const CTypingKeyboard* pKeyboard)
    : CPropPageResultList(QStringLiteral("Geschwindigkeit und Fehlerrate der Finger"),
                          ListFingersFigures(data, pKeyboard), pHeaderPicture, nTitleId, strHelpTopic, pParent,
                          pKeyboard ? TvkString(432) : QString())
{
}
