// Ending on SIGTERM, SIGINT and SIGHUP: the handler only wakes the GUI thread, which runs the end
// once and leaves every event loop, a modal dialog's too; the real tutor, its sound running on
// the layer's null device and its log-in wizard open, ends normally on SIGTERM.

#include "app/ui/EndOnSignal.h"

#include "TestPaths.h"

#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <filesystem>

namespace {

// True when one of the process's threads has a name beginning with the prefix.
bool HasThread(qint64 nPid, const QByteArray& prefix)
{
    QDir tasks(QStringLiteral("/proc/%1/task").arg(nPid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

class TestEndOnSignal : public QObject
{
    Q_OBJECT

private slots:
    void signalEndsTheEventLoopOnce_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void signalEndsTheEventLoopOnce()
    {
        QFETCH(int, signal);
        int nEnds = 0;
        CEndOnSignal ending([&nEnds] {
            ++nEnds;
            QCoreApplication::exit(0);
        });
        QVERIFY(!ending.Requested());
        QTimer::singleShot(0, [signal] {
            ::raise(signal); // a second one while the first is pending changes nothing
            ::raise(signal);
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(ending.Requested());
        QCOMPARE(nEnds, 1);
    }

    void aSignalEndsAModalDialogAndTheProgram()
    {
        bool bDialogReturned = false;
        CEndOnSignal ending([] { QCoreApplication::exit(0); });
        QTimer::singleShot(0, [&bDialogReturned] {
            QDialog dialog;
            QTimer::singleShot(0, [] { ::raise(SIGTERM); });
            dialog.exec();
            bDialogReturned = true;
            // A dialog opened while the program unwinds does not wait for the student.
            QDialog later;
            QCOMPARE(later.exec(), int(QDialog::Rejected));
        });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(bDialogReturned);
    }

    void handlersAreGivenBackAfterwards()
    {
        struct sigaction before = {};
        ::sigaction(SIGTERM, nullptr, &before);
        {
            CEndOnSignal ending([] {});
            struct sigaction during = {};
            ::sigaction(SIGTERM, nullptr, &during);
            QVERIFY(during.sa_handler != before.sa_handler);
        }
        struct sigaction after = {};
        ::sigaction(SIGTERM, nullptr, &after);
        QVERIFY(after.sa_handler == before.sa_handler);
    }

    // The real program with its log-in wizard up and the sound device open.
    void theTutorEndsOnSigterm()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString program = dir.filePath(QStringLiteral("Tastino"));
        std::filesystem::copy(TASTINO_PROGRAM_DIR, program.toStdString(),
                              std::filesystem::copy_options::recursive);
        const QString home = dir.filePath(QStringLiteral("home"));
        QDir().mkpath(home + QStringLiteral("/runtime"));
        QFile::setPermissions(home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcess tutor;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TASTINO_SOUND_DEVICE"), QStringLiteral("null"));
        tutor.setProcessEnvironment(env);
        tutor.start(program + QStringLiteral("/Tastino"), {});
        QVERIFY(tutor.waitForStarted());
        // The sound device is open once the layer's playback thread runs; the wizard is up before.
        QTRY_VERIFY_WITH_TIMEOUT(HasThread(tutor.processId(), "TastinoSound"), 60000);
        ::kill(static_cast<pid_t>(tutor.processId()), SIGTERM);
        const bool bEnded = tutor.waitForFinished(30000);
        if (!bEnded)
            tutor.kill();
        QVERIFY(bEnded);
        QCOMPARE(tutor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tutor.exitCode(), 0);
    }
};

QTEST_MAIN(TestEndOnSignal)
#include "tst_endonsignal.moc"
