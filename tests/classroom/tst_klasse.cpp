// The teacher's overview: password on first use and at log-in, the class table with an
// unreadable record, search, sorting, refresh, export, and one student opened.
#include "../gui/GuiTestHelpers.h"
#include "../shared/ClassroomFixtures.h"

#include "store/DataStore.h"
#include "store/TeacherPassword.h"
#include "classroom/ui/ClassOverview.h"
#include "classroom/ui/DlgStudent.h"
#include "classroom/ui/DlgTeacherPassword.h"
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"
#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoStrings.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

#include <cstdlib>

using namespace classroom_fixtures;

class TestKlasse : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CRecordingModalHost m_host;
    CDataStore m_store;

    QString Program() const { return m_dir.filePath(QStringLiteral("program")); }
    std::string Students() const { return (Program() + QStringLiteral("/students")).toStdString(); }

    // Answers the password dialog with the given texts and OK; the dialog's own check decides.
    void AnswerPassword(const QString& strOld, const QString& strNew, const QString& strConfirm)
    {
        m_host = CRecordingModalHost();
        m_host.OnDialog(QStringLiteral("CDlgTeacherPassword"), [=](QDialog* pDialog) {
            auto* pDlg = static_cast<CDlgTeacherPassword*>(pDialog);
            if (pDlg->m_pOld)
                pDlg->m_pOld->setText(strOld);
            if (pDlg->m_pNew) {
                pDlg->m_pNew->setText(strNew);
                pDlg->m_pConfirm->setText(strConfirm);
            }
            return pDlg->TryAccept() ? QDialog::Accepted : QDialog::Rejected;
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("program/students"));
        root.mkpath(QStringLiteral("program/log"));
        SetProgramFolder(Program().toStdString() + "/");
        CopyProgramImages(Program());
        RegisterTastinoStrings();
        SetModalHost(&m_host);
        for (int i = 0; i < 6; ++i) {
            CDataUserInfo student = MakeClassStudent(i, 5 * i);
            QVERIFY(student.SaveData());
        }
        std::ofstream(Students() + "/kaputt.student_a") << "no record";
    }
    void cleanupTestCase()
    {
        SetModalHost(nullptr);
        SetProgramFolder(std::string());
    }

    void firstUseSetsThePassword_data()
    {
        QTest::addColumn<QString>("strNew");
        QTest::addColumn<QString>("strConfirm");
        QTest::addColumn<unsigned>("nMessage");
        QTest::addColumn<bool>("bAccepted");
        QTest::newRow("too short") << "abc" << "abc" << kMsgTeacherPasswordTooShort << false;
        QTest::newRow("typed differently") << "geheim" << "geheim!" << kMsgTeacherPasswordMismatch << false;
        QTest::newRow("set") << QStringLiteral("Lärm42") << QStringLiteral("Lärm42") << 0u << true;
    }
    void firstUseSetsThePassword()
    {
        QFETCH(QString, strNew);
        QFETCH(QString, strConfirm);
        QFETCH(unsigned, nMessage);
        QFETCH(bool, bAccepted);
        QCOMPARE(TeacherPasswordIsSet(), false);
        AnswerPassword(QString(), strNew, strConfirm);
        QCOMPARE(TeacherLogin(m_store, nullptr), bAccepted);
        QCOMPARE(m_host.HasMessage(nMessage), nMessage != 0);
        QCOMPARE(TeacherPasswordIsSet(), bAccepted);
        if (bAccepted)
            QVERIFY(CheckTeacherPassword("L\xC3\xA4rm42"));
    }

    void loginNeedsThePassword()
    {
        AnswerPassword(QStringLiteral("lärm42"), QString(), QString());
        QVERIFY(!TeacherLogin(m_store, nullptr));
        QVERIFY(m_host.HasMessage(kMsgWrongTeacherPassword));
        AnswerPassword(QStringLiteral("Lärm42"), QString(), QString());
        QVERIFY(TeacherLogin(m_store, nullptr));
        QVERIFY(m_host.m_arrMessages.isEmpty());
    }

    void overviewShowsTheClass()
    {
        CClassOverviewWindow window(m_store, Students());
        window.show();
        window.Refresh();
        QVERIFY(window.IsLoading());
        window.WaitForRefresh();
        CClassTableModel* pModel = window.m_pModel;
        QCOMPARE(pModel->rowCount(), 7);
        // Unreadable last, named by its file.
        QCOMPARE(pModel->data(pModel->index(6, kColName), Qt::DisplayRole).toString(),
                 QStringLiteral("nicht lesbar: kaputt.student_a"));

        window.m_pTable->sortByColumn(kColTries, Qt::DescendingOrder);
        QCOMPARE(pModel->data(pModel->index(0, kColTries), Qt::DisplayRole).toString(), QStringLiteral("25"));
        QCOMPARE(pModel->data(pModel->index(0, kColName), Qt::DisplayRole).toString(),
                 QStringLiteral("s0005 (Schüler 5)"));

        window.m_pSearch->setText(QStringLiteral("S0002"));
        QCOMPARE(pModel->rowCount(), 1);
        QCOMPARE(pModel->data(pModel->index(0, kColTries), Qt::DisplayRole).toString(), QStringLiteral("10"));
        const QString strCsv = m_dir.filePath(QStringLiteral("klasse.csv"));
        QVERIFY(window.ExportTo(strCsv));
        QFile csv(strCsv);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBFName;"));
        QCOMPARE(bytes.count("\r\n"), 2); // header and the one student the search shows
        window.m_pSearch->clear();
        QCOMPARE(pModel->rowCount(), 7);

        // A student saves meanwhile: F5 shows the new figures.
        CDataUserInfo s1;
        QVERIFY(s1.LoadData(MakeClassStudent(1, 0).MakeFileName()));
        AddNumberedTry(s1, 5);
        QVERIFY(s1.SaveData());
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F5);
        QVERIFY(window.IsLoading());
        window.WaitForRefresh();
        window.m_pSearch->setText(QStringLiteral("s0001"));
        QCOMPARE(pModel->data(pModel->index(0, kColTries), Qt::DisplayRole).toString(), QStringLiteral("6"));
        window.m_pSearch->clear();
        SaveScreenshot(&window, QStringLiteral("klasse"));

        // One student opened: chart, characters, tries.
        m_host = CRecordingModalHost();
        int nTries = -1, nCharacters = -1, nTabs = -1;
        m_host.OnDialog(QStringLiteral("CDlgStudent"), [&](QDialog* pDialog) {
            auto* pDlg = static_cast<CDlgStudent*>(pDialog);
            nTabs = pDlg->m_pTabs->count();
            nTries = pDlg->m_pTries->rowCount();
            nCharacters = pDlg->m_pCharacters->rowCount();
            pDlg->show();
            SaveScreenshot(pDlg, QStringLiteral("klasse_schueler"));
            return QDialog::Rejected;
        });
        window.m_pTable->sortByColumn(kColTries, Qt::DescendingOrder);
        window.OpenStudent(0);
        QCOMPARE(nTabs, 3);
        QCOMPARE(nTries, 25);
        QVERIFY(nCharacters > 5);
        // The unreadable record cannot be opened; a message names it.
        window.OpenStudent(6);
        QVERIFY(m_host.HasMessage(kMsgStudentUnreadable));
    }
    // In a class folder others can write, a password file a student could have set is refused, and
    // a missing one is no first use: the message says how the administrator sets it.
    void classFolderPasswordIsTheAdministrators()
    {
        QTemporaryDir config;
        QVERIFY(config.isValid());
        ::setenv("TASTINO_CONFIG_DIR", QFile::encodeName(config.path()).constData(), 1);
        QFile::setPermissions(Program(), QFileDevice::Permissions(0x7777));
        auto restore = qScopeGuard([&] {
            QFile::setPermissions(Program(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            ::unsetenv("TASTINO_CONFIG_DIR");
        });
        AnswerPassword(QString(), QStringLiteral("schüler1"), QStringLiteral("schüler1"));
        QVERIFY(!TeacherLogin(m_store, nullptr));
        QVERIFY(m_host.HasMessage(kMsgTeacherPasswordMissing));
        const QString strMissing = m_host.m_arrMessages.front().m_strText;
        QVERIFY2(strMissing.contains(QStringLiteral("tastino-klasse --lehrerpasswort")), qPrintable(strMissing));
        QVERIFY2(strMissing.contains(QStringLiteral("einer früheren Version wird nicht mehr verwendet")),
                 qPrintable(strMissing));
        {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Klassenübersicht"), strMissing);
            box.show();
            SaveScreenshot(&box, QStringLiteral("klasse_passwort_fehlt"));
        }

        // A teacher folder a student may write into, with a password the student set.
        QDir(Program()).mkdir(QStringLiteral("teacher"));
        QVERIFY(SetTeacherPassword(m_store, "schueler1"));
        QFile::setPermissions(Program() + QStringLiteral("/teacher"), QFileDevice::Permissions(0x7777));
        AnswerPassword(QStringLiteral("schueler1"), QString(), QString());
        QVERIFY(!TeacherLogin(m_store, nullptr));
        QVERIFY(m_host.HasMessage(kMsgTeacherPasswordUntrusted));
        QVERIFY(!m_host.HasMessage(kMsgWrongTeacherPassword));

        // Closed to others, the same file is the teacher's.
        QFile::setPermissions(Program() + QStringLiteral("/teacher"),
                              QFileDevice::Permissions(0x7755));
        AnswerPassword(QStringLiteral("schueler1"), QString(), QString());
        QVERIFY(TeacherLogin(m_store, nullptr));
        QDir(Program() + QStringLiteral("/teacher")).removeRecursively();
    }
};

QTEST_MAIN(TestKlasse)
#include "tst_klasse.moc"
