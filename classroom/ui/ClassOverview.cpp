#include "classroom/ui/ClassOverview.h"

#include "classroom/ui/DlgStudent.h"
#include "app/ui/TastinoApp.h"
#include "classroom/ui/DlgTeacherPassword.h"
#include "store/DataStore.h"
#include "store/DataFolder.h"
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
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <chrono>

namespace {

constexpr const char* kHelpKlasse = "help_main.chm::/klasse.html";

QString FromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

// --- model ---------------------------------------------------------------------------------

void CClassTableModel::SetRows(std::vector<SClassRow> rows)
{
    beginResetModel();
    m_arrAll = std::move(rows);
    SortClassRows(m_arrAll, m_nSortColumn, m_sortOrder == Qt::AscendingOrder);
    Refilter();
    endResetModel();
}

void CClassTableModel::SetSearch(const QString& strSearch)
{
    beginResetModel();
    m_strSearch = strSearch.trimmed().toStdString();
    Refilter();
    endResetModel();
}

void CClassTableModel::Refilter()
{
    m_arrVisible.clear();
    for (size_t i = 0; i < m_arrAll.size(); ++i)
        if (ClassRowMatches(m_arrAll[i], m_strSearch))
            m_arrVisible.push_back(i);
}

std::vector<SClassRow> CClassTableModel::VisibleRows() const
{
    std::vector<SClassRow> rows;
    for (size_t i : m_arrVisible)
        rows.push_back(m_arrAll[i]);
    return rows;
}

int CClassTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_arrVisible.size());
}

int CClassTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kClassColumnCount;
}

QVariant CClassTableModel::data(const QModelIndex& index, int nRole) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SClassRow& row = Row(index.row());
    switch (nRole) {
    case Qt::DisplayRole:
        return FromUtf8(ClassCellText(row, index.column()));
    case Qt::ForegroundRole:
        return row.m_bReadable ? QVariant() : QVariant(QBrush(QColor(0xB0, 0x10, 0x10)));
    case Qt::ToolTipRole:
        return row.m_bReadable ? QVariant()
                               : QVariant(QStringLiteral("Die Datei %1 kann nicht gelesen werden.")
                                              .arg(FromUtf8(row.m_strSystemName)));
    case Qt::TextAlignmentRole:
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
    return QAbstractTableModel::headerData(nSection, orientation, nRole);
}

void CClassTableModel::sort(int nColumn, Qt::SortOrder order)
{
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
    m_pTable->sortByColumn(kColName, Qt::AscendingOrder);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setAlternatingRowColors(true);
    m_pTable->verticalHeader()->setVisible(false);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    connect(m_pTable, &QTableView::activated, this, [this](const QModelIndex& index) { OpenStudent(index.row()); });
    setCentralWidget(m_pTable);

    m_pSearch = new QLineEdit(this);
    m_pSearch->setObjectName(QStringLiteral("editSearch"));
    m_pSearch->setPlaceholderText(QStringLiteral("Name suchen…"));
    m_pSearch->setClearButtonEnabled(true);
    m_pSearch->setMaximumWidth(260);
    connect(m_pSearch, &QLineEdit::textChanged, m_pModel, &CClassTableModel::SetSearch);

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
        const QModelIndex index = m_pTable->currentIndex();
        if (index.isValid())
            OpenStudent(index.row());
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
    m_pPoll->setInterval(40);
    connect(m_pPoll, &QTimer::timeout, this, &CClassOverviewWindow::PollLoading);
    resize(1100, 600);
}

CClassOverviewWindow::~CClassOverviewWindow()
{
    if (m_loading.valid())
        m_loading.wait();
}

void CClassOverviewWindow::Refresh()
{
    if (m_loading.valid())
        return; // one reading at a time; F5 again while it runs changes nothing
    m_nDone = 0;
    m_nTotal = 0;
    m_pProgress->setValue(0);
    m_pProgress->setVisible(true);
    m_pStatus->setText(QStringLiteral("Die Klasse wird gelesen…"));
    m_loading = std::async(std::launch::async, [this] { return ReadClass(m_store, m_strFolder, 0, &m_nDone, &m_nTotal); });
    m_pPoll->start();
}

void CClassOverviewWindow::PollLoading()
{
    if (!m_loading.valid())
        return;
    m_pProgress->setMaximum(std::max(1, m_nTotal.load()));
    m_pProgress->setValue(m_nDone.load());
    if (m_loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        Finish(m_loading.get());
}

void CClassOverviewWindow::WaitForRefresh()
{
    if (m_loading.valid())
        Finish(m_loading.get());
}

void CClassOverviewWindow::Finish(std::vector<SClassRow> rows)
{
    m_pPoll->stop();
    m_pProgress->setVisible(false);
    int nUnreadable = 0;
    for (const SClassRow& row : rows)
        nUnreadable += row.m_bReadable ? 0 : 1;
    const int nCount = static_cast<int>(rows.size());
    m_pModel->SetRows(std::move(rows));
    QString strStatus = QStringLiteral("%1 Schüler").arg(nCount);
    if (nUnreadable)
        strStatus += QStringLiteral(", davon %1 nicht lesbar").arg(nUnreadable);
    m_pStatus->setText(strStatus);
    m_pTable->resizeColumnsToContents();
}

void CClassOverviewWindow::OnExport()
{
    const QString strPath = m_fnChoosePath(this, QDir::home().filePath(QStringLiteral("Klassenuebersicht.csv")));
    if (!strPath.isEmpty())
        ExportTo(strPath);
}

bool CClassOverviewWindow::ExportTo(const QString& strPath)
{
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
    if (nRow < 0 || nRow >= m_pModel->rowCount())
        return;
    const SClassRow& row = m_pModel->Row(nRow);
    std::string folder = m_strFolder;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    CDataUserInfo user;
    const SStoreResult result = row.m_bReadable ? ReadStudentRecord(m_store, folder + row.m_strSystemName, user)
                                                : SStoreResult::Failure(EStoreFailure::kCorrupt, "read");
    if (!result.Ok()) {
        TvkMessageBox(this, kMsgStudentUnreadable,
                      QStringLiteral("Die Datei %1 kann nicht gelesen werden.\n\n%2")
                          .arg(FromUtf8(row.m_strSystemName), QString::fromStdString(result.StudentText())),
                      QMessageBox::Warning);
        return;
    }
    CDlgStudent dlg(user, this);
    TvkExecDialog(&dlg, QStringLiteral("CDlgStudent"));
}

int RunKlasse(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallQtGermanTranslations(app);
    app.setOrganizationName(QStringLiteral("tvk SOFTWARE"));
    app.setApplicationName(QStringLiteral("Tastino5"));
    // The records of the tutor's data folder (a school's shared folder, as its administrator named it).
    CDataStore store;
    if (!OpenTutorDataFolder(store))
        return 1;
    RegisterTastinoStrings();
    SetMessageBoxCaption(QStringLiteral("Klassenübersicht"));
    QApplication::setWindowIcon(TvkProgramIcon(QFile::decodeName(QByteArray::fromStdString(GetProgramFolder()))));
    if (!TeacherLogin(store, nullptr))
        return 0;
    CClassOverviewWindow window(store, GetDataFilePath("students"));
    window.show();
    window.Refresh();
    return app.exec();
}
