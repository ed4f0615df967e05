#include "wizard/TvkHelp.h"

#include "common/ProgramPath.h"
#include "common/ui/ScreenFit.h"
#include "resources/tastino/TastinoStrings.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The help window belongs to no dialog, but a modal dialog of the tutor would block it (no
// links, no close box, stacked behind the dialog). So while a modal dialog is open the help
// window is made a window of that dialog: it stays usable and above it. When the dialog
// closes it goes on its own again, or to the next dialog that is still open.
class CHelpWindow : public QWidget
{
public:
    CHelpWindow()
        : QWidget(nullptr, Qt::Window)
    {
        setObjectName(QStringLiteral("tvkHelpWindow"));
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_QuitOnClose, false); // the tutor ends with its main window
        setWindowTitle(TvkString(128) + QStringLiteral(" - Hilfe"));
        m_pBrowser = new QTextBrowser(this);
        m_pBrowser->setObjectName(QStringLiteral("helpBrowser"));
        m_pBrowser->setOpenExternalLinks(true);
        auto* pLayout = new QVBoxLayout(this);
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->addWidget(m_pBrowser);
        resize(640, 560);
    }

    void Show(const SHelpTopic& topic)
    {
        AttachTo(QApplication::activeModalWidget());
        QUrl url = QUrl::fromLocalFile(topic.m_strFile);
        if (!topic.m_strAnchor.isEmpty())
            url.setFragment(topic.m_strAnchor);
        m_pBrowser->setSource(url);
        if (!topic.m_strAnchor.isEmpty())
            m_pBrowser->scrollToAnchor(topic.m_strAnchor);
        FitIntoScreen(this);
        show();
        raise();
        activateWindow();
    }

protected:
    bool event(QEvent* pEvent) override
    {
        // A dialog opened while the help is shown: join it once the event is handled.
        if (pEvent->type() == QEvent::WindowBlocked)
            QTimer::singleShot(0, this, [this] { AttachTo(QApplication::activeModalWidget()); });
        return QWidget::event(pEvent);
    }

    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pObject == m_pOwner && pEvent->type() == QEvent::Hide)
            AttachTo(QApplication::activeModalWidget());
        return QWidget::eventFilter(pObject, pEvent);
    }

private:
    void AttachTo(QWidget* pDialog)
    {
        if (pDialog == this || (pDialog && !pDialog->isVisible()))
            pDialog = nullptr;
        if (pDialog == m_pOwner.data() && parentWidget() == pDialog)
            return;
        if (m_pOwner)
            m_pOwner->removeEventFilter(this);
        const bool bVisible = isVisible();
        const QRect geometry = this->geometry();
        setParent(pDialog, Qt::Window); // hides the window
        m_pOwner = pDialog;
        if (pDialog)
            pDialog->installEventFilter(this);
        if (bVisible) {
            setGeometry(geometry);
            show();
        }
    }

    QTextBrowser* m_pBrowser = nullptr;
    QPointer<QWidget> m_pOwner;
};

QPointer<CHelpWindow>& HelpWindow()
{
    static QPointer<CHelpWindow> window;
    return window;
}

} // namespace

SHelpTopic ResolveHelpTopic(const QString& strTopic)
{
    QString page = strTopic;
    const int nChm = page.indexOf(QLatin1String("::"));
    if (nChm >= 0)
        page = page.mid(nChm + 2);
    while (page.startsWith(QLatin1Char('/')) || page.startsWith(QLatin1Char('\\')))
        page.remove(0, 1);
    SHelpTopic topic;
    const int nHash = page.indexOf(QLatin1Char('#'));
    if (nHash >= 0) {
        topic.m_strAnchor = page.mid(nHash + 1);
        page.truncate(nHash);
    }
    // Only a page name inside "help": no way out of the folder.
    page = QFileInfo(page).fileName();
    topic.m_strFile = QString::fromStdString(GetProgramFilePath("help", page.toStdString()));
    return topic;
}

bool TvkShowHelp(QWidget* pParent, const QString& strTopic)
{
    const SHelpTopic topic = ResolveHelpTopic(strTopic);
    const QFileInfo info(topic.m_strFile);
    if (!info.isFile() || !info.isReadable()) {
        QString path = topic.m_strFile;
        if (!topic.m_strAnchor.isEmpty())
            path += QLatin1Char('#') + topic.m_strAnchor;
        TvkMessageFormat(pParent, 4010, path, QMessageBox::Critical);
        return false;
    }
    QPointer<CHelpWindow>& window = HelpWindow();
    if (!window)
        window = new CHelpWindow();
    window->Show(topic);
    return true;
}

QWidget* TvkHelpWindow()
{
    return HelpWindow().data();
}
