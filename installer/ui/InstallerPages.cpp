/*
 * Builds the installer's modal pages on one shared frame: a QDialog with an optional fixed-size
 * picture on the left, a content column on the right and an OK/Cancel row at its foot, where
 * Cancel asks a yes/no question unless the page switches that off. The folder page reads the
 * directory tree lazily as items expand, and composes the chosen path from the selected folder
 * plus a new-folder name. The copy page starts a CCopyEngine on a worker thread the first time it
 * is shown. The worker reaches the page only through CCopyPageBridge, which queues each request
 * onto the page's thread and blocks the worker while a message is open. Cancelling the copy stops
 * the worker, keeps serving its requests for up to 20 seconds, and then abandons the bridge; the
 * destructor joins the thread.
 */
#include "installer/ui/InstallerPages.h"

#include "common/ui/ModalHost.h"
#include "installer/InstallSteps.h"
#include "installer/InstallerStrings.h"
#include "installer/ui/SetupIcon.h"
#include "platform/UserFolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace {

// QString::fromStdString decodes the looked-up text as UTF-8.
QString Text(uint32_t id)
{
    return QString::fromStdString(InstallerText(id));
}

// None, and any value the switch does not list, falls through to NoIcon.
QMessageBox::Icon ToQtIcon(EMessageIcon icon)
{
    switch (icon) {
    case EMessageIcon::Error: return QMessageBox::Critical;
    case EMessageIcon::Warning: return QMessageBox::Warning;
    case EMessageIcon::Information: return QMessageBox::Information;
    case EMessageIcon::Question: return QMessageBox::Question;
    case EMessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QPlainTextEdit* ReadOnlyText(const QString& text, const char* name)
{
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(QLatin1String(name));
    // The page texts end their lines with CR LF.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    edit->setPlainText(shown);
    edit->setReadOnly(true);
    return edit;
}

// The picture is scaled to fit inside this box and keeps its aspect ratio, so a 328x628 image
// becomes 164x314 and a 200x200 one becomes 164x164.
constexpr int kPictureWidth = 164;
constexpr int kPictureHeight = 314;

} // namespace

// The icon and the buttons bitmask are converted to Qt types, and TvkMessageBox's return is passed
// on unchanged; callers compare it with QMessageBox::Yes.
int SetupMessage(QWidget* pParent, uint32_t nId, const QString& strText, EMessageIcon icon,
                 int buttons)
{
    return TvkMessageBox(pParent, nId, strText, ToQtIcon(icon),
                         QMessageBox::StandardButtons(buttons));
}

// ---------------------------------------------------------------------------------------

CInstallPage::CInstallPage(const QString& strTitle, const QImage& picture, QWidget* pParent)
    : QDialog(pParent)
{
    setWindowTitle(strTitle);
    setWindowIcon(SetupIcon());
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(14);
    // A null image leaves out the picture label, and the content column then takes the whole
    // width.
    if (!picture.isNull()) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("picture1008"));
        label->setFixedSize(kPictureWidth, kPictureHeight);
        label->setAlignment(Qt::AlignCenter);
        label->setPixmap(QPixmap::fromImage(picture.scaled(
            kPictureWidth, kPictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        label->setFrameShape(QFrame::StyledPanel);
        outer->addWidget(label, 0, Qt::AlignTop);
    }
    m_pContent = new QVBoxLayout;
    m_pContent->setSpacing(8);
    // Stretch 1 gives any extra width to the content column and not to the fixed picture.
    outer->addLayout(m_pContent, 1);
}

// The row is appended to the end of the content column, so a page calls this after adding its
// controls. OkButton() and CancelButton() are null until this call.
void CInstallPage::AddButtons(const QString& strOk, const QString& strCancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_pOk = new QPushButton(strOk);
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pOk->setDefault(true);
    m_pOk->setMinimumWidth(96);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(m_pOk);
    // With an empty Cancel text, m_pCancel stays null, which is why code elsewhere checks
    // CancelButton() before using it.
    if (!strCancel.isEmpty()) {
        m_pCancel = new QPushButton(strCancel);
        m_pCancel->setObjectName(QStringLiteral("cancelButton"));
        m_pCancel->setMinimumWidth(96);
        connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
        row->addWidget(m_pCancel);
    }
    m_pContent->addLayout(row);
}

void CInstallPage::reject()
{
    // The Cancel button, Escape and the close box all land here. With m_bAskOnCancel set, any
    // answer but Yes (No, or closing the message) keeps the page open.
    if (m_bAskOnCancel &&
        SetupMessage(this, IDS_INST_CANCEL_QUESTION, Text(IDS_INST_CANCEL_QUESTION),
                     EMessageIcon::Question, QMessageBox::Yes | QMessageBox::No) !=
            QMessageBox::Yes)
        return;
    QDialog::reject();
}

// ---------------------------------------------------------------------------------------

CDlgWelcome::CDlgWelcome(const QString& strTitle, const QImage& picture, const QString& strText,
                         QWidget* pParent)
    : CInstallPage(strTitle, picture, pParent)
{
    // Stretch 1 lets the text grow with the dialog.
    Content()->addWidget(ReadOnlyText(strText, "text1001"), 1);
    AddButtons(QStringLiteral("OK"), QStringLiteral("&Abbrechen"));
    resize(600, 360);
}

CDlgLicence::CDlgLicence(const QString& strTitle, const QImage& picture, const QString& strText,
                         QWidget* pParent)
    : CInstallPage(strTitle, picture, pParent)
{
    auto* label = new QLabel(QString::fromUtf8(
        "Stimmen Sie diesem Lizenzvertrag zu?\nZum Blättern benutzen Sie die BildAuf- und "
        "BildAb-Tasten."));
    label->setWordWrap(true);
    Content()->addWidget(label);
    QPlainTextEdit* text = ReadOnlyText(strText, "text1002");
    Content()->addWidget(text, 1);
    // Yes accepts. No goes through reject() and so through the cancel question.
    AddButtons(QStringLiteral("&Ja"), QStringLiteral("&Nein"));
    // Focus starts on the licence text, so the keys named in the label scroll it without a click
    // first.
    text->setFocus();
    resize(640, 400);
}

CDlgName::CDlgName(const QString& strTitle, const QImage& picture, QWidget* pParent)
    : CInstallPage(strTitle, picture, pParent)
{
    // Stretch 1 above and stretch 2 below place the field above the middle of the column.
    Content()->addStretch(1);
    Content()->addWidget(new QLabel(QStringLiteral("Ihr Name:")));
    m_pName = new QLineEdit;
    m_pName->setObjectName(QStringLiteral("edit1000"));
    // The line edit refuses input beyond kMaxNameLength characters.
    m_pName->setMaxLength(kMaxNameLength);
    Content()->addWidget(m_pName);
    Content()->addStretch(2);
    AddButtons(QStringLiteral("OK"), QStringLiteral("&Abbrechen"));
    m_pName->setFocus();
    resize(600, 360);
}

QString CDlgName::Name() const
{
    return m_pName->text();
}

// ---------------------------------------------------------------------------------------

namespace {
// Each tree item stores its absolute path and whether its subfolders have been read yet.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;
} // namespace

CDlgFolder::CDlgFolder(const QString& strTitle, const QString& strBaseFolder,
                       const QString& strNewFolder, QWidget* pParent)
    : CInstallPage(strTitle, QImage(), pParent)
{
    auto* label = new QLabel(QString::fromUtf8(
        "Wählen Sie ein Installationsverzeichnis\nfür \"Tastino\"."));
    Content()->addWidget(label);
    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Gewähltes Verzeichnis:")), 0, 0);
    m_pChosen = new QLineEdit;
    m_pChosen->setObjectName(QStringLiteral("edit1004"));
    m_pChosen->setReadOnly(true);
    form->addWidget(m_pChosen, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Neues Verzeichnis:")), 1, 0);
    m_pNewFolder = new QLineEdit(strNewFolder);
    m_pNewFolder->setObjectName(QStringLiteral("edit1006"));
    form->addWidget(m_pNewFolder, 1, 1);
    Content()->addLayout(form);
    Content()->addWidget(new QLabel(QStringLiteral("Verzeichnisbaum:")));
    m_pTree = new QTreeWidget;
    m_pTree->setObjectName(QStringLiteral("tree1003"));
    m_pTree->setHeaderHidden(true);
    m_pTree->setColumnCount(1);
    Content()->addWidget(m_pTree, 1);
    AddButtons(QStringLiteral("OK"), QStringLiteral("&Abbrechen"));
    // OK stays disabled until a folder is selected in the tree; UpdateChosen then enables it.
    OkButton()->setEnabled(false);
    resize(560, 460);

    // This system has one root in place of drives.
    auto* root = new QTreeWidgetItem(m_pTree, QStringList(QStringLiteral("/")));
    root->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
    root->setData(0, kPathRole, QStringLiteral("/"));
    root->setData(0, kFilledRole, false);
    // ShowIndicator offers an expand arrow before the children are read, because FillItem reads
    // them only on expansion.
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);

    connect(m_pTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { FillItem(item); });
    connect(m_pTree, &QTreeWidget::itemSelectionChanged, this, &CDlgFolder::OnSelectionChanged);
    connect(m_pNewFolder, &QLineEdit::textChanged, this, &CDlgFolder::UpdateChosen);
    // UpdateChosen runs before SelectFolder, so the chosen field and the OK state are set even
    // when the base folder cannot be found. A successful SelectFolder changes the selection, which
    // calls UpdateChosen again through OnSelectionChanged.
    UpdateChosen();
    SelectFolder(strBaseFolder);
}

// Reads an item's subfolders once. The filled flag is set before reading, so the itemExpanded
// signal fired by setExpanded in SelectFolder, which calls this a second time, returns at once.
void CDlgFolder::FillItem(QTreeWidgetItem* pItem)
{
    if (pItem->data(0, kFilledRole).toBool())
        return;
    pItem->setData(0, kFilledRole, true);
    const QString path = pItem->data(0, kPathRole).toString();
    QDir dir(path);
    // Without QDir::Hidden, hidden folders are not listed. Names are sorted ignoring case, and an
    // unreadable folder yields an empty list.
    const QStringList names =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    for (const QString& name : names) {
        auto* child = new QTreeWidgetItem(pItem, QStringList(name));
        child->setIcon(0, folderIcon);
        child->setData(0, kPathRole, QDir(path).filePath(name));
        child->setData(0, kFilledRole, false);
        child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    // A folder without visible subfolders loses its expand arrow once it has been read.
    if (names.isEmpty())
        pItem->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Walks down from the root, one path part per level. For "/home/user" the parts are "home" and
// "user"; each level is filled, expanded and matched case-insensitively. Repeated slashes are
// skipped, and "/" alone selects the root. A relative path, an empty tree or a missing part
// returns false with nothing selected, and the levels found so far stay expanded.
bool CDlgFolder::SelectFolder(const QString& strFolder)
{
    QTreeWidgetItem* item = m_pTree->topLevelItem(0);
    if (!item || !strFolder.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = strFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        FillItem(item);
        item->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0).compare(part, Qt::CaseInsensitive) == 0)
                next = item->child(i);
        // The new item keeps Qt's default indicator policy, and the next loop pass fills it like
        // any other item.
        if (!next && QFileInfo(QDir(item->data(0, kPathRole).toString()).filePath(part)).isDir()) {
            // A hidden folder on the way (the tree lists only the visible ones).
            next = new QTreeWidgetItem(item, QStringList(part));
            next->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
            next->setData(0, kPathRole, QDir(item->data(0, kPathRole).toString()).filePath(part));
            next->setData(0, kFilledRole, false);
        }
        if (!next)
            return false;
        item = next;
    }
    item->setExpanded(true);
    // setCurrentItem changes the selection, and itemSelectionChanged then runs OnSelectionChanged,
    // which sets the current folder.
    m_pTree->setCurrentItem(item);
    m_pTree->scrollToItem(item);
    return true;
}

void CDlgFolder::OnSelectionChanged()
{
    // An empty selection leaves the current folder as it was.
    const QList<QTreeWidgetItem*> selected = m_pTree->selectedItems();
    if (selected.isEmpty())
        return;
    // Filling here lists the subfolders of a folder that is selected without being expanded.
    FillItem(selected.front());
    m_strCurrentFolder = QString::fromStdString(
        WithTrailingSeparator(selected.front()->data(0, kPathRole).toString().toStdString()));
    UpdateChosen();
}

QString CDlgFolder::ChosenFolder() const
{
    return m_pChosen->text();
}

void CDlgFolder::UpdateChosen()
{
    // This runs on every edit of the new-folder field and on every tree selection, so the
    // read-only field always shows the combined path.
    m_pChosen->setText(QString::fromStdString(ComposeChosenFolder(
        m_strCurrentFolder.toStdString(), m_pNewFolder->text().toStdString())));
    // Without a folder selected in the tree the name alone would be a relative path.
    if (OkButton())
        OkButton()->setEnabled(!m_strCurrentFolder.isEmpty());
}

void CDlgFolder::accept()
{
    // The install folder is derived only on accept, so InstallFolder() stays empty unless the page
    // is accepted with OK.
    m_strInstallFolder =
        QString::fromStdString(InstallFolderFromChosen(ChosenFolder().toStdString()));
    QDialog::accept();
}

// ---------------------------------------------------------------------------------------

// Carries the worker's requests to the page. Updates are posted; a message waits until
// the page has shown it. Once the page is gone (Abandon) nothing reaches it any more and a
// waiting worker goes on at once.
class CCopyPageBridge : public ICopyEngineHost, public std::enable_shared_from_this<CCopyPageBridge>
{
public:
    // The raw page pointer is only used to address queued calls. Qt drops those calls once the
    // page is destroyed, and each call checks Abandoned() first.
    explicit CCopyPageBridge(CDlgCopy* pPage) : m_pPage(pPage) {}

    // Abandon cannot be undone. Setting the flag under the mutex and notifying wakes a worker that
    // is blocked in ShowMessage.
    void Abandon()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bAbandoned = true;
        m_cv.notify_all();
    }

    void Log(const std::string& strLine) override
    {
        // The text is converted on the worker thread, and the lambda captures its own copy, so
        // nothing refers to the worker's string after the call returns.
        const QString line = QString::fromStdString(strLine);
        Post([line](CDlgCopy* page) { page->AddLogLine(line); });
    }
    void SetFileProgress(int nPercent) override
    {
        Post([nPercent](CDlgCopy* page) { page->SetFileProgress(nPercent); });
    }
    void SetTotalProgress(int nPercent) override
    {
        Post([nPercent](CDlgCopy* page) { page->SetTotalProgress(nPercent); });
    }
    void EnableOk(bool bEnable) override
    {
        // OkButton() is never null here: AddButtons runs in the page constructor before the bridge
        // is created.
        Post([bEnable](CDlgCopy* page) { page->OkButton()->setEnabled(bEnable); });
    }
    void EnableCancel(bool bEnable) override
    {
        Post([bEnable](CDlgCopy* page) {
            // Pages built without a Cancel text have no Cancel button.
            if (page->CancelButton())
                page->CancelButton()->setEnabled(bEnable);
        });
    }
    void ShowMessage(uint32_t nId, const std::string& strText, EMessageIcon icon) override
    {
        // The flag is shared so that the queued call can still set it after this frame has
        // returned, once the wait has ended through abandonment.
        auto done = std::make_shared<bool>(false);
        auto self = shared_from_this();
        const QString text = QString::fromStdString(strText);
        Post([self, done, nId, text, icon](CDlgCopy* page) {
            if (!self->Abandoned())
                SetupMessage(page, nId, text, icon);
            // done is set under the mutex, so the waiting worker cannot test the predicate and
            // then miss this notification.
            std::lock_guard<std::mutex> lock(self->m_mutex);
            *done = true;
            self->m_cv.notify_all();
        });
        std::unique_lock<std::mutex> lock(m_mutex);
        // The wait ends when the page has shown and closed the message, or when the bridge is
        // abandoned. If abandonment makes Post drop the request, or Qt drops it because the page
        // is destroyed, the m_bAbandoned test still releases the worker.
        m_cv.wait(lock, [&] { return *done || m_bAbandoned; });
    }

    void Post(std::function<void(CDlgCopy*)> fn)
    {
        // The mutex is held across the check and the queueing, so Abandon cannot slip in between.
        // The flag is checked again on the page's thread, because Abandon may come after the call
        // was queued.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bAbandoned)
            return;
        // Queued to the page: Qt drops it if the page is destroyed before it runs.
        CDlgCopy* page = m_pPage;
        // Capturing self keeps the bridge alive until the queued call runs or is dropped, even
        // after the page has released m_pBridge.
        auto self = shared_from_this();
        QMetaObject::invokeMethod(
            page,
            [self, page, fn = std::move(fn)]() {
                if (!self->Abandoned())
                    fn(page);
            },
            Qt::QueuedConnection);
    }

    bool Abandoned()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bAbandoned;
    }

private:
    CDlgCopy* m_pPage;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bAbandoned = false;
};

// The job is held by value, while versions and delayed are references that must outlive the page
// and its worker. The bridge is created last, once the page's widgets and buttons exist.
CDlgCopy::CDlgCopy(const QString& strTitle, const SCopyJob& job, IFileVersionReader& versions,
                   IDelayedFileOps& delayed, QWidget* pParent)
    : CInstallPage(strTitle, QImage(), pParent), m_job(job), m_versions(versions),
      m_delayed(delayed)
{
    Content()->addWidget(new QLabel(QStringLiteral("Das Programm kopiert die Dateien.")));
    m_pLog = new QListWidget;
    m_pLog->setObjectName(QStringLiteral("list1013"));
    Content()->addWidget(m_pLog, 1);
    Content()->addWidget(new QLabel(QStringLiteral("Diese Datei:")));
    m_pFileBar = new QProgressBar;
    m_pFileBar->setObjectName(QStringLiteral("progress1016"));
    m_pFileBar->setRange(0, 100);
    m_pFileBar->setValue(0);
    Content()->addWidget(m_pFileBar);
    Content()->addWidget(new QLabel(QStringLiteral("Gesamte Installation:")));
    m_pTotalBar = new QProgressBar;
    m_pTotalBar->setObjectName(QStringLiteral("progress1012"));
    m_pTotalBar->setRange(0, 100);
    m_pTotalBar->setValue(0);
    Content()->addWidget(m_pTotalBar);
    AddButtons(QStringLiteral("OK"), QStringLiteral("&Abbrechen"));
    OkButton()->setEnabled(false);
    resize(620, 440);
    m_pBridge = std::make_shared<CCopyPageBridge>(this);
}

CDlgCopy::~CDlgCopy()
{
    // The worker uses m_job, m_versions, m_delayed and m_bStop, so it has to be joined before
    // those members are destroyed.
    StopWorker();
}

void CDlgCopy::StopWorker()
{
    // The engine receives m_bStop by reference. Abandon then releases a worker that is waiting in
    // ShowMessage; without it, join could wait forever on a message the page will never show.
    m_bStop = true;
    m_pBridge->Abandon();
    if (m_thread.joinable())
        m_thread.join();
}

void CDlgCopy::showEvent(QShowEvent* pEvent)
{
    CInstallPage::showEvent(pEvent);
    // The copy starts on the first show only, so showing the page again never starts a second
    // thread.
    if (!m_bStarted)
        StartWorker();
}

void CDlgCopy::StartWorker()
{
    m_bStarted = true;
    // The worker uses the page's job and services; the page joins it before they go.
    std::shared_ptr<CCopyPageBridge> bridge = m_pBridge;
    // The lambda captures this, so the page must outlive the thread. The destructor guarantees
    // that by joining.
    m_thread = std::thread([this, bridge]() {
        CCopyEngine engine(m_job, *bridge, m_versions, m_delayed, m_bStop);
        const ECopyResult result = engine.Run();
        // The result reaches the page through the bridge, on the page's thread. If the bridge is
        // abandoned first, the result is dropped and m_bFinished stays false.
        bridge->Post([result](CDlgCopy* p) { p->OnWorkerFinished(result); });
    });
}

void CDlgCopy::OnWorkerFinished(ECopyResult result)
{
    m_bFinished = true;
    m_result = result;
    // workerFinished ends the waiting event loop in reject().
    emit workerFinished();
}

void CDlgCopy::AddLogLine(const QString& strLine)
{
    // The newest line goes to the top. repaint() paints the list at once, instead of waiting for
    // the next paint event.
    m_pLog->insertItem(0, strLine);
    m_pLog->repaint();
}

void CDlgCopy::SetFileProgress(int nPercent)
{
    m_pFileBar->setValue(nPercent);
}

void CDlgCopy::SetTotalProgress(int nPercent)
{
    m_pTotalBar->setValue(nPercent);
}

void CDlgCopy::reject()
{
    // While the worker has Cancel disabled, Escape and the close box are ignored too, because they
    // also route here. This page asks its question regardless of m_bAskOnCancel.
    if (CancelButton() && !CancelButton()->isEnabled())
        return;
    if (SetupMessage(this, IDS_INST_CANCEL_QUESTION, Text(IDS_INST_CANCEL_QUESTION),
                     EMessageIcon::Question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    m_bStop = true;
    // The nested loop keeps queued bridge calls running on this thread, ShowMessage included, so a
    // worker that is winding down is not left blocked. The loop quits on workerFinished or after
    // 20000 ms.
    if (m_thread.joinable() && !m_bFinished) {
        // Serve the worker's requests while it winds down, for at most 20 seconds.
        QEventLoop loop;
        connect(this, &CDlgCopy::workerFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // From here on the worker reaches the page no more; should it still run, the
    // destructor stops and joins it.
    m_pBridge->Abandon();
    // CloseCancelled bypasses CInstallPage::reject, which would otherwise ask the question a
    // second time.
    CloseCancelled();
}

// ---------------------------------------------------------------------------------------

CDlgFinal::CDlgFinal(const QString& strTitle, const QImage& picture, const QString& strText,
                     bool bOfferStart, QWidget* pParent)
    : CInstallPage(strTitle, picture, pParent)
{
    // The last page has no Cancel button. Escape and the close box close it without a question.
    m_bAskOnCancel = false;
    Content()->addWidget(ReadOnlyText(strText, "text1007"), 1);
    m_pStart = new QCheckBox(QStringLiteral("&Programm gleich nach der Installation starten"));
    m_pStart->setObjectName(QStringLiteral("check1011"));
    m_pStart->setChecked(false);
    m_pStart->setVisible(bOfferStart);
    Content()->addWidget(m_pStart);
    AddButtons(QStringLiteral("OK"), QString());
    resize(600, 360);
}

bool CDlgFinal::StartProgram() const
{
    // Checking isVisibleTo(this) means a box hidden because the start was not offered never
    // counts, even if it is checked. The check also works before the dialog is shown.
    return m_pStart->isVisibleTo(this) && m_pStart->isChecked();
}
