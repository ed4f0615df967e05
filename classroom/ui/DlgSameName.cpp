/*
 * Shows the class records that share one log-in name in a seven-column table and lets the teacher
 * rename one of them aside through the data store. Each row pairs the record's own summary with
 * file-system facts read from the record's file. The constructor builds the widgets and calls
 * Fill, which rebuilds every row from m_rows. SetAside removes an entry from m_rows only after the
 * store succeeds, then calls Fill again, so table rows and m_rows stay index for index. m_bChanged
 * records that the class on disk no longer matches what the caller read.
 */
#include "classroom/ui/DlgSameName.h"

#include "common/Cp1250.h"
#include "common/Log.h"
#include "common/ui/ModalHost.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Takes bytes that are already UTF-8; names from records go through Cp1250ToUtf8 first.
QString Utf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A zero time stands for an unknown value and shows as "unbekannt" instead of the epoch start; any
// other value is formatted in local time.
QString When(std::time_t t)
{
    return t ? QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
             : QStringLiteral("unbekannt");
}

} // namespace

CDlgSameName::CDlgSameName(CDataStore& store, const std::string& strFolder, std::vector<SClassRow> rows,
                           QWidget* pParent)
    : QDialog(pParent), m_store(store), m_strFolder(strFolder), m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("CDlgSameName"));
    // The title takes the user name from the first row, since all rows share it; with no rows it
    // shows an empty name.
    const QString strName = m_rows.empty() ? QString() : Utf8(Cp1250ToUtf8(m_rows.front().m_summary.m_strUserName));
    setWindowTitle(QStringLiteral("Gleicher Anmeldename: %1").arg(strName));

    auto* pText = new QLabel(
        QStringLiteral("Diese Dateien tragen denselben Anmeldenamen. Solange es mehr als eine ist, kann sich "
                       "mit diesem Namen niemand anmelden.\nLegen Sie die Datei beiseite, die nicht dem Schüler "
                       "gehört (Besitzer, Anlegezeit und Versuche helfen bei der Entscheidung). Sie wird "
                       "umbenannt, nicht gelöscht."),
        this);
    pText->setWordWrap(true);

    m_pFiles = new QTableWidget(this);
    m_pFiles->setObjectName(QStringLiteral("tableFiles"));
    m_pFiles->setColumnCount(7);
    m_pFiles->setHorizontalHeaderLabels({QStringLiteral("Datei"), QStringLiteral("Name"),
                                         QStringLiteral("Angelegt"), QStringLiteral("Geändert"),
                                         QStringLiteral("Besitzer"), QStringLiteral("Größe [Bytes]"),
                                         QStringLiteral("Versuche")});
    m_pFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pFiles->verticalHeader()->setVisible(false);
    m_pFiles->horizontalHeader()->setStretchLastSection(true);

    m_pAside = new QPushButton(QStringLiteral("&Beiseitelegen"), this);
    m_pAside->setObjectName(QStringLiteral("buttonAside"));
    // The row comes from the table's current row, which is -1 when nothing is selected; SetAside
    // rejects that.
    connect(m_pAside, &QPushButton::clicked, this, [this] { SetAside(m_pFiles->currentRow()); });
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    pButtons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    pButtons->addButton(m_pAside, QDialogButtonBox::ActionRole);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pText);
    pLayout->addWidget(m_pFiles);
    pLayout->addWidget(pButtons);
    Fill();
    resize(900, 320);
}

void CDlgSameName::Fill()
{
    std::string folder = m_strFolder;
    // Appends a slash so the system name joins to a path, e.g. "/data" and "x" give "/data/x"; an
    // empty folder stays empty and the bare file name is used.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    m_pFiles->setRowCount(static_cast<int>(m_rows.size()));
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        const SClassRow& row = m_rows[static_cast<size_t>(i)];
        SRecordFileFacts facts;
        // When the facts cannot be read, the four file-system columns stay blank while file, name
        // and tries still show.
        const bool bFacts = ReadRecordFileFacts(folder + row.m_strSystemName, facts);
        const QString cells[] = {
            Utf8(row.m_strSystemName),
            Utf8(Cp1250ToUtf8(row.m_summary.m_strFullName)),
            bFacts ? When(facts.m_tCreated) : QString(),
            bFacts ? When(facts.m_tModified) : QString(),
            bFacts ? Utf8(facts.m_strOwner) : QString(),
            bFacts ? QString::number(facts.m_nSize) : QString(),
            QString::number(row.m_summary.m_nTries),
        };
        for (int c = 0; c < 7; ++c) {
            auto* pItem = new QTableWidgetItem(cells[c]);
            // Columns 5 and 6, size and tries, are numbers and align right.
            if (c >= 5)
                pItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_pFiles->setItem(i, c, pItem);
        }
    }
    m_pFiles->resizeColumnsToContents();
    // With one record left the name no longer clashes, so the button is disabled and SetAside
    // refuses as well.
    m_pAside->setEnabled(m_rows.size() > 1);
}

bool CDlgSameName::SetAside(int nRow)
{
    // Refuses a row out of range and refuses to set aside the last remaining record: with two rows
    // one may go, and after that nothing more.
    if (nRow < 0 || nRow >= static_cast<int>(m_rows.size()) || m_rows.size() < 2)
        return false;
    // Taken by value so the entry stays intact while the store call and the message use its system
    // name.
    const SClassRow row = m_rows[static_cast<size_t>(nRow)];
    const SStoreResult result = SetRecordAside(m_store, m_strFolder, row.m_strSystemName);
    // On failure the row stays in the table and m_bChanged is left as it was.
    if (!result.Ok()) {
        TvkMessageBox(this, kMsgSetAsideFailed,
                      QStringLiteral("Die Datei %1 kann nicht beiseitegelegt werden.\n\n%2")
                          .arg(Utf8(row.m_strSystemName), QString::fromStdString(result.StudentText())),
                      QMessageBox::Warning);
        return false;
    }
    m_bChanged = true;
    // Erasing and then refilling keeps the table rows and m_rows aligned, so the next currentRow
    // still indexes the right entry.
    m_rows.erase(m_rows.begin() + nRow);
    Fill();
    return true;
}
