// The teacher's overview: password on first use and at log-in, the class table with an
// unreadable record, search, sorting, refresh, export, and one student opened.
#include "../gui/GuiTestHelpers.h"
#include "../shared/ClassroomFixtures.h"

#include "data/ConflictMerge.h"
#include "store/DataFiles.h"
#include "store/DataStore.h"
#include "store/StudentLease.h"
#include "store/TeacherPassword.h"
#include "classroom/ui/ClassOverview.h"
#include "classroom/ui/DlgSameName.h"
#include "classroom/ui/DlgStudent.h"
#include "classroom/ui/DlgTeacherPassword.h"
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"
#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoStrings.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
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

// Every slot shares one temporary folder, one recording modal host and one store. Qt Test runs
// private slots and data rows in the order written, and the order matters here: the "too short"
// and "typed differently" rows need no password set yet, and loginNeedsThePassword relies on the
// "Lärm42" that the "set" row stored.
class TestKlasse : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Registered as the modal host in initTestCase, it catches every dialog and message the code
    // under test shows, so none blocks; HasMessage looks only at what it recorded since it was
    // last replaced.
    CRecordingModalHost m_host;
    CDataStore m_store;

    // The data folder inside the temporary folder; initTestCase points the program folder here, so
    // records land in program/students.
    QString Program() const { return m_dir.filePath(QStringLiteral("program")); }
    std::string Students() const { return (Program() + QStringLiteral("/students")).toStdString(); }

    // Answers the password dialog with the given texts and OK; the dialog's own check decides.
    void AnswerPassword(const QString& strOld, const QString& strNew, const QString& strConfirm)
    {
        // Assigning a fresh host drops the earlier handlers and recorded messages while keeping
        // the address given to SetModalHost, so it need not be registered again.
        m_host = CRecordingModalHost();
        m_host.OnDialog(QStringLiteral("CDlgTeacherPassword"), [=](QDialog* pDialog) {
            auto* pDlg = static_cast<CDlgTeacherPassword*>(pDialog);
            // The dialog may have the old-password field, the new-password fields or both, so the
            // null checks let one handler serve first use and log-in alike.
            if (pDlg->m_pOld)
                pDlg->m_pOld->setText(strOld);
            if (pDlg->m_pNew) {
                pDlg->m_pNew->setText(strNew);
                pDlg->m_pConfirm->setText(strConfirm);
            }
            // The host returns this code as the dialog's result, so whether OK was accepted rests
            // on the dialog's own validation and not on the test.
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
        // The folder is passed with a trailing separator.
        SetProgramFolder(Program().toStdString() + "/");
        CopyProgramImages(Program());
        RegisterTastinoStrings();
        SetModalHost(&m_host);
        // Six students with 0, 5, 10, 15, 20 and 25 tries (student i gets 5*i); the sort and
        // search checks below rely on these counts.
        for (int i = 0; i < 6; ++i) {
            CDataUserInfo student = MakeClassStudent(i, 5 * i);
            QVERIFY(student.SaveData());
        }
        // A file named like a record whose content is no record, so the table gets a seventh,
        // unreadable row.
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
        // "abc" has 3 characters, one short of kTeacherPasswordMinLength, which is 4.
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
        // Each row starts without a password, so the two refused rows must not have written a
        // file.
        QCOMPARE(TeacherPasswordIsSet(), false);
        AnswerPassword(QString(), strNew, strConfirm);
        // With no password yet this is first use: the dialog asks for the new one twice and the
        // log-in succeeds only if it is stored.
        QCOMPARE(TeacherLogin(m_store, nullptr), bAccepted);
        // For the "set" row nMessage is 0, so no message may have been recorded at all.
        QCOMPARE(m_host.HasMessage(nMessage), nMessage != 0);
        QCOMPARE(TeacherPasswordIsSet(), bAccepted);
        // Only an accepted row has a stored password to check.
        if (bAccepted)
            QVERIFY(CheckTeacherPassword("L\xC3\xA4rm42"));
    }

    void loginNeedsThePassword()
    {
        // Differs from the stored password only in the case of its first letter, so this shows the
        // check is case-sensitive.
        AnswerPassword(QStringLiteral("lärm42"), QString(), QString());
        QVERIFY(!TeacherLogin(m_store, nullptr));
        QVERIFY(m_host.HasMessage(kMsgWrongTeacherPassword));
        AnswerPassword(QStringLiteral("Lärm42"), QString(), QString());
        QVERIFY(TeacherLogin(m_store, nullptr));
        // A successful log-in leaves no message behind.
        QVERIFY(m_host.m_arrMessages.isEmpty());
    }

    void overviewShowsTheClass()
    {
        // Refresh loads the records in the background: IsLoading is true right after it, and
        // WaitForRefresh blocks until the model is filled.
        CClassOverviewWindow window(m_store, Students());
        window.show();
        window.Refresh();
        QVERIFY(window.IsLoading());
        window.WaitForRefresh();
        CClassTableModel* pModel = window.m_pModel;
        // Six students plus the unreadable file make 7 rows.
        QCOMPARE(pModel->rowCount(), 7);
        // Unreadable last, named by its file.
        QCOMPARE(pModel->data(pModel->index(6, kColName), Qt::DisplayRole).toString(),
                 QStringLiteral("nicht lesbar: kaputt.student_a"));

        // Sorted by tries descending, s0005 with 25 tries comes first, its name shown as log-in
        // name followed by first name.
        window.m_pTable->sortByColumn(kColTries, Qt::DescendingOrder);
        QCOMPARE(pModel->data(pModel->index(0, kColTries), Qt::DisplayRole).toString(), QStringLiteral("25"));
        QCOMPARE(pModel->data(pModel->index(0, kColName), Qt::DisplayRole).toString(),
                 QStringLiteral("s0005 (Schüler 5)"));

        // "S0002" in capitals still finds "s0002", so the search ignores case; the status counts
        // shown rows against all rows.
        window.m_pSearch->setText(QStringLiteral("S0002"));
        QCOMPARE(pModel->rowCount(), 1);
        QVERIFY(window.m_pStatus->text().startsWith(QStringLiteral("1 von 7 Schülern")));
        QCOMPARE(pModel->data(pModel->index(0, kColTries), Qt::DisplayRole).toString(), QStringLiteral("10"));
        const QString strCsv = m_dir.filePath(QStringLiteral("klasse.csv"));
        // Export writes only the rows the search leaves: a UTF-8 byte-order mark, a header
        // starting "Name;", and CR LF line ends, hence two of them for one student.
        QVERIFY(window.ExportTo(strCsv));
        QFile csv(strCsv);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBFName;"));
        QCOMPARE(bytes.count("\r\n"), 2); // header and the one student the search shows
        window.m_pSearch->clear();
        QCOMPARE(pModel->rowCount(), 7);
        QVERIFY(window.m_pStatus->text().startsWith(QStringLiteral("7 Schüler,")));

        // A student saves meanwhile: F5 shows the new figures.
        CDataUserInfo s1;
        QVERIFY(s1.LoadData(MakeClassStudent(1, 0).MakeFileName()));
        AddNumberedTry(s1, 5);
        QVERIFY(s1.SaveData());
        // The key click reaches the window's shortcut only while the window is active.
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
        // The handler reads the counts and answers Rejected, so the student dialog closes without
        // changing anything.
        m_host.OnDialog(QStringLiteral("CDlgStudent"), [&](QDialog* pDialog) {
            auto* pDlg = static_cast<CDlgStudent*>(pDialog);
            nTabs = pDlg->m_pTabs->count();
            nTries = pDlg->m_pTries->rowCount();
            nCharacters = pDlg->m_pCharacters->rowCount();
            pDlg->show();
            SaveScreenshot(pDlg, QStringLiteral("klasse_schueler"));
            return QDialog::Rejected;
        });
        // Sorted again so row 0 is s0005, whose 25 tries the dialog must list.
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
        // The configuration folder is pointed at an empty temporary folder, so no system-wide
        // password file can be found.
        QTemporaryDir config;
        QVERIFY(config.isValid());
        ::setenv("TASTINO_CONFIG_DIR", QFile::encodeName(config.path()).constData(), 1);
        // These Qt permission bits give read, write and execute to owner, user, group and others,
        // so the data folder is no longer this user's alone.
        QFile::setPermissions(Program(), QFileDevice::Permissions(0x7777));
        // Runs even when a QVERIFY returns early, so later slots find the folder private again and
        // the variable unset.
        auto restore = qScopeGuard([&] {
            QFile::setPermissions(Program(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            ::unsetenv("TASTINO_CONFIG_DIR");
        });
        // With records at stake in a shared folder there is no first use, so setting a new
        // password is refused and the message names the administrator's command; the password file
        // set earlier in the then-private data folder is now the one reported as unused.
        AnswerPassword(QString(), QStringLiteral("schüler1"), QStringLiteral("schüler1"));
        QVERIFY(!TeacherLogin(m_store, nullptr));
        QVERIFY(m_host.HasMessage(kMsgTeacherPasswordMissing));
        const QString strMissing = m_host.m_arrMessages.front().m_strText;
        QVERIFY2(strMissing.contains(QStringLiteral("tastino-klasse --lehrerpasswort")), qPrintable(strMissing));
        QVERIFY2(strMissing.contains(QStringLiteral("einer früheren Version wird nicht mehr verwendet")),
                 qPrintable(strMissing));
        {
            // Shown only to take a screenshot of the message.
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Klassenübersicht"), strMissing);
            box.show();
            SaveScreenshot(&box, QStringLiteral("klasse_passwort_fehlt"));
        }

        // A teacher folder a student may write into, with a password the student set.
        QDir(Program()).mkdir(QStringLiteral("teacher"));
        QVERIFY(SetTeacherPassword(m_store, "schueler1"));
        // Opened to all, the teacher folder is distrusted before the typed password is compared,
        // so the right password gets the untrusted message and never the wrong-password one.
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
        // Removed so later slots find the password file where it was before.
        QDir(Program() + QStringLiteral("/teacher")).removeRecursively();
    }

    // A record planted with s0004's log-in name: both rows are marked, the dialog shows both files
    // with owner and times, and the planted one moved aside leaves s0004 alone again.
    void sameNameIsMarkedAndSetAside()
    {
        // Same log-in name in another case and another file name, so both records load and each
        // row counts two holders of the name.
        CDataUserInfo decoy;
        decoy.m_strUserName = "S0004";
        decoy.m_strFileName = "S0004_Klassenkamerad.student_a";
        QVERIFY(decoy.SaveData().Ok());
        CClassOverviewWindow window(m_store, Students());
        window.show();
        window.Refresh();
        window.WaitForRefresh();
        CClassTableModel* pModel = window.m_pModel;
        window.m_pSearch->setText(QStringLiteral("s0004"));
        QCOMPARE(pModel->rowCount(), 2);
        for (int i = 0; i < 2; ++i)
            QCOMPARE(pModel->Row(i).m_nSameName, 2);
        QVERIFY(pModel->data(pModel->index(0, kColName), Qt::ToolTipRole).toString().contains(QStringLiteral("Niemand")));

        m_host = CRecordingModalHost();
        int nFiles = -1;
        QString strOwner;
        // Finds the planted file by its name prefix and sets it aside; the dialog counts as
        // accepted only when SetAside succeeds.
        m_host.OnDialog(QStringLiteral("CDlgSameName"), [&](QDialog* pDialog) {
            auto* pDlg = static_cast<CDlgSameName*>(pDialog);
            nFiles = pDlg->m_pFiles->rowCount();
            // Column 4 of the file list holds the file's owner.
            strOwner = pDlg->m_pFiles->item(0, 4)->text();
            pDlg->show();
            SaveScreenshot(pDlg, QStringLiteral("klasse_gleicher_name"));
            for (int i = 0; i < nFiles; ++i)
                if (pDlg->m_pFiles->item(i, 0)->text().startsWith(QStringLiteral("S0004_Klassenkamerad")))
                    return pDlg->SetAside(i) ? QDialog::Accepted : QDialog::Rejected;
            return QDialog::Rejected;
        });
        window.OpenSameName(0);
        QCOMPARE(nFiles, 2);
        QVERIFY(!strOwner.isEmpty());
        // Setting the file aside starts a refresh; the counts below are checked only after it
        // ends.
        window.WaitForRefresh();
        QCOMPARE(pModel->rowCount(), 1);
        QCOMPARE(pModel->Row(0).m_nSameName, 1);
        // The planted record is renamed with a suffix, not deleted.
        QVERIFY(QFile::exists(QString::fromStdString(Students()) + QStringLiteral("/S0004_Klassenkamerad.student_a.beiseite_a")));
        window.m_pSearch->clear();
    }

    // A computer kept two tries of s0003 beside the record: the overview lists the file and its
    // new tries, refuses to merge while the student is logged in elsewhere, then merges them.
    void conflictFileIsListedAndMerged()
    {
        // s0003 has 15 tries; the kept copy adds tries 15 and 16, so the overview must show 17 in
        // all and 2 new ones, with the computer name from the conflict file's name in column 1.
        const std::string strRecord = MakeClassStudent(3, 0).MakeFileName();
        CDataUserInfo kept;
        QVERIFY(kept.LoadData(strRecord));
        AddNumberedTry(kept, 15);
        AddNumberedTry(kept, 16);
        std::vector<unsigned char> bytes;
        QVERIFY(WriteRecordBytes(kept, bytes));
        const std::string strConflict = strRecord + ".PC-02.20261012_101500.conflict_a";
        QVERIFY(m_store.WriteFile(Students() + "/" + FileNameToSystem(strConflict), bytes).Ok());

        CClassOverviewWindow window(m_store, Students());
        window.show();
        window.Refresh();
        window.WaitForRefresh();
        QVERIFY(window.m_pConflictBox->isVisible());
        QCOMPARE(window.m_pConflicts->rowCount(), 1);
        QCOMPARE(window.m_pConflicts->item(0, 0)->text(), QStringLiteral("s0003"));
        QCOMPARE(window.m_pConflicts->item(0, 1)->text(), QStringLiteral("PC-02"));
        QCOMPARE(window.m_pConflicts->item(0, 3)->text(), QStringLiteral("17"));
        QCOMPARE(window.m_pConflicts->item(0, 4)->text(), QStringLiteral("2"));
        QVERIFY(window.m_pStatus->text().contains(QStringLiteral("1 Datei mit Versuchen")));
        SaveScreenshot(&window, QStringLiteral("klasse_konflikt"));

        // Logged in on another computer that is alive: nothing is written.
        SStudentLeaseHolder other;
        other.m_strHost = "PC-09";
        other.m_nPid = 4242;
        other.m_tSince = other.m_tRefreshed = std::time(nullptr);
        other.m_strToken = "t";
        const std::string strLock = CStudentLease::LockPathFor(Students() + "/" + FileNameToSystem(strRecord));
        std::ofstream(strLock) << CStudentLease::FormatLease(other);
        m_host = CRecordingModalHost();
        QVERIFY(!window.MergeConflict(0));
        QVERIFY(m_host.HasMessage(kMsgMergeLeaseHeld));
        QVERIFY(QFile::exists(QString::fromStdString(Students() + "/" + FileNameToSystem(strConflict))));

        // Without the foreign lease the merge takes its own, writes the record, removes the
        // conflict file and gives the lease back.
        QFile::remove(QString::fromStdString(strLock));
        m_host = CRecordingModalHost();
        QVERIFY(window.MergeConflict(0));
        QVERIFY(m_host.HasMessage(kMsgMergeDone));
        QVERIFY(!QFile::exists(QString::fromStdString(strLock))); // the lease was given back
        window.WaitForRefresh();
        QCOMPARE(window.m_pConflicts->rowCount(), 0);
        QVERIFY(!window.m_pConflictBox->isVisible());
        CDataUserInfo merged;
        QVERIFY(merged.LoadData(strRecord));
        // The 15 tries of the record plus the 2 merged ones.
        QCOMPARE(CountTries(merged), 17);
    }
};

// Creates the application object and runs the slots in the order written.
QTEST_MAIN(TestKlasse)
#include "tst_klasse.moc"
