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
    bool FindConfigSet(const std::string& strName, SEditorKeyboard& keyboard) override
    {
        return FindEditorKeyboard(m_arrSets, strName, keyboard);
    }
};

using KeyList = std::vector<KeySym>;

} // namespace

Q_DECLARE_METATYPE(KeyList)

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
