/*
 * Runs the installer's dialog sequence. RunInstaller sets up the Qt application and the platform
 * services, and CInstallerApp::Run registers the string table, loads the package's pictures and
 * config.txt, then shows the welcome, licence, name, folder, copy and final pages in that order.
 * Each page is modal; leaving any page without accepting ends the run with 0, while a missing
 * configuration, a failed registry write or a failed program start end it with 1 after a message.
 * The configuration and the chosen folder are kept as members for the later steps.
 */
#include "installer/ui/InstallerApp.h"

#include "common/Cp1250.h"
#include "common/ProgramPath.h"
#include "common/ui/ModalHost.h"
#include "common/ui/QtTranslations.h"
#include "installer/InstallSteps.h"
#include "installer/InstallerStrings.h"
#include "installer/ui/InstallerPages.h"
#include "installer/ui/SetupIcon.h"
#include "platform/SetupPlatform.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Package texts are 8-bit and become UTF-8 before they reach a QString.
QString FromAnsi(const std::string& text)
{
    return QString::fromStdString(AnsiToUtf8(text));
}

// Falls back to the built-in text when the package file cannot be read.
QString PageText(const std::string& file, const char* fallback)
{
    return FromAnsi(ReadPageText(GetProgramFilePath(file), fallback));
}

} // namespace

CInstallerApp::CInstallerApp(SSetupPlatform& platform) : m_platform(platform) {}

bool CInstallerApp::LoadPictures(const QString& strPackageFolder, QImage pictures[4])
{
    const char* names[4] = {"instA.jpg", "instB.jpg", "instC.jpg", "instD.jpg"};
    // Loads into temporaries first, so the caller's pictures change only when all four files
    // loaded.
    QImage loaded[4];
    for (int i = 0; i < 4; ++i)
        if (!loaded[i].load(strPackageFolder + QLatin1String(names[i])))
            return false;
    for (int i = 0; i < 4; ++i)
        pictures[i] = loaded[i];
    return true;
}

QString CInstallerApp::Title() const
{
    return FromAnsi(m_config.m_strInstallTitle);
}

int CInstallerApp::Run()
{
    RegisterStringModule(&InstallerStringModule());
    const QString package = QString::fromStdString(GetProgramFolder());
    LoadPictures(package, m_pictures);

    // This runs before the caption is set from the configuration, so its message carries the
    // caption set in RunInstaller.
    if (!ReadInstallConfig(GetProgramFilePath("config.txt"), m_config)) {
        SetupMessage(nullptr, IDS_INST_NO_CONFIG,
                     QString::fromStdString(InstallerText(IDS_INST_NO_CONFIG)), EMessageIcon::None);
        return 1;
    }
    SetMessageBoxCaption(Title());
    // "unicodeonly" asks for a system of the Windows NT family: every system this
    // program runs on qualifies.

    {
        // Each page lives in its own block, so it is destroyed before the next one is shown.
        CDlgWelcome page(Title(), m_pictures[0], PageText("wellcome.txt", kDefaultWelcomeText));
        if (TvkExecDialog(&page, QStringLiteral("CDlgWelcome")) != QDialog::Accepted)
            return 0;
    }
    {
        CDlgLicence page(Title(), m_pictures[2], PageText("licence.txt", kDefaultLicenceText));
        if (TvkExecDialog(&page, QStringLiteral("CDlgLicence")) != QDialog::Accepted)
            return 0;
    }
    QString name;
    {
        CDlgName page(Title(), m_pictures[3]);
        if (TvkExecDialog(&page, QStringLiteral("CDlgName")) != QDialog::Accepted)
            return 0;
        // The name is read while the page still exists.
        name = page.Name();
    }
    const QString base = QString::fromStdString(m_platform.m_folders.ProgramFilesFolder());
    {
        CDlgFolder page(Title(), base, FromAnsi(m_config.m_strDefaultPath));
        if (TvkExecDialog(&page, QStringLiteral("CDlgFolder")) != QDialog::Accepted)
            return 0;
        m_strInstallFolder = page.InstallFolder();
    }
    const std::string install = m_strInstallFolder.toStdString();
    {
        SCopyJob job;
        job.m_strPackageFolder = GetProgramFolder();
        job.m_strInstallFolder = install;
        job.m_strSystemFolder = m_platform.m_folders.SystemFolder();
        // The name becomes 8-bit because the copy job stores it in that form for "basic.txt".
        job.m_strUserName = Utf8ToAnsi(name.toStdString());
        CDlgCopy page(Title(), job, m_platform.m_versions, m_platform.m_delayed);
        if (TvkExecDialog(&page, QStringLiteral("CDlgCopy")) != QDialog::Accepted)
            return 0;
    }
    // Menu entries and registry keys follow only an accepted copy page; the menu path, possibly
    // empty, is stored as "MenuPath".
    const std::string menu = CreateStartMenuEntries(m_platform, m_config, install);
    if (!WriteInstallRegistry(m_platform, m_config, install, menu)) {
        SetupMessage(nullptr, IDS_INST_REGISTRY_FAILED,
                     QString::fromStdString(InstallerText(IDS_INST_REGISTRY_FAILED)),
                     EMessageIcon::None);
        return 1;
    }
    // The start option is offered only when "startimmediately" is long enough.
    CDlgFinal page(Title(), m_pictures[1], PageText("final.txt", kDefaultFinalText),
                   OffersStartImmediately(m_config));
    if (TvkExecDialog(&page, QStringLiteral("CDlgFinal")) == QDialog::Accepted &&
        page.StartProgram()) {
        const std::string program = StartImmediatelyPath(m_config, install);
        const int error = StartInstalledProgram(m_platform, program);
        if (error != 0) {
            // The format has only the number and one %s, so the empty third argument adds nothing.
            SetupMessage(nullptr, 0,
                         QString::fromStdString(
                             FormatText(kMsgExecutionFailedFormat, error, program, std::string())),
                         EMessageIcon::None);
            return 1;
        }
    }
    return 0;
}

int RunInstaller(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallQtGermanTranslations(app);
    QApplication::setApplicationName(QStringLiteral("tvkInstall"));
    QApplication::setWindowIcon(SetupIcon());
    SetMessageBoxCaption(QStringLiteral("Install"));
    // The platform object is declared before the installer, so the services it hands out outlive
    // the run.
    CDefaultSetupPlatform platform;
    SSetupPlatform services = platform.Services();
    CInstallerApp installer(services);
    return installer.Run();
}
