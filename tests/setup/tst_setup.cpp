/*
 * Runs the installer and uninstaller from start to finish against a temporary home folder, and
 * checks some of their pages and helpers one at a time. Each test gets a fresh environment,
 * platform and recording modal host in init, and cleanup takes them down again. A test registers
 * page handlers by dialog name before Run; each handler plays the page through ClickWhenShown or a
 * polling timer, so that its click lands inside the page's own exec loop. Afterwards the test
 * checks the installed files, menu entries, registry keys and recorded messages, and then the same
 * things after the uninstaller has run.
 */
#include "SetupFixture.h"
#include "TestPaths.h"

#include "common/Cp1250.h"
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"
#include "installer/InstallerStrings.h"
#include "installer/ui/InstallerApp.h"
#include "installer/ui/InstallerPages.h"
#include "platform/SetupPlatform.h"
#include "uninstaller/UninstallerStrings.h"
#include "uninstaller/ui/UninstallerApp.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace setup_test;

namespace {

// Screenshots of the pages when TASTINO_SCREENSHOT_DIR names a folder.
void Shot(QWidget* widget, const QString& name)
{
    // qgetenv gives an empty array when the variable is unset, so no picture is taken by default.
    const QByteArray dir = qgetenv("TASTINO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QLatin1String(".png"));
}

// Shows the page, lets the test look at it, then clicks a button.
int ClickWhenShown(QDialog* dialog, const QString& name, const char* button,
                   std::function<void(QDialog*)> before = {})
{
    // A zero-delay single shot runs only once exec below has started its event loop, so the page
    // is already shown when the test looks at it and the click ends that exec. Because the dialog
    // is the context object, the call is dropped if the dialog goes away first.
    QTimer::singleShot(0, dialog, [=]() {
        if (before)
            before(dialog);
        Shot(dialog, name);
        // The button is found by its object name, for example "okButton" or "cancelButton".
        dialog->findChild<QPushButton*>(QLatin1String(button))->click();
    });
    // The result of exec is what the host handler returns as the page's answer.
    return dialog->exec();
}

// Clicks OK on the copying page once the copy has finished and OK is enabled (Cancel
// when it failed).
void ClickOkWhenDone(QDialog* dialog)
{
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("okButton"));
    // Parenting the timer to the dialog ties its lifetime to the page.
    auto* timer = new QTimer(dialog);
    QObject::connect(timer, &QTimer::timeout, dialog, [=]() {
        auto* page = static_cast<CDlgCopy*>(dialog);
        // The timer fires every 10 ms and does nothing while the copy worker is still busy.
        if (page->WorkerRunning())
            return;
        // Stopping first means that exactly one button is clicked, even though the timer keeps its
        // 10 ms period.
        timer->stop();
        Shot(dialog, QStringLiteral("5_copy"));
        if (ok->isEnabled())
            ok->click();
        else
            dialog->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    });
    timer->start(10);
}

// The polling is armed before exec, but it can only fire once exec has started the page's event
// loop.
int FinishCopy(QDialog* dialog)
{
    ClickOkWhenDone(dialog);
    return dialog->exec();
}

// A version reader that holds the worker at the first shared file until the test lets
// it go on: the copying page is then certainly busy.
class CGateVersionReader : public IFileVersionReader
{
public:
    // Both flags are atomic because the copy worker sets and reads them on its own thread while
    // the GUI thread polls them.
    std::atomic<bool> m_bReached{false};
    std::atomic<bool> m_bRelease{false};
    bool ReadFileVersion(const std::string&, std::string&) override
    {
        m_bReached = true;
        // The worker waits at most 10000 rounds of 1 ms, about ten seconds, so a test that never
        // releases it still ends.
        for (int i = 0; i < 10000 && !m_bRelease; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // It reports that no version was read for the shared file.
        return false;
    }
};

} // namespace

// Each slot runs between init and cleanup, so every test starts from an empty temporary
// environment.
class TestSetup : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CTempEnvironment> m_env;
    std::unique_ptr<CDefaultSetupPlatform> m_platform;
    // This host is created in init, installed as the global modal host, and deleted in cleanup.
    CRecordingModalHost* m_host = nullptr;

    // This is the folder that the folder page offers by default; installAndUninstall checks it
    // against InstallFolder, which adds a trailing slash.
    fs::path Install() const { return m_env->Home() / "Tastino"; }

    // The built package in the temporary folder: its folders, and links to its files
    // (MakeReal turns one into a copy that the test may change).
    void CopyPackage()
    {
        // TASTINO_PACKAGE_DIR is set by the build and names the folder of the built package.
        const fs::path source = TASTINO_PACKAGE_DIR;
        for (auto it = fs::recursive_directory_iterator(source);
             it != fs::recursive_directory_iterator(); ++it) {
            // Each entry keeps its path relative to the package root, so the tree's layout stays
            // the same.
            const fs::path target = m_env->Package() / fs::relative(it->path(), source);
            if (it->is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(it->path(), target);
        }
        // From here on the installer reads its package from the temporary copy, not from the build
        // folder.
        SetProgramFolder(m_env->Package().string());
    }
    void MakeReal(const char* file)
    {
        const fs::path link = m_env->Package() / file;
        // The target has to be read before the link is removed, because the link is its only
        // record.
        const fs::path target = fs::read_symlink(link);
        fs::remove(link);
        // Once it is a real file, changing its permissions leaves the built package untouched.
        fs::copy_file(target, link);
    }

    // Registers one handler for each page of the normal run, in the order the pages appear; on the
    // name page the student's name goes into edit1000 before OK.
    void AnswerInstallerPages(const QString& name)
    {
        m_host->OnDialog(QStringLiteral("CDlgWelcome"), [](QDialog* d) {
            return ClickWhenShown(d, QStringLiteral("1_welcome"), "okButton");
        });
        m_host->OnDialog(QStringLiteral("CDlgLicence"), [](QDialog* d) {
            return ClickWhenShown(d, QStringLiteral("2_licence"), "okButton");
        });
        m_host->OnDialog(QStringLiteral("CDlgName"), [name](QDialog* d) {
            return ClickWhenShown(d, QStringLiteral("3_name"), "okButton", [name](QDialog* d) {
                d->findChild<QLineEdit*>(QStringLiteral("edit1000"))->setText(name);
            });
        });
        m_host->OnDialog(QStringLiteral("CDlgFolder"), [](QDialog* d) {
            return ClickWhenShown(d, QStringLiteral("4_folder"), "okButton");
        });
        m_host->OnDialog(QStringLiteral("CDlgCopy"), [](QDialog* d) { return FinishCopy(d); });
        m_host->OnDialog(QStringLiteral("CDlgFinal"), [](QDialog* d) {
            return ClickWhenShown(d, QStringLiteral("6_final"), "okButton");
        });
    }

private slots:
    void init()
    {
        // currentTestFunction can be null, and "setup" is then used as the folder's name.
        m_env = std::make_unique<CTempEnvironment>(
            QTest::currentTestFunction() ? QTest::currentTestFunction() : "setup");
        m_platform = std::make_unique<CDefaultSetupPlatform>();
        m_host = new CRecordingModalHost;
        SetModalHost(m_host);
    }
    void cleanup()
    {
        // The global host is cleared before the host is deleted, so nothing can reach a freed host
        // in between.
        SetModalHost(nullptr);
        delete m_host;
        m_host = nullptr;
        SetProgramFolder(std::string());
        m_platform.reset();
        m_env.reset();
    }

    void packageIsComplete()
    {
        const fs::path package = TASTINO_PACKAGE_DIR;
        for (const char* file : {"tvkInstall", "tvkUnInstall", "config.txt", "files.txt", "dirs.txt",
                                 "wellcome.txt", "licence.txt", "final.txt", "instA.jpg",
                                 "instB.jpg", "instC.jpg", "instD.jpg", "Tastino"})
            QVERIFY2(fs::exists(package / file), file);
        // The package ships no list of shared files; cancelDuringCopy writes its own.
        QVERIFY(!fs::exists(package / "systemfiles.txt"));
        std::vector<std::string> lines;
        QVERIFY(ReadTextLines((package / "files.txt").string(), lines));
        // Every line of files.txt has to name a regular file in the package.
        for (const std::string& line : lines)
            QVERIFY2(fs::is_regular_file(package / ListPathToFileSystem(line)), line.c_str());
        // The file list must also name the setup's own files and the tutor.
        for (const char* own : {"Tastino", "tvkUnInstall", "config.txt", "files.txt", "dirs.txt"})
            QVERIFY2(std::find(lines.begin(), lines.end(), own) != lines.end(), own);
        InstallConfig config;
        QVERIFY(ReadInstallConfig((package / "config.txt").string(), config));
        QCOMPARE(QString::fromStdString(config.m_strProgramName), QStringLiteral("Tastino"));
        QCOMPARE(QString::fromStdString(config.m_strStartImmediately), QStringLiteral("Tastino"));
        // The tutor and the class overview, each in the package.
        QCOMPARE(config.m_arrStartMenuLinks.size(), size_t(2));
        QVERIFY(std::find(lines.begin(), lines.end(), "tvkKlasse") != lines.end());
        QImage pictures[4];
        QVERIFY(CInstallerApp::LoadPictures(QString::fromStdString(package.string() + "/"), pictures));
        const std::string licence = ReadAll(package / "licence.txt");
        QVERIFY(licence.find("GPL-3.0-or-later") != std::string::npos);
        QVERIFY(licence.find("GNU GENERAL PUBLIC LICENSE") != std::string::npos);
        // The licence text uses CRLF line ends.
        QVERIFY(licence.find("\r\n") != std::string::npos);
        // The tutor and the setup programs carry their version for the version rule.
        CMarkerVersionReader reader;
        std::string version;
        QVERIFY(reader.ReadFileVersion((package / "Tastino").string(), version));
        QCOMPARE(QString::fromStdString(version), QStringLiteral(TASTINO_VERSION_STRING));
        // For the installer, only the presence of a version is checked, not its value.
        QVERIFY(reader.ReadFileVersion((package / "tvkInstall").string(), version));
    }

    void installAndUninstall()
    {
        CopyPackage();
        // The installed tutor cannot be started: the last page reports it.
        MakeReal("Tastino");
        // Mode 0644 drops the execute bits, so the attempt to start the installed tutor fails and
        // is reported.
        fs::permissions(m_env->Package() / "Tastino", fs::perms(0644));
        // The first handler registered for a name answers it.
        m_host->OnDialog(QStringLiteral("CDlgFinal"), [](QDialog* d) {
            return ClickWhenShown(d, QStringLiteral("6_final"), "okButton", [](QDialog* d) {
                auto* check = d->findChild<QCheckBox*>(QStringLiteral("check1011"));
                QVERIFY(check->isVisible());
                // The start box is visible and unchecked at first; checking it makes the final
                // page ask for the tutor to be started.
                QVERIFY(!check->isChecked());
                check->setChecked(true);
            });
        });
        AnswerInstallerPages(QStringLiteral("Anna Müller-Lüdenscheidt Extra Lang"));
        SSetupPlatform services = m_platform->Services();
        CInstallerApp installer(services);
        QCOMPARE(installer.Run(), 1);
        QCOMPARE(m_host->m_arrDialogs,
                 QStringList({"CDlgWelcome", "CDlgLicence", "CDlgName", "CDlgFolder", "CDlgCopy",
                              "CDlgFinal"}));
        // The chosen folder comes back with a trailing slash.
        QCOMPARE(installer.InstallFolder(), QString::fromStdString(Install().string() + "/"));
        QCOMPARE(m_host->m_arrMessages.size(), 1);
        QVERIFY(m_host->m_arrMessages[0].m_strText.startsWith(
            QStringLiteral("Execution failed, error number: ")));
        QVERIFY(m_host->m_arrMessages[0].m_strText.endsWith(
            QString::fromStdString((Install() / "Tastino").string())));

        std::vector<std::string> files;
        ReadTextLines((m_env->Package() / "files.txt").string(), files);
        // Each listed file is compared byte for byte with the package file, whose links lead to
        // the built files.
        for (const std::string& line : files)
            QVERIFY2(ReadAll(Install() / ListPathToFileSystem(line)) ==
                         ReadAll(m_env->Package() / ListPathToFileSystem(line)),
                     line.c_str());
        // The name field keeps 25 characters; "basic.txt" holds them in Windows-1250.
        const std::string basic = ReadAll(Install() / "basic.txt");
        // Only the first line, up to '\r', is compared. "Anna" (4) plus a space (5) plus
        // "Müller-Lüdenscheidt" (19) makes 24, so the 25th character is the space before "Extra".
        QCOMPARE(QString::fromStdString(AnsiToUtf8(basic.substr(0, basic.find('\r')))),
                 QStringLiteral("Anna Müller-Lüdenscheidt "));
        QVERIFY(fs::exists(m_env->Menu() / "Tastino" / "Tastino.desktop"));
        // The menu entry shows the program's icon, a picture of the installation, and a comment.
        const std::string entry = ReadAll(m_env->Menu() / "Tastino" / "Tastino.desktop");
        const std::string icon = (Install() / "icons/hicolor/256x256/apps/tastino.png").string();
        // The icon entry must hold the installed picture's full path and end with a newline.
        QVERIFY2(entry.find("Icon=" + icon + "\n") != std::string::npos, entry.c_str());
        QVERIFY(fs::exists(icon));
        QVERIFY(entry.find("\nComment=") != std::string::npos);
        const std::string klasse =
            ReadAll(m_env->Menu() / "Tastino" / "Tastino Klassen\xC3\xBC" "bersicht.desktop");
        QVERIFY2(klasse.find("Exec=\"" + (Install() / "tvkKlasse").string() + "\"\n") != std::string::npos,
                 klasse.c_str());
        QVERIFY(klasse.find("Icon=" + icon + "\n") != std::string::npos);
        CFileRegistry registry;
        std::string value;
        QVERIFY(registry.GetValue("SOFTWARE\\tvk SOFTWARE\\Tastino", "ProgramPath", value));
        QCOMPARE(QString::fromStdString(value), installer.InstallFolder());

        // The student works for a while, then removes the program.
        WriteFile(Install() / "students" / "Anna.student_a", "record");
        WriteFile(Install() / "log" / "application.log", "line\r\n");
        // The uninstaller works on the folder that has just been installed.
        SetProgramFolder(Install().string());
        m_host->m_arrMessages.clear();
        m_host->OnDialog(QStringLiteral("CDlgUnInstallQuestion"), [](QDialog* d) {
            // The handler refuses any question that does not name the program, so a wrong question
            // leaves the installation in place and the checks below fail.
            const QString text = d->findChild<QLabel*>(QStringLiteral("text1000"))->text();
            if (!text.contains(QStringLiteral("\"Tastino\" deinstallieren")))
                return int(QDialog::Rejected);
            return ClickWhenShown(d, QStringLiteral("7_uninstall"), "okButton");
        });
        QCOMPARE(RunUninstallerSequence(services), 0);
        std::vector<std::string> left;
        // Whatever is left after the removal is gathered as relative paths and sorted, so the
        // comparison does not depend on the order of directory iteration.
        for (auto it = fs::recursive_directory_iterator(Install());
             it != fs::recursive_directory_iterator(); ++it)
            left.push_back(fs::relative(it->path(), Install()).string());
        std::sort(left.begin(), left.end());
        QCOMPARE(left, (std::vector<std::string>{"log", "log/application.log", "students",
                                                  "students/Anna.student_a"}));
        QVERIFY(!fs::exists(m_env->Menu() / "Tastino"));
        QVERIFY(!registry.KeyExists("SOFTWARE\\tvk SOFTWARE\\Tastino"));
        QVERIFY(!registry.KeyExists(std::string(kUninstallKey) + "\\Tastino"));
        // The folders that hold the student's files stay without a complaint; the last word
        // says that the removal has finished and where the student's data stays.
        QCOMPARE(m_host->m_arrMessages.size(), 1);
        QCOMPARE(m_host->m_arrMessages[0].m_nId, unsigned(IDS_UNINST_FINISHED));
        QVERIFY(m_host->m_arrMessages[0].m_strText.startsWith(
            QStringLiteral("Die Deinstallation von \"Tastino\" ist abgeschlossen.")));
        QVERIFY(m_host->m_arrMessages[0].m_strText.contains(
            QString::fromStdString((Install() / "students").string() + "/")));
    }

    void uninstallAnsweredNeinChangesNothing()
    {
        CopyPackage();
        AnswerInstallerPages(QStringLiteral("Anna"));
        SSetupPlatform services = m_platform->Services();
        CInstallerApp installer(services);
        // Without the start box ticked, Run returns 0 in this test.
        QCOMPARE(installer.Run(), 0);
        SetProgramFolder(Install().string());
        m_host->m_arrMessages.clear();
        m_host->OnDialog(QStringLiteral("CDlgUnInstallQuestion"), [](QDialog* d) {
            // The cancel button answers no, so the uninstaller is expected to remove nothing.
            return ClickWhenShown(d, QStringLiteral("7_uninstall_question"), "cancelButton");
        });
        QCOMPARE(RunUninstallerSequence(services), 0);
        QCOMPARE(m_host->m_arrMessages.size(), 1);
        QCOMPARE(m_host->m_arrMessages[0].m_nId, unsigned(IDS_UNINST_NOT_REMOVED));
        QCOMPARE(m_host->m_arrMessages[0].m_strText,
                 QStringLiteral("Das Programm \"Tastino\" wurde nicht gelöscht!"));
        // The refusal message has no icon.
        QCOMPARE(m_host->m_arrMessages[0].m_icon, QMessageBox::NoIcon);
        QVERIFY(fs::exists(Install() / "Tastino"));
        QVERIFY(fs::exists(Install() / "tvkUnInstall"));
        QVERIFY(fs::exists(m_env->Menu() / "Tastino" / "Tastino.desktop"));
        QVERIFY(CFileRegistry().KeyExists("SOFTWARE\\tvk SOFTWARE\\Tastino"));
    }

    void cancelAsksFirst()
    {
        CopyPackage();
        // No keeps the page open, Yes ends the installation.
        m_host->AnswerMessage(IDS_INST_CANCEL_QUESTION, QMessageBox::No);
        m_host->AnswerMessage(IDS_INST_CANCEL_QUESTION, QMessageBox::Yes);
        // Counts whether the welcome page was still visible between the two Cancel clicks; 1 means
        // that the first answer kept it open.
        int stillOpen = 0;
        m_host->OnDialog(QStringLiteral("CDlgWelcome"), [&stillOpen](QDialog* d) {
            auto* cancel = d->findChild<QPushButton*>(QStringLiteral("cancelButton"));
            // Both clicks run in one queued call: the first gets the queued No, the second the
            // queued Yes, which ends the page.
            QTimer::singleShot(0, d, [=, &stillOpen]() {
                cancel->click();
                stillOpen += d->isVisible();
                cancel->click();
            });
            return d->exec();
        });
        SSetupPlatform services = m_platform->Services();
        CInstallerApp installer(services);
        QCOMPARE(installer.Run(), 0);
        QCOMPARE(stillOpen, 1);
        QCOMPARE(m_host->m_arrDialogs, QStringList({"CDlgWelcome"}));
        // Each Cancel click asked the question once, so there are two recorded messages.
        QCOMPARE(m_host->m_arrMessages.size(), 2);
        QCOMPARE(m_host->m_arrMessages[0].m_buttons, QMessageBox::Yes | QMessageBox::No);
        // Stopping on the first page creates no install folder.
        QVERIFY(!fs::exists(Install()));
    }

    void cancelDuringCopy_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("Yes stops") << true;
        QTest::newRow("No goes on") << false;
    }
    void cancelDuringCopy()
    {
        QFETCH(bool, stop);
        CopyPackage();
        // A listed shared file makes the worker call the version reader, where the gate holds it.
        WriteFile(m_env->Package() / "systemfiles.txt", "shared.so\r\n");
        WriteFile(m_env->Package() / "system32" / "shared.so", Bytes(20000, 's'));
        m_host->AnswerMessage(IDS_INST_CANCEL_QUESTION, stop ? QMessageBox::Yes : QMessageBox::No);
        CGateVersionReader gate;
        int result = -1;
        m_host->OnDialog(QStringLiteral("CDlgCopy"), [&](QDialog* d) {
            auto* page = static_cast<CDlgCopy*>(d);
            auto* poll = new QTimer(d);
            // Checks every 5 ms whether the worker has reached the gate.
            QObject::connect(poll, &QTimer::timeout, d, [&, poll, page]() {
                if (!gate.m_bReached)
                    return;
                poll->stop();
                // The worker waits at the shared file: Cancel now.
                QTimer::singleShot(0, page, [&]() { gate.m_bRelease = true; });
                page->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
                // With No, the worker is released at once and the page finishes its copy normally.
                if (!stop) {
                    gate.m_bRelease = true;
                    ClickOkWhenDone(page);
                }
            });
            poll->start(5);
            result = d->exec();
            return result;
        });
        AnswerInstallerPages(QStringLiteral("Anna"));
        SSetupPlatform real = m_platform->Services();
        // Everything is the real platform except the version reader, which is replaced by the
        // gate.
        SSetupPlatform services{real.m_registry, real.m_folders, real.m_links, gate,
                                real.m_delayed, real.m_starter};
        CInstallerApp installer(services);
        installer.Run();
        QVERIFY(m_host->HasMessage(IDS_INST_CANCEL_QUESTION));
        // The program files are copied before the shared files, so they exist whatever the answer.
        QVERIFY(fs::exists(Install() / "Tastino")); // the program files were copied before
        if (stop) {
            QCOMPARE(result, int(QDialog::Rejected));
            // Stopping at the gate leaves no shared file in the system folder, no basic.txt and no
            // registry key.
            QVERIFY(!fs::exists(m_env->System() / "shared.so"));
            QVERIFY(!fs::exists(Install() / "basic.txt"));
            QVERIFY(!m_host->m_arrDialogs.contains(QStringLiteral("CDlgFinal")));
            QVERIFY(!CFileRegistry().KeyExists("SOFTWARE\\tvk SOFTWARE\\Tastino"));
        } else {
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(ReadAll(m_env->System() / "shared.so"), Bytes(20000, 's'));
            QVERIFY(fs::exists(Install() / "basic.txt"));
            QVERIFY(m_host->m_arrDialogs.contains(QStringLiteral("CDlgFinal")));
        }
    }

    void missingConfigEndsWithMessage109()
    {
        CopyPackage();
        fs::remove(m_env->Package() / "config.txt");
        SSetupPlatform services = m_platform->Services();
        CInstallerApp installer(services);
        // A package without config.txt ends with Run returning 1, one message and no page shown.
        QCOMPARE(installer.Run(), 1);
        QCOMPARE(m_host->m_arrMessages.size(), 1);
        QCOMPARE(m_host->m_arrMessages[0].m_nId, unsigned(IDS_INST_NO_CONFIG));
        QCOMPARE(m_host->m_arrMessages[0].m_strText,
                 QStringLiteral("Programm kann die Datei CONFIG.TXT nicht lesen."));
        QVERIFY(m_host->m_arrDialogs.isEmpty());
    }

    void folderPageFollowsTheNewName()
    {
        const QString home = QString::fromStdString(m_env->Home().string());
        fs::create_directories(m_env->Home() / "Programme");
        CDlgFolder page(QStringLiteral("Install"), home + QLatin1Char('/'), QStringLiteral("Tastino"));
        QCOMPARE(page.CurrentFolder(), home + QLatin1Char('/'));
        QCOMPARE(page.ChosenFolder(), home + QStringLiteral("/Tastino"));
        // Folders are matched without regard to case: "programme" finds "Programme", and the
        // program name is added below it.
        QVERIFY(page.SelectFolder(home + QStringLiteral("/programme")));
        QCOMPARE(page.ChosenFolder(), home + QStringLiteral("/Programme/Tastino"));
        // An empty name field leaves the chosen folder itself, with its trailing slash.
        page.findChild<QLineEdit*>(QStringLiteral("edit1006"))->setText(QString());
        QCOMPARE(page.ChosenFolder(), home + QStringLiteral("/Programme/"));
        page.accept();
        QCOMPARE(page.InstallFolder(), home + QStringLiteral("/Programme/"));
        // A path that does not exist is refused.
        QVERIFY(!page.SelectFolder(home + QStringLiteral("/no/such")));

        // A hidden folder on the way is found; without any folder OK stays disabled.
        fs::create_directories(m_env->Home() / ".hidden" / "inner");
        QVERIFY(page.SelectFolder(home + QStringLiteral("/.hidden/inner")));
        QCOMPARE(page.CurrentFolder(), home + QStringLiteral("/.hidden/inner/"));
        QVERIFY(page.OkButton()->isEnabled());
        // A relative start folder gives an empty current folder, and OK stays disabled.
        CDlgFolder lost(QStringLiteral("Install"), QStringLiteral("relative/"), QStringLiteral("Tastino"));
        QVERIFY(lost.CurrentFolder().isEmpty());
        QVERIFY(!lost.OkButton()->isEnabled());
    }

    void picturesAllOrNoneAndTheLastPageAsksNothing()
    {
        CopyPackage();
        QImage pictures[4];
        const QString package = QString::fromStdString(m_env->Package().string() + "/");
        QVERIFY(CInstallerApp::LoadPictures(package, pictures));
        // Removing any one picture makes LoadPictures fail and leave all four images null.
        fs::remove(m_env->Package() / "instC.jpg");
        QImage none[4];
        QVERIFY(!CInstallerApp::LoadPictures(package, none));
        for (const QImage& picture : none)
            QVERIFY(picture.isNull());
        CDlgWelcome welcome(QStringLiteral("Install"), none[0], QStringLiteral("wellcome!"));
        QVERIFY(!welcome.findChild<QLabel*>(QStringLiteral("picture1008")));
        CDlgWelcome pictured(QStringLiteral("Install"), pictures[0], QStringLiteral("wellcome!"));
        QVERIFY(pictured.findChild<QLabel*>(QStringLiteral("picture1008")));

        // The last argument, false, hides the start box; rejecting the page then shows no message
        // and asks for no start.
        CDlgFinal last(QStringLiteral("Install"), pictures[1], QStringLiteral("Fertig"), false);
        QVERIFY(!last.StartCheck()->isVisibleTo(&last));
        QVERIFY(!last.findChild<QPushButton*>(QStringLiteral("cancelButton")));
        last.reject();
        QCOMPARE(last.result(), int(QDialog::Rejected));
        QVERIFY(m_host->m_arrMessages.isEmpty());
        QVERIFY(!last.StartProgram());
    }

    void codePageTableMatchesTheSystems()
    {
        QStringDecoder decoder("windows-1250");
        if (!decoder.isValid())
            QSKIP("no Windows-1250 codec in this Qt");
        // Only the upper half of the code page, 0x80 to 0xFF, is compared with Qt's decoder.
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char ch = static_cast<char>(byte);
            const QString system = decoder.decode(QByteArray(1, ch));
            const uint32_t cp = Cp1250ToUnicode(static_cast<unsigned char>(ch));
            if (cp < 0xA0)
                continue; // undefined in the code page: the table keeps the C1 control
            const QString ours = QString::fromStdString(Cp1250ToUtf8(std::string(1, ch)));
            QCOMPARE(ours, system);
            QCOMPARE(QString::fromStdString(AnsiToUtf8(std::string(1, ch))), system);
        }
    }
};

// QTEST_MAIN creates the application object and runs every private slot of TestSetup.
QTEST_MAIN(TestSetup)
#include "tst_setup.moc"
