/*
 * Starts and runs the uninstaller as a Qt program. RunUninstaller creates the application,
 * installs the German translations, sets the name, icon and message-box caption, and hands the
 * platform's services to RunUninstallerSequence. That function registers the string table, reads
 * the configuration and shows the yes/no question, then either removes the installation or shows
 * the not-removed message. Every message goes through a host that shows plain OK boxes without an
 * icon, and the exit code is 0 either way.
 */
#include "uninstaller/ui/UninstallerApp.h"

#include "common/ProgramPath.h"
#include "common/ui/ModalHost.h"
#include "common/ui/QtTranslations.h"
#include "installer/ui/SetupIcon.h"
#include "platform/SetupPlatform.h"
#include "uninstaller/Uninstaller.h"
#include "uninstaller/UninstallerStrings.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The uninstaller's messages: plain boxes, OK, no icon.
class CMessageBoxUninstallHost : public IUninstallHost
{
public:
    void ShowMessage(uint32_t nId, const std::string& strText) override
    {
        TvkMessageBox(nullptr, nId, QString::fromStdString(strText), QMessageBox::NoIcon,
                      QMessageBox::Ok);
    }
};

} // namespace

CDlgUnInstallQuestion::CDlgUnInstallQuestion(const QString& strText, QWidget* pParent)
    : QDialog(pParent)
{
    setWindowTitle(QStringLiteral("Deinstallation"));
    setWindowIcon(SetupIcon());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel;
    icon->setPixmap(SetupIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(strText);
    text->setObjectName(QStringLiteral("text1000"));
    text->setWordWrap(true);
    text->setMinimumWidth(340);
    row->addWidget(text, 1);
    row->setSpacing(14);
    outer->addLayout(row);
    outer->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* yes = new QPushButton(QStringLiteral("&Ja"));
    yes->setObjectName(QStringLiteral("okButton"));
    auto* no = new QPushButton(QStringLiteral("&Nein"));
    no->setObjectName(QStringLiteral("cancelButton"));
    // NEIN is the default button, so pressing Enter keeps the installation.
    no->setDefault(true);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    outer->addLayout(buttons);
    resize(460, 150);
}

int RunUninstallerSequence(SSetupPlatform& platform)
{
    RegisterStringModule(&UninstallerStringModule());
    CMessageBoxUninstallHost host;
    CUninstaller uninstaller(platform, host, GetProgramFolder());
    // The result is not checked here: the question is asked either way.
    uninstaller.ReadConfig();
    CDlgUnInstallQuestion question(QString::fromStdString(uninstaller.QuestionText()));
    // Only the JA button accepts; NEIN, Escape or closing the window reject, which leads to the
    // not-removed message.
    if (TvkExecDialog(&question, QStringLiteral("CDlgUnInstallQuestion")) == QDialog::Accepted) {
        uninstaller.Remove();
    } else {
        host.ShowMessage(IDS_UNINST_NOT_REMOVED, CUninstaller::NotRemovedText());
    }
    return 0;
}

int RunUninstaller(int argc, char** argv)
{
    // The application must exist before any widget or message box is made, and it lives until the
    // sequence returns.
    QApplication app(argc, argv);
    InstallQtGermanTranslations(app);
    QApplication::setApplicationName(QStringLiteral("tvkUnInstall"));
    QApplication::setWindowIcon(SetupIcon());
    SetMessageBoxCaption(QStringLiteral("Deinstallation"));
    CDefaultSetupPlatform platform;
    SSetupPlatform services = platform.Services();
    return RunUninstallerSequence(services);
}
