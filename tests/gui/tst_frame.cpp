// The tutor's window end to end: the start wizard, a lesson typed with key events and saved,
// the log-in again, ending with F3, the idle pause and text files.

#include "app/LessonFlow.h"
#include "app/ui/EndOnSignal.h"
#include "app/FrameLayout.h"
#include "app/ui/FrameTT.h"
#include "app/ui/PropPageLessonEnd.h"
#include "app/ui/SplitterWndTT.h"
#include "app/ui/TastinoApp.h"
#include "common/Cp1250.h"
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"
#include "data/DataLessonResults.h"
#include "lessons/LessonSelectionRules.h"
#include "app/ui/pages/PropPageSelectLesson.h"
#include "app/ui/pages/PropPageSelectLessonType.h"
#include "app/ui/pages/PropPageSelectLessonTypeNew.h"
#include "app/ui/pages/PropPageSelectKeyboard.h"
#include "app/ui/pages/PropPageSelectTextFile.h"
#include "app/ui/pages/PropPageUserLogin.h"
#include "app/ui/pages/PropPageUserLoginNew.h"
#include "platform/sound/DataPlaySounds.h"
#include "resources/tastino/TastinoImages.h"
#include "resources/tastino/TastinoMenu.h"
#include "resources/tastino/TastinoStrings.h"
#include "views/ui/ViewValuesIndicator.h"
#include "views/ui/ViewGraphMonitoring.h"
#include "views/ui/ViewKeyboardHands.h"
#include "wizard/tvkFrameSheet.h"

#include "GuiTestHelpers.h"
#include "TestPaths.h"
#include "TutorTestFixture.h"
#include "app/ui/pages/PropPageSetLessonLimits.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSplitter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

namespace {

const char* const kStudent = "anna";
const char* const kPassword = "geheim";

} // namespace

class TestFrame : public CTutorTestCase
{
    Q_OBJECT
public:
    // Installed below a folder whose name is not ASCII (the home folder of "jürgen", say).
    TestFrame() : CTutorTestCase(QStringLiteral("Überprüfung/program")) {}

private:
    std::function<int(CtvkFrameSheet*)> m_onStart;    // "ttwizStart"
    std::function<int(CtvkFrameSheet*)> m_onEnd;      // "ttwizEnd"
    std::function<int(QDialog*)> m_onStartTyping; // "ttwizStartTyping"
    std::function<int(QDialog*)> m_onPause;       // "CDlgInfo"
    int m_nEndChoice = -1;

    void NewHost()
    {
        m_pHost = std::make_unique<CRecordingModalHost>();
        m_pHost->OnDialog(QStringLiteral("ttwizStart"), [this](QDialog* p) {
            return m_onStart ? m_onStart(AsSheet(p)) : int(QDialog::Rejected);
        });
        m_pHost->OnDialog(QStringLiteral("ttwizStartTyping"), [this](QDialog* p) {
            return m_onStartTyping ? m_onStartTyping(p) : int(QDialog::Accepted);
        });
        m_pHost->OnDialog(QStringLiteral("ttwizEnd"), [this](QDialog* p) {
            CtvkFrameSheet* pSheet = AsSheet(p);
            m_nEndChoice = PageOf<CPropPageLessonEnd>(pSheet, 0)->m_nChoice;
            return m_onEnd ? m_onEnd(pSheet) : int(QDialog::Rejected);
        });
        m_pHost->OnDialog(QStringLiteral("CDlgInfo"),
                          [this](QDialog* p) { return m_onPause ? m_onPause(p) : int(QDialog::Accepted); });
        SetModalHost(m_pHost.get());
    }

    // Starts the application; the start wizard is answered by m_onStart.
    bool StartApp()
    {
        m_pApp.reset();
        NewHost();
        m_nEndChoice = -1;
        m_pApp = std::make_unique<Ctest_formApp>(&m_clock);
        return m_pApp->InitInstance();
    }

    // The log-in of the registered student, then the series in use and its first lesson.
    int LogIn(CtvkFrameSheet* pSheet, const char* pszPassword)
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

    // Types the text from the current position to its end (or until the typing ends).
    void TypeRest(int nStepMs = 200)
    {
        while (!Data().m_bEnded && Data().m_nPosition < int(Data().m_arrTextChars.size())) {
            m_clock.Advance(nStepMs);
            SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
        }
    }
    char WrongFor(int nPos) const
    {
        const char ch = Data().m_arrTextChars[nPos].m_chChar;
        return ch == 'x' ? 'q' : 'x';
    }
    CDataOneLessonResults SavedSummary(int nLesson = 0)
    {
        CDataUserInfo saved;
        if (!saved.LoadData(m_pApp->m_cUserInfo.m_strFileName))
            return CDataOneLessonResults();
        const CDataLessons& series = saved.m_arrDataLessons.at(0);
        return nLesson < int(series.m_arrDataOneLessonResults.size()) ? series.m_arrDataOneLessonResults[nLesson]
                                                                      : CDataOneLessonResults();
    }
    QString ReadLog() const
    {
        QFile file(Program() + QStringLiteral("/log/application.log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString WriteTextFile(const QString& strName, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(strName);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    // A tick of the editor's 500 ms timer while it has the focus.
    void IdleTick(int nMs = 500)
    {
        m_clock.Advance(nMs);
        const STimerTick t = Editor()->Engine().OnTimerTick(true);
        if (t.bCallIdle)
            Frame()->OnTypingIdle(t.nIdleMs);
    }
    int PauseCount() const { return m_pHost->m_arrDialogs.count(QStringLiteral("CDlgInfo")); }
    void TypeNext(int nStepMs = 200)
    {
        m_clock.Advance(nStepMs);
        SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
    }
    std::string Typed() const
    {
        std::string text;
        for (const STextChar& tc : Data().m_arrTextChars)
            text += tc.m_chChar;
        return text;
    }
    QString ShownTime() const { return Frame()->m_pViewIndicator->ValueTexts().value(0).trimmed(); }
    // Pixels other than the background where the editor draws the cursor on the first line.
    int CursorInk() const
    {
        // The grab has the screen's pixels; the layout counts in the window's (a scale of 2).
        const QImage img = Editor()->grab().toImage();
        const qreal dpr = img.devicePixelRatio();
        const QRgb bg = Editor()->DisplayParameters().m_colorBackground.rgb();
        const int h = Editor()->LineHeight();
        const int x0 = Data().m_arrTextChars[Data().m_nPosition].m_nLeft + 10;
        int n = 0;
        for (int y = 10 + h; y < 10 + 2 * h; ++y)
            for (int x = x0; x < x0 + h; ++x)
                if (img.pixel(int(x * dpr), int(y * dpr)) != bg)
                    ++n;
        return n;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        PrepareProgramFolder();
    }
    void cleanupTestCase() { CloseTutor(); }

    void noConfigurationSetEndsWithMessage198()
    {
        QTemporaryDir empty;
        QDir(empty.path()).mkpath(QStringLiteral("config"));
        QDir(empty.path()).mkpath(QStringLiteral("log"));
        SetProgramFolder(empty.path().toStdString() + "/");
        NewHost();
        Ctest_formApp app(&m_clock);
        QVERIFY(!app.InitInstance());
        QCOMPARE(m_pHost->m_arrMessages.size(), 1);
        QCOMPARE(m_pHost->m_arrMessages[0].m_nId, 198u);
        QVERIFY(m_pHost->m_arrMessages[0].m_strText.contains(TvkString(199)));
        QVERIFY(app.Frame() == nullptr);
        SetProgramFolder(Program().toStdString() + "/");
        TvkClearHeaderPictures(); // the empty folder had none
    }

    void cancellingTheFirstWizardEndsWithMessage142()
    {
        m_onStart = nullptr; // cancelled
        QVERIFY(!StartApp());
        QVERIFY(m_pHost->HasMessage(142));
        QVERIFY(!Frame()->isVisible());
        // Later cancels change nothing.
        m_pHost->m_arrMessages.clear();
        m_pApp->OnWizardStart();
        QVERIFY(!m_pHost->HasMessage(142));
    }

    void registerAndTypeTheFirstLesson()
    {
        m_onStart = [](CtvkFrameSheet* pSheet) {
            return RegisterNewStudent(pSheet, QString::fromLatin1(kStudent), kPassword);
        };
        QVERIFY(StartApp());
        CDataUserInfo& user = m_pApp->m_cUserInfo;
        QCOMPARE(user.m_strUserName, std::string(kStudent));
        QCOMPARE(int(user.m_arrDataLessons.size()), 1);
        QVERIFY(!user.m_strFileName.empty());
        QVERIFY(Frame()->IsTyping());
        QVERIFY(m_pHost->m_arrDialogs.contains(QStringLiteral("ttwizStartTyping")));
        QVERIFY(Data().m_arrTextChars.size() > 20);
        QVERIFY(FindTastinoAction(Frame(), ID_TYPING_PAUSE)->isEnabled());
        // The panes the default settings ask for: indicators and keyboard, no graph.
        QVERIFY(!Frame()->m_pViewIndicator->isHidden());
        QVERIFY(!Frame()->m_pViewKeyboard->isHidden());
        QVERIFY(Frame()->m_pSplitterD->isHidden());
        QVERIFY(!Frame()->m_pViewKeyboard->Selection().m_arrHighlight.empty());
        // Every picture was found below the program folder, whatever its name.
        QCoreApplication::processEvents();
        QVERIFY(Frame()->m_pViewKeyboard->HasPictures());
        QVERIFY(Frame()->m_pViewIndicator->IsActive());
        const QString strLog = ReadLog();
        QVERIFY2(!strLog.contains(QStringLiteral("picture failed")), qPrintable(strLog));
        QVERIFY2(!strLog.contains(QStringLiteral("InitBitmaps")), qPrintable(strLog));
        // The tutor's windows carry its icon (resource 128).
        QVERIFY(Frame()->windowIcon().availableSizes().contains(QSize(256, 256)));
        QVERIFY(Frame()->windowIcon().availableSizes().contains(QSize(16, 16)));

        // A wrong key in each error mode, corrected with Backspace where the mode wants it.
        for (int nMode : {kErrorModeNoTwoInARow, kErrorModeBackspace, kErrorModeIgnore}) {
            user.m_dataSettings.m_nWhenErrorType = nMode;
            Frame()->RefreshViews(&user);
            QCOMPARE(Editor()->Engine().GetErrorMode(), nMode);
            for (int i = 0; i < 3; ++i) {
                m_clock.Advance(200);
                SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
            }
            const int nPos = Data().m_nPosition;
            const size_t nErrorsBefore = Data().m_arrTextChars[nPos].m_arrErrors.size();
            m_clock.Advance(200);
            SendChar(Editor(), WrongFor(nPos));
            QCOMPARE(Data().m_arrTextChars[nPos].m_arrErrors.size(), nErrorsBefore + 1);
            if (nMode == kErrorModeBackspace) {
                m_clock.Advance(200);
                SendChar(Editor(), 'x' == WrongFor(nPos) ? 'q' : 'x'); // only Backspace is taken
                QCOMPARE(Data().m_nPosition, nPos + 1);
                SendChar(Editor(), '\b');
                QCOMPARE(Data().m_nPosition, nPos);
            }
            // A right key after the wrong one, before the next mode.
            m_clock.Advance(200);
            SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
            SaveScreenshot(Frame(), QStringLiteral("frame_errors_mode%1").arg(nMode));
        }
        // Up to the first line break, which Enter types.
        int nLineBreak = -1;
        for (int i = Data().m_nPosition; i < int(Data().m_arrTextChars.size()); ++i)
            if (Data().m_arrTextChars[i].m_chChar == '\n') {
                nLineBreak = i;
                break;
            }
        if (nLineBreak > 0) {
            while (Data().m_nPosition < nLineBreak) {
                m_clock.Advance(200);
                SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
            }
            QTest::keyClick(Editor(), Qt::Key_Return);
            QCOMPARE(Data().m_nPosition, nLineBreak + 1);
        }

        m_onEnd = nullptr;
        TypeRest();
        QVERIFY(!Frame()->IsTyping());
        QVERIFY(!FindTastinoAction(Frame(), ID_TYPING_PAUSE)->isEnabled());
        QVERIFY(m_pHost->m_arrDialogs.contains(QStringLiteral("ttwizEnd")));
        const CDataOneLessonResults summary = SavedSummary();
        QCOMPARE(summary.m_nTry, 1);
        QCOMPARE(int(summary.m_arrLessonResults.size()), 1);
        QVERIFY(summary.m_fBestTypingSpeed > 0);
    }

    void logInAgainSeesTheTry()
    {
        int nRows = -1;
        QString strTries;
        m_onStart = [&](CtvkFrameSheet* pSheet) {
            auto* pLogin = PageOf<CPropPageUserLogin>(pSheet, 0);
            pLogin->m_pEditPassword->setText(QStringLiteral("falsch"));
            pLogin->OnNext();
            if (!m_pHost->HasMessage(211) || pSheet->GetActiveIndex() != 0)
                return int(QDialog::Rejected);
            pLogin->m_pEditPassword->setText(QString::fromLatin1(kPassword));
            pLogin->OnNext();
            PageOf<CPropPageSelectLessonType>(pSheet, 2)->OnNext();
            auto* pLessons = PageOf<CPropPageSelectLesson>(pSheet, 4);
            nRows = pLessons->m_pListLessons->rowCount();
            if (nRows > 0)
                strTries = pLessons->m_pListLessons->item(0, 4)->text();
            SaveScreenshot(pSheet, QStringLiteral("frame_lesson_list"));
            pLessons->m_pListLessons->selectRow(0);
            pLessons->OnNext();
            return pSheet->result();
        };
        QVERIFY(StartApp());
        QVERIFY(m_pHost->HasMessage(211));
        QVERIFY(nRows >= 1);
        QCOMPARE(strTries, QStringLiteral("1"));
        QVERIFY(Frame()->IsTyping());
    }

    void f3EndsWithANotCompletedTry()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        const CDataOneLessonResults before = SavedSummary();
        for (int i = 0; i < 5; ++i) {
            m_clock.Advance(150);
            SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
        }
        // No: the typing goes on.
        m_pHost->AnswerMessage(160, QMessageBox::No);
        FindTastinoAction(Frame(), ID_TYPING_END)->trigger();
        QVERIFY(Frame()->IsTyping());
        m_pHost->AnswerMessage(160, QMessageBox::Yes);
        FindTastinoAction(Frame(), ID_TYPING_END)->trigger();
        QVERIFY(!Frame()->IsTyping());
        QCOMPARE(m_nEndChoice, 1);
        const CDataOneLessonResults after = SavedSummary();
        QCOMPARE(after.m_nTry, before.m_nTry + 1);
        QCOMPARE(after.m_fBestTypingSpeed, before.m_fBestTypingSpeed);
        QCOMPARE(int(after.m_arrLessonResults.size()), before.m_nTry + 1);
    }

    void endPageChoicesAndTheLastLesson()
    {
        // Choice 1 starts the same lesson again; choice 0 after the last lesson: message 284.
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        m_onEnd = [](CtvkFrameSheet* pSheet) {
            PageOf<CPropPageLessonEnd>(pSheet, 0)->m_nChoice = 1;
            return int(QDialog::Accepted);
        };
        m_pHost->AnswerMessage(160, QMessageBox::Yes);
        FindTastinoAction(Frame(), ID_TYPING_END)->trigger();
        QVERIFY(Frame()->IsTyping());
        CDataLessons& series = m_pApp->m_cUserInfo.m_arrDataLessons[0];
        QCOMPARE(series.m_nSelectedLessonIndex, 0);

        series.m_nSelectedLessonIndex = int(series.m_arrDataLessonParameters.size()) - 1;
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        QVERIFY(!Frame()->IsTyping());
        Frame()->StartNewLesson(&m_pApp->m_cUserInfo);
        m_onEnd = [](CtvkFrameSheet* pSheet) {
            auto* pPage = PageOf<CPropPageLessonEnd>(pSheet, 0);
            pPage->m_nChoice = 0;
            return int(QDialog::Accepted);
        };
        m_pHost->AnswerMessage(160, QMessageBox::Yes);
        FindTastinoAction(Frame(), ID_TYPING_END)->trigger();
        QVERIFY(m_pHost->HasMessage(284));
        QVERIFY(!Frame()->IsTyping());
        m_onEnd = nullptr;
    }

    void idlePauseOpensOnce()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        QVERIFY(m_pApp->m_cUserInfo.m_dataSettings.m_bStopAfter5);
        Frame()->activateWindow();
        Editor()->setFocus();
        const bool bFocus = QTest::qWaitForWindowActive(Frame(), 2000) && Editor()->hasFocus();
        m_clock.Advance(200);
        SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
        m_clock.Advance(4000);
        for (int i = 0; i < 3; ++i) {
            if (bFocus)
                Editor()->OnBlinkTimer();
            else
                Frame()->OnTypingIdle(Editor()->Engine().GetIdleMs());
        }
        QCOMPARE(m_pHost->m_arrDialogs.count(QStringLiteral("CDlgInfo")), 0);
        m_clock.Advance(1500); // 5.5 s without a key
        for (int i = 0; i < 3; ++i) {
            if (bFocus)
                Editor()->OnBlinkTimer();
            else
                Frame()->OnTypingIdle(Editor()->Engine().GetIdleMs());
            m_clock.Advance(500);
        }
        QCOMPARE(m_pHost->m_arrDialogs.count(QStringLiteral("CDlgInfo")), 1);
        QVERIFY(Frame()->IsTyping());
        // The pause did not count: the next keystroke books only its own time.
        const int nPos = Data().m_nPosition;
        m_clock.Advance(300);
        SendChar(Editor(), Data().m_arrTextChars[nPos].m_chChar);
        QVERIFY(Data().m_arrTextChars[nPos].m_nTime < 2000);
    }

    void idlePauseWaitsForTheFirstKey()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        QVERIFY(m_pApp->m_cUserInfo.m_dataSettings.m_bStopAfter5);
        // Reading the new text is no idleness, however long it takes.
        for (int i = 0; i < 40; ++i)
            IdleTick();
        QCOMPARE(PauseCount(), 0);
        // From the first key on, 5 seconds without a key open the pause.
        TypeNext();
        for (int i = 0; i < 12; ++i)
            IdleTick();
        QCOMPARE(PauseCount(), 1);
        // After the pause: again only from the first key after it.
        for (int i = 0; i < 40; ++i)
            IdleTick();
        QCOMPARE(PauseCount(), 1);
        TypeNext();
        for (int i = 0; i < 12; ++i)
            IdleTick();
        QCOMPARE(PauseCount(), 2);
        // Keys typed right after a long first look are all right.
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        Frame()->StartNewLesson(&m_pApp->m_cUserInfo);
        for (int i = 0; i < 20; ++i)
            IdleTick();
        for (int i = 0; i < 20; ++i)
            TypeNext();
        QCOMPARE(PauseCount(), 2);
        int nErrors = 0;
        for (const STextChar& c : Data().m_arrTextChars)
            nErrors += int(c.m_arrErrors.size());
        QCOMPARE(nErrors, 0);
    }

    // A student who types on into the pause loses no key and is charged nothing: the first
    // key resumes the typing and is its next keystroke, timed from the resumption; Space and
    // Enter count only where the text wants them (else they just close the pause).
    void typingIntoThePauseGoesOn()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        for (int i = 0; i < 3; ++i)
            TypeNext();
        int nPos = Data().m_nPosition;
        const char chNext = Data().m_arrTextChars[nPos].m_chChar;
        const char chAfter = Data().m_arrTextChars[nPos + 1].m_chChar;
        m_onPause = [&](QDialog* p) {
            p->show();
            for (char ch : {chNext, chAfter}) {
                QWidget* pTarget = p->focusWidget() ? p->focusWidget() : p;
                const QString text(QChar(static_cast<char16_t>(Cp1250ToUnicode(static_cast<unsigned char>(ch)))));
                QTest::sendKeyEvent(QTest::Click, pTarget, ch == ' ' ? Qt::Key_Space : Qt::Key_unknown,
                                    ch == '\n' ? QStringLiteral("\r") : text, Qt::NoModifier);
            }
            return p->result();
        };
        m_clock.Advance(6000);
        Frame()->OnTypingPause();
        QVERIFY(Frame()->IsTyping());
        QCOMPARE(Data().m_nPosition, nPos + 2);
        QVERIFY(Data().m_arrTextChars[nPos].m_arrErrors.empty());
        QVERIFY(Data().m_arrTextChars[nPos + 1].m_arrErrors.empty());
        QCOMPARE(Data().m_arrTextChars[nPos].m_nTime, 0); // the pause does not count
        TypeNext(250);
        QCOMPARE(Data().m_arrTextChars[nPos + 2].m_nTime, 250);

        // Enter where the text wants a letter only closes the pause.
        nPos = Data().m_nPosition;
        while (Data().m_arrTextChars[nPos].m_chChar == '\n')
            TypeNext(), nPos = Data().m_nPosition;
        m_onPause = [](QDialog* p) {
            QTest::keyClick(p, Qt::Key_Return);
            return p->result();
        };
        Frame()->OnTypingPause();
        QVERIFY(Frame()->IsTyping());
        QCOMPARE(Data().m_nPosition, nPos);
        QVERIFY(Data().m_arrTextChars[nPos].m_arrErrors.empty());

        // F10 shows the results over the pause, F3 ends the typing from it once confirmed.
        m_onPause = [this](QDialog* p) {
            QTest::keyClick(p, Qt::Key_F10);
            m_pHost->AnswerMessage(160, QMessageBox::No);
            QTest::keyClick(p, Qt::Key_F3);
            m_pHost->AnswerMessage(160, QMessageBox::Yes);
            QTest::keyClick(p, Qt::Key_F3);
            return p->result();
        };
        const int nResults = m_pHost->m_arrDialogs.count(QStringLiteral("ttwizResults"));
        Frame()->OnTypingPause();
        m_onPause = nullptr;
        QCOMPARE(m_pHost->m_arrDialogs.count(QStringLiteral("ttwizResults")), nResults + 1);
        QVERIFY(!Frame()->IsTyping());
        QVERIFY(m_pHost->m_arrDialogs.last() == QStringLiteral("ttwizEnd"));
    }

    // A lesson left before its first key is no try: not by closing, not by F3, not by
    // cancelling the start pages; the end page still offers the next step.
    void aTypingWithoutAKeystrokeIsNoTry()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        const int nTries = SavedSummary().m_nTry;
        m_pHost->AnswerMessage(160, QMessageBox::Yes);
        FindTastinoAction(Frame(), ID_TYPING_END)->trigger();
        QVERIFY(!Frame()->IsTyping());
        QCOMPARE(m_nEndChoice, 1);
        QCOMPARE(SavedSummary().m_nTry, nTries);

        m_onStartTyping = [](QDialog*) { return int(QDialog::Rejected); };
        Frame()->StartNewLesson(&m_pApp->m_cUserInfo);
        m_onStartTyping = nullptr;
        QVERIFY(!Frame()->IsTyping());
        QCOMPARE(SavedSummary().m_nTry, nTries);

        Frame()->StartNewLesson(&m_pApp->m_cUserInfo);
        QVERIFY(Frame()->IsTyping());
        Frame()->close();
        QCOMPARE(SavedSummary().m_nTry, nTries);
        QCOMPARE(m_pApp->m_cUserInfo.m_arrDataLessons[0].m_arrDataOneLessonResults.at(0).m_nTry, nTries);
    }

    // Error mode 1: after a wrong key the keyboard shows Backspace and its finger until the
    // correction, then the character again.
    void backspaceIsShownUntilTheCorrection()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        CDataUserInfo& user = m_pApp->m_cUserInfo;
        user.m_dataSettings.m_nWhenErrorType = kErrorModeBackspace;
        user.m_dataSettings.m_bShowHelpingHands = 1;
        user.m_dataSettings.m_bShowHelpingKeyboard = 1;
        Frame()->RefreshViews(&user);
        CViewKeyboardHands* pKeyboard = Frame()->m_pViewKeyboard;
        const CDataKeyboard& kb = pKeyboard->Keyboard().m_cKeyboard;
        int nBackspace = -1;
        for (int i = 0; i < int(kb.m_arrKeys.size()) && nBackspace < 0; ++i)
            if (kb.m_arrKeys[i].m_strMainChar == "Backspace")
                nBackspace = i;
        QVERIFY(nBackspace >= 0);
        const CDataKey& backspace = kb.m_arrKeys[nBackspace];
        QVERIFY(backspace.m_arrPosition.size() >= 2);
        const SKeyPoint& p0 = backspace.m_arrPosition[0];
        const SKeyPoint& p1 = backspace.m_arrPosition[1];
        const SViewRect rect{p0.x, p0.y, p0.x + p1.x, p0.y + p1.y};
        auto showsBackspace = [&] {
            const CKeySelection& sel = pKeyboard->Selection();
            return sel.m_arrHighlight == std::vector<SViewRect>{rect} &&
                   sel.m_arrFingers == std::vector<int32_t>{backspace.m_nFingerType};
        };
        TypeNext();
        QVERIFY(!showsBackspace());
        const int nPos = Data().m_nPosition;
        m_clock.Advance(200);
        SendChar(Editor(), WrongFor(nPos));
        QVERIFY(showsBackspace());
        m_clock.Advance(200);
        SendChar(Editor(), Data().m_arrTextChars[nPos + 1].m_chChar); // refused: still Backspace
        QVERIFY(showsBackspace());
        SendChar(Editor(), '\b');
        QCOMPARE(Data().m_nPosition, nPos);
        QVERIFY(!showsBackspace());
        QVERIFY(!pKeyboard->Selection().m_arrFingers.empty());
        user.m_dataSettings.m_nWhenErrorType = kErrorModeNoTwoInARow;
        Frame()->RefreshViews(&user);
    }

    void activationLeavesTheTypingAlone()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        QWidget other;
        other.resize(200, 100);
        const auto reactivate = [&] {
            other.show();
            other.activateWindow();
            if (!QTest::qWaitForWindowActive(&other, 2000))
                return false;
            Frame()->activateWindow();
            return QTest::qWaitForWindowActive(Frame(), 2000);
        };
        // An activation adds nothing to the speed graph.
        TypeNext();
        TypeNext();
        Frame()->m_pViewGraph->SetCurrentValue(77);
        QVERIFY(reactivate());
        QCOMPARE(Frame()->m_pViewGraph->Samples().m_nCurrentValue, 77);
        QVERIFY(Editor()->hasFocus());

        // A text file with a limit of 0 minutes ends with the first key, not with an activation.
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        const QString path = WriteTextFile(QStringLiteral("null.txt"), "Ein Text ohne Zeit.\n");
        m_pApp->StartTextFile(path, m_pApp->m_cUserInfo.m_arrDataLessons[0].m_strDataConfigSetName, 0, 100,
                              QStringLiteral("2"));
        QVERIFY(Frame()->IsTyping());
        QVERIFY(reactivate());
        QVERIFY(Frame()->IsTyping());
        TypeNext();
        QVERIFY(!Frame()->IsTyping());
    }

    void endedTypingLooksEndedAndTheClockNeverGoesBack()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        CDataUserInfo& user = m_pApp->m_cUserInfo;
        Frame()->resize(1000, 740);
        QCoreApplication::processEvents();
        // 0.3 + 2 + 2 seconds booked.
        TypeNext();
        TypeNext(2000);
        TypeNext(2000);
        const QString booked = ShownTime();
        QCOMPARE(booked, QStringLiteral("00:00:04"));
        const int nSpeed = Frame()->m_pViewIndicator->SpeedValue();
        // Hesitating: the speed falls, the clock shows what is booked (a pause or another
        // window drops the idle time again).
        Frame()->OnTypingIdle(4500);
        QCOMPARE(ShownTime(), booked);
        QVERIFY(Frame()->m_pViewIndicator->SpeedValue() < nSpeed);
        // New settings during the typing keep the figures.
        Frame()->RefreshViews(&user);
        QCOMPARE(ShownTime(), booked);
        QVERIFY(!Frame()->m_pViewKeyboard->Selection().m_arrHighlight.empty());
        QVERIFY(CursorInk() > 0);

        // Ended with F3: no key to press, no cursor, the figures stay.
        m_onEnd = nullptr;
        m_pHost->AnswerMessage(160, QMessageBox::Yes);
        FindTastinoAction(Frame(), ID_TYPING_END)->trigger();
        QVERIFY(!Frame()->IsTyping());
        QVERIFY(Frame()->m_pViewKeyboard->Selection().m_arrHighlight.empty());
        QCOMPARE(CursorInk(), 0);
        QCOMPARE(ShownTime(), booked);
        Frame()->RefreshViews(&user);
        QVERIFY(Frame()->m_pViewKeyboard->Selection().m_arrHighlight.empty());
        QCOMPARE(CursorInk(), 0);
        QCOMPARE(ShownTime(), booked);
        SaveScreenshot(Frame(), QStringLiteral("frame_ended"));
    }

    void textFileEndsAfterItsMinute()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        const QString path = WriteTextFile(QStringLiteral("minute.txt"),
                                           "Das ist ein langer Text, der nicht fertig wird.\n");
        m_pApp->StartTextFile(path, m_pApp->m_cUserInfo.m_arrDataLessons[0].m_strDataConfigSetName, 1, 100,
                              QStringLiteral("2,5"));
        QCOMPARE(m_pApp->m_cUserInfo.m_nTextErrorRateLimit, 25);
        QCOMPARE(m_pApp->m_cUserInfo.m_bTextFileLesson, 1);
        QVERIFY(Frame()->IsTyping());
        // The indicators count the text's strokes and the errors its limit allows.
        int nStrokes = 0;
        for (const STextChar& c : Data().m_arrTextChars)
            nStrokes += c.m_nStrokes;
        QVERIFY(nStrokes > 40);
        QCOMPARE(Data().m_nTotalStrokes, nStrokes);
        QCOMPARE(Data().m_nAllowedErrorStrokes, int(2.5 * 0.01 * Data().m_nTotalStrokes));
        QCOMPARE(Frame()->m_pViewIndicator->ValueTexts().size(), 3);
        // 0.3 s for the first keystroke, then 10 s each: the seventh reaches 60.3 s.
        for (int i = 0; i < 6; ++i) {
            m_clock.Advance(10000);
            SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
        }
        QVERIFY(Frame()->IsTyping());
        const int nNotices = m_pHost->m_arrMessages.size();
        m_clock.Advance(10000);
        SendChar(Editor(), Data().m_arrTextChars[Data().m_nPosition].m_chChar);
        QVERIFY(!Frame()->IsTyping());
        QCOMPARE(Data().m_nPosition, 7);
        // The end of a text file opens the result sheet.
        QCOMPARE(m_pHost->m_arrMessages.size(), nNotices);
        QCOMPARE(m_pHost->m_arrDialogs.last(), QStringLiteral("ttwizResults"));
    }

    void utf8TextFileIsTypedWithItsUmlauts()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        const QString path = WriteTextFile(QStringLiteral("umlaute.txt"),
                                           QStringLiteral("\xFEFFGrüße aus Köln").toUtf8());
        m_pApp->StartTextFile(path, m_pApp->m_cUserInfo.m_arrDataLessons[0].m_strDataConfigSetName, 5, 100,
                              QStringLiteral("1"));
        std::string strTyped;
        for (const STextChar& c : Data().m_arrTextChars)
            strTyped += c.m_chChar;
        QCOMPARE(QString::fromStdString(Cp1250ToUtf8(strTyped)).trimmed(), QStringLiteral("Grüße aus Köln"));
        SaveScreenshot(Frame(), QStringLiteral("frame_textfile"));
        const QString text = QStringLiteral("Grüße aus Köln");
        for (QChar ch : text) {
            m_clock.Advance(200);
            QTest::sendKeyEvent(QTest::Click, Editor(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
        int nErrors = 0;
        for (const STextChar& c : Data().m_arrTextChars)
            nErrors += int(c.m_arrErrors.size());
        QCOMPARE(nErrors, 0);
        QVERIFY(!Frame()->IsTyping()); // finished: the text's end ends it
    }

    void closingDuringALessonStoresTheTrySilently()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        const int nTries = SavedSummary().m_nTry;
        m_clock.Advance(200);
        SendChar(Editor(), Data().m_arrTextChars[0].m_chChar);
        const int nDialogs = m_pHost->m_arrDialogs.size();
        Frame()->close();
        QCOMPARE(SavedSummary().m_nTry, nTries + 1);
        QCOMPARE(m_pHost->m_arrDialogs.size(), nDialogs); // no end page
        QSettings settings(QStringLiteral("tvk SOFTWARE"), QStringLiteral("Tastino5"));
        QVERIFY(!settings.value(QStringLiteral("Settings/tvk_tt_main")).toByteArray().isEmpty());
    }


    void sigtermDuringALessonStoresTheTrySilently()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        CEndOnSignal ending([this] { Frame()->close(); });
        const int nTries = SavedSummary().m_nTry;
        m_clock.Advance(200);
        SendChar(Editor(), Data().m_arrTextChars[0].m_chChar);
        const int nDialogs = m_pHost->m_arrDialogs.size();
        ::raise(SIGTERM);
        QTRY_VERIFY(ending.Requested());
        QVERIFY(!Frame()->isVisible());
        QCOMPARE(SavedSummary().m_nTry, nTries + 1);
        QCOMPARE(m_pHost->m_arrDialogs.size(), nDialogs); // no end page
        QVERIFY(m_pHost->m_arrMessages.isEmpty());
    }

    void noSoundDeviceShowsMessage246OnceAndTheLessonGoesOn()
    {
        qputenv("TASTINO_SOUND_DEVICE", "no_such_device");
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        const bool bStarted = StartApp();
        qputenv("TASTINO_SOUND_DEVICE", "null");
        QVERIFY(bStarted);
        int n246 = 0;
        for (const auto& message : m_pHost->m_arrMessages)
            n246 += message.m_nId == 246 ? 1 : 0;
        QCOMPARE(n246, 1);
        QVERIFY(Frame()->IsTyping());
        const int nPos = Data().m_nPosition;
        m_clock.Advance(200);
        SendChar(Editor(), Data().m_arrTextChars[nPos].m_chChar);
        QCOMPARE(Data().m_nPosition, nPos + 1);
        QFile log(Program() + QStringLiteral("/log/application.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("FSOUND_Init Error!"));
        Frame()->close();
    }

    void closingWhileTheSoundStartsNeitherHangsNorCrashes()
    {
        m_onStart = [this](CtvkFrameSheet*) {
            m_pApp->m_pPlaySounds->StartInBackground();
            return int(QDialog::Rejected);
        };
        QVERIFY(!StartApp());
        m_pApp.reset();
    }

    void viewTogglesAndNotices()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        Frame()->resize(1000, 800);
        QCoreApplication::processEvents();
        CDataSettings& s = m_pApp->m_cUserInfo.m_dataSettings;
        QVERIFY(FindTastinoAction(Frame(), ID_VIEW_STATISTICS)->isChecked());
        for (int nId : {int(ID_VIEW_STATISTICS), int(ID_VIEW_HELPING_HANDS), int(ID_VIEW_HELPING_KEYBOARD)})
            FindTastinoAction(Frame(), nId)->trigger();
        QCOMPARE(s.m_bShowStatistics + s.m_bShowHelpingHands + s.m_bShowHelpingKeyboard, 0);
        QVERIFY(!FindTastinoAction(Frame(), ID_VIEW_HELPING_KEYBOARD)->isChecked());
        // Only the editor is left.
        QVERIFY(Frame()->m_pViewIndicator->isHidden());
        QVERIFY(Frame()->m_pViewKeyboard->isHidden());
        QVERIFY(Frame()->m_pSplitterD->isHidden());
        QVERIFY(Frame()->IsTyping()); // the typing goes on
        // The keyboard comes back with its preferred height, grown as the window is wider than
        // the keyboard picture.
        FindTastinoAction(Frame(), ID_VIEW_HELPING_KEYBOARD)->trigger();
        QVERIFY(!Frame()->m_pViewKeyboard->isHidden());
        QCoreApplication::processEvents();
        CViewKeyboardHands* pKeyboard = Frame()->m_pViewKeyboard;
        const int nGrown = GrownPaneHeight(pKeyboard->GetPreferredHeight(), pKeyboard->GetPreferredWidth(),
                                           Frame()->m_pSplitterA->width(), Frame()->m_pSplitterA->height(), 2.0, 55);
        QVERIFY(nGrown >= pKeyboard->GetPreferredHeight());
        QCOMPARE(Frame()->m_pSplitterA->sizes().value(1), nGrown);
        QCOMPARE(Frame()->m_pSplitterA->Reserved(), nGrown);

        // F10 opens the result sheet and F8 the settings sheet, both during the typing.
        m_pHost->m_arrMessages.clear();
        FindTastinoAction(Frame(), ID_RESULTS)->trigger();
        QCOMPARE(m_pHost->m_arrDialogs.last(), QStringLiteral("ttwizResults"));
        FindTastinoAction(Frame(), ID_SETTINGS_SETTINGS)->trigger();
        QVERIFY(m_pHost->m_arrDialogs.contains(QStringLiteral("ttwizSettings")));
        QVERIFY(m_pHost->m_arrMessages.isEmpty());
        QVERIFY(Frame()->IsTyping());
        // Another student during a typing: message 221, No keeps the typing.
        m_pHost->AnswerMessage(221, QMessageBox::No);
        FindTastinoAction(Frame(), ID_WIZARD_START)->trigger();
        QVERIFY(m_pHost->HasMessage(221));
        QVERIFY(Frame()->IsTyping());
    }

    // A wizard works on a copy of the student: leaving it with Cancel, or finishing it on a
    // path that does not create a series, never leaves a half-made series behind that a
    // later "Lektion auswählen" would store as a second copy.
    void abandonedNewSeriesIsNeverStored_data()
    {
        QTest::addColumn<int>("nPath");
        QTest::newRow("series change: new series, Next, Cancel") << 0;
        QTest::newRow("log-in: new series, Back, text file") << 1;
    }
    void abandonedNewSeriesIsNeverStored()
    {
        QFETCH(int, nPath);
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        const CDataUserInfo before = m_pApp->m_cUserInfo;
        const size_t nSeries = before.m_arrDataLessons.size();
        QVERIFY(nSeries >= 1);
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());

        bool bReached = false;
        if (nPath == 0) {
            m_onStart = [&bReached](CtvkFrameSheet* pSheet) {
                auto* pType = PageOf<CPropPageSelectLessonType>(pSheet, 0);
                pType->m_pRadioNew->click();
                pType->OnNext();
                auto* pNew = PageOf<CPropPageSelectLessonTypeNew>(pSheet, 1);
                pNew->m_pRadioMiddle->click(); // a series the student does not have yet
                pNew->OnNext();
                bReached = pSheet->GetActiveIndex() == 2;
                return int(QDialog::Rejected);
            };
            FindTastinoAction(Frame(), ID_WIZARD_LESSON_CHANGE)->trigger();
            QVERIFY(bReached);
            // The cancelled wizard left the student as it was.
            QCOMPARE(m_pApp->m_cUserInfo.m_bNewLessonSeries, 0);
            QCOMPARE(m_pApp->m_cUserInfo.m_dataLessons.m_strLessonsName, before.m_dataLessons.m_strLessonsName);
            QCOMPARE(m_pApp->m_cUserInfo.m_nSelectedDataLessonsIndex, before.m_nSelectedDataLessonsIndex);
        } else {
            const QString path = WriteTextFile(QStringLiteral("kurz.txt"), "Ein kurzer Text.\n");
            m_onStart = [path](CtvkFrameSheet* pSheet) {
                auto* pLogin = PageOf<CPropPageUserLogin>(pSheet, 0);
                pLogin->m_pEditPassword->setText(QString::fromLatin1(kPassword));
                pLogin->OnNext();
                auto* pType = PageOf<CPropPageSelectLessonType>(pSheet, 2);
                pType->m_pRadioNew->click();
                pType->OnNext();
                if (pSheet->GetActiveIndex() != 3)
                    return int(QDialog::Rejected);
                QTest::mouseClick(PageOf<CPropPageSelectLessonTypeNew>(pSheet, 3)->BackButton(), Qt::LeftButton);
                pType->m_pRadioTextFile->click();
                pType->OnNext();
                auto* pFile = PageOf<CPropPageSelectTextFile>(pSheet, 5);
                pFile->m_pEditPath->setText(path);
                pFile->OnNext();
                pSheet->GetPage(6)->OnNext();
                pSheet->GetPage(7)->OnNext();
                return pSheet->result();
            };
            m_pHost->AnswerMessage(221, QMessageBox::Yes);
            FindTastinoAction(Frame(), ID_WIZARD_START)->trigger();
            QCOMPARE(m_pApp->m_cUserInfo.m_bTextFileLesson, 1);
            QVERIFY(Frame()->IsTyping());
            QCOMPARE(m_pApp->m_cUserInfo.m_bNewLessonSeries, 0);
            // The log-in time is stored although a text file stores no try.
            CDataUserInfo stored;
            QVERIFY(stored.LoadData(m_pApp->m_cUserInfo.m_strFileName));
            QVERIFY(stored.m_tmLastLogin.IsValid());
            QCOMPARE(stored.m_tmLastLogin, m_pApp->m_cUserInfo.m_tmLastLogin);
            m_pHost->AnswerMessage(221, QMessageBox::Yes);
        }

        // "Lektion auswählen" only chooses a lesson of the series in use.
        m_onStart = [](CtvkFrameSheet* pSheet) {
            auto* pLessons = PageOf<CPropPageSelectLesson>(pSheet, 0);
            pLessons->m_pListLessons->selectRow(0);
            pLessons->OnNext();
            return pSheet->result();
        };
        FindTastinoAction(Frame(), ID_WIZARD_LESSON)->trigger();
        QVERIFY(Frame()->IsTyping());
        QCOMPARE(m_pApp->m_cUserInfo.m_arrDataLessons.size(), nSeries);
        QCOMPARE(m_pApp->m_cUserInfo.m_nSelectedDataLessonsIndex, before.m_nSelectedDataLessonsIndex);
        CDataUserInfo saved;
        QVERIFY(saved.LoadData(m_pApp->m_cUserInfo.m_strFileName));
        QCOMPARE(saved.m_arrDataLessons.size(), nSeries);
    }

    // The lesson wizard, cancelled, leaves the student untouched, and so does a save that fails
    // at its end: the student keeps its old content.
    void cancelledLessonWizardChangesNothing()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        CDataUserInfo& user = m_pApp->m_cUserInfo;
        user.m_dataLessons.m_nSelectedLessonIndex = 7;
        m_onStart = [](CtvkFrameSheet* pSheet) {
            auto* pLessons = PageOf<CPropPageSelectLesson>(pSheet, 0);
            pLessons->m_pListLessons->selectRow(0);
            return int(QDialog::Rejected);
        };
        FindTastinoAction(Frame(), ID_WIZARD_LESSON)->trigger();
        QCOMPARE(user.m_dataLessons.m_nSelectedLessonIndex, 7);
    }

    // "Textdatei öffnen", cancelled after a text file was typed, leaves the student typing that
    // text file: its results still show the text's limits, not those of a lesson.
    void cancelledTextFileWizardKeepsTheTextFile()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        const QString path = WriteTextFile(QStringLiteral("abbruch.txt"), "Ein kurzer Text.\n");
        m_pApp->StartTextFile(path, m_pApp->m_cUserInfo.m_arrDataLessons[0].m_strDataConfigSetName, 5, 100,
                              QStringLiteral("2"));
        QCOMPARE(m_pApp->m_cUserInfo.m_bTextFileLesson, 1);
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        bool bAsked = false;
        m_onStart = [&bAsked](CtvkFrameSheet*) {
            bAsked = true;
            return int(QDialog::Rejected);
        };
        FindTastinoAction(Frame(), ID_FILE_OPEN_TEXT)->trigger();
        QVERIFY(bAsked);
        QCOMPARE(m_pApp->m_cUserInfo.m_bTextFileLesson, 1);
    }

    // The text-file wizard starts with the student's own keyboard (the series' set) and the
    // last file; "Zurück" on the text's start page before the first key leads back to that
    // wizard, without a results page of zeros.
    void textFileWizardStartsWhereTheStudentLeftOff()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        CDataUserInfo& user = m_pApp->m_cUserInfo;
        // A student of a UK series.
        std::string strUk;
        for (const CDataConfigSet& set : m_pApp->m_arrConfigSets)
            if (set.m_strSourceTextFileName == "0809")
                strUk = set.m_strName;
        QVERIFY(!strUk.empty());
        user.m_arrDataLessons[user.m_nSelectedDataLessonsIndex].m_strDataConfigSetName = strUk;
        const QString path = WriteTextFile(QStringLiteral("brief.txt"), "Dear Sir, a \xAC sign.\n");

        QString strStartPath = QStringLiteral("?");
        QString strStartSet;
        QString strDialogFolder;
        int nWizards = 0;
        m_onStart = [&](CtvkFrameSheet* pSheet) {
            ++nWizards;
            auto* pFile = PageOf<CPropPageSelectTextFile>(pSheet, 0);
            strStartPath = pFile->m_pEditPath->text();
            strDialogFolder = pFile->DialogFolder();
            if (nWizards > 1)
                return int(QDialog::Rejected);
            pFile->m_pEditPath->setText(path);
            pFile->OnNext();
            strStartSet = PageOf<CPropPageSelectKeyboard>(pSheet, 1)->m_ctrlKeyboardType->currentText();
            PageOf<CPropPageSelectKeyboard>(pSheet, 1)->OnNext();
            PageOf<CPropPageSetLessonLimits>(pSheet, 2)->OnNext();
            SaveScreenshot(pSheet, QStringLiteral("textfile_wizard_limits"));
            return pSheet->result();
        };
        m_onStartTyping = [](QDialog*) { return int(QDialog::Rejected); }; // "Zurück"
        FindTastinoAction(Frame(), ID_FILE_OPEN_TEXT)->trigger();
        m_onStartTyping = nullptr;
        QCOMPARE(nWizards, 2);
        QCOMPARE(strStartSet, QStringFromCp1250(strUk));
        // Back in the wizard: the file typed last, its folder for the file dialog.
        QCOMPARE(strStartPath, path);
        QCOMPARE(QDir(strDialogFolder), QFileInfo(path).dir());
        QVERIFY(!m_pHost->m_arrDialogs.contains(QStringLiteral("ttwizResults")));
        QVERIFY(!Frame()->IsTyping());

        // Another set chosen for a text file: the next wizard still starts with the student's
        // own set, and with that file.
        std::string strSwiss;
        for (const CDataConfigSet& set : m_pApp->m_arrConfigSets)
            if (set.m_strSourceTextFileName == "0807")
                strSwiss = set.m_strName;
        m_pApp->StartTextFile(path, strSwiss, 5, 100, QStringLiteral("2"));
        QVERIFY(Frame()->IsTyping());
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        nWizards = 0;
        m_onStart = [&](CtvkFrameSheet* pSheet) {
            ++nWizards;
            strStartPath = PageOf<CPropPageSelectTextFile>(pSheet, 0)->m_pEditPath->text();
            PageOf<CPropPageSelectTextFile>(pSheet, 0)->OnNext();
            strStartSet = PageOf<CPropPageSelectKeyboard>(pSheet, 1)->m_ctrlKeyboardType->currentText();
            return int(QDialog::Rejected);
        };
        FindTastinoAction(Frame(), ID_FILE_OPEN_TEXT)->trigger();
        QCOMPARE(nWizards, 1);
        QCOMPARE(strStartSet, QStringFromCp1250(strUk));
        QCOMPARE(strStartPath, path);
    }

    // The text font is the font of the text to copy: the keyboard view and the counters keep
    // their own label font (key captions such as "Backspace" keep fitting their keys).
    void theTextFontChangesOnlyTheText()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        CDataUserInfo& user = m_pApp->m_cUserInfo;
        user.m_dataSettings.m_bShowStatistics = 1;
        user.m_dataSettings.m_bShowHelpingKeyboard = 1;
        user.m_dataSettings.m_bShowHelpingHands = 1;
        user.m_dataSettings.m_sLogFont.lfFaceName = "DejaVu Sans Mono";
        Frame()->resize(1000, 740);
        Frame()->RefreshViews(&user);
        TypeNext();
        TypeNext();
        QCOMPARE(Frame()->m_pViewKeyboard->LabelFont().lfFaceName, ViewLabelFont().lfFaceName);
        QCOMPARE(Frame()->m_pViewIndicator->LabelFont().lfFaceName, ViewLabelFont().lfFaceName);
        QCOMPARE(Editor()->DisplayParameters().m_font.family(), QStringLiteral("DejaVu Sans Mono"));
        SaveScreenshot(Frame(), QStringLiteral("frame_text_font_monospace"));
        // A new start keeps it so.
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        Frame()->StartNewLesson(&user);
        QCOMPARE(Frame()->m_pViewKeyboard->LabelFont().lfFaceName, ViewLabelFont().lfFaceName);
        QCOMPARE(Frame()->m_pViewIndicator->LabelFont().lfFaceName, ViewLabelFont().lfFaceName);
    }

    // The speed graph adds no dots while the pause dialog is open, also when the settings
    // opened from it refresh the views; it goes on when the typing does.
    void theSpeedGraphStandsStillDuringAPause()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        CDataUserInfo& user = m_pApp->m_cUserInfo;
        user.m_dataSettings.m_bShowSpeedGraph = 1;
        Frame()->RefreshViews(&user);
        TypeNext();
        TypeNext();
        QVERIFY(Frame()->m_pViewGraph->IsTimerActive());
        bool bRunningInPause = true;
        m_onPause = [&](QDialog*) {
            Frame()->RefreshViews(&user); // as after the settings sheet
            bRunningInPause = Frame()->m_pViewGraph->IsTimerActive();
            return int(QDialog::Accepted);
        };
        Frame()->OnTypingPause();
        m_onPause = nullptr;
        QVERIFY(!bRunningInPause);
        QVERIFY(Frame()->m_pViewGraph->IsTimerActive());
        // The graph's dots are speeds in strokes per minute against the typing's limit.
        QCOMPARE(Frame()->m_pViewGraph->Samples().m_nLimit, Frame()->m_nCurrentSpeedLimit);
        QVERIFY(Frame()->m_pViewGraph->Samples().m_nCurrentValue > 0);
    }

    // A text file's characters that the keyboard lacks: typographic ones become their typeable
    // form, the others are left out and the start page names them once, with their count.
    void textFileCharactersTheKeyboardLacks()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        QString strShown;
        bool bVisible = false;
        m_onStartTyping = [&](QDialog* p) {
            if (auto* pLabel = p->findChild<QLabel*>(QStringLiteral("labelLeftOut"))) {
                strShown = pLabel->text();
                bVisible = !pLabel->isHidden();
                if (bVisible)
                    SaveScreenshot(p, QStringLiteral("frame_start_page_left_out"));
            }
            return int(QDialog::Accepted);
        };
        const QString path = WriteTextFile(QStringLiteral("zeichen.txt"),
                                           QStringLiteral("„Ja“ – sagte er… 2.49 € ♥ web.de ♥ ☺").toUtf8());
        m_pApp->StartTextFile(path, m_pApp->m_cUserInfo.m_arrDataLessons[0].m_strDataConfigSetName, 5, 100,
                              QStringLiteral("2"));
        QCOMPARE(QStringFromCp1250(Typed()), QStringLiteral("\"Ja\" - sagte er... 2.49 € web.de"));
        QVERIFY(bVisible);
        QCOMPARE(strShown, TvkString(430).arg(3).arg(QStringLiteral("♥ ☺")));
        // A text the keyboard types whole shows no such line.
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        bVisible = true;
        m_pApp->StartTextFile(WriteTextFile(QStringLiteral("ganz.txt"), "Ein ganzer Text."),
                              m_pApp->m_cUserInfo.m_arrDataLessons[0].m_strDataConfigSetName, 5, 100,
                              QStringLiteral("2"));
        QVERIFY(!bVisible);
        m_onStartTyping = nullptr;
    }

    // The settings opened from the pause dialog switch the automatic pause off: closing the
    // pause dialog afterwards keeps that choice (its own box was set before the change).
    void settingsFromThePauseDialogKeepTheirPauseChoice()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        QVERIFY(m_pApp->m_cUserInfo.m_dataSettings.m_bStopAfter5);
        bool bSettings = false;
        m_pHost->OnDialog(QStringLiteral("ttwizSettings"), [&bSettings](QDialog* p) {
            auto* pSheet = AsSheet(p);
            pSheet->SetActivePage(4);
            auto* pBox = pSheet->GetPage(4)->findChild<QCheckBox*>(QStringLiteral("checkStopAfter5"));
            if (!pBox)
                return int(QDialog::Rejected);
            pBox->setChecked(false);
            bSettings = true;
            pSheet->GetPage(4)->OnOK();
            return pSheet->result();
        });
        m_onPause = [](QDialog* p) {
            for (const char* pszButton : {"buttonSettings", "buttonContinue"})
                if (auto* pButton = p->findChild<QToolButton*>(QString::fromLatin1(pszButton)))
                    pButton->click();
            return p->result();
        };
        Frame()->OnTypingPause();
        m_onPause = nullptr;
        QVERIFY(bSettings);
        QVERIFY(Frame()->IsTyping());
        QCOMPARE(m_pApp->m_cUserInfo.m_dataSettings.m_bStopAfter5, 0);
        CDataUserInfo saved;
        QVERIFY(saved.LoadData(m_pApp->m_cUserInfo.m_strFileName));
        QCOMPARE(saved.m_dataSettings.m_bStopAfter5, 0);
    }

    // The window as the student sees it (pictures only with TASTINO_SCREENSHOT_DIR): the
    // cursor shapes with errors, plain and colour keyboards, a capital letter, an AltGr
    // character, the keypad of a "num" series, both picture sets, the start, pause and end pages.
    void lookAtTheWindow()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        m_onStartTyping = [](QDialog* p) {
            CtvkFrameSheet* pSheet = AsSheet(p);
            SaveScreenshot(pSheet, QStringLiteral("frame_start_page"));
            if (pSheet->GetPageCount() > 1) {
                pSheet->SetActivePage(1);
                SaveScreenshot(pSheet, QStringLiteral("frame_start_page1"));
            }
            return int(QDialog::Accepted);
        };
        Frame()->resize(1000, 740);
        CDataUserInfo& user = m_pApp->m_cUserInfo;
        user.m_dataSettings.m_bShowSpeedGraph = 1;
        user.m_dataSettings.m_nWhenErrorType = kErrorModeIgnore;
        for (int nCursor = 0; nCursor < 4; ++nCursor) {
            user.m_dataSettings.m_nCursorType = nCursor;
            Frame()->RefreshViews(&user);
            for (int i = 0; i < 4; ++i) {
                m_clock.Advance(250);
                SendChar(Editor(), i == 2 ? WrongFor(Data().m_nPosition) : Data().m_arrTextChars[Data().m_nPosition].m_chChar);
            }
            Frame()->m_pViewGraph->Tick();
            SaveScreenshot(Frame(), QStringLiteral("frame_cursor%1").arg(nCursor));
        }
        user.m_dataSettings.m_bShowColorKeyboard = 0;
        Frame()->RefreshViews(&user);
        SaveScreenshot(Frame(), QStringLiteral("frame_keyboard_plain"));
        user.m_dataSettings.m_bShowColorKeyboard = 1;

        // A capital letter and an AltGr character in a text file.
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        const QString path = WriteTextFile(QStringLiteral("shift.txt"), QStringLiteral("Ja @ 5 €").toUtf8());
        m_pApp->StartTextFile(path, user.m_arrDataLessons[0].m_strDataConfigSetName, 5, 100, QStringLiteral("1"));
        SaveScreenshot(Frame(), QStringLiteral("frame_capital_shift_a"));
        Frame()->m_pViewKeyboard->BlinkStep();
        SaveScreenshot(Frame(), QStringLiteral("frame_capital_shift_b"));
        m_clock.Advance(250);
        SendChar(Editor(), 'J');
        m_clock.Advance(250);
        SendChar(Editor(), 'a');
        m_clock.Advance(250);
        SendChar(Editor(), ' ');
        SaveScreenshot(Frame(), QStringLiteral("frame_altgr_a"));
        Frame()->m_pViewKeyboard->BlinkStep();
        SaveScreenshot(Frame(), QStringLiteral("frame_altgr_b"));

        // The keypad of a numeric series.
        std::string strNumSet;
        for (const CDataConfigSet& set : m_pApp->m_arrConfigSets)
            if (set.m_strSourceTextFileName.compare(0, 3, "num") == 0)
                strNumSet = set.m_strName;
        QVERIFY(!strNumSet.empty());
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        SLessonStartInfo info;
        info.m_bLesson = 0;
        Frame()->StartWithText(&user, "456 789 123 0,5", strNumSet, 5, 100, 1.0, info, true);
        SaveScreenshot(Frame(), QStringLiteral("frame_keypad_a"));
        Frame()->m_pViewKeyboard->BlinkStep();
        SaveScreenshot(Frame(), QStringLiteral("frame_keypad_b"));

        // The second picture set.
        user.m_dataSettings.m_strGraphicType = "contrast";
        Frame()->RefreshViews(&user);
        SaveScreenshot(Frame(), QStringLiteral("frame_contrast"));
        user.m_dataSettings.m_strGraphicType = "standard";

        // Pause dialog and end page.
        m_onPause = [](QDialog* p) {
            p->show();
            SaveScreenshot(p, QStringLiteral("frame_pause"));
            return int(QDialog::Accepted);
        };
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        QVERIFY(Frame()->ConfirmEndOfTyping());
        Frame()->StartNewLesson(&user);
        m_clock.Advance(250);
        SendChar(Editor(), Data().m_arrTextChars[0].m_chChar);
        Frame()->OnTypingPause();
        m_onEnd = [](CtvkFrameSheet* pSheet) {
            SaveScreenshot(pSheet, QStringLiteral("frame_end_page"));
            return int(QDialog::Rejected);
        };
        m_pHost->AnswerMessage(160, QMessageBox::Yes);
        FindTastinoAction(Frame(), ID_TYPING_END)->trigger();
        m_onEnd = nullptr;
        m_onPause = nullptr;
        m_onStartTyping = nullptr;
        QVERIFY(!Frame()->IsTyping());
    }

    // At the smallest size the window allows the views keep apart and show all of their
    // pictures; in a large window the keyboard and the hands grow.
    void viewsAtTheSmallestAndALargeSize()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        CDataUserInfo& user = m_pApp->m_cUserInfo;
        user.m_dataSettings.m_bShowSpeedGraph = 1;
        user.m_dataSettings.m_bShowStatistics = 1;
        user.m_dataSettings.m_bShowHelpingHands = 1;
        user.m_dataSettings.m_bShowHelpingKeyboard = 1;
        Frame()->RefreshViews(&user);
        CViewKeyboardHands* pKeyboard = Frame()->m_pViewKeyboard;
        CViewValuesIndicator* pIndicator = Frame()->m_pViewIndicator;

        Frame()->resize(Frame()->minimumSize());
        QCoreApplication::processEvents();
        SaveScreenshot(Frame(), QStringLiteral("frame_smallest"));
        // The counters' labels stand clear of the speed gauge, and the keyboard with the hands
        // is drawn whole (scaled to the pane).
        QVERIFY(pIndicator->width() >= pIndicator->PreferredWidth());
        QVERIFY(pIndicator->LabelsShown());
        const QSizeF drawn(pKeyboard->GetPreferredWidth() * pKeyboard->Scale(),
                           pKeyboard->GetPreferredHeight() * pKeyboard->Scale());
        QVERIFY(drawn.width() <= pKeyboard->width() + 1 && drawn.height() <= pKeyboard->height() + 1);
        QVERIFY(Frame()->m_pViewEditor->height() > 0);

        // A large window: the keyboard pane is higher than its pictures need, and they grow.
        Frame()->resize(1700, 1100);
        QCoreApplication::processEvents();
        SaveScreenshot(Frame(), QStringLiteral("frame_large"));
        QVERIFY(pKeyboard->height() > pKeyboard->GetPreferredHeight());
        QVERIFY(pKeyboard->Scale() > 1.2);
        QVERIFY(Frame()->m_pViewEditor->height() >= Frame()->m_pViewEditor->GetPreferredHeight());
    }

    // A student who deletes their own account from the log-in wizard and then cancels it is
    // gone: their record is not written again, and without a student the tutor ends as after
    // a first log-in that was not finished.
    void deletedStudentIsNotWrittenAgain()
    {
        m_onStart = [this](CtvkFrameSheet* pSheet) { return LogIn(pSheet, kPassword); };
        QVERIFY(StartApp());
        const std::string strFile = m_pApp->m_cUserInfo.m_strFileName;
        const QString strPath = Program() + QStringLiteral("/students/") + QString::fromStdString(strFile);
        QVERIFY(QFile::exists(strPath));
        m_onStart = [this](CtvkFrameSheet* pSheet) {
            auto* pLogin = PageOf<CPropPageUserLogin>(pSheet, 0);
            pLogin->m_pEditPassword->setText(QString::fromLatin1(kPassword));
            pLogin->m_pButtonChange->click();
            if (pSheet->GetActiveIndex() != 1)
                return int(QDialog::Accepted); // fails below
            m_pHost->AnswerMessage(137, QMessageBox::Yes);
            PageOf<CPropPageUserLoginNew>(pSheet, 1)->m_pButtonDelete->click();
            return pSheet->GetActiveIndex() == 0 ? int(QDialog::Rejected) : int(QDialog::Accepted);
        };
        m_pHost->AnswerMessage(221, QMessageBox::Yes);
        FindTastinoAction(Frame(), ID_WIZARD_START)->trigger();
        QVERIFY(!QFile::exists(strPath));
        QVERIFY(QFile::exists(strPath + QStringLiteral(".bck_a")));
        QVERIFY(m_pHost->HasMessage(142));
        QVERIFY(!Frame()->isVisible());
        // Whatever still holds the record does not bring the file back.
        QVERIFY(!m_pApp->m_cUserInfo.SaveData());
        QVERIFY(!QFile::exists(strPath));
    }
};

QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
