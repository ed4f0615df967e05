#include "app/ui/EditorSettings.h"
#include "app/ui/ViewEditorTT.h"
#include "common/ProgramPath.h"
#include "common/ui/RecordingModalHost.h"
#include "data/DataKey.h"
#include "resources/tastino/TastinoStrings.h"

#include "GuiTestHelpers.h"

#include <QInputMethodEvent>
#include <QMessageBox>
#include <QTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QtTest>

namespace {

CDataKey Key(const std::string& main, char shift, int finger)
{
    CDataKey key;
    key.m_strMainChar = main;
    key.m_chShiftChar = shift;
    key.m_nFingerType = finger;
    return key;
}

// Letters with capitals, digits, "." and ",", and the German umlauts (Windows-1250).
std::vector<CDataKey> GermanishKeys()
{
    std::vector<CDataKey> keys;
    keys.push_back(Key("Shift", 0, 0));
    const std::string left = "qwertasdfgyxcvb";
    for (char ch = 'a'; ch <= 'z'; ++ch)
        keys.push_back(Key(std::string(1, ch), char(ch - 'a' + 'A'), left.find(ch) != std::string::npos ? 2 : 7));
    for (char ch = '0'; ch <= '9'; ++ch)
        keys.push_back(Key(std::string(1, ch), 0, 3));
    keys.push_back(Key(".", ':', 8));
    keys.push_back(Key(",", ';', 7));
    keys.push_back(Key("\xE4", '\xC4', 9)); // ä Ä
    keys.push_back(Key("\xF6", '\xD6', 8)); // ö Ö
    keys.push_back(Key("\xFC", '\xDC', 9)); // ü Ü
    keys.push_back(Key("^", '\xB0', 0));     // ^ °, a dead key on a German keyboard
    keys.push_back(Key("\xB4", '`', 9));     // ´ `, a dead key too
    return keys;
}

class CHost : public IEditorHost
{
public:
    std::vector<CDataKey> m_keys = GermanishKeys();
    std::string m_chars = "\xE9";                      // é
    std::vector<std::string> m_sequences = {"\xB4" "e"}; // typed ´ then e
    QStringList m_calls;
    bool m_bEnded = false;

    void OnTypingProgress() override { m_calls << QStringLiteral("progress"); }
    void OnTypingIdle(int64_t nIdleMs) override { m_calls << QStringLiteral("idle %1").arg(nIdleMs); }
    void OnMetronomeTick() override { m_calls << QStringLiteral("tick"); }
    void OnEditorFocus(bool bGained, bool& bStopped) override
    {
        m_calls << (bGained ? QStringLiteral("focus+") : QStringLiteral("focus-"));
        bStopped = m_bEnded;
    }
    void PlayStroke() override { m_calls << QStringLiteral("stroke"); }
    void PlayError() override { m_calls << QStringLiteral("error"); }
    void PlayCorrection() override { m_calls << QStringLiteral("correction"); }
    void OnKeyRefused() override { m_calls << QStringLiteral("refused"); }
    bool FindConfigSet(const std::string& strName, SEditorKeyboard& keyboard) override
    {
        if (strName != "Deutsch")
            return false;
        keyboard.m_nIndex = 0;
        keyboard.m_pKeys = &m_keys;
        keyboard.m_pSequenceChars = &m_chars;
        keyboard.m_pSequences = &m_sequences;
        return true;
    }
};

struct SEditor
{
    CManualTypingClock clock{1000};
    CHost host;
    CDataMainFrame data;
    CViewEditorTT editor{nullptr, &clock};
    explicit SEditor(const std::string& text, int nMode = kErrorModeIgnore, int nCursor = 0)
    {
        editor.SetHost(&host);
        editor.resize(640, 260);
        SEditorDisplayParameters params;
        params.m_font = QFont(QStringLiteral("DejaVu Sans"));
        params.m_font.setPixelSize(20);
        params.m_nWhenErrorType = nMode;
        params.m_nCursorType = nCursor;
        editor.Initialization(&data, text, "Deutsch", params);
        data.m_bEnded = 0;
        editor.show();
        editor.EnsureLayout();
    }
    void Type(const QString& text)
    {
        for (QChar c : text) {
            clock.Advance(200);
            if (c == QLatin1Char('\n'))
                QTest::keyClick(&editor, Qt::Key_Return);
            else
                QTest::sendKeyEvent(QTest::Click, &editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Pixels that differ from the background in the typing row under the text line.
    int InkInRow(int nRow) const
    {
        const QImage img = const_cast<CViewEditorTT&>(editor).grab().toImage();
        const QRgb bg = editor.DisplayParameters().m_colorBackground.rgb();
        const int h = editor.LineHeight();
        int n = 0;
        for (int y = 10 + nRow * h; y < 10 + (nRow + 1) * h && y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != bg)
                    ++n;
        return n;
    }
};

} // namespace

class TestViewEditor : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("log"));
        SetProgramFolder(m_dir.path().toStdString());
    }
    void cleanupTestCase() { SetProgramFolder(std::string()); }

    void keyEventsBecomeWindows1250Characters_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("Enter") << int(Qt::Key_Return) << QStringLiteral("\r") << QByteArray("\r");
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << QStringLiteral("\r") << QByteArray("\r");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << QStringLiteral("\b") << QByteArray("\b");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << QStringLiteral("\t") << QByteArray("\t");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << QStringLiteral("\x1b") << QByteArray("\x1b");
        QTest::newRow("a") << int(Qt::Key_A) << QStringLiteral("a") << QByteArray("a");
        QTest::newRow("ä") << int(Qt::Key_unknown) << QStringLiteral("ä") << QByteArray("\xE4");
        QTest::newRow("ß") << int(Qt::Key_unknown) << QStringLiteral("ß") << QByteArray("\xDF");
        QTest::newRow("€") << int(Qt::Key_unknown) << QStringLiteral("€") << QByteArray("\x80");
        QTest::newRow("composed é") << int(Qt::Key_unknown) << QStringLiteral("é") << QByteArray("\xE9");
        QTest::newRow("à not in the code page") << int(Qt::Key_unknown) << QStringLiteral("à")
                                                << QByteArray(1, kCharOutsideCodePage);
        QTest::newRow("F5") << int(Qt::Key_F5) << QString() << QByteArray();
    }
    void keyEventsBecomeWindows1250Characters()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCOMPARE(QByteArray::fromStdString(CViewEditorTT::KeyEventToChars(&event)), expected);
    }

    // What an input method delivers (dead keys, compose sequences) is typed as the composed
    // character; a sequence not finished yet (pre-edit) types nothing.
    void inputMethodTextIsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("commits");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("wrong");
        QTest::newRow("circumflex") << QStringLiteral("a^") << QStringList{QStringLiteral("a"), QStringLiteral("^")}
                                    << 2 << QString();
        QTest::newRow("acute") << QStringLiteral("´") << QStringList{QStringLiteral("´")} << 1 << QString();
        QTest::newRow("grave") << QStringLiteral("`") << QStringList{QStringLiteral("`")} << 1 << QString();
        QTest::newRow("e with acute") << QStringLiteral("é") << QStringList{QStringLiteral("é")} << 1 << QString();
        QTest::newRow("apostrophe for an acute is wrong")
            << QStringLiteral("´b") << QStringList{QStringLiteral("'")} << 1 << QStringLiteral("'");
        QTest::newRow("pre-edit types nothing") << QStringLiteral("é") << QStringList{QString()} << 0 << QString();
        QTest::newRow("two characters at once")
            << QStringLiteral("^é") << QStringList{QStringLiteral("^é")} << 2 << QString();
        // A keystroke whatever it typed: one the code page lacks is wrong, never right by chance.
        QTest::newRow("a character outside the code page is wrong")
            << QStringLiteral("é") << QStringList{QStringLiteral("è")} << 1
            << QStringFromCp1250(std::string(1, kCharOutsideCodePage));
    }
    void inputMethodTextIsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, commits);
        QFETCH(int, position);
        QFETCH(QString, wrong);
        SEditor e(Cp1250FromQString(text));
        QCOMPARE(int(e.data.m_arrTextChars.size()), int(text.size()));
        QVERIFY(e.editor.testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(e.editor.inputMethodQuery(Qt::ImEnabled).toBool());
        for (const QString& commit : commits) {
            e.clock.Advance(200);
            // Without a commit: an accent waiting for its letter (pre-edit).
            QInputMethodEvent event(commit.isEmpty() ? QStringLiteral("´") : QString(), {});
            event.setCommitString(commit);
            QCoreApplication::sendEvent(&e.editor, &event);
        }
        QCOMPARE(int(e.data.m_nPosition), position);
        QString strWrong;
        for (const STextChar& c : e.data.m_arrTextChars)
            for (const STypedError& err : c.m_arrErrors)
                strWrong += QStringFromCp1250(std::string(1, err.m_chChar));
        QCOMPARE(strWrong, wrong);
        // The frame hears of every keystroke; of the one that ends the text once the input
        // method's event has returned (the end pages must not open inside it).
        QTRY_COMPARE(e.host.m_calls.count(QStringLiteral("progress")), position);
    }

    // A dead key that reaches the editor as a key of its own (no input method took it: the
    // keyboard came back to the window a moment before the input method knew it) is put
    // together with the next key, not lost; a character the code page lacks is wrong and keeps
    // what was typed.
    void deadKeyWithoutInputMethod_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("deadKey");
        QTest::addColumn<QString>("next"); // empty: the dead key again
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("typed"); // what was typed at a wrong position, empty: right
        QTest::newRow("circumflex, Space") << QStringLiteral("^a") << int(Qt::Key_Dead_Circumflex) << " " << 1 << "";
        QTest::newRow("circumflex twice") << QStringLiteral("^a") << int(Qt::Key_Dead_Circumflex) << "" << 1 << "";
        QTest::newRow("acute, e") << QStringLiteral("\u00E9") << int(Qt::Key_Dead_Acute) << "e" << 1 << "";
        QTest::newRow("circumflex, e: outside the code page")
            << QStringLiteral("^a") << int(Qt::Key_Dead_Circumflex) << "e" << 1 << QStringLiteral("\u00EA");
        QTest::newRow("circumflex, 1: the accent, then the key")
            << QStringLiteral("^1") << int(Qt::Key_Dead_Circumflex) << "1" << 2 << "";
    }
    void deadKeyWithoutInputMethod()
    {
        QFETCH(QString, text);
        QFETCH(int, deadKey);
        QFETCH(QString, next);
        QFETCH(int, position);
        QFETCH(QString, typed);
        SEditor e(Cp1250FromQString(text));
        QTest::sendKeyEvent(QTest::Press, &e.editor, Qt::Key(deadKey), QString(), Qt::NoModifier);
        QCOMPARE(int(e.data.m_nPosition), 0); // the accent waits for the next key
        if (next.isEmpty())
            QTest::sendKeyEvent(QTest::Press, &e.editor, Qt::Key(deadKey), QString(), Qt::NoModifier);
        else
            QTest::sendKeyEvent(QTest::Press, &e.editor, Qt::Key_unknown, next, Qt::NoModifier);
        QCOMPARE(int(e.data.m_nPosition), position);
        const auto& errors = e.data.m_arrTextChars[0].m_arrErrors;
        QCOMPARE(int(errors.size()), typed.isEmpty() ? 0 : 1);
        if (!typed.isEmpty()) {
            QCOMPARE(errors[0].m_chChar, kCharOutsideCodePage);
            QCOMPARE(QString::fromUcs4(&errors[0].m_chTypedUnicode, 1), typed); // shown as typed
        }
    }

    void typingALine()
    {
        SEditor e("Haus M\xE4use\nBaum");
        QCOMPARE(int(e.data.m_arrTextChars.size()), 15);
        QCOMPARE(e.editor.LineCount(), 2);
        QVERIFY(e.InkInRow(1) > 0); // the cursor under the first character

        e.Type(QStringLiteral("Hau"));
        QCOMPARE(e.data.m_nPosition, 3);
        QCOMPARE(e.host.m_calls.count(QStringLiteral("progress")), 3);
        QCOMPARE(e.host.m_calls.count(QStringLiteral("stroke")), 3);
        // Inside a line only the typing rows and the typed character are redrawn.
        QVERIFY(e.editor.LastUpdateRect() != e.editor.rect());
        QVERIFY(e.editor.LastUpdateRect().height() < e.editor.height());

        e.Type(QStringLiteral("x")); // wrong in mode 2: recorded, the cursor moves on
        QCOMPARE(e.data.m_nPosition, 4);
        QCOMPARE(int(e.data.m_arrTextChars[3].m_arrErrors.size()), 1);
        QCOMPARE(e.data.m_arrTextChars[3].m_arrErrors[0].m_chChar, 'x');
        QVERIFY(e.host.m_calls.contains(QStringLiteral("error")));

        e.Type(QStringLiteral(" Mäuse\n")); // umlaut and Enter for the line break
        QCOMPARE(e.data.m_nPosition, 11);
        QCOMPARE(e.editor.LastUpdateRect(), e.editor.rect()); // a line end repaints all
        QCOMPARE(int(e.data.m_arrTextChars[6].m_arrErrors.size()), 0);
        SaveScreenshot(&e.editor, QStringLiteral("editor_second_line"));

        e.Type(QStringLiteral("Baum"));
        QCOMPARE(e.data.m_nPosition, 15);
        // After the last character no cursor is drawn: the typing row under "Baum" is empty.
        QCOMPARE(e.InkInRow(3), 0);
    }

    void errorModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("position");
        QTest::addColumn<uint>("message");
        QTest::newRow("no two errors in a row") << int(kErrorModeNoTwoInARow) << 1 << 149u;
        QTest::newRow("correct with Backspace") << int(kErrorModeBackspace) << 1 << 150u;
    }
    void errorModes()
    {
        QFETCH(int, mode);
        QFETCH(int, position);
        QFETCH(uint, message);
        CRecordingModalHost host;
        SetModalHost(&host);
        SEditor e("abc def", mode);
        e.Type(QStringLiteral("x")); // wrong: recorded at 0, the cursor moves on
        QCOMPARE(e.data.m_nPosition, position);
        for (int i = 0; i < 4; ++i)
            e.Type(QStringLiteral("y")); // refused; the fourth refusal shows the message
        QCOMPARE(e.data.m_nPosition, position);
        QCOMPARE(host.m_arrMessages.size(), 1);
        QCOMPARE(host.m_arrMessages[0].m_nId, message);
        if (mode == kErrorModeBackspace) {
            QTest::keyClick(&e.editor, Qt::Key_Backspace);
            QCOMPARE(e.data.m_nPosition, 0);
            QVERIFY(e.host.m_calls.contains(QStringLiteral("correction")));
            e.Type(QStringLiteral("a"));
            QCOMPARE(e.data.m_nPosition, 1);
        }
        SetModalHost(nullptr);
    }

    // Every key the error mode refuses shows at once, the first three (before message 149 or
    // 150) as well: the character to type and its cursor turn red, the mark moving aside at each
    // further refusal, the frame is told (it flashes the key), and the focus stays with the
    // editor. The sign goes after a moment, or at once with the next key taken.
    void everyRefusedKeyShowsAtOnce_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("next"); // the key taken after the refusals
        QTest::newRow("no two errors in a row") << int(kErrorModeNoTwoInARow) << QStringLiteral("b");
        QTest::newRow("correct with Backspace") << int(kErrorModeBackspace) << QStringLiteral("\b");
    }
    void everyRefusedKeyShowsAtOnce()
    {
        QFETCH(int, mode);
        QFETCH(QString, next);
        CRecordingModalHost modal;
        SetModalHost(&modal);
        SEditor e("abc def", mode);
        e.editor.activateWindow();
        e.editor.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&e.editor));
        QTRY_VERIFY(e.editor.hasFocus());
        auto redInSign = [&e] {
            const QImage img = e.editor.grab().toImage();
            const QColor red = e.editor.DisplayParameters().m_colorErrors;
            const QRect r = e.editor.RefusalRect().intersected(img.rect());
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (img.pixelColor(x, y) == red)
                        ++n;
            return n;
        };
        e.Type(QStringLiteral("x")); // wrong: recorded, no refusal
        QVERIFY(!e.editor.IsRefusalShown());
        QVERIFY(e.editor.RefusalRect().isEmpty());
        QRect last;
        for (int i = 1; i <= 4; ++i) {
            e.Type(QStringLiteral("y"));
            QVERIFY2(e.editor.IsRefusalShown(), qPrintable(QStringLiteral("refusal %1").arg(i)));
            QCOMPARE(e.editor.RefusalSigns(), i);
            QCOMPARE(e.host.m_calls.count(QStringLiteral("refused")), i);
            QVERIFY2(redInSign() > e.editor.LineHeight(), "the sign is drawn at once");
            if (i == 2)
                SaveScreenshot(&e.editor, QStringLiteral("editor_refused_key_mode%1").arg(mode));
            QVERIFY(e.editor.RefusalRect() != last); // each refusal moves the mark
            last = e.editor.RefusalRect();
            QVERIFY(e.editor.hasFocus());
        }
        QCOMPARE(modal.m_arrMessages.size(), 1); // the message still comes at the fourth
        QCOMPARE(e.data.m_nPosition, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!e.editor.IsRefusalShown(), 5000); // for a moment only
        QVERIFY(e.editor.RefusalRect().isEmpty());
        e.Type(QStringLiteral("y"));
        QVERIFY(e.editor.IsRefusalShown());
        if (next == QStringLiteral("\b"))
            QTest::keyClick(&e.editor, Qt::Key_Backspace);
        else
            e.Type(next);
        QVERIFY(!e.editor.IsRefusalShown()); // the key taken ends the sign
        QCOMPARE(e.host.m_calls.count(QStringLiteral("refused")), 5);
        SetModalHost(nullptr);
    }

    // The student types on while a refusal message stands: the key that closes it is typed
    // once it has closed (Space and Enter only where they are right: they also close a box).
    void keyTypedIntoARefusalIsTyped_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("mode 0: the right letter") << int(kErrorModeNoTwoInARow) << int(Qt::Key_B) << "b" << 2;
        QTest::newRow("mode 0: a wrong letter is refused again")
            << int(kErrorModeNoTwoInARow) << int(Qt::Key_Z) << "z" << 1;
        QTest::newRow("mode 0: Enter only closes it") << int(kErrorModeNoTwoInARow) << int(Qt::Key_Return) << "\r" << 1;
        QTest::newRow("mode 1: Backspace corrects") << int(kErrorModeBackspace) << int(Qt::Key_Backspace) << "\b" << 0;
        QTest::newRow("mode 1: Space only closes it") << int(kErrorModeBackspace) << int(Qt::Key_Space) << " " << 1;
        QTest::newRow("F5 types nothing") << int(kErrorModeNoTwoInARow) << int(Qt::Key_F5) << QString() << 1;
    }
    void keyTypedIntoARefusalIsTyped()
    {
        QFETCH(int, mode);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, position);
        // A host that shows the message box and presses the key in it (in the first box only).
        class CBoxHost : public IModalHost
        {
        public:
            int m_nKey = 0;
            QString m_strText;
            QList<unsigned> m_arrShown;
            int ShowMessage(QWidget* pParent, unsigned nId, const QString& strText, QMessageBox::Icon icon,
                            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton) override
            {
                m_arrShown << nId;
                QMessageBox box(icon, QStringLiteral("Tastino"), strText, buttons, pParent);
                const bool bFirst = m_arrShown.size() == 1;
                QTimer::singleShot(0, &box, [&box, this, bFirst] {
                    if (bFirst) {
                        QWidget* pTarget = box.focusWidget() ? box.focusWidget() : &box;
                        QTest::sendKeyEvent(QTest::Click, pTarget, Qt::Key(m_nKey), m_strText, Qt::NoModifier);
                    }
                    if (box.isVisible())
                        box.done(QMessageBox::Cancel); // a key that types nothing did not close it
                });
                return box.exec();
            }
            int ExecDialog(QDialog* pDialog, const QString&) override { return pDialog->exec(); }
        } host;
        host.m_nKey = key;
        host.m_strText = text;
        SetModalHost(&host);
        SEditor e("abc def", mode);
        e.Type(QStringLiteral("x")); // wrong: recorded at 0, the cursor moves on
        for (int i = 0; i < 4; ++i)
            e.Type(QStringLiteral("y")); // the fourth refusal shows the message
        SetModalHost(nullptr);
        QVERIFY(!host.m_arrShown.isEmpty());
        QCOMPARE(host.m_arrShown[0], mode == kErrorModeNoTwoInARow ? 149u : 150u);
        QCOMPARE(e.data.m_nPosition, position);
        QCOMPARE(int(e.data.m_arrTextChars[0].m_arrErrors.size()), 1); // nothing more charged
        QCOMPARE(int(e.data.m_arrTextChars[1].m_arrErrors.size()), 0);
    }

    // A lone Alt would give the keyboard to the menu bar: the editor keeps it while a typing
    // runs, and leaves it to the menus once the typing has ended.
    void loneAltStaysWithTheEditorWhileTyping()
    {
        SEditor e("abc");
        auto altTaken = [&] {
            QKeyEvent event(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
            event.ignore();
            QCoreApplication::sendEvent(&e.editor, &event);
            return event.isAccepted();
        };
        QVERIFY(e.editor.IsTypingRunning());
        QVERIFY(altTaken());
        e.Type(QStringLiteral("abc"));
        QVERIFY(!e.editor.IsTypingRunning());
        QVERIFY(!altTaken());
    }

    void correctionBackOntoThePreviousLine()
    {
        SEditor e("ab\ncd", kErrorModeBackspace);
        e.Type(QStringLiteral("abx")); // wrong in place of the line break
        QCOMPARE(e.data.m_nPosition, 3);
        QTest::keyClick(&e.editor, Qt::Key_Backspace);
        QCOMPARE(e.data.m_nPosition, 2);
        QVERIFY(e.editor.Engine().IsPreviousLine());
        // The cursor stands in the first typing row again, under the line break; the
        // second typing row is empty.
        QVERIFY(e.InkInRow(1) > 0);
        QCOMPARE(e.InkInRow(3), 0);
        SaveScreenshot(&e.editor, QStringLiteral("editor_previous_line"));
        e.Type(QStringLiteral("\nc"));
        QCOMPARE(e.data.m_nPosition, 4);
        QVERIFY(!e.editor.Engine().IsPreviousLine());
        QVERIFY(e.InkInRow(3) > 0);
    }

    void cursorShapes_data()
    {
        QTest::addColumn<int>("cursor");
        for (int i = 0; i < 4; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i;
    }
    void cursorShapes()
    {
        QFETCH(int, cursor);
        SEditor e("Der Hase und der Igel\nliefen um die Wette.", kErrorModeIgnore, cursor);
        e.Type(QStringLiteral("Dxr Hase u d"));
        QVERIFY(e.InkInRow(1) > 0);
        SaveScreenshot(&e.editor, QStringLiteral("editor_cursor_%1").arg(cursor));
    }

    void colouredCharactersAndPreferredHeight()
    {
        SEditor e("asdf jkl\xF6");
        SEditorDisplayParameters params = e.editor.DisplayParameters();
        params.m_bUseColoredChars = true;
        params.m_colorBackground2 = QColor(250, 245, 230);
        e.editor.SetDisplayParameters(params);
        QCOMPARE(e.data.m_arrTextChars.size(), size_t(9));
        QCOMPARE(e.editor.GetPreferredHeight(), 11 * e.editor.LineHeight() / 2);
        const QImage img = e.editor.grab().toImage();
        QCOMPARE(QColor(img.pixel(2, 2)), QColor(250, 245, 230));
        SaveScreenshot(&e.editor, QStringLiteral("editor_coloured"));
    }

    void displayParametersFromTheSettings()
    {
        CDataSettings settings;
        settings.m_nColorErrors = 0x1702DF; // red in the low byte
        settings.m_sLogFont.lfHeight = -24;
        settings.m_sLogFont.lfWeight = 700;
        settings.m_sLogFont.lfItalic = 1;
        settings.m_nCursorType = 2;
        settings.m_nWhenErrorType = kErrorModeBackspace;
        const SEditorDisplayParameters p = DisplayParametersFromSettings(settings, 500);
        QCOMPARE(p.m_colorErrors, QColor(0xDF, 0x02, 0x17));
        QCOMPARE(ColorRefFromQColor(p.m_colorErrors), settings.m_nColorErrors);
        QCOMPARE(p.m_colorDone, QColor(125, 125, 125));
        QCOMPARE(p.m_font.family(), QStringLiteral("Arial"));
        QCOMPARE(p.m_font.pixelSize(), 24);
        QVERIFY(p.m_font.bold());
        QVERIFY(p.m_font.italic());
        QCOMPARE(p.m_nCursorType, 2);
        QCOMPARE(p.m_nWhenErrorType, int(kErrorModeBackspace));
        QVERIFY(p.m_bUseColoredChars);
        QCOMPARE(p.m_nMetronomeMs, 500);
    }

    void keyboardOfANamedConfigurationSet()
    {
        std::vector<CDataConfigSet> sets(3);
        sets[0].m_strName = "Deutsch";
        sets[1].m_strName = "English";
        sets[2].m_strName = "English";
        sets[1].m_dataKeyboard.m_arrKeys = GermanishKeys();
        sets[1].m_dataAbcdKeyboard.m_strSequenceChars = "\xE2";
        sets[1].m_dataAbcdKeyboard.m_arrSequences = {"^a"};
        SEditorKeyboard keyboard;
        QVERIFY(FindEditorKeyboard(sets, "English", keyboard));
        QCOMPARE(keyboard.m_nIndex, 1);
        QCOMPARE(keyboard.m_pKeys, &sets[1].m_dataKeyboard.m_arrKeys);
        QCOMPARE(*keyboard.m_pSequenceChars, std::string("\xE2"));
        QCOMPARE(keyboard.m_pSequences->size(), size_t(1));
        QVERIFY(!FindEditorKeyboard(sets, "english", keyboard));
    }

    void focusTimersAndIdle()
    {
        SEditor e("abc def");
        SEditorDisplayParameters params = e.editor.DisplayParameters();
        params.m_nMetronomeMs = 400;
        e.editor.SetDisplayParameters(params);
        QVERIFY(!e.editor.IsMetronomeTimerActive()); // only with the focus
        e.editor.activateWindow();
        e.editor.setFocus();
        QTRY_VERIFY(e.editor.hasFocus());
        QVERIFY(e.host.m_calls.contains(QStringLiteral("focus+")));
        QVERIFY(e.editor.IsBlinkTimerActive());
        QVERIFY(e.editor.IsMetronomeTimerActive());

        // The cursor blinks: shown on the first tick, hidden on the second.
        e.clock.Advance(500);
        e.editor.OnBlinkTimer();
        QVERIFY(e.editor.IsCursorShown());
        e.editor.OnBlinkTimer();
        QVERIFY(!e.editor.IsCursorShown());
        QVERIFY(!e.host.m_calls.join(' ').contains(QStringLiteral("idle")));
        // Before the first keystroke the student reads the text: no idle time.
        e.clock.Advance(1000);
        e.editor.OnBlinkTimer();
        QVERIFY(!e.host.m_calls.join(' ').contains(QStringLiteral("idle")));
        // More than a second without a keystroke after one: the frame hears of it.
        e.Type(QStringLiteral("a"));
        e.clock.Advance(1500);
        e.editor.OnBlinkTimer();
        QVERIFY(e.host.m_calls.contains(QStringLiteral("idle 1500")));
        e.editor.OnMetronomeTimer();
        QVERIFY(e.host.m_calls.contains(QStringLiteral("tick")));

        // A frame that has ended the typing stops the editor when the focus returns.
        e.editor.clearFocus();
        QVERIFY(!e.editor.IsBlinkTimerActive());
        QVERIFY(e.host.m_calls.contains(QStringLiteral("focus-")));
        e.host.m_bEnded = true;
        e.editor.setFocus();
        QTRY_VERIFY(e.editor.hasFocus());
        QVERIFY(e.editor.Engine().IsStopped());
        const int nCalls = e.host.m_calls.size();
        e.editor.OnMetronomeTimer();
        QCOMPARE(e.host.m_calls.size(), nCalls);
    }
};

QTEST_MAIN(TestViewEditor)
#include "tst_vieweditor.moc"
