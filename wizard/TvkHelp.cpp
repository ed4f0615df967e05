#include "wizard/TvkHelp.h"

#include "common/ProgramPath.h"
#include "resources/tastino/TastinoStrings.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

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
        QUrl url = QUrl::fromLocalFile(topic.m_strFile);
        if (!topic.m_strAnchor.isEmpty())
            url.setFragment(topic.m_strAnchor);
        m_pBrowser->setSource(url);
        if (!topic.m_strAnchor.isEmpty())
            m_pBrowser->scrollToAnchor(topic.m_strAnchor);
        show();
        raise();
        activateWindow();
    }

private:
    QTextBrowser* m_pBrowser = nullptr;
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
