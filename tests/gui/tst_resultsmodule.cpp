// The result sheet as a module loaded at run time: Qt Charts is not loaded before the sheet is
// first shown; a module that is missing or cannot be loaded gives a log line and a message box,
// and the tutor goes on.
#include "app/ui/results/ResultsSheet.h"
#include "common/Log.h"
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"

#include "GuiTestHelpers.h"
#include "TestPaths.h"

#include <QDialog>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSheet = QStringLiteral("ttwizResults");

bool ChartsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt6Charts");
}

int CountChildren(QObject* pRoot, const char* pszClass)
{
    int n = 0;
    for (QObject* pChild : pRoot->findChildren<QObject*>())
        if (qstrcmp(pChild->metaObject()->className(), pszClass) == 0)
            ++n;
    return n;
}

} // namespace

class TestResultsModule : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CRecordingModalHost m_host;

    QString Program() const { return m_dir.filePath(QStringLiteral("program")); }
    QString LogText() const
    {
        QFile log(QString::fromStdString(ApplicationLogPath()));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(Program() + QStringLiteral("/log"));
        CopyProgramImages(Program());
        SetProgramFolder(Program().toStdString() + "/");
        SetModalHost(&m_host);
    }
    void cleanupTestCase()
    {
        SetResultsModulePath(std::string());
        SetModalHost(nullptr);
    }
    void init()
    {
        m_host.m_arrMessages.clear();
        m_host.m_arrDialogs.clear();
        QFile::remove(QString::fromStdString(ApplicationLogPath()));
    }

    void unloadableModuleGivesAMessage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason"); // part of the log line
        QFile text(m_dir.filePath(QStringLiteral("libnotalibrary.so")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("this is no library\n");
        text.close();
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("gone/libtastino_results.so"))
                                 << QStringLiteral("No such file");
        QTest::newRow("not a library") << text.fileName() << QStringLiteral("cannot be loaded: ");
        // A library of the tutor that is not the sheet: loads, but has not the sheet's tag.
        QTest::newRow("another module") << QStringLiteral(TASTINO_PROGRAM_DIR "/libtastino_sound_alsa.so")
                                        << QStringLiteral("the file has no interface tag TastinoResultsModuleAbi");
        // Modules that are not the one the tutor was built with: refused before their entries
        // (each aborts) are called.
        const QString strForeign = QStringLiteral(TASTINO_FOREIGN_MODULE_DIR "/libtastino_foreign_%1.so");
        const QString strTheTutors = QStringLiteral(") is not the program's (version %1, interface size %2)")
                                         .arg(kResultsModuleAbi.m_nVersion)
                                         .arg(kResultsModuleAbi.m_nInterfaceSize);
        QTest::newRow("another version") << strForeign.arg(QStringLiteral("wrong_version"))
                                         << QStringLiteral("the module's interface (version %1, interface size %2")
                                                    .arg(kResultsModuleAbi.m_nVersion + 1)
                                                    .arg(kResultsModuleAbi.m_nInterfaceSize) +
                                                strTheTutors;
        QTest::newRow("another size") << strForeign.arg(QStringLiteral("wrong_size"))
                                      << QStringLiteral("the module's interface (version %1, interface size %2")
                                                 .arg(kResultsModuleAbi.m_nVersion)
                                                 .arg(kResultsModuleAbi.m_nInterfaceSize + sizeof(void*)) +
                                             strTheTutors;
        QTest::newRow("no tag") << strForeign.arg(QStringLiteral("no_tag"))
                                << QStringLiteral("the file has no interface tag TastinoResultsModuleAbi");
    }
    void unloadableModuleGivesAMessage()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        SetResultsModulePath(path.toStdString());
        QWidget parent;
        SResultsSheetInput input;
        // Every try tells the student (the module may be put back while the tutor runs).
        for (int nTry = 1; nTry <= 2; ++nTry) {
            ShowResultsSheet(&parent, input);
            QCOMPARE(m_host.m_arrMessages.size(), nTry);
        }
        QVERIFY(m_host.m_arrDialogs.isEmpty());
        const CRecordingModalHost::SMessage& message = m_host.m_arrMessages.first();
        QCOMPARE(message.m_icon, QMessageBox::Warning);
        QCOMPARE(message.m_buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        const QString strName = QFileInfo(path).fileName();
        QCOMPARE(message.m_strText, QString::fromUtf8(kResultsModuleMissingText).arg(strName));
        QVERIFY(message.m_strText.startsWith(QStringLiteral("Die Auswertung kann nicht angezeigt werden")));

        const QString strLog = LogText();
        QCOMPARE(strLog.count(QStringLiteral("ERROR")), 2);
        QVERIFY2(strLog.contains(QStringLiteral("the result sheet module ") + path + QStringLiteral(" cannot be loaded")),
                 qPrintable(strLog));
        QVERIFY2(strLog.contains(reason), qPrintable(strLog));
        QVERIFY(!ChartsLoaded());
    }

    // The module of the build, loaded as the tutor loads it: Qt Charts comes with it.
    void moduleShowsTheSheetWithItsCharts()
    {
        SetResultsModulePath(std::string());
        QVERIFY(QFile::exists(QString::fromStdString(ResultsModulePath())));
        QVERIFY(!ChartsLoaded());
        int nTabs = -1;
        int nCharts = -1;
        m_host.OnDialog(kSheet, [&](QDialog* pDialog) {
            if (auto* pTabs = pDialog->findChild<QTabWidget*>())
                nTabs = pTabs->count();
            nCharts = CountChildren(pDialog, "QChartView");
            return int(QDialog::Rejected);
        });
        QWidget parent;
        SResultsSheetInput input;
        ShowResultsSheet(&parent, input);
        QCOMPARE(m_host.m_arrDialogs, QStringList{kSheet});
        QVERIFY(m_host.m_arrMessages.isEmpty());
        QCOMPARE(nTabs, 7);
        QVERIFY(nCharts >= 1); // the speed chart (the progress chart needs a student)
        QVERIFY(ChartsLoaded());
        QVERIFY(!LogText().contains(QStringLiteral("cannot be loaded")));

        // Shown again from the module already loaded.
        ShowResultsSheet(&parent, input);
        QCOMPARE(m_host.m_arrDialogs.size(), 2);
    }
};

QTEST_MAIN(TestResultsModule)
#include "tst_resultsmodule.moc"
