/*
 * Builds a read-only, three-tab view of one student from a copy of the user's data: the progress
 * page of the result sheet, a sortable table of per-character figures, and the list of tries in
 * the order StudentTryList returns them. The helpers give every table the same read-only,
 * row-selecting setup and write decimals with a comma. The copy in m_user matters because the
 * progress page is handed its address; the page is a child of the tabs and is destroyed with the
 * dialog, so the pointer stays valid for the page's whole life.
 */
#include "classroom/ui/DlgStudent.h"

#include "app/ResultFigures.h"
#include "app/ui/results/PropPageProgress.h"
#include "classroom/StudentFigures.h"
#include "common/Cp1250.h"
#include "data/UserLoginRules.h"
#include "resources/tastino/TastinoImages.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Record strings are held in code page 1250 and are converted to UTF-8 before becoming a QString.
QString Text(const std::string& strCp1250)
{
    return QString::fromStdString(Cp1250ToUtf8(strCp1250));
}

// Sorting is switched off here so rows can be filled by index; a caller that wants sorting turns
// it on after filling, as the character table does.
QTableWidget* MakeTable(QWidget* pParent, const char* pszName, const QStringList& headers)
{
    auto* pTable = new QTableWidget(pParent);
    pTable->setObjectName(QString::fromLatin1(pszName));
    pTable->setColumnCount(static_cast<int>(headers.size()));
    pTable->setHorizontalHeaderLabels(headers);
    pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    pTable->verticalHeader()->setVisible(false);
    pTable->horizontalHeader()->setStretchLastSection(true);
    pTable->setSortingEnabled(false);
    return pTable;
}

// bNumber right-aligns the cell; the table takes ownership of the new item.
void SetCell(QTableWidget* pTable, int nRow, int nColumn, const QString& strText, bool bNumber = false)
{
    auto* pItem = new QTableWidgetItem(strText);
    if (bNumber)
        pItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pTable->setItem(nRow, nColumn, pItem);
}

QString Number(double f, int nDecimals)
{
    return QString::number(f, 'f', nDecimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

CDlgStudent::CDlgStudent(const CDataUserInfo& user, QWidget* pParent)
    : QDialog(pParent), m_user(user)
{
    setObjectName(QStringLiteral("CDlgStudent"));
    std::string strName = user.m_strUserName;
    // The full name is added in brackets only when JoinFullName returns text; otherwise the title
    // shows the bare log-in name.
    if (const std::string full = JoinFullName(user); !full.empty())
        strName += " (" + full + ")";
    // The title is assembled in code page 1250 and converted once.
    setWindowTitle(QStringLiteral("Schüler: %1").arg(Text(strName)));

    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("tabsStudent"));
    // The page receives the address of the member copy, not of the caller's object, so it does not
    // depend on the caller keeping user alive.
    m_pTabs->addTab(new CPropPageProgress(&m_user, TvkHeaderPicture(QStringLiteral("Graph.jpg")), 400,
                                          QStringLiteral("help_main.chm::/klasse.html#schueler"), m_pTabs),
                    QStringLiteral("Verlauf"));

    const std::vector<SCharacterFigure> figures = StudentCharacterFigures(user);
    m_pCharacters = MakeTable(m_pTabs, "tableCharacters",
                              {QStringLiteral("Zeichen"), QStringLiteral("Anzahl"), QStringLiteral("Fehler"),
                               QStringLiteral("Fehlerrate [%]"), QStringLiteral("Mittlere Zeit [ms]")});
    m_pCharacters->setRowCount(static_cast<int>(figures.size()));
    for (int i = 0; i < static_cast<int>(figures.size()); ++i) {
        const SCharacterFigure& f = figures[static_cast<size_t>(i)];
        SetCell(m_pCharacters, i, 0, Text(ResultCharacterName(f.m_ch)));
        SetCell(m_pCharacters, i, 1, QString::number(f.m_nCount), true);
        SetCell(m_pCharacters, i, 2, QString::number(f.m_nErrors), true);
        SetCell(m_pCharacters, i, 3, Number(f.m_fErrorPercent, 2), true);
        SetCell(m_pCharacters, i, 4, Number(f.m_fAverageMs, 0), true);
    }
    // Enabled only after every row is set, because sorting while filling would move rows under the
    // running index i.
    m_pCharacters->setSortingEnabled(true);
    m_pTabs->addTab(m_pCharacters, QStringLiteral("Zeichen"));

    const std::vector<STryListEntry> tries = StudentTryList(user);
    m_pTries = MakeTable(m_pTabs, "tableTries",
                         {QStringLiteral("Datum"), QStringLiteral("Lektionsreihe"), QStringLiteral("Lektion"),
                          QStringLiteral("Dauer [s]"), QStringLiteral("Zeichen"), QStringLiteral("Geschwindigkeit"),
                          QStringLiteral("Fehlerrate [%]"), QStringLiteral("Limits erreicht")});
    m_pTries->setRowCount(static_cast<int>(tries.size()));
    for (int i = 0; i < static_cast<int>(tries.size()); ++i) {
        const STryListEntry& t = tries[static_cast<size_t>(i)];
        const SProgressPoint& p = t.m_point;
        // A try without a valid completion time gets an empty date cell.
        SetCell(m_pTries, i, 0,
                p.m_tmCompleted.IsValid() ? QString::fromStdString(p.m_tmCompleted.Format("%d.%m.%Y %H:%M")) : QString());
        SetCell(m_pTries, i, 1, Text(t.m_strSeries));
        SetCell(m_pTries, i, 2, QString::number(p.m_nLessonNumber), true);
        SetCell(m_pTries, i, 3, QString::number(p.m_nSeconds), true);
        SetCell(m_pTries, i, 4, QString::number(p.m_nCharacters), true);
        SetCell(m_pTries, i, 5, Number(p.m_fSpeed, 1), true);
        SetCell(m_pTries, i, 6, Number(p.m_fErrorPercent, 2), true);
        // The limits column is text and keeps the default left alignment.
        SetCell(m_pTries, i, 7, p.m_bLimitsMet ? QStringLiteral("ja") : QStringLiteral("nein"));
    }
    // Only the try table is fitted to its contents; the character table keeps the default widths
    // with its last column stretched.
    m_pTries->resizeColumnsToContents();
    m_pTabs->addTab(m_pTries, QStringLiteral("Versuche"));

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    pButtons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs);
    pLayout->addWidget(pButtons);
    resize(900, 620);
}
