// The typing editor on a real X display with the German keyboard layout: keys are pressed
// through XTest as key codes, so the layout, the dead keys (^, ´ and `) and the desktop's
// compose handling stand between the key and the editor, as on a student's desktop.
// The test starts its own Xvfb (TASTINO_TEST_XDISPLAY=":N" picks the display number, else
// the server picks a free one) and sets the German layout with setxkbmap; when Xvfb cannot
// start, every case is skipped with a message.

#include "app/ui/EditorSettings.h"
#include "app/ui/ViewEditorTT.h"
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"
#include "data/DataConfigSet.h"
#include "resources/tastino/TastinoStrings.h"

#include "../gui/GuiTestHelpers.h"
#include "TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include "RealKeys.h" // after Qt: the X11 headers define macros such as KeyPress

namespace {

using namespace realkeys;

CXServer* g_pServer = nullptr;
bool g_bServerUp = false;

// The editor's host: the configuration sets of the program folder, nothing else.
class CHost : public IEditorHost
{
public:
    std::vector<CDataConfigSet> m_arrSets;
    int m_nRefused = 0;
    void OnKeyRefused() override { ++m_nRefused; }
    bool FindConfigSet(const std::string& strName, SEditorKeyboard& keyboard) override
    {
        return FindEditorKeyboard(m_arrSets, strName, keyboard);
    }
};

using KeyList = std::vector<KeySym>;

} // namespace

Q_DECLARE_METATYPE(KeyList)

namespace {
// One step of a typing: the keys pressed, then what the editor shows once they are taken.
struct SKeyStep
{
    KeyList keys;
    int position; // m_nPosition after the keys
    int errors;   // wrong keystrokes recorded in the whole text
    int refusals; // refused keystrokes so far (each with its sign)
};
using KeySteps = std::vector<SKeyStep>;
} // namespace

Q_DECLARE_METATYPE(KeySteps)

class TestGermanKeys : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    CRecordingModalHost m_modal;
    CHost m_host;
    std::string m_strSet;
    std::unique_ptr<CKeyPresser> m_pKeys;

private slots:
    void initTestCase()
    {
        if (!g_bServerUp)
            QSKIP(qPrintable(QStringLiteral("no X server for real key presses: ") +
                             QString::fromStdString(g_pServer->Error())));
        QVERIFY2(g_pServer->SetGermanLayout(), g_pServer->Error().c_str());
        m_pKeys = std::make_unique<CKeyPresser>(g_pServer->DisplayName());
        QVERIFY(m_pKeys->IsOpen());
        SetModalHost(&m_modal);
        QVERIFY(m_dir.isValid());
        const QString program = m_dir.filePath(QStringLiteral("program"));
        CopyTree(QStringLiteral(TASTINO_PROGRAM_DIR "/config"), program + QStringLiteral("/config"));
        QDir(program).mkpath(QStringLiteral("log"));
        SetProgramFolder(program.toStdString() + "/");
        QVERIFY(LoadArrayDataConfigSet(m_host.m_arrSets) > 0);
        for (const CDataConfigSet& set : m_host.m_arrSets)
            if (set.m_strName == "Deutsch (Deutschland)")
                m_strSet = set.m_strName;
        QVERIFY(!m_strSet.empty());
    }
    void cleanupTestCase()
    {
        SetModalHost(nullptr);
        SetProgramFolder(std::string());
    }

    // Each row: the text to type (UTF-8), the keys as a German keyboard types it, and what the
    // editor must make of it: the characters recorded as wrong (empty: all right).
    void typesThroughTheLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<KeyList>("keys");
        QTest::addColumn<QString>("wrong");
        QTest::newRow("circumflex: dead key, then Space") << QStringLiteral("^") << KeyList{XK_dead_circumflex, XK_space}
                                                        << QString();
        QTest::newRow("acute alone: the dead key twice")
            << QStringLiteral("´") << KeyList{XK_dead_acute, XK_dead_acute} << QString();
        QTest::newRow("grave: Shift and the acute key, then Space")
            << QStringLiteral("`") << KeyList{XK_dead_grave, XK_space} << QString();
        QTest::newRow("e with acute") << QStringLiteral("é") << KeyList{XK_dead_acute, XK_e} << QString();
        QTest::newRow("a with circumflex") << QStringLiteral("â") << KeyList{XK_dead_circumflex, XK_a} << QString();
        QTest::newRow("capital E with acute") << QStringLiteral("É") << KeyList{XK_dead_acute, XK_E} << QString();
        QTest::newRow("accents between letters")
            << QStringLiteral("a^b´c`dé") << KeyList{XK_a, XK_dead_circumflex, XK_space, XK_b, XK_dead_acute,
                                                      XK_dead_acute, XK_c, XK_dead_grave, XK_space, XK_d,
                                                      XK_dead_acute, XK_e}
            << QString();
        QTest::newRow("umlaut, sharp s and AltGr")
            << QStringLiteral("äß@") << KeyList{XK_adiaeresis, XK_ssharp, XK_at} << QString();
        // Acute then Space composes an apostrophe: a wrong keystroke for the acute.
        QTest::newRow("acute then Space is an apostrophe")
            << QStringLiteral("´") << KeyList{XK_dead_acute, XK_space} << QStringLiteral("'");
        QTest::newRow("acute typed for a circumflex is wrong")
            << QStringLiteral("â") << KeyList{XK_dead_acute, XK_a} << QStringLiteral("á");
        // A keystroke whose character the code page lacks is a wrong keystroke, not lost.
        const QString outside = QStringFromCp1250(std::string(1, kCharOutsideCodePage));
        QTest::newRow("ê for a circumflex is wrong") << QStringLiteral("^") << KeyList{XK_dead_circumflex, XK_e}
                                                     << outside;
        QTest::newRow("à for a grave is wrong") << QStringLiteral("`") << KeyList{XK_dead_grave, XK_a} << outside;
    }
    void typesThroughTheLayout()
    {
        QFETCH(QString, text);
        QFETCH(KeyList, keys);
        QFETCH(QString, wrong);

        CDataMainFrame data;
        CViewEditorTT editor;
        editor.SetHost(&m_host);
        editor.resize(500, 200);
        SEditorDisplayParameters params;
        params.m_nWhenErrorType = kErrorModeIgnore;
        editor.Initialization(&data, Cp1250FromQString(text), m_strSet, params);
        data.m_bEnded = 0;
        QCOMPARE(int(data.m_arrTextChars.size()), int(text.size())); // every character can be typed
        editor.show();
        editor.activateWindow();
        editor.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&editor, 10000));
        QTRY_VERIFY_WITH_TIMEOUT(editor.hasFocus(), 10000);

        // Key by key as a student types: each character is taken before the next key comes
        // (keys pressed all at once reach a Qt program out of order: the composed
        // characters first, in a line edit as well).
        int nTyped = 0;
        bool bAccentWaiting = false;
        for (KeySym sym : keys) {
            QVERIFY2(m_pKeys->Press(sym), qPrintable(QStringLiteral("no key for the symbol 0x%1").arg(sym, 0, 16)));
            const bool bDeadKey = sym >= XK_dead_grave && sym <= XK_dead_greek;
            if (bDeadKey && !bAccentWaiting) {
                bAccentWaiting = true; // the accent waits for the next key
                continue;
            }
            bAccentWaiting = false;
            ++nTyped;
            QTRY_COMPARE_WITH_TIMEOUT(int(data.m_nPosition), nTyped, 10000);
        }
        QCOMPARE(nTyped, int(text.size()));

        QString strWrong;
        for (const STextChar& c : data.m_arrTextChars)
            for (const STypedError& e : c.m_arrErrors)
                strWrong += QStringFromCp1250(std::string(1, e.m_chChar));
        QCOMPARE(strWrong, wrong);
    }

    // Typings with wrong keys, refusals and corrections around dead keys, step by step: every
    // refused key shows its sign at once and the editor keeps the focus, and no state (a refused
    // key, a correction with Backspace, an accent right after either) loses a dead key: its
    // accent is typed or refused like any other key, never dropped and never left behind as a
    // plain Space.
    void refusalsAndDeadKeys_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<KeySteps>("steps");
        const KeyList caret{XK_dead_circumflex, XK_space};
        QTest::newRow("mode 0: each refused key shows at once")
            << int(kErrorModeNoTwoInARow) << QStringLiteral("abc")
            << KeySteps{{{XK_a}, 1, 0, 0}, {{XK_x}, 2, 1, 0}, {{XK_y}, 2, 1, 1},
                        {{XK_m}, 2, 1, 2}, {{XK_n}, 2, 1, 3}, {{XK_c}, 3, 1, 3}};
        QTest::newRow("mode 0: an accent refused after a wrong key, then typed")
            << int(kErrorModeNoTwoInARow) << QStringLiteral("2^8 2^8")
            << KeySteps{{{XK_2}, 1, 0, 0},     {{XK_x}, 2, 1, 0}, {caret, 2, 1, 1}, {{XK_8}, 3, 1, 1},
                        {{XK_space}, 4, 1, 1}, {{XK_2}, 5, 1, 1}, {caret, 6, 1, 1}, {{XK_8}, 7, 1, 1}};
        QTest::newRow("mode 1: Space for the accent, Backspace, then the accent")
            << int(kErrorModeBackspace) << QStringLiteral("2^8 2^8")
            << KeySteps{{{XK_2}, 1, 0, 0},     {caret, 2, 0, 0},          {{XK_8}, 3, 0, 0},
                        {{XK_space}, 4, 0, 0}, {{XK_2}, 5, 0, 0},         {{XK_space}, 6, 1, 0},
                        {{XK_BackSpace}, 5, 1, 0}, {caret, 6, 1, 0},      {{XK_8}, 7, 1, 0}};
        QTest::newRow("mode 1: an accent refused while a correction is due")
            << int(kErrorModeBackspace) << QStringLiteral("2^8")
            << KeySteps{{{XK_x}, 1, 1, 0}, {caret, 1, 1, 1}, {{XK_BackSpace}, 0, 1, 1},
                        {{XK_2}, 1, 1, 1}, {caret, 2, 1, 1}, {{XK_8}, 3, 1, 1}};
        QTest::newRow("mode 1: a wrong accent, Backspace, the accent at once")
            << int(kErrorModeBackspace) << QStringLiteral("^^")
            << KeySteps{{{XK_dead_acute, XK_space}, 1, 1, 0}, {{XK_BackSpace}, 0, 1, 0}, {caret, 1, 1, 0},
                        {caret, 2, 1, 0}};
        QTest::newRow("mode 2: accents after a correction")
            << int(kErrorModeIgnore) << QStringLiteral("2^8 2^8")
            << KeySteps{{{XK_2}, 1, 0, 0},     {{XK_space}, 2, 1, 0}, {{XK_BackSpace}, 1, 1, 0},
                        {caret, 2, 1, 0},      {{XK_8}, 3, 1, 0},     {{XK_space}, 4, 1, 0},
                        {{XK_2}, 5, 1, 0},     {caret, 6, 1, 0},      {{XK_8}, 7, 1, 0}};
    }
    void refusalsAndDeadKeys()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(KeySteps, steps);

        m_modal.m_arrMessages.clear();
        m_host.m_nRefused = 0;
        CDataMainFrame data;
        CViewEditorTT editor;
        editor.SetHost(&m_host);
        editor.resize(500, 200);
        SEditorDisplayParameters params;
        params.m_nWhenErrorType = mode;
        editor.Initialization(&data, Cp1250FromQString(text), m_strSet, params);
        data.m_bEnded = 0;
        QCOMPARE(int(data.m_arrTextChars.size()), int(text.size()));
        editor.show();
        editor.activateWindow();
        editor.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&editor, 10000));
        QTRY_VERIFY_WITH_TIMEOUT(editor.hasFocus(), 10000);

        auto errors = [&data] {
            int n = 0;
            for (const STextChar& c : data.m_arrTextChars)
                n += int(c.m_arrErrors.size());
            return n;
        };
        for (size_t i = 0; i < steps.size(); ++i) {
            const SKeyStep& step = steps[i];
            const int nSignsBefore = editor.RefusalSigns();
            for (KeySym sym : step.keys)
                QVERIFY2(m_pKeys->Press(sym), qPrintable(QStringLiteral("no key for the symbol 0x%1").arg(sym, 0, 16)));
            const QString where = QStringLiteral("step %1").arg(i);
            QTRY_VERIFY2_WITH_TIMEOUT(int(data.m_nPosition) == step.position && errors() == step.errors &&
                                          m_host.m_nRefused == step.refusals,
                                      qPrintable(where + QStringLiteral(": position %1, errors %2, refused %3")
                                                             .arg(data.m_nPosition)
                                                             .arg(errors())
                                                             .arg(m_host.m_nRefused)),
                                      10000);
            if (editor.RefusalSigns() > nSignsBefore)
                QVERIFY2(editor.IsRefusalShown(), qPrintable(where)); // the sign of the refused key
            QVERIFY2(editor.hasFocus(), qPrintable(where));
        }
        QCOMPARE(editor.RefusalSigns(), steps.back().refusals);
        QVERIFY(m_modal.m_arrMessages.isEmpty()); // fewer than four refusals in a row: no message
        // Nothing is left waiting: the position stays where the last key left it.
        QTest::qWait(200);
        QCOMPARE(int(data.m_nPosition), steps.back().position);
    }

    // The fourth refusal in a row comes from an accent (a dead key and Space): its message box
    // opens once the input method has handed the accent over (a box opened while it does so
    // made the input method forget a dead key pressed meanwhile). The student closes it with
    // Backspace and presses the accent's dead key a few milliseconds later: the accent is typed.
    void deadKeyRightAfterARefusalMessage()
    {
        // Shows each message for real, as the tutor does.
        class CBoxHost : public IModalHost
        {
        public:
            QList<unsigned> m_arrShown;
            std::function<void()> m_onShown; // the keys the student presses while the box stands
            int ShowMessage(QWidget* pParent, unsigned nId, const QString& strText, QMessageBox::Icon icon,
                            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton) override
            {
                m_arrShown << nId;
                QMessageBox box(icon, QStringLiteral("Tastino"), strText, buttons, pParent);
                const bool bFirst = m_arrShown.size() == 1;
                QTimer::singleShot(300, &box, [this, bFirst] {
                    if (m_onShown && bFirst)
                        m_onShown();
                });
                QTimer::singleShot(20000, &box, [&box] { box.done(QMessageBox::Cancel); }); // never hang
                return box.exec();
            }
            int ExecDialog(QDialog* pDialog, const QString&) override { return pDialog->exec(); }
        } boxes;
        SetModalHost(&boxes);
        m_host.m_nRefused = 0;
        CDataMainFrame data;
        CViewEditorTT editor;
        editor.SetHost(&m_host);
        editor.resize(500, 200);
        SEditorDisplayParameters params;
        params.m_nWhenErrorType = kErrorModeBackspace;
        editor.Initialization(&data, "^^8", m_strSet, params);
        data.m_bEnded = 0;
        editor.show();
        editor.activateWindow();
        editor.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&editor, 10000));
        QTRY_VERIFY_WITH_TIMEOUT(editor.hasFocus(), 10000);

        QVERIFY(m_pKeys->Press(XK_x)); // wrong: a correction is due
        QTRY_COMPARE_WITH_TIMEOUT(int(data.m_nPosition), 1, 10000);
        for (KeySym sym : {XK_y, XK_y, XK_y}) {
            QVERIFY(m_pKeys->Press(sym));
            QTRY_COMPARE_WITH_TIMEOUT(m_host.m_nRefused, editor.RefusalSigns(), 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_host.m_nRefused, 3, 10000);
        // The fourth refusal is the accent: message 150 opens. Backspace closes it and corrects;
        // the accent follows at once.
        boxes.m_onShown = [this] {
            m_pKeys->Press(XK_BackSpace);
            QTimer::singleShot(5, this, [this] { // a quick student's next keys
                m_pKeys->Press(XK_dead_circumflex);
                QTimer::singleShot(60, this, [this] { m_pKeys->Press(XK_space); });
            });
        };
        QVERIFY(m_pKeys->Press(XK_dead_circumflex));
        QVERIFY(m_pKeys->Press(XK_space));
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.m_arrShown.isEmpty(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 30000);
        QTest::qWait(300);
        QCOMPARE(boxes.m_arrShown, QList<unsigned>{150u});
        QCOMPARE(int(data.m_nPosition), 1); // corrected, and the accent typed
        QTRY_VERIFY_WITH_TIMEOUT(editor.hasFocus(), 10000);
        QVERIFY(m_pKeys->Press(XK_dead_circumflex));
        QVERIFY(m_pKeys->Press(XK_space));
        QTRY_COMPARE_WITH_TIMEOUT(int(data.m_nPosition), 2, 10000);
        QTest::qWait(200);
        QCOMPARE(int(data.m_nPosition), 2);
        int nErrors = 0;
        for (const STextChar& c : data.m_arrTextChars)
            nErrors += int(c.m_arrErrors.size());
        QCOMPARE(nErrors, 1); // the x only: no Space charged in place of an accent
        SetModalHost(&m_modal);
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
        TestGermanKeys test;
        nResult = QTest::qExec(&test, argc, argv);
    }
    server.Stop();
    return nResult;
}

#include "tst_germankeys.moc"
