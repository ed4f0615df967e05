/*
 * Shows a class table read in the background, with search, sorting, export, conflict merging and
 * the opening of single students. The model keeps every read row in sorted order and a list of the
 * positions that match the search. A background task reads rows and conflict files, while a 40 ms
 * timer on the GUI thread reads its atomic progress counters and, once the future is ready, hands
 * the result to Finish. Finish fills the model, the conflict table and the status line in that
 * order. RunKlasse opens the data folder, asks for the teacher login and starts the window with a
 * first refresh.
 */
#include "classroom/ui/ClassOverview.h"

#include "classroom/ui/DlgSameName.h"
#include "classroom/ui/DlgStudent.h"
#include "app/ui/TastinoApp.h"
#include "classroom/ui/DlgTeacherPassword.h"
#include "common/Cp1250.h"
#include "data/ConflictMerge.h"
#include "store/DataStore.h"
#include "store/DataFolder.h"
#include "store/DataFiles.h"
#include "data/UserLoginRules.h"
#include "store/StudentLease.h"
#include "common/Log.h"
#include "common/ProgramPath.h"
#include "common/ui/ModalHost.h"
#include "common/ui/ProgramIcon.h"
#include "common/ui/QtTranslations.h"
#include "resources/tastino/TastinoStrings.h"
#include "wizard/TvkHelp.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <chrono>

namespace {

constexpr const char* kHelpKlasse = "help_main.chm::/klasse.html";

// The explicit length keeps the whole string, embedded zero bytes included.
QString FromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Names in records are 8-bit text; they pass through UTF-8 on the way to QString.
QString FromCp1250(const std::string& s)
{
    return FromUtf8(Cp1250ToUtf8(s));
}

// "20261012_101500" as "12.10.2026 10:15".
QString KeptAt(const std::string& strTime)
{
    // Only the length and the underscore are checked; any other shape is shown as stored.
    if (strTime.size() != 15 || strTime[8] != '_')
        return QString::fromStdString(strTime);
    const std::string t = strTime;
    return QString::fromStdString(t.substr(6, 2) + "." + t.substr(4, 2) + "." + t.substr(0, 4) + " " + t.substr(9, 2) +
                                  ":" + t.substr(11, 2));
}

} // namespace

// --- model ---------------------------------------------------------------------------------

void CClassTableModel::SetRows(std::vector<SClassRow> rows)
{
    // The reset makes views drop indices into the old rows. Sorting comes before Refilter because
    // the visible list holds positions in m_arrAll.
    beginResetModel();
    m_arrAll = std::move(rows);
    SortClassRows(m_arrAll, m_nSortColumn, m_sortOrder == Qt::AscendingOrder);
    Refilter();
    endResetModel();
}

void CClassTableModel::SetSearch(const QString& strSearch)
{
    beginResetModel();
    // The search is trimmed, so a search of only spaces shows every row.
    m_strSearch = strSearch.trimmed().toStdString();
    Refilter();
    endResetModel();
}

void CClassTableModel::Refilter()
{
    // Must run after every change of m_arrAll or of the search; otherwise Row() maps view rows
    // onto the wrong records.
    m_arrVisible.clear();
    for (size_t i = 0; i < m_arrAll.size(); ++i)
        if (ClassRowMatches(m_arrAll[i], m_strSearch))
            m_arrVisible.push_back(i);
}

// Copies in the shown order, so an export matches what the search and sort show.
std::vector<SClassRow> CClassTableModel::VisibleRows() const
{
    std::vector<SClassRow> rows;
    for (size_t i : m_arrVisible)
        rows.push_back(m_arrAll[i]);
    return rows;
}

int CClassTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_arrVisible.size());
}

int CClassTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kClassColumnCount;
}

QVariant CClassTableModel::data(const QModelIndex& index, int nRole) const
{
    // Guards against indices that outlive a reset.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SClassRow& row = Row(index.row());
    switch (nRole) {
    case Qt::DisplayRole:
        return FromUtf8(ClassCellText(row, index.column()));
    case Qt::ForegroundRole:
        // Unreadable rows get dark red text.
        return row.m_bReadable ? QVariant() : QVariant(QBrush(QColor(0xB0, 0x10, 0x10)));
    case Qt::DecorationRole:
        // The warning icon appears only in the name column.
        return index.column() == kColName && row.m_bSummaryMismatch
                   ? QVariant(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning))
                   : QVariant();
    case Qt::BackgroundRole:
        // A shared log-in name colours the row before outside tries can.
        if (row.m_nSameName > 1)
            return QBrush(QColor(0xF8, 0xC8, 0xC8));
        return row.m_nOutsideTries > 0 ? QVariant(QBrush(QColor(0xFF, 0xF0, 0xC0))) : QVariant();
    case Qt::ToolTipRole: {
        // An unreadable row gets only this note, since its summary fields carry nothing to report.
        if (!row.m_bReadable)
            return QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(FromUtf8(row.m_strSystemName));
        QStringList notes;
        if (row.m_nSameName > 1)
            notes << QStringLiteral("%1 Dateien tragen den Anmeldenamen %2: Niemand kann sich damit anmelden. "
                                    "„Gleicher Name…“ zeigt sie und legt die falsche beiseite.")
                         .arg(row.m_nSameName)
                         .arg(FromUtf8(Cp1250ToUtf8(row.m_summary.m_strUserName)));
        if (row.m_bSummaryMismatch)
            notes << QStringLiteral("Die Zusammenfassung neben der Datei passte nicht zu ihr (von Hand "
                                    "geändert oder veraltet); die Werte sind aus der Datei selbst gelesen.");
        if (row.m_nOutsideTries > 0)
            notes << QStringLiteral("%1 Versuche liegen noch neben den Benutzerdaten; unten können sie "
                                    "zusammengeführt werden.")
                         .arg(row.m_nOutsideTries);
        // The notes are joined line by line; with no notes there is no tooltip.
        return notes.isEmpty() ? QVariant() : QVariant(notes.join(QLatin1Char('\n')));
    }
    case Qt::TextAlignmentRole:
        // Columns kColLevel through kColLastError are right-aligned as numbers.
        return index.column() >= kColLevel && index.column() <= kColLastError
                   ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                   : QVariant();
    default:
        return {};
    }
}

QVariant CClassTableModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const
{
    if (orientation == Qt::Horizontal && nRole == Qt::DisplayRole)
        return FromUtf8(ClassColumnTitle(nSection));
    // Vertical headers and other roles fall back to the base class.
    return QAbstractTableModel::headerData(nSection, orientation, nRole);
}

void CClassTableModel::sort(int nColumn, Qt::SortOrder order)
{
    // Column and order are kept so that SetRows applies the same sort to the rows of the next
    // refresh.
    beginResetModel();
    m_nSortColumn = nColumn;
    m_sortOrder = order;
    SortClassRows(m_arrAll, nColumn, order == Qt::AscendingOrder);
    Refilter();
    endResetModel();
}

// --- window --------------------------------------------------------------------------------

CClassOverviewWindow::CClassOverviewWindow(CDataStore& store, const std::string& strStudentsFolder,
                                           QWidget* pParent)
    : QMainWindow(pParent), m_store(store), m_strFolder(strStudentsFolder)
{
    setObjectName(QStringLiteral("CClassOverviewWindow"));
    setWindowTitle(QStringLiteral("Klassenübersicht – Tastino"));
    m_fnChoosePath = [](QWidget* pParent, const QString& strProposal) {
        return QFileDialog::getSaveFileName(pParent, QStringLiteral("Klassenübersicht exportieren"), strProposal,
                                            QStringLiteral("CSV (*.csv)"));
    };

    m_pModel = new CClassTableModel(this);
    m_pTable = new QTableView(this);
    m_pTable->setObjectName(QStringLiteral("tableClass"));
    m_pTable->setModel(m_pModel);
    m_pTable->setSortingEnabled(true);
    // Calls the model's sort once, so the first rows arrive sorted by name, ascending.
    m_pTable->sortByColumn(kColName, Qt::AscendingOrder);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setAlternatingRowColors(true);
    m_pTable->verticalHeader()->setVisible(false);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    // activated fires on a double click or Enter; the row is a view row, which OpenStudent maps
    // through the model.
    connect(m_pTable, &QTableView::activated, this, [this](const QModelIndex& index) { OpenStudent(index.row()); });

    // Tries that computers kept beside a record (their student was taken over elsewhere).
    m_pConflictBox = new QGroupBox(QStringLiteral("Versuche außerhalb der Benutzerdaten"), this);
    m_pConflictBox->setObjectName(QStringLiteral("groupConflicts"));
    m_pConflicts = new QTableWidget(m_pConflictBox);
    m_pConflicts->setObjectName(QStringLiteral("tableConflicts"));
    m_pConflicts->setColumnCount(5);
    m_pConflicts->setHorizontalHeaderLabels({QStringLiteral("Schüler"), QStringLiteral("Rechner"),
                                             QStringLiteral("Aufbewahrt am"), QStringLiteral("Versuche"),
                                             QStringLiteral("Davon nicht in den Benutzerdaten")});
    m_pConflicts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pConflicts->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pConflicts->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pConflicts->verticalHeader()->setVisible(false);
    m_pConflicts->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pMerge = new QPushButton(QStringLiteral("&Zusammenführen"), m_pConflictBox);
    m_pMerge->setObjectName(QStringLiteral("buttonMerge"));
    m_pMerge->setToolTip(QStringLiteral("Übernimmt die Versuche der gewählten Datei in die Benutzerdaten des "
                                        "Schülers; Versuche, die dort schon stehen, werden nicht verdoppelt."));
    // currentRow is -1 with no selection; MergeConflict rejects that.
    connect(m_pMerge, &QPushButton::clicked, this, [this] { MergeConflict(m_pConflicts->currentRow()); });
    auto* pConflictLayout = new QVBoxLayout(m_pConflictBox);
    pConflictLayout->addWidget(m_pConflicts);
    pConflictLayout->addWidget(m_pMerge, 0, Qt::AlignRight);
    // Hidden until ShowConflicts finds at least one conflict file.
    m_pConflictBox->setVisible(false);

    auto* pSplitter = new QSplitter(Qt::Vertical, this);
    pSplitter->addWidget(m_pTable);
    pSplitter->addWidget(m_pConflictBox);
    pSplitter->setStretchFactor(0, 3);
    pSplitter->setStretchFactor(1, 1);
    setCentralWidget(pSplitter);

    m_pSearch = new QLineEdit(this);
    m_pSearch->setObjectName(QStringLiteral("editSearch"));
    m_pSearch->setPlaceholderText(QStringLiteral("Name suchen…"));
    m_pSearch->setClearButtonEnabled(true);
    m_pSearch->setMaximumWidth(260);
    // The model is connected first, so the status below counts already-filtered rows.
    connect(m_pSearch, &QLineEdit::textChanged, m_pModel, &CClassTableModel::SetSearch);
    connect(m_pSearch, &QLineEdit::textChanged, this, [this] {
        // While loading, the label keeps its reading message instead of counts of the old rows.
        if (!IsLoading())
            UpdateStatus();
    });

    auto* pRefresh = new QAction(QStringLiteral("&Aktualisieren"), this);
    pRefresh->setObjectName(QStringLiteral("actionRefresh"));
    pRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    connect(pRefresh, &QAction::triggered, this, &CClassOverviewWindow::Refresh);
    auto* pExport = new QAction(QStringLiteral("&Exportieren…"), this);
    pExport->setObjectName(QStringLiteral("actionExport"));
    connect(pExport, &QAction::triggered, this, &CClassOverviewWindow::OnExport);
    auto* pOpen = new QAction(QStringLiteral("Schüler ö&ffnen"), this);
    pOpen->setObjectName(QStringLiteral("actionOpenStudent"));
    connect(pOpen, &QAction::triggered, this, [this] {
        // Without a selection the action does nothing.
        const QModelIndex index = m_pTable->currentIndex();
        if (index.isValid())
            OpenStudent(index.row());
    });
    auto* pSameName = new QAction(QStringLiteral("&Gleicher Name…"), this);
    pSameName->setObjectName(QStringLiteral("actionSameName"));
    pSameName->setToolTip(QStringLiteral("Zeigt die Dateien, die den Anmeldenamen des gewählten Schülers tragen"));
    connect(pSameName, &QAction::triggered, this, [this] {
        const QModelIndex index = m_pTable->currentIndex();
        if (index.isValid())
            OpenSameName(index.row());
    });
    auto* pPassword = new QAction(QStringLiteral("&Passwort ändern…"), this);
    pPassword->setObjectName(QStringLiteral("actionChangePassword"));
    connect(pPassword, &QAction::triggered, this, &CClassOverviewWindow::OnChangePassword);
    auto* pHelp = new QAction(QStringLiteral("&Hilfe"), this);
    pHelp->setObjectName(QStringLiteral("actionHelp"));
    pHelp->setShortcut(QKeySequence(Qt::Key_F1));
    connect(pHelp, &QAction::triggered, this, [this] { TvkShowHelp(this, QString::fromLatin1(kHelpKlasse)); });
    auto* pQuit = new QAction(QStringLiteral("&Beenden"), this);
    connect(pQuit, &QAction::triggered, this, &QWidget::close);

    QMenu* pFile = menuBar()->addMenu(QStringLiteral("&Klasse"));
    pFile->addAction(pRefresh);
    pFile->addAction(pOpen);
    pFile->addAction(pExport);
    pFile->addAction(pSameName);
    pFile->addSeparator();
    pFile->addAction(pPassword);
    pFile->addSeparator();
    pFile->addAction(pQuit);
    menuBar()->addMenu(QStringLiteral("&Hilfe"))->addAction(pHelp);

    QToolBar* pTools = addToolBar(QStringLiteral("Klasse"));
    pTools->setMovable(false);
    pTools->addAction(pRefresh);
    pTools->addAction(pOpen);
    pTools->addAction(pExport);
    pTools->addAction(pSameName);
    pTools->addSeparator();
    pTools->addWidget(new QLabel(QStringLiteral(" Suchen: "), this));
    pTools->addWidget(m_pSearch);

    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("labelStatus"));
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QStringLiteral("progressLoading"));
    m_pProgress->setMaximumWidth(240);
    m_pProgress->setVisible(false);
    statusBar()->addWidget(m_pStatus, 1);
    statusBar()->addPermanentWidget(m_pProgress);

    m_pPoll = new QTimer(this);
    // The background task only writes atomics; progress and completion are picked up here on the
    // GUI thread.
    m_pPoll->setInterval(40);
    connect(m_pPoll, &QTimer::timeout, this, &CClassOverviewWindow::PollLoading);
    resize(1100, 600);
}

CClassOverviewWindow::~CClassOverviewWindow()
{
    // The task uses this window's store, folder and counters, so the window must not go away while
    // it runs.
    if (m_loading.valid())
        m_loading.wait();
}

void CClassOverviewWindow::Refresh()
{
    if (m_loading.valid())
        return; // one reading at a time; F5 again while it runs changes nothing
    // Counters are reset before the task starts so the bar does not show the last run.
    m_nDone = 0;
    m_nTotal = 0;
    m_pProgress->setValue(0);
    m_pProgress->setVisible(true);
    m_pStatus->setText(QStringLiteral("Die Klasse wird gelesen…"));
    // Rows come back only through the future; the model sees them in Finish, on the GUI thread.
    m_loading = std::async(std::launch::async, [this] {
        SRead read;
        // A summary the overview had to make from the record is written, so the next opening need not.
        read.m_rows = ReadClass(m_store, m_strFolder, 0, &m_nDone, &m_nTotal, true);
        // Conflicts are read after the rows because ReadConflicts is given them.
        read.m_conflicts = ReadConflicts(m_store, m_strFolder, read.m_rows);
        return read;
    });
    m_pPoll->start();
}

void CClassOverviewWindow::PollLoading()
{
    if (!m_loading.valid())
        return;
    // A maximum of at least 1 keeps the bar from switching to its busy display while the total is
    // still 0.
    m_pProgress->setMaximum(std::max(1, m_nTotal.load()));
    m_pProgress->setValue(m_nDone.load());
    // A zero wait only checks. get() makes the future invalid, which ends IsLoading and lets the
    // next Refresh start.
    if (m_loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        Finish(m_loading.get());
}

void CClassOverviewWindow::WaitForRefresh()
{
    // Blocks in get() and finishes at once; the poll timer is stopped inside Finish.
    if (m_loading.valid())
        Finish(m_loading.get());
}

void CClassOverviewWindow::Finish(SRead read)
{
    m_pPoll->stop();
    m_pProgress->setVisible(false);
    m_nUnreadable = 0;
    // Counted before the rows are moved into the model.
    for (const SClassRow& row : read.m_rows)
        m_nUnreadable += row.m_bReadable ? 0 : 1;
    m_pModel->SetRows(std::move(read.m_rows));
    m_arrConflicts = std::move(read.m_conflicts);
    // Conflicts are set before UpdateStatus, which counts them.
    ShowConflicts();
    UpdateStatus();
    m_pTable->resizeColumnsToContents();
}

void CClassOverviewWindow::UpdateStatus()
{
    // "N Schüler" when the search hides nothing, otherwise "x von N Schülern".
    QString strStatus = m_pModel->rowCount() == m_pModel->AllCount()
                            ? QStringLiteral("%1 Schüler").arg(m_pModel->AllCount())
                            : QStringLiteral("%1 von %2 Schülern").arg(m_pModel->rowCount()).arg(m_pModel->AllCount());
    if (m_nUnreadable)
        strStatus += QStringLiteral(", davon %1 nicht lesbar").arg(m_nUnreadable);
    // Mismatches and shared names are counted over all rows, not just the shown ones.
    int nMismatch = 0;
    for (const SClassRow& row : m_pModel->AllRows())
        nMismatch += row.m_bSummaryMismatch ? 1 : 0;
    if (nMismatch)
        strStatus += QStringLiteral("; bei %1 passte die Zusammenfassung nicht, sie sind aus der Datei gelesen")
                         .arg(nMismatch);
    int nShared = 0;
    for (const SClassRow& row : m_pModel->AllRows())
        nShared += row.m_nSameName > 1 ? 1 : 0;
    if (nShared)
        strStatus += QStringLiteral("; %1 Dateien mit einem Anmeldenamen, den auch eine andere trägt").arg(nShared);
    if (!m_arrConflicts.empty())
        strStatus += m_arrConflicts.size() == 1
                         ? QStringLiteral("; 1 Datei mit Versuchen außerhalb der Benutzerdaten")
                         : QStringLiteral("; %1 Dateien mit Versuchen außerhalb der Benutzerdaten")
                               .arg(static_cast<int>(m_arrConflicts.size()));
    m_pStatus->setText(strStatus);
}

void CClassOverviewWindow::ShowConflicts()
{
    // The table is rebuilt from m_arrConflicts; setRowCount drops or adds rows to fit.
    m_pConflicts->setRowCount(static_cast<int>(m_arrConflicts.size()));
    for (int i = 0; i < static_cast<int>(m_arrConflicts.size()); ++i) {
        const SConflictRow& c = m_arrConflicts[static_cast<size_t>(i)];
        const QString strStudent = c.m_bReadable ? FromCp1250(c.m_strUserName)
                                                 : QStringLiteral("nicht lesbar: %1").arg(FromUtf8(c.m_strSystemName));
        // Every cell carries the conflict file's system name as its tooltip; number cells are
        // right-aligned.
        auto set = [&](int nColumn, const QString& strText, bool bNumber) {
            auto* pItem = new QTableWidgetItem(strText);
            pItem->setToolTip(FromUtf8(c.m_strSystemName));
            if (bNumber)
                pItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_pConflicts->setItem(i, nColumn, pItem);
        };
        set(0, strStudent, false);
        set(1, FromCp1250(c.m_strHost), false);
        set(2, KeptAt(c.m_strTime), false);
        set(3, c.m_bReadable ? QString::number(c.m_nTries) : QString(), true);
        set(4, c.m_bReadable ? QString::number(c.m_nNew) : QString(), true);
    }
    m_pConflicts->resizeColumnsToContents();
    // The first row is preselected so the merge button works without a click.
    if (!m_arrConflicts.empty())
        m_pConflicts->setCurrentCell(0, 0);
    m_pConflictBox->setVisible(!m_arrConflicts.empty());
}

bool CClassOverviewWindow::MergeConflict(int nConflict)
{
    // Also rejects -1 from an empty selection.
    if (nConflict < 0 || nConflict >= static_cast<int>(m_arrConflicts.size()))
        return false;
    const SConflictRow c = m_arrConflicts[static_cast<size_t>(nConflict)];
    // Falls back to the record's file name when the log-in name is empty.
    const QString strStudent = c.m_strUserName.empty() ? FromCp1250(c.m_strRecordFileName) : FromCp1250(c.m_strUserName);
    // The record is written as the tutor writes it: under the student's lease, so that a
    // computer where the student is logged in does not overwrite the merge, nor the merge its tries.
    SStudentLeaseHolder holder;
    // The first attempt does not take over. kStale means, as the question below says, that the
    // holding computer has been silent for over five minutes; only a Yes retries with take-over.
    ELeaseResult lease = HoldStudentLease(c.m_strRecordFileName, false, holder, m_store.Device());
    const QString strSince = QString::fromStdString(FormatLeaseSince(holder.m_tSince, std::time(nullptr)));
    const QString strHost = holder.m_strHost.empty() ? QStringLiteral("?") : FromCp1250(holder.m_strHost);
    if (lease == ELeaseResult::kStale &&
        TvkMessageBox(this, kMsgMergeTakeOver,
                      QStringLiteral("%1 ist seit %2 an Rechner %3 angemeldet, aber dieser Rechner hat sich seit "
                                     "mehr als 5 Minuten nicht gemeldet.\n\nSoll die Anmeldung für das "
                                     "Zusammenführen übernommen werden?")
                          .arg(strStudent, strSince, strHost),
                      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
        lease = HoldStudentLease(c.m_strRecordFileName, true, holder, m_store.Device());
    // Still stale here means the teacher declined the take-over.
    if (lease == ELeaseResult::kHeldElsewhere || lease == ELeaseResult::kStale) {
        TvkMessageBox(this, kMsgMergeLeaseHeld,
                      QStringLiteral("%1 ist seit %2 an Rechner %3 angemeldet.\n\nDie Versuche können "
                                     "zusammengeführt werden, sobald %1 abgemeldet ist; bei der nächsten "
                                     "Anmeldung wird %1 das Zusammenführen auch selbst angeboten.")
                          .arg(strStudent, strSince, strHost),
                      QMessageBox::Information);
        // Leases are released on every way out once one was asked for.
        ReleaseStudentLeases();
        return false;
    }
    std::string folder = m_strFolder;
    // A slash is added only when missing, so the file name joins to the folder either way.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    CDataUserInfo record;
    SStoreResult result = ReadStudentRecord(m_store, folder + FileNameToSystem(c.m_strRecordFileName), record);
    SMergeCount count;
    // The merge runs only when the record could be read.
    if (result.Ok()) {
        record.m_strFileName = c.m_strRecordFileName;
        result = MergeConflictFile(m_store, record, c.m_strFileName, count);
    }
    // Released before any message box, so the student is not blocked while the dialog waits.
    ReleaseStudentLeases();
    if (!result.Ok()) {
        WriteToAppLog(1, kLogTypingTutorial, "CClassOverviewWindow::MergeConflict failed: " + result.LogText());
        TvkMessageBox(this, kMsgMergeFailed,
                      QStringLiteral("Die Versuche aus %1 können nicht zusammengeführt werden.\n\n%2")
                          .arg(FromUtf8(c.m_strSystemName), QString::fromStdString(result.StudentText())),
                      QMessageBox::Warning);
        return false;
    }
    TvkMessageBox(this, kMsgMergeDone,
                  QStringLiteral("%1 Versuche von Rechner %2 stehen jetzt in den Benutzerdaten von %3; %4 standen "
                                 "dort schon.")
                      .arg(count.m_nAdded)
                      .arg(FromCp1250(c.m_strHost), strStudent)
                      .arg(count.m_nKnown),
                  QMessageBox::Information);
    // Reads again so the merged record and the shorter conflict list show.
    Refresh();
    return true;
}

void CClassOverviewWindow::OpenSameName(int nRow)
{
    // Only readable rows have a log-in name to compare.
    if (nRow < 0 || nRow >= m_pModel->rowCount() || !m_pModel->Row(nRow).m_bReadable)
        return;
    const std::string strName = m_pModel->Row(nRow).m_summary.m_strUserName;
    std::vector<SClassRow> rows;
    // Searches all rows, not just the shown ones, so the search field cannot hide a file with the
    // same name.
    for (const SClassRow& row : m_pModel->AllRows())
        if (row.m_bReadable && SameLoginName(row.m_summary.m_strUserName, strName))
            rows.push_back(row);
    CDlgSameName dlg(m_store, m_strFolder, std::move(rows), this);
    TvkExecDialog(&dlg, QStringLiteral("CDlgSameName"));
    // Reads again only when the dialog moved or changed a file.
    if (dlg.Changed())
        Refresh();
}

void CClassOverviewWindow::OnExport()
{
    const QString strPath = m_fnChoosePath(this, QDir::home().filePath(QStringLiteral("Klassenuebersicht.csv")));
    if (!strPath.isEmpty())
        ExportTo(strPath);
}

bool CClassOverviewWindow::ExportTo(const QString& strPath)
{
    // encodeName turns the chosen path into the file system's 8-bit form. Only the shown rows are
    // exported, in the shown order.
    const SStoreResult result =
        WriteClassTableCsv(m_store, QFile::encodeName(strPath).toStdString(), m_pModel->VisibleRows());
    if (!result.Ok()) {
        WriteToAppLog(1, kLogTypingTutorial, "CClassOverviewWindow::ExportTo failed: " + result.LogText());
        TvkMessageBox(this, kMsgExportFailed,
                      QStringLiteral("Die Klassenübersicht kann nicht gespeichert werden:\n%1\n%2")
                          .arg(strPath, QString::fromStdString(result.StudentText())),
                      QMessageBox::Critical);
        return false;
    }
    // The next UpdateStatus replaces this message.
    m_pStatus->setText(QStringLiteral("Exportiert nach %1").arg(strPath));
    return true;
}

void CClassOverviewWindow::OnChangePassword()
{
    CDlgTeacherPassword dlg(CDlgTeacherPassword::kChange, m_store, this);
    TvkExecDialog(&dlg, QStringLiteral("CDlgTeacherPassword"));
}

void CClassOverviewWindow::OpenStudent(int nRow)
{
    // nRow is a view row, so it is checked against the shown count.
    if (nRow < 0 || nRow >= m_pModel->rowCount())
        return;
    const SClassRow& row = m_pModel->Row(nRow);
    std::string folder = m_strFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    CDataUserInfo user;
    // An unreadable row is not read again; a made-up corrupt failure sends it down the same
    // message path.
    const SStoreResult result = row.m_bReadable ? ReadStudentRecord(m_store, folder + row.m_strSystemName, user)
                                                : SStoreResult::Failure(EStoreFailure::kCorrupt, "read");
    if (!result.Ok()) {
        TvkMessageBox(this, kMsgStudentUnreadable,
                      QStringLiteral("Die Datei %1 kann nicht gelesen werden.\n\n%2")
                          .arg(FromUtf8(row.m_strSystemName), QString::fromStdString(result.StudentText())),
                      QMessageBox::Warning);
        return;
    }
    // The dialog gets the record just read from its file, not the table's summary.
    CDlgStudent dlg(user, this);
    TvkExecDialog(&dlg, QStringLiteral("CDlgStudent"));
}

int RunKlasse(int argc, char** argv)
{
    // The application must exist before any widget or dialog.
    QApplication app(argc, argv);
    InstallQtGermanTranslations(app);
    // These names decide where Qt keeps settings for the program.
    app.setOrganizationName(QStringLiteral("tvk SOFTWARE"));
    app.setApplicationName(QStringLiteral("Tastino5"));
    // The records of the tutor's data folder (a school's shared folder, as its administrator named it).
    CDataStore store;
    // Without a data folder the program ends with exit code 1.
    if (!OpenTutorDataFolder(store))
        return 1;
    RegisterTastinoStrings();
    SetMessageBoxCaption(QStringLiteral("Klassenübersicht"));
    QApplication::setWindowIcon(TvkProgramIcon(QFile::decodeName(QByteArray::fromStdString(GetProgramFolder()))));
    // A failed or cancelled teacher login ends with 0.
    if (!TeacherLogin(store, nullptr))
        return 0;
    CClassOverviewWindow window(store, GetDataFilePath("students"));
    window.show();
    // Refresh comes after show, so the window appears with its progress bar while the class is
    // read.
    window.Refresh();
    return app.exec();
}
