// Another computer takes the student over while the tutor runs: the typing ends at once, the
// student is told who has the log-in since when, and the try goes beside the record.

#include "app/ui/FrameTT.h"
#include "app/ui/PropPageLessonEnd.h"
#include "app/ui/TastinoApp.h"
#include "data/DataUserInfo.h"
#include "data/UserLoginRules.h"
#include "resources/tastino/TastinoMenu.h"
#include "store/DataFolder.h"
#include "store/StudentLease.h"

#include "GuiTestHelpers.h"
#include "TutorTestFixture.h"

#include <QDir>
#include <QMessageBox>
#include <QtTest>

#include <cstdlib>
#include <ctime>

class TestTakeOver : public CTutorTestCase
{
    Q_OBJECT

private:
    // Starts the tutor with a new student of this name, typing the first lesson.
    bool StartAs(const QString& strName)
    {
        m_pApp.reset();
        m_pHost = std::make_unique<CRecordingModalHost>();
        m_pHost->OnDialog(QStringLiteral("ttwizStart"),
                          [strName](QDialog* p) { return RegisterNewStudent(AsSheet(p), strName); });
        m_pHost->OnDialog(QStringLiteral("ttwizStartTyping"), [](QDialog*) { return int(QDialog::Accepted); });
        SetModalHost(m_pHost.get());
        m_pApp = std::make_unique<Ctest_formApp>(&m_clock);
        return m_pApp->InitInstance() && Frame()->IsTyping();
    }
    void TypeSome(int nKeys)
    {
        for (int i = 0; i < nKeys; ++i) {
            m_clock.Advance(200);
            SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
        }
    }
    // Another computer, silent this one for an hour, takes the student over.
    void TakeOverOn(CStudentLease& theirs, const char* pszHost)
    {
        ::setenv("TASTINO_HOST_NAME", pszHost, 1);
        SStudentLeaseHolder holder;
        const ELeaseResult result =
            theirs.Acquire(GetDataFilePath("students", m_pApp->m_cUserInfo.m_strFileName), true, holder,
                           std::time(nullptr) + 3600);
        ::unsetenv("TASTINO_HOST_NAME");
        QCOMPARE(result, ELeaseResult::kAcquired);
    }
    int Messages(unsigned nId) const
    {
        int n = 0;
        for (const auto& m : m_pHost->m_arrMessages)
            n += m.m_nId == nId ? 1 : 0;
        return n;
    }
    QString MessageText(unsigned nId) const
    {
        for (const auto& m : m_pHost->m_arrMessages)
            if (m.m_nId == nId)
                return m.m_strText;
        return {};
    }
    // The tries of the first lesson in the record, and in the files kept beside it.
    int TriesInRecord() const
    {
        CDataUserInfo saved;
        if (!saved.LoadData(m_pApp->m_cUserInfo.m_strFileName) || saved.m_arrDataLessons.empty())
            return -1;
        const auto& summaries = saved.m_arrDataLessons[0].m_arrDataOneLessonResults;
        return summaries.empty() ? 0 : int(summaries[0].m_arrLessonResults.size());
    }
    QStringList ConflictFiles() const
    {
        return QDir(Program() + QStringLiteral("/students"))
            .entryList({QString::fromStdString(m_pApp->m_cUserInfo.m_strFileName) + QStringLiteral(".*.conflict_a")});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        PrepareProgramFolder();
    }
    void cleanupTestCase() { CloseTutor(); }

    // The minute's refresh finds the lease taken over during a typing.
    void refreshDuringATypingEndsItAndTellsWho()
    {
        QVERIFY(StartAs(QStringLiteral("berta")));
        TypeSome(5);
        m_pApp->OnLeaseTimer(); // nobody else: nothing happens
        QVERIFY(Frame()->IsTyping());
        QCOMPARE(Messages(kMessageTakenOver), 0);

        CStudentLease theirs;
        TakeOverOn(theirs, "PC-07");
        m_pApp->OnLeaseTimer();
        QVERIFY(!Frame()->IsTyping());
        QVERIFY(!FindTastinoAction(Frame(), ID_TYPING_PAUSE)->isEnabled());
        QCOMPARE(Messages(kMessageTakenOver), 1);
        const QString strText = MessageText(kMessageTakenOver);
        QVERIFY2(strText.contains(QStringLiteral("Rechner PC-07")), qPrintable(strText));
        QVERIFY2(strText.startsWith(QStringLiteral("berta ist seit ")), qPrintable(strText));
        QVERIFY2(strText.contains(QStringLiteral("eigenen Datei")), qPrintable(strText));
        QVERIFY(!m_pHost->m_arrDialogs.contains(QStringLiteral("ttwizEnd")));
        // The try is not in the record the other computer uses, but beside it.
        QCOMPARE(TriesInRecord(), 0);
        const QStringList conflicts = ConflictFiles();
        QCOMPARE(conflicts.size(), 1);
        CDataUserInfo kept;
        QVERIFY(kept.LoadDataFromPath((Program() + QStringLiteral("/students/") + conflicts[0]).toStdString()));
        QCOMPARE(int(kept.m_arrDataLessons.at(0).m_arrDataOneLessonResults.at(0).m_arrLessonResults.size()), 1);
        // Told once.
        m_pApp->OnLeaseTimer();
        QCOMPARE(Messages(kMessageTakenOver), 1);

        QMessageBox box(QMessageBox::Warning, MessageBoxCaption(), strText, QMessageBox::Ok);
        box.show();
        SaveScreenshot(&box, QStringLiteral("takeover_message"));
        box.close();
        m_pApp.reset();
        QVERIFY(theirs.IsOurs()); // leaving leaves the other computer's lease alone
    }

    // The save at the end of a typing finds the takeover before the refresh does.
    void saveAtTheEndFindsTheTakeOver()
    {
        QVERIFY(StartAs(QStringLiteral("carl")));
        TypeSome(4);
        CStudentLease theirs;
        TakeOverOn(theirs, "PC-12");
        m_pHost->AnswerMessage(160, QMessageBox::Yes);
        FindTastinoAction(Frame(), ID_TYPING_END)->trigger();
        QVERIFY(!Frame()->IsTyping());
        QCOMPARE(Messages(kMessageTakenOver), 1);
        QVERIFY(MessageText(kMessageTakenOver).contains(QStringLiteral("Rechner PC-12")));
        QVERIFY(!m_pHost->m_arrDialogs.contains(QStringLiteral("ttwizEnd")));
        QCOMPARE(TriesInRecord(), 0);
        QCOMPARE(ConflictFiles().size(), 1);
        m_pApp->OnLeaseTimer();
        QCOMPARE(Messages(kMessageTakenOver), 1);
        m_pApp.reset();
    }
};

QTEST_MAIN(TestTakeOver)
#include "tst_takeover.moc"
