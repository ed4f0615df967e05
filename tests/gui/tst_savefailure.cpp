// A save into the data folder that fails, for every kind of caller with the real frame: the end
// of a lesson, a practice lesson, the settings and a new password. The student is told why,
// nothing is lost while the program runs, "Erneut versuchen" stores it once the folder works,
// log-out and closing try again and warn, and a later save stores what waited.

#include "app/PracticeLesson.h"
#include "app/RecordKeeper.h"
#include "app/WeaknessFigures.h"
#include "app/ui/FrameTT.h"
#include "app/ui/RecordSaving.h"
#include "app/ui/TastinoApp.h"
#include "app/ui/pages/PropPageSelectLesson.h"
#include "app/ui/pages/PropPageSelectLessonType.h"
#include "app/ui/pages/PropPageSelectTextFile.h"
#include "app/ui/pages/PropPageUserLogin.h"
#include "app/ui/pages/PropPageUserLoginNew.h"
#include "resources/tastino/TastinoMenu.h"
#include "resources/tastino/TastinoStrings.h"
#include "store/DataStore.h"
#include "views/ui/PropPageEditorErrorMode.h"
#include "views/ui/SettingsSheet.h"

#include "../shared/SwitchableStoreDevice.h"
#include "TutorTestFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QButtonGroup>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QTabWidget>

#include <functional>

namespace {

using EMode = CSwitchableStoreDevice::EMode;

const char* const kStudent = "clara";

constexpr int kPageErrorMode = 4; // the settings sheet's last tab

constexpr unsigned kTryUnstored = 4230;
constexpr unsigned kSettingsUnstored = 4231;
constexpr unsigned kPasswordUnstored = 4233;
constexpr unsigned kUnstoredAtLogOut = 4234;
constexpr unsigned kUnstoredAtClosing = 4235;

} // namespace

class TestSaveFailure : public CTutorTestCase
{
    Q_OBJECT
private:
    CSwitchableStoreDevice m_device;
    CDataStore m_store{m_device};
    std::function<int(CtvkFrameSheet*)> m_onStart;    // "ttwizStart"
    std::function<int(CtvkFrameSheet*)> m_onSettings; // "ttwizSettings"
    int m_nEndPages = 0;                              // "ttwizEnd", rejected
    std::string m_strPassword = "alt";                // the student's password

    void NewHost()
    {
        m_pHost = std::make_unique<CRecordingModalHost>();
        m_pHost->OnDialog(QStringLiteral("ttwizStart"), [this](QDialog* p) {
            return m_onStart ? m_onStart(AsSheet(p)) : int(QDialog::Rejected);
        });
        m_pHost->OnDialog(QStringLiteral("ttwizStartTyping"), [](QDialog*) { return int(QDialog::Accepted); });
        m_pHost->OnDialog(QStringLiteral("ttwizEnd"), [this](QDialog*) {
            ++m_nEndPages;
            return int(QDialog::Rejected);
        });
        m_pHost->OnDialog(QStringLiteral("ttwizSettings"), [this](QDialog* p) {
            auto* pSheet = qobject_cast<CtvkFrameSheet*>(p);
            pSheet->Prepare();
            pSheet->show();
            const int nResult = m_onSettings ? m_onSettings(pSheet) : int(QDialog::Rejected);
            pSheet->hide();
            return nResult;
        });
        SetModalHost(m_pHost.get());
    }

    // The tutor on the test's store, the registered student logged in with its first lesson.
    bool StartApp()
    {
        m_pApp.reset();
        m_device.Work();
        NewHost();
        m_nEndPages = 0;
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, m_strPassword.c_str()); };
        m_pApp = std::make_unique<Ctest_formApp>(&m_clock, &m_store);
        return m_pApp->InitInstance() && Frame()->IsTyping();
    }
    static int LogIn(CtvkFrameSheet* pSheet, const char* pszPassword)
    {
        auto* pLogin = PageOf<CPropPageUserLogin>(pSheet, 0);
        pLogin->m_pEditPassword->setText(QString::fromLatin1(pszPassword));
        pLogin->OnNext();
        if (pSheet->GetActiveIndex() != 2)
            return QDialog::Rejected;
        PageOf<CPropPageSelectLessonType>(pSheet, 2)->OnNext();
        auto* pLessons = PageOf<CPropPageSelectLesson>(pSheet, 4);
        pLessons->m_pListLessons->selectRow(0);
        pLessons->OnNext();
        return pSheet->result();
    }

    CDataUserInfo& User() const { return m_pApp->m_cUserInfo; }
    // The record as the data folder holds it.
    CDataUserInfo Stored() const
    {
        CDataUserInfo stored;
        stored.LoadData(User().m_strFileName);
        return stored;
    }
    // All tries of the student's series in use, in memory or on disk.
    static int Tries(const CDataUserInfo& user)
    {
        int n = 0;
        for (const CDataLessons& series : user.m_arrDataLessons)
            for (const CDataOneLessonResults& summary : series.m_arrDataOneLessonResults)
                n += summary.m_nTry;
        return n;
    }
    // Types the text up to its last character, then fails the device as told, then the last.
    void TypeToTheEndFailingAtTheLastKey(EMode eMode, int nTimes)
    {
        const int nSize = int(Data().m_arrTextChars.size());
        while (Frame()->IsTyping() && Data().m_nPosition < nSize - 1) {
            m_clock.Advance(120);
            SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
        }
        QVERIFY(Frame()->IsTyping());
        m_device.Fail(eMode, nTimes);
        m_clock.Advance(120);
        SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
        QVERIFY(!Frame()->IsTyping());
    }
    const CRecordingModalHost::SMessage* Message(unsigned nId) const
    {
        for (const auto& message : m_pHost->m_arrMessages)
            if (message.m_nId == nId)
                return &message;
        return nullptr;
    }
    int MessageCount(unsigned nId) const
    {
        int n = 0;
        for (const auto& message : m_pHost->m_arrMessages)
            n += message.m_nId == nId ? 1 : 0;
        return n;
    }
    static QString ButtonText(const CRecordingModalHost::SMessage& message, QMessageBox::StandardButton button)
    {
        for (const auto& text : message.m_buttonTexts)
            if (text.first == button)
                return text.second;
        return QString();
    }
    QString ReadLog() const
    {
        QFile file(Program() + QStringLiteral("/log/application.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The settings sheet with error mode nMode chosen, confirmed.
    static std::function<int(CtvkFrameSheet*)> ErrorModeSheet(int nMode)
    {
        return [nMode](CtvkFrameSheet* pSheet) {
            auto* pTabs = pSheet->findChild<QTabWidget*>();
            pTabs->setCurrentIndex(kPageErrorMode);
            auto* pPage = qobject_cast<CPropPageEditorErrorMode*>(pSheet->GetPage(kPageErrorMode));
            pPage->m_pGroupMode->button(nMode)->click();
            pPage->OkButton()->click();
            return pSheet->result();
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        PrepareProgramFolder();
        m_store.SetShareRetries(1, 0); // a share's hiccup reaches the student at once
        NewHost();
        m_onStart = [](CtvkFrameSheet* pSheet) {
            return RegisterNewStudent(pSheet, QString::fromLatin1(kStudent), "alt");
        };
        m_pApp = std::make_unique<Ctest_formApp>(&m_clock, &m_store);
        QVERIFY(m_pApp->InitInstance());
        QVERIFY(!User().m_strFileName.empty());
        QVERIFY(Stored().CheckPassword(m_strPassword));
    }
    void cleanupTestCase() { CloseTutor(); }

    // The last keystroke of a lesson meets a folder that fails once: the message says what is
    // not stored and why, "Erneut versuchen" stores the try, and the end page follows.
    void endOfTypingTellsWhyAndRetryStoresTheTry_data()
    {
        QTest::addColumn<int>("nMode");
        QTest::addColumn<QString>("strReason");
        QTest::addColumn<QString>("strLogged");
        QTest::newRow("no space") << int(EMode::kNoSpace) << QStringLiteral("kein Platz mehr frei")
                                  << QStringLiteral(".student_a: no space (No space left on device)");
        QTest::newRow("permission denied")
            << int(EMode::kNoPermission) << QStringLiteral("darf in den Ordner der Daten nicht schreiben")
            << QStringLiteral("create the new file of ");
        QTest::newRow("share drops once") << int(EMode::kShareOnce) << QStringLiteral("antwortet nicht")
                                          << QStringLiteral(".student_a: share gone (Input/output error)");
    }
    void endOfTypingTellsWhyAndRetryStoresTheTry()
    {
        QFETCH(int, nMode);
        QFETCH(QString, strReason);
        QFETCH(QString, strLogged);
        QVERIFY(StartApp());
        const int nTries = Tries(Stored());
        m_pHost->AnswerMessage(kTryUnstored, QMessageBox::Retry);
        TypeToTheEndFailingAtTheLastKey(EMode(nMode), 1);

        const CRecordingModalHost::SMessage* pMessage = Message(kTryUnstored);
        QVERIFY(pMessage);
        QVERIFY2(pMessage->m_strText.startsWith(QStringLiteral("Ihre Übung ist noch nicht gespeichert.")),
                 qPrintable(pMessage->m_strText));
        QVERIFY2(pMessage->m_strText.contains(strReason), qPrintable(pMessage->m_strText));
        QCOMPARE(pMessage->m_buttons, QMessageBox::Retry | QMessageBox::Ignore);
        QCOMPARE(ButtonText(*pMessage, QMessageBox::Retry), QStringLiteral("Erneut versuchen"));
        QCOMPARE(ButtonText(*pMessage, QMessageBox::Ignore), QStringLiteral("Später speichern"));
        QCOMPARE(MessageCount(kTryUnstored), 1); // the second try worked
        QCOMPARE(m_nEndPages, 1);
        QCOMPARE(Tries(Stored()), nTries + 1);
        QVERIFY(!m_pApp->Keeper().HasUnstored());
        const QString strLog = ReadLog();
        QVERIFY2(strLog.contains(QStringLiteral("CFrameTT::EndOfTyping SaveData failed: ")), qPrintable(strLog));
        QVERIFY2(strLog.contains(strLogged), qPrintable(strLog));

        Frame()->close(); // nothing waits: no question
        QVERIFY(!Frame()->isVisible());
        QVERIFY(!Message(kUnstoredAtClosing));
    }

    // The folder stays full: the student goes on ("Später speichern"), the end page follows and
    // the try stays in memory; log-out and closing try again, say why they cannot and let the
    // student stay; the next save (the settings) stores the try, and closing asks nothing more.
    void unstoredTryWaitsThroughLogOutAndClosingUntilALaterSave()
    {
        QVERIFY(StartApp());
        const int nTries = Tries(Stored());
        TypeToTheEndFailingAtTheLastKey(EMode::kNoSpace, -1);
        QVERIFY(Message(kTryUnstored));
        QCOMPARE(m_nEndPages, 1); // "Später speichern" (the default) goes on to the end page
        QCOMPARE(Tries(User()), nTries + 1);
        QCOMPARE(Tries(Stored()), nTries);
        QVERIFY(m_pApp->Keeper().HasUnstored());

        // Log-out: tried again, refused with the reason; the wizard does not open.
        m_pHost->m_arrDialogs.clear();
        const int nFailures = m_device.m_nFailures;
        FindTastinoAction(Frame(), ID_WIZARD_START)->trigger();
        QVERIFY(m_device.m_nFailures > nFailures);
        const CRecordingModalHost::SMessage* pLogOut = Message(kUnstoredAtLogOut);
        QVERIFY(pLogOut);
        QVERIFY2(pLogOut->m_strText.startsWith(QStringLiteral("Noch nicht gespeichert: Ihre Übung.")),
                 qPrintable(pLogOut->m_strText));
        QVERIFY(pLogOut->m_strText.contains(QStringLiteral("kein Platz mehr frei")));
        QCOMPARE(pLogOut->m_buttons, QMessageBox::Retry | QMessageBox::Cancel);
        QVERIFY(!m_pHost->m_arrDialogs.contains(QStringLiteral("ttwizStart")));
        QCOMPARE(Tries(User()), nTries + 1);

        // Closing: tried again, warned; "Abbrechen" (the default) leaves the window open.
        Frame()->close();
        const CRecordingModalHost::SMessage* pClosing = Message(kUnstoredAtClosing);
        QVERIFY(pClosing);
        QVERIFY(pClosing->m_strText.contains(QStringLiteral("Wenn Sie Tastino jetzt beenden, geht es verloren.")));
        QVERIFY(pClosing->m_strText.contains(QStringLiteral("kein Platz mehr frei")));
        QCOMPARE(pClosing->m_buttons, QMessageBox::Retry | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(ButtonText(*pClosing, QMessageBox::Retry), QStringLiteral("Erneut versuchen"));
        QCOMPARE(ButtonText(*pClosing, QMessageBox::Discard), QStringLiteral("Ohne Speichern beenden"));
        QVERIFY(Frame()->isVisible());
        QCOMPARE(Tries(User()), nTries + 1);
        SaveScreenshot(Frame(), QStringLiteral("savefailure_frame_after_closing_refused"));

        // The folder works again; the next save, whatever it is for, stores the try.
        m_device.Work();
        const int nMode = (User().m_dataSettings.m_nWhenErrorType + 1) % 3;
        m_onSettings = ErrorModeSheet(nMode);
        FindTastinoAction(Frame(), ID_SETTINGS_SETTINGS)->trigger();
        QVERIFY(!m_pApp->Keeper().HasUnstored());
        QCOMPARE(Tries(Stored()), nTries + 1);
        QCOMPARE(Stored().m_dataSettings.m_nWhenErrorType, nMode);
        QVERIFY(ReadLog().contains(QStringLiteral("Ctest_formApp::OnSettingsSettings stored what waited")));
        Frame()->close();
        QVERIFY(!Frame()->isVisible());
        QCOMPARE(MessageCount(kUnstoredAtClosing), 1);
    }

    // Closing with a try that cannot be stored: "Erneut versuchen" at the warning stores it
    // once the folder works; "Ohne Speichern beenden", or the end on a signal (no question),
    // closes and the log says what was lost.
    void closingTriesAgainOrLogsTheLoss_data()
    {
        QTest::addColumn<int>("nWay");
        QTest::newRow("Erneut versuchen") << 0;
        QTest::newRow("Ohne Speichern beenden") << 1;
        QTest::newRow("signal") << 2;
    }
    void closingTriesAgainOrLogsTheLoss()
    {
        QFETCH(int, nWay);
        QVERIFY(StartApp());
        const int nTries = Tries(Stored());
        for (int i = 0; i < 3; ++i) {
            m_clock.Advance(150);
            SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
        }
        // The closing ends the typing silently, the save fails, the closing's own try fails as
        // well (the first failures); then the answer.
        m_device.Fail(EMode::kNoPermission, nWay == 0 ? 2 : -1);
        if (nWay == 0)
            m_pHost->AnswerMessage(kUnstoredAtClosing, QMessageBox::Retry);
        else if (nWay == 1)
            m_pHost->AnswerMessage(kUnstoredAtClosing, QMessageBox::Discard);
        if (nWay == 2)
            Frame()->CloseWithoutQuestions();
        else
            Frame()->close();
        QVERIFY(!Frame()->isVisible());
        QVERIFY(!Message(kTryUnstored)); // closing: only the warning
        QCOMPARE(MessageCount(kUnstoredAtClosing), nWay == 2 ? 0 : 1);
        QCOMPARE(m_nEndPages, 0);
        QCOMPARE(Tries(Stored()), nWay == 0 ? nTries + 1 : nTries);
        const bool bLost = ReadLog().contains(QStringLiteral("CFrameTT::closeEvent leaves the record unstored: "
                                                             "create the new file of "));
        QCOMPARE(bLost, nWay != 0);
    }

    // A practice lesson's try: told, kept, stored by "Erneut versuchen".
    void practiceTryIsKeptAndStoredOnRetry()
    {
        QVERIFY(StartApp());
        CDataLessons& series = User().m_arrDataLessons[0];
        const int32_t nLesson = std::min<int32_t>(8, int32_t(series.m_arrDataLessonParameters.size()) - 1);
        series.m_nSelectedLessonIndex = nLesson;
        const std::string taught = TaughtCharacters(series, nLesson);
        QVERIFY(taught.size() >= 6);
        series.m_arrDataOneLessonResults.resize(size_t(nLesson) + 1);
        for (int t = 0; t < 12; ++t) {
            CDataLessonResults r;
            r.m_tmLessonCompleted = CTvkDateTime(2026, 12, 1, 9, t, 0);
            for (int k = 0; k < 4; ++k)
                for (char ch : taught) {
                    r.m_strOriginalText += ch;
                    r.m_strUserText += ch == taught[1] && k < 2 ? '#' : ch;
                    if (ch == taught[1] && k < 2)
                        r.m_mapErrorCharacters[ch] += '#';
                    r.m_mapAverageCharacterSpeed[ch] += 200;
                }
            r.m_fTypingSpeed = 120;
            r.m_tmspanDuration = 30;
            series.m_arrDataOneLessonResults[size_t(nLesson)].AddTry(r, nLesson, false, true);
        }
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        QVERIFY(Frame()->StartPracticeLesson(&User()));
        QVERIFY(Frame()->IsPracticeTyping());

        m_pHost->AnswerMessage(kTryUnstored, QMessageBox::Retry);
        TypeToTheEndFailingAtTheLastKey(EMode::kNoSpace, 1);
        const CRecordingModalHost::SMessage* pMessage = Message(kTryUnstored);
        QVERIFY(pMessage);
        QVERIFY(pMessage->m_strText.contains(QStringLiteral("kein Platz mehr frei")));
        QCOMPARE(m_nEndPages, 1);
        QVERIFY(!m_pApp->Keeper().HasUnstored());
        const CDataUserInfo stored = Stored();
        const CDataOneLessonResults& summary = stored.m_arrDataLessons.at(0).m_arrDataOneLessonResults.at(nLesson);
        QCOMPARE(summary.m_nTry, 13);
        QVERIFY(IsPracticeTry(summary.m_arrLessonResults.back()));
        Frame()->close();
        QVERIFY(!Frame()->isVisible());
    }

    // The settings: told with the reason, applied all the same, stored by the closing's try.
    void settingsAreAppliedKeptAndStoredAtClosing()
    {
        QVERIFY(StartApp());
        const int32_t nModeBefore = Stored().m_dataSettings.m_nWhenErrorType;
        const int nMode = (nModeBefore + 1) % 3;
        m_device.Fail(EMode::kNoPermission);
        m_onSettings = ErrorModeSheet(nMode);
        FindTastinoAction(Frame(), ID_SETTINGS_SETTINGS)->trigger();
        const CRecordingModalHost::SMessage* pMessage = Message(kSettingsUnstored);
        QVERIFY(pMessage);
        QVERIFY2(pMessage->m_strText.startsWith(QStringLiteral("Ihre Einstellungen sind noch nicht gespeichert.")),
                 qPrintable(pMessage->m_strText));
        QVERIFY(pMessage->m_strText.contains(QStringLiteral("darf in den Ordner der Daten nicht schreiben")));
        QCOMPARE(ButtonText(*pMessage, QMessageBox::Retry), QStringLiteral("Erneut versuchen"));
        QVERIFY(ReadLog().contains(QStringLiteral("Ctest_formApp::OnSettingsSettings SaveData failed: create the new file of ")));
        QCOMPARE(Editor()->Engine().GetErrorMode(), nMode); // the lesson follows the settings at once
        QCOMPARE(Stored().m_dataSettings.m_nWhenErrorType, nModeBefore);
        QCOMPARE(m_pApp->Keeper().Unstored(), unsigned(kUnstoredSettings));

        m_device.Work();
        Frame()->close();
        QVERIFY(!Frame()->isVisible());
        QVERIFY(!Message(kUnstoredAtClosing));
        QCOMPARE(Stored().m_dataSettings.m_nWhenErrorType, nMode);
    }

    // The message box itself (the program's own modal host): the buttons carry their German
    // texts, and "Erneut versuchen" stores the record once the folder works.
    void messageBoxShowsItsButtonTexts()
    {
        QVERIFY(StartApp());
        SetModalHost(nullptr);
        m_device.Fail(EMode::kNoSpace, 1);
        QStringList texts;
        QString strText;
        QTimer::singleShot(0, [&] {
            auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!pBox)
                return;
            for (QAbstractButton* pButton : pBox->buttons())
                texts << pButton->text();
            strText = pBox->text();
            SaveScreenshot(pBox, QStringLiteral("savefailure_message"));
            pBox->button(QMessageBox::Retry)->click();
        });
        const bool bStored = SaveRecordTellingWhy(Frame(), m_pApp->Keeper(), User(), "Test::Box", kUnstoredTry);
        SetModalHost(m_pHost.get());
        QVERIFY(bStored);
        QVERIFY2(texts.contains(QStringLiteral("Erneut versuchen")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("Später speichern")));
        QVERIFY(strText.contains(QStringLiteral("kein Platz mehr frei")));
        QVERIFY(!m_pApp->Keeper().HasUnstored());
    }

    // A new password chosen at the log-in, on the way to a lesson or to a text file: told with
    // the reason ("Erneut versuchen" while the share is still gone fails again), the typing
    // starts with the password in memory, the old one still opens the stored record; the next
    // log-out stores the new one first.
    void newPasswordIsKeptAndStoredAtTheNextLogOut_data()
    {
        QTest::addColumn<bool>("bTextFile");
        QTest::addColumn<QString>("strNew");
        QTest::newRow("lesson") << false << QStringLiteral("neu");
        QTest::newRow("text file") << true << QStringLiteral("neuer");
    }
    void newPasswordIsKeptAndStoredAtTheNextLogOut()
    {
        QFETCH(bool, bTextFile);
        QFETCH(QString, strNew);
        const std::string strOld = m_strPassword;
        const std::string strNewPassword = strNew.toStdString();
        QVERIFY(StartApp());
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        const QString strTextFile = m_dir.filePath(QStringLiteral("kurz.txt"));
        {
            QFile file(strTextFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Ein kurzer Text.\n");
        }
        m_device.Fail(EMode::kShareAlways);
        m_pHost->AnswerMessage(kPasswordUnstored, QMessageBox::Retry); // then "Später speichern"
        m_onStart = [&](CtvkFrameSheet* pSheet) {
            auto* pLogin = PageOf<CPropPageUserLogin>(pSheet, 0);
            pLogin->m_pEditPassword->setText(QString::fromStdString(strOld));
            pLogin->m_pButtonChange->click();
            if (pSheet->GetActiveIndex() != 1)
                return int(QDialog::Rejected);
            auto* pData = PageOf<CPropPageUserLoginNew>(pSheet, 1);
            pData->m_pEditPassword->setText(strNew);
            pData->m_pEditConfirmation->setText(strNew);
            pData->OnNext();
            if (pSheet->GetActiveIndex() != 2)
                return int(QDialog::Rejected);
            auto* pType = PageOf<CPropPageSelectLessonType>(pSheet, 2);
            if (bTextFile) {
                pType->m_pRadioTextFile->click();
                pType->OnNext();
                auto* pFile = PageOf<CPropPageSelectTextFile>(pSheet, 5);
                pFile->m_pEditPath->setText(strTextFile);
                pFile->OnNext();
                pSheet->GetPage(6)->OnNext();
                pSheet->GetPage(7)->OnNext();
                return pSheet->result();
            }
            pType->OnNext();
            auto* pLessons = PageOf<CPropPageSelectLesson>(pSheet, 4);
            pLessons->m_pListLessons->selectRow(0);
            pLessons->OnNext();
            return pSheet->result();
        };
        FindTastinoAction(Frame(), ID_WIZARD_START)->trigger();
        QCOMPARE(MessageCount(kPasswordUnstored), 2);
        const CRecordingModalHost::SMessage* pMessage = Message(kPasswordUnstored);
        QVERIFY2(pMessage->m_strText.startsWith(QStringLiteral("Ihr neues Passwort ist noch nicht gespeichert.")),
                 qPrintable(pMessage->m_strText));
        QVERIFY(pMessage->m_strText.contains(QStringLiteral("antwortet nicht")));
        QVERIFY(Frame()->IsTyping());
        QCOMPARE(User().m_bTextFileLesson, bTextFile ? 1 : 0);
        QVERIFY(User().CheckPassword(strNewPassword));
        QVERIFY(Stored().CheckPassword(strOld));
        QVERIFY(m_pApp->Keeper().Unstored() & kUnstoredPassword);
        QVERIFY(ReadLog().contains(QStringLiteral("Ctest_formApp::OnWizardStart SaveData failed: ")));

        // The next log-out: stored before the wizard opens.
        m_device.Work();
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        m_pHost->m_arrDialogs.clear();
        m_onStart = nullptr;
        FindTastinoAction(Frame(), ID_WIZARD_START)->trigger();
        QVERIFY(m_pHost->m_arrDialogs.contains(QStringLiteral("ttwizStart")));
        QVERIFY(!m_pApp->Keeper().HasUnstored());
        QVERIFY(Stored().CheckPassword(strNewPassword));
        QVERIFY(!Stored().CheckPassword(strOld));
        QVERIFY(!Message(kUnstoredAtLogOut));
        m_strPassword = strNewPassword;
    }
};

QTEST_MAIN(TestSaveFailure)
#include "tst_savefailure.moc"
