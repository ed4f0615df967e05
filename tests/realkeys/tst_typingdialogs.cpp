// The whole tutor on a real X display with the German layout, keys pressed through XTest:
// what reaches the typing when a window opens in the middle of it (the automatic pause, a
// refusal message), a lone Alt, and the keyboard view in error mode 1. The windows here are
// the real ones, shown modally; keys meant for them come from a second thread, as a student
// who types on while a window opens. The pause delay is the product's; the test's typing
// clock stands still and is moved on instead of waiting.

#include "app/ui/DlgInfo.h"
#include "app/ui/FrameTT.h"
#include "app/ui/TastinoApp.h"
#include "views/KeyboardLayout.h"
#include "views/ui/ViewKeyboardHands.h"

#include "../gui/TutorTestFixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QtTest>

#include "RealKeys.h" // after Qt: the X11 headers define macros such as KeyPress

#include <atomic>
#include <memory>
#include <thread>

namespace {

using namespace realkeys;

CXServer* g_pServer = nullptr;
bool g_bServerUp = false;

const char* const kSetName = "Deutsch (Deutschland)";

// Answers the start wizard and the start pages; the pause dialog and the refusal messages
// are shown for real, so that real keys reach them.
class CRealWindowsHost : public CRecordingModalHost
{
public:
    int ShowMessage(QWidget* pParent, unsigned nId, const QString& strText, QMessageBox::Icon icon,
                    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) override
    {
        if (nId != 149 && nId != 150)
            return CRecordingModalHost::ShowMessage(pParent, nId, strText, icon, buttons, defaultButton);
        m_arrMessages.append({nId, strText, icon, buttons});
        QMessageBox box(icon, QStringLiteral("Tastino"), strText, buttons, pParent);
        return box.exec();
    }
    int ExecDialog(QDialog* pDialog, const QString& strName) override
    {
        if (strName != QStringLiteral("CDlgInfo"))
            return CRecordingModalHost::ExecDialog(pDialog, strName);
        m_arrDialogs.append(strName);
        return pDialog->exec();
    }
};

// Tells another thread when a window of a kind has become the active one.
class CActivationWatch : public QObject
{
public:
    std::atomic<int> m_nPause{0};
    std::atomic<int> m_nMessage{0};

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::WindowActivate) {
            if (qobject_cast<CDlgInfo*>(pObject))
                ++m_nPause;
            else if (qobject_cast<QMessageBox*>(pObject))
                ++m_nMessage;
        }
        return false;
    }
};

// Presses keys from a thread of its own once the counter has passed a value.
class CLaterKeys
{
public:
    CLaterKeys(const std::atomic<int>& counter, int nAfter, std::vector<KeySym> keys, int nDelayMs)
        : m_thread([&counter, nAfter, keys = std::move(keys), nDelayMs, this] {
            CKeyPresser presser(g_pServer->DisplayName());
            for (int i = 0; i < 1000 && counter.load() <= nAfter; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::this_thread::sleep_for(std::chrono::milliseconds(nDelayMs));
            for (KeySym sym : keys) {
                m_bPressed = presser.Press(sym) && m_bPressed;
                std::this_thread::sleep_for(std::chrono::milliseconds(nDelayMs));
            }
        })
    {
    }
    ~CLaterKeys() { Join(); }
    bool Join()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_bPressed;
    }

private:
    bool m_bPressed = true;
    std::thread m_thread;
};

std::vector<KeySym> KeysOf(const char* pszText)
{
    std::vector<KeySym> keys;
    for (const char* p = pszText; *p; ++p)
        keys.push_back(KeySym(static_cast<unsigned char>(*p))); // Latin-1 key symbols are the characters
    return keys;
}

} // namespace

class TestTypingDialogs : public CTutorTestCase
{
    Q_OBJECT
private:
    std::unique_ptr<CKeyPresser> m_pKeys;
    CActivationWatch m_watch;

    // Starts the tutor for a new student and the text in error mode nMode, the frame active.
    void StartText(const std::string& strText, int nMode)
    {
        m_pApp.reset();
        m_pHost = std::make_unique<CRealWindowsHost>();
        static int s_nStudent = 0;
        const QString strName = QStringLiteral("real%1").arg(++s_nStudent);
        m_pHost->OnDialog(QStringLiteral("ttwizStart"),
                          [strName](QDialog* p) { return RegisterNewStudent(AsSheet(p), strName); });
        m_pHost->OnDialog(QStringLiteral("ttwizStartTyping"), [](QDialog*) { return int(QDialog::Accepted); });
        SetModalHost(m_pHost.get());
        m_pApp = std::make_unique<Ctest_formApp>(&m_clock);
        QVERIFY(m_pApp->InitInstance());
        CDataUserInfo& user = m_pApp->m_cUserInfo;
        user.m_dataSettings.m_nWhenErrorType = nMode;
        user.m_dataSettings.m_bStopAfter5 = 1;
        user.m_dataSettings.m_bShowHelpingKeyboard = 1;
        user.m_dataSettings.m_bShowHelpingHands = 1;
        SLessonStartInfo info;
        Frame()->StartWithText(&user, strText, kSetName, -1, 100, 5.0, info, false);
        QVERIFY(Frame()->IsTyping());
        Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Frame(), 10000));
        QTRY_VERIFY_WITH_TIMEOUT(Editor()->hasFocus(), 10000);
    }

    // Presses the keys one by one, each taken before the next (the position moves by one).
    void TypeKeys(const std::vector<KeySym>& keys)
    {
        for (KeySym sym : keys) {
            const int nPos = Data().m_nPosition;
            QVERIFY(m_pKeys->Press(sym));
            QTRY_COMPARE_WITH_TIMEOUT(int(Data().m_nPosition), nPos + 1, 5000);
        }
    }
    int Errors() const
    {
        int n = 0;
        for (const STextChar& c : Data().m_arrTextChars)
            n += int(c.m_arrErrors.size());
        return n;
    }

private slots:
    void initTestCase()
    {
        if (!g_bServerUp)
            QSKIP(qPrintable(QStringLiteral("no X server for real key presses: ") +
                             QString::fromStdString(g_pServer->Error())));
        QVERIFY2(g_pServer->SetGermanLayout(), g_pServer->Error().c_str());
        m_pKeys = std::make_unique<CKeyPresser>(g_pServer->DisplayName());
        QVERIFY(m_pKeys->IsOpen());
        QVERIFY(m_dir.isValid());
        PrepareProgramFolder();
        qApp->installEventFilter(&m_watch);
    }
    void cleanupTestCase()
    {
        qApp->removeEventFilter(&m_watch);
        CloseTutor();
    }

    // The student stops for more than five seconds and types on: the pause dialog opens and
    // the keys go on into the text, none lost, none charged.
    void typingOnIntoThePause_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("no two errors in a row") << int(kErrorModeNoTwoInARow);
        QTest::newRow("ignore errors") << int(kErrorModeIgnore);
    }
    void typingOnIntoThePause()
    {
        QFETCH(int, mode);
        StartText("abc def ghi jkl mno pqr", mode);
        TypeKeys(KeysOf("abc def"));
        const int nPauses = m_watch.m_nPause.load();
        CLaterKeys later(m_watch.m_nPause, nPauses, KeysOf(" ghi jkl mno"), 150);
        m_clock.Advance(6000); // the next tick of the editor's timer finds six idle seconds
        QTRY_COMPARE_WITH_TIMEOUT(int(Data().m_nPosition), 19, 20000);
        QVERIFY(later.Join());
        QCOMPARE(m_pHost->m_arrDialogs.count(QStringLiteral("CDlgInfo")), 1);
        QCOMPARE(Errors(), 0);
        QVERIFY(Frame()->IsTyping());
        // The editor has the keyboard again: its timer runs for the next pause and the cursor.
        QTRY_VERIFY_WITH_TIMEOUT(Editor()->hasFocus(), 5000);
        QVERIFY(Editor()->IsBlinkTimerActive());
    }

    // An accented letter typed into the pause with its dead key.
    void deadKeyIntoThePause()
    {
        StartText("r\xE2" "b", kErrorModeNoTwoInARow); // râb
        TypeKeys({XK_r});
        const int nPauses = m_watch.m_nPause.load();
        CLaterKeys later(m_watch.m_nPause, nPauses, {XK_dead_circumflex, XK_a}, 150);
        m_clock.Advance(6000);
        QTRY_COMPARE_WITH_TIMEOUT(int(Data().m_nPosition), 2, 20000);
        QVERIFY(later.Join());
        QCOMPARE(Errors(), 0);
    }

    // Error mode 0: the fourth refused key brings message 149; the right key typed into it
    // closes it and is typed.
    void rightKeyIntoTheRefusal()
    {
        StartText("abc def", kErrorModeNoTwoInARow);
        TypeKeys({XK_x}); // wrong: recorded, the cursor moves on
        for (int i = 0; i < 3; ++i) {
            QVERIFY(m_pKeys->Press(XK_y));
            QTRY_COMPARE_WITH_TIMEOUT(Editor()->Engine().GetRefusals(), i + 1, 5000);
        }
        const int nMessages = m_watch.m_nMessage.load();
        CLaterKeys later(m_watch.m_nMessage, nMessages, {XK_b}, 150);
        QVERIFY(m_pKeys->Press(XK_y)); // the fourth refusal
        QTRY_COMPARE_WITH_TIMEOUT(int(Data().m_nPosition), 2, 20000);
        QVERIFY(later.Join());
        QVERIFY(m_pHost->HasMessage(149));
        QCOMPARE(Errors(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(Editor()->hasFocus(), 5000);
        TypeKeys(KeysOf("c def"));
    }

    // A lone Alt during the typing leaves the keys with the editor.
    void loneAltKeepsTheKeys()
    {
        StartText("abc def", kErrorModeNoTwoInARow);
        if (!Frame()->menuBar()->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, Frame()->menuBar()))
            qInfo("note: in this style a lone Alt does not lead to the menu bar anyway");
        TypeKeys({XK_a});
        QVERIFY(m_pKeys->Press(XK_Alt_L));
        QTest::qWait(200);
        TypeKeys(KeysOf("bc d"));
        QVERIFY(Editor()->hasFocus());
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(Errors(), 0);
        // Alt with a letter still opens its menu.
        QVERIFY(m_pKeys->PressWith(XK_Alt_L, XK_d));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 5000);
        QApplication::activePopupWidget()->close();
    }

    // Error mode 1: after a wrong key the keyboard shows Backspace and its finger until the
    // correction is made.
    void backspaceShownUntilCorrected()
    {
        StartText("abc def", kErrorModeBackspace);
        CViewKeyboardHands* pKeyboard = Frame()->m_pViewKeyboard;
        const CDataKeyboard& kb = pKeyboard->Keyboard().m_cKeyboard;
        int nBackspace = -1;
        for (int i = 0; i < int(kb.m_arrKeys.size()) && nBackspace < 0; ++i)
            if (kb.m_arrKeys[i].m_strMainChar == "Backspace")
                nBackspace = i;
        QVERIFY(nBackspace >= 0);
        const CDataKey& backspace = kb.m_arrKeys[nBackspace];
        QVERIFY(backspace.m_arrPosition.size() >= 2);
        const SViewRect rect{backspace.m_arrPosition[0].x, backspace.m_arrPosition[0].y,
                             backspace.m_arrPosition[0].x + backspace.m_arrPosition[1].x,
                             backspace.m_arrPosition[0].y + backspace.m_arrPosition[1].y};
        auto showsBackspace = [&] {
            const CKeySelection& sel = pKeyboard->Selection();
            return sel.m_arrHighlight == std::vector<SViewRect>{rect} &&
                   sel.m_arrFingers == std::vector<int32_t>{backspace.m_nFingerType};
        };
        TypeKeys({XK_a, XK_x}); // x for b: wrong
        QTRY_VERIFY_WITH_TIMEOUT(showsBackspace(), 5000);
        QVERIFY(m_pKeys->Press(XK_c)); // refused: Backspace is still the key
        QTest::qWait(200);
        QCOMPARE(int(Data().m_nPosition), 2);
        QVERIFY(showsBackspace());
        QVERIFY(m_pKeys->Press(XK_BackSpace));
        QTRY_COMPARE_WITH_TIMEOUT(int(Data().m_nPosition), 1, 5000);
        QVERIFY(!showsBackspace());
        QVERIFY(!m_pHost->HasMessage(150));
        TypeKeys(KeysOf("bc"));
    }
};

int main(int argc, char** argv)
{
    CXServer server;
    g_pServer = &server;
    g_bServerUp = server.Start();
    if (g_bServerUp) {
        qputenv("DISPLAY", QByteArray::fromStdString(server.DisplayName()));
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("QT_IM_MODULE", "compose"); // the desktop's dead keys and compose sequences
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int nResult = 0;
    {
        QApplication app(argc, argv);
        TestTypingDialogs test;
        nResult = QTest::qExec(&test, argc, argv);
    }
    server.Stop();
    return nResult;
}

#include "tst_typingdialogs.moc"
