// The tutor's start with its data folder: a folder that cannot be used gives message 4020 naming
// the folder that failed and why, and writes nothing; a usable one is opened and named in the log.

#include "app/ui/TastinoApp.h"
#include "store/DataFolder.h"
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Each test gets a fresh temporary folder with a program folder inside it; the data folder is
// named only by the environment variable kDataFolderVariable, which each test sets and cleanup
// removes.
class TestDataFolder : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_pDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pDir->isValid());
        // A portable program folder: without the variable it would be the data folder.
        QDir(m_pDir->path()).mkpath(QStringLiteral("program/students"));
        QDir(m_pDir->path()).mkpath(QStringLiteral("program/log"));
        // The trailing slash matters: the failing test compares GetDataFolder() with exactly this
        // path, "/program/" included.
        SetProgramFolder(QFile::encodeName(m_pDir->path() + QStringLiteral("/program/")).toStdString());
        // Messages go to m_host, which records their id, icon and text for the checks.
        SetModalHost(&m_host);
    }
    void cleanup()
    {
        // The modal host, both folders and the variable are process-wide, so each is reset before
        // the temporary folder itself goes.
        SetModalHost(nullptr);
        SetDataFolder(std::string());
        SetProgramFolder(std::string());
        ::unsetenv(kDataFolderVariable);
        m_host.m_arrMessages.clear();
        m_pDir.reset();
    }

    void unusableFolderEndsWithMessageAndWritesNothing()
    {
        // A plain file stands where a folder is needed, so making "eine Datei/Daten/" beneath it
        // fails with ENOTDIR.
        QFile file(m_pDir->path() + QStringLiteral("/eine Datei"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString strFolder = file.fileName() + QStringLiteral("/Daten/");
        ::setenv(kDataFolderVariable, QFile::encodeName(strFolder).constData(), 1);

        QVERIFY(!OpenTutorDataFolder());
        QCOMPARE(m_host.m_arrMessages.size(), 1);
        QCOMPARE(m_host.m_arrMessages[0].m_nId, 4020u);
        QCOMPARE(m_host.m_arrMessages[0].m_icon, QMessageBox::Critical);
        // The folder that cannot be made, the system's reason, and no advice to use another folder.
        const QString strText = m_host.m_arrMessages[0].m_strText;
        // The failed folder sits on its own line, followed by the system's text for ENOTDIR in
        // parentheses.
        QVERIFY2(strText.contains(QStringLiteral("\n") + strFolder + QStringLiteral("\n(") +
                                  QString::fromLocal8Bit(std::strerror(ENOTDIR)) + QStringLiteral(")\n")),
                 qPrintable(strText));
        QVERIFY2(strText.contains(QStringLiteral("Daten der Schüler")), qPrintable(strText));
        QVERIFY2(!strText.contains(QStringLiteral("TASTINO_DATA_DIR")), qPrintable(strText));
        // After the failure the data folder is still the program folder.
        QCOMPARE(QString::fromStdString(GetDataFolder()), m_pDir->path() + QStringLiteral("/program/"));
        // Nothing was logged into the program folder either.
        QVERIFY(QDir(m_pDir->path() + QStringLiteral("/program/log")).isEmpty());
    }

    void usableFolderIsOpenedAndNamedInTheLog()
    {
        // A folder name with umlauts checks that encodeName and decodeName carry the path
        // unchanged.
        const QString strFolder = m_pDir->path() + QStringLiteral("/Jürgens Übungen/");
        ::setenv(kDataFolderVariable, QFile::encodeName(strFolder).constData(), 1);

        QVERIFY(OpenTutorDataFolder());
        QVERIFY(m_host.m_arrMessages.isEmpty());
        QCOMPARE(QFile::decodeName(QByteArray::fromStdString(GetDataFolder())), strFolder);
        // Opening creates the students folder below the new data folder.
        QVERIFY(QDir(strFolder + QStringLiteral("students")).exists());
        QFile log(strFolder + QStringLiteral("log/application.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString strLine = QString::fromUtf8(log.readAll());
        QVERIFY2(strLine.contains(QStringLiteral("\tRunTastino data folder ") + strFolder +
                                  QStringLiteral(" (named by TASTINO_DATA_DIR)")),
                 qPrintable(strLine));
        // The log went only to the data folder, never to the program folder's log.
        QVERIFY(QDir(m_pDir->path() + QStringLiteral("/program/log")).isEmpty());
    }

private:
    CRecordingModalHost m_host;
    std::unique_ptr<QTemporaryDir> m_pDir;
};

QTEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
