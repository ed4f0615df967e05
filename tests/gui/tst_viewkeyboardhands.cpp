// The keyboard-and-hands view with the shipped picture sets and a German keyboard.

#include "../shared/SampleKeyboard.h"
#include "../shared/ViewTestFolder.h"
#include "common/StringTable.h"
#include "views/ui/ViewKeyboardHands.h"

#include <QtTest>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
SStringModule g_labels{"view labels",
                       {{175, "Leertaste"}, {177, "Tab"}, {178, "Backspace"}, {213, "Alt"},
                        {214, "Shift"}, {215, "Strg"}, {216, "Caps"}, {217, "Num"}}};

int KeyIndexOf(const SKeyboardInfo& info, const std::string& main, int from = 0)
{
    const auto& keys = info.m_cKeyboard.m_arrKeys;
    for (size_t i = static_cast<size_t>(from); i < keys.size(); ++i)
        if (keys[i].m_strMainChar == main)
            return static_cast<int>(i);
    return -1;
}

SViewRect RectOf(const SKeyboardInfo& info, int index)
{
    const auto& p = info.m_cKeyboard.m_arrKeys[static_cast<size_t>(index)].m_arrPosition;
    return SViewRect{p[0].x, p[0].y, p[0].x + p[1].x, p[0].y + p[1].y};
}
} // namespace

class TestViewKeyboardHands : public QObject
{
    Q_OBJECT

    viewtest::CTempProgramFolder* m_pFolder = nullptr;
    QString m_strShots;

    void Start(CViewKeyboardHands& view, const std::string& set, bool colour, bool keypad,
               bool keyboard = true, bool hands = true)
    {
        view.SetKeyboardLookup([](const std::string& name, SKeyboardInfo& out) {
            if (name != "deutsch")
                return false;
            out = sample::GermanKeyboard();
            return true;
        });
        view.resize(800, 390);
        QVERIFY(view.StartView(set, keyboard, hands, STvkLogFont(), "deutsch", colour, keypad, !keypad));
    }

private slots:
    void initTestCase()
    {
        m_pFolder = new viewtest::CTempProgramFolder();
        RegisterStringModule(&g_labels);
        m_strShots = qEnvironmentVariable("TASTINO_SCREENSHOTS");
    }
    void cleanupTestCase()
    {
        UnregisterStringModule(&g_labels);
        delete m_pFolder;
    }

    void startBuildsPicturesAndPreferredHeight_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("colour");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("width");
        QTest::newRow("standard plain") << "standard" << false << false << 600;
        QTest::newRow("standard colour") << "standard" << true << false << 600;
        QTest::newRow("contrast keypad") << "contrast" << false << true << 175;
    }
    void startBuildsPicturesAndPreferredHeight()
    {
        QFETCH(QString, set);
        QFETCH(bool, colour);
        QFETCH(bool, keypad);
        QFETCH(int, width);
        CViewKeyboardHands view;
        Start(view, set.toStdString(), colour, keypad);
        QVERIFY(view.IsInitialised());
        QVERIFY(view.HasPictures());
        QCOMPARE(view.NormalPicture().width(), width);
        QCOMPARE(view.NormalPicture().height(), 200);
        QCOMPARE(view.HighlightedPicture().size(), view.NormalPicture().size());
        QCOMPARE(view.Layout().m_nMainKeyCount, 58);
        QCOMPARE(view.GetPreferredHeight(), 200 + 150 + 20);
        QVERIFY(view.IsBlinkTimerActive());
    }

    void unknownConfigurationSetLeavesViewUninitialised()
    {
        CViewKeyboardHands view;
        view.SetKeyboardLookup([](const std::string&, SKeyboardInfo&) { return false; });
        view.resize(400, 300);
        QVERIFY(!view.StartView("standard", true, true, STvkLogFont(), "nowhere", false, false, true));
        QVERIFY(!view.IsInitialised());
        view.RenderFull();
        QCOMPARE(view.Screen().pixelColor(10, 10), view.palette().color(QPalette::Window));
    }

    void brokenKeyTypesLeaveTheViewWithoutPictures_data()
    {
        QTest::addColumn<QString>("typeLine");
        QTest::addColumn<QString>("logged");
        QTest::newRow("huge key") << "40000:40:4:3:32:33:key.png:"
                                  << "CViewKeyboardHands::InitBitmaps create bitmap failed";
        QTest::newRow("format") << "40:40:4:"
                                << "CViewKeyboardHands::InitBitmaps LoadKeyTypesInfo failed";
        QTest::newRow("no key types") << ""
                                      << "CViewKeyboardHands::InitBitmaps Size of area for keyboard is very small";
    }
    void brokenKeyTypesLeaveTheViewWithoutPictures()
    {
        QFETCH(QString, typeLine);
        QFETCH(QString, logged);
        namespace fs = std::filesystem;
        const fs::path dir = m_pFolder->File("image/broken");
        fs::create_directories(dir);
        fs::copy_file(m_pFolder->File("image/standard/hands.txt"), dir / "hands.txt", fs::copy_options::overwrite_existing);
        for (const auto& entry : fs::directory_iterator(m_pFolder->File("image/standard")))
            if (entry.path().extension() == ".png")
                fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
        fs::copy_file(dir / "key22.png", dir / "key.png", fs::copy_options::overwrite_existing);
        {
            std::ofstream keys(dir / "keys.txt");
            keys << "\n\n\n\n\n\n" << typeLine.toStdString() << (typeLine.isEmpty() ? "" : "\n");
            if (typeLine.startsWith("40000")) // the other 51 types fine
                for (int t = 1; t < 52; ++t)
                    keys << "40:40:4:3:32:33:key.png:\n";
        }
        CViewKeyboardHands view;
        Start(view, "broken", false, false);
        QVERIFY(!view.HasPictures());
        std::ifstream in(m_pFolder->File("log/application.log"));
        std::stringstream log;
        log << in.rdbuf();
        QVERIFY2(log.str().find(logged.toStdString()) != std::string::npos, qPrintable(logged));
        view.RenderFull(); // still paints its background
        view.SetNextSelection('a');
        QCOMPARE(view.GetPreferredHeight(), 150 + 20);
    }

    void capitalTakesShiftOfTheOppositeHand_data()
    {
        QTest::addColumn<char>("ch");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QList<int>>("fingers");
        QTest::newRow("A: left little, right Shift") << 'A' << "a" << "right" << QList<int>{0, 9};
        QTest::newRow("J: right index, left Shift") << 'J' << "j" << "left" << QList<int>{6, 0};
        QTest::newRow("@: AltGr") << '@' << "q" << "altgr" << QList<int>{0, 5};
        QTest::newRow("\xE2\x82\xAC: AltGr") << '\x80' << "e" << "altgr" << QList<int>{2, 5};
    }
    void capitalTakesShiftOfTheOppositeHand()
    {
        QFETCH(char, ch);
        QFETCH(QString, key);
        QFETCH(QString, helper);
        QFETCH(QList<int>, fingers);
        CViewKeyboardHands view;
        Start(view, "standard", false, false);
        view.SetNextSelection(ch);
        const SKeyboardInfo& info = view.Keyboard();
        const CDataKeyboard& kb = info.m_cKeyboard;
        const int helperIndex = helper == "right" ? kb.m_nShiftRight : helper == "left" ? kb.m_nShiftLeft : kb.m_nAltRight;
        const std::vector<SViewRect> expected = {RectOf(info, KeyIndexOf(info, key.toStdString())),
                                                 RectOf(info, helperIndex)};
        QVERIFY(view.Selection().m_arrHighlight == expected);
        QCOMPARE(QList<int>(view.Selection().m_arrFingers.begin(), view.Selection().m_arrFingers.end()), fingers);
        // Shown highlighted at once, on the screen picture.
        const SViewRect r = expected[0];
        const QPoint centre(view.HorizontalOffset() + (r.m_nLeft + r.m_nRight) / 2, r.m_nTop + 3);
        QCOMPARE(view.Screen().pixel(centre),
                 view.HighlightedPicture().pixel((r.m_nLeft + r.m_nRight) / 2, r.m_nTop + 3));
        view.BlinkStep();
        QCOMPARE(view.Screen().pixel(centre),
                 view.NormalPicture().pixel((r.m_nLeft + r.m_nRight) / 2, r.m_nTop + 3));
        QCOMPARE(view.Selection().m_nBlinkPhase, 1);
    }

    void fingerOverlayLiesOnTheHand()
    {
        CViewKeyboardHands view;
        Start(view, "standard", false, false);
        view.RenderFull();
        const QImage before = view.Screen().copy();
        view.SetNextSelection('f'); // left index finger
        const QImage lit = view.Screen().copy();
        // The overlay changes pixels only inside the left hand picture, below the keyboard.
        int changed = 0;
        QRect box;
        for (int y = 200; y < lit.height(); ++y)
            for (int x = 0; x < lit.width(); ++x)
                if (lit.pixel(x, y) != before.pixel(x, y)) {
                    ++changed;
                    box |= QRect(x, y, 1, 1);
                }
        QVERIFY(changed > 300);
        const int offset = view.HorizontalOffset();
        QVERIFY(box.left() >= offset + 60 + 120 && box.right() <= offset + 60 + 170);
        view.BlinkStep(); // phase 0: the hands are drawn plain again
        QCOMPARE(view.Screen().copy(0, 200, lit.width(), lit.height() - 200),
                 before.copy(0, 200, lit.width(), lit.height() - 200));
    }

    void clearingWithZeroRestoresAndTimerStaysQuiet()
    {
        CViewKeyboardHands view;
        Start(view, "standard", false, false);
        view.RenderFull();
        const QImage plain = view.Screen().copy();
        view.SetNextSelection('k');
        QVERIFY(view.Screen() != plain);
        view.SetNextSelection(0);
        QCOMPARE(view.Screen(), plain);
        QVERIFY(view.Selection().IsQuiet());
        const int phase = view.Selection().m_nBlinkPhase;
        view.BlinkStep();
        view.BlinkStep();
        QCOMPARE(view.Selection().m_nBlinkPhase, phase);
        QCOMPARE(view.Screen(), plain);
    }

    void keypadModeSearchesOnlyTheKeypad()
    {
        CViewKeyboardHands view;
        Start(view, "standard", false, true);
        view.SetNextSelection('5');
        const SKeyboardInfo& info = view.Keyboard();
        const int keypadFive = KeyIndexOf(info, "5", 58);
        QVERIFY(keypadFive >= 58);
        QVERIFY(view.Selection().m_arrHighlight == std::vector<SViewRect>{RectOf(info, keypadFive)});
        // Blinks where the full paint drew the keypad: above the right hand.
        const SViewRect r = RectOf(info, keypadFive);
        const int xInPicture = r.m_nLeft - view.Layout().m_nMainWidth + r.Width() / 2;
        const int screenX = view.HorizontalOffset() + 205 - view.NormalPicture().width() - 30 + xInPicture;
        QCOMPARE(view.Screen().pixel(screenX, r.m_nTop + 3), view.HighlightedPicture().pixel(xInPicture, r.m_nTop + 3));
        // A character of the main block only is not found.
        view.SetNextSelection('q');
        QVERIFY(view.Selection().m_arrHighlight.empty());
    }

    void sequenceIsShownKeyByKey()
    {
        CViewKeyboardHands view;
        Start(view, "standard", false, false);
        const SKeyboardInfo& info = view.Keyboard();
        auto lit = [&](const char* main) {
            const SViewRect r = RectOf(info, KeyIndexOf(info, main));
            const int x = (r.m_nLeft + r.m_nRight) / 2;
            return view.Screen().pixel(view.HorizontalOffset() + x, r.m_nTop + 3) ==
                   view.HighlightedPicture().pixel(x, r.m_nTop + 3);
        };
        view.SetNextSelection('\xEA'); // ^ then e
        QVERIFY(lit("^"));
        QVERIFY(!lit("e"));
        view.BlinkStep(); // dark phase
        QVERIFY(!lit("^"));
        QVERIFY(!lit("e"));
        view.BlinkStep(); // the second key of the sequence
        QVERIFY(!lit("^"));
        QVERIFY(lit("e"));
        view.BlinkStep();
        view.BlinkStep(); // and the first again
        QVERIFY(lit("^"));
    }

    // A keyboard of 58 main-block keys keeps the tables it was always drawn with: its pictures
    // equal the ones kept in tests/data/keyboard58 (TASTINO_WRITE_REFERENCE=1 writes them anew).
    void mainBlockOf58KeysDrawsAsBefore_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("colour");
        QTest::newRow("standard plain") << "standard" << false;
        QTest::newRow("standard colour") << "standard" << true;
        QTest::newRow("contrast colour") << "contrast" << true;
    }
    void mainBlockOf58KeysDrawsAsBefore()
    {
        QFETCH(QString, set);
        QFETCH(bool, colour);
        CViewKeyboardHands view;
        Start(view, set.toStdString(), colour, false);
        QCOMPARE(view.Layout().m_nMainKeyCount, 58);
        const QString base = QString(TASTINO_TEST_DATA_DIR "/keyboard58/%1_%2_").arg(set, colour ? "colour" : "plain");
        const QImage pictures[2] = {view.NormalPicture().convertToFormat(QImage::Format_RGB32),
                                    view.HighlightedPicture().convertToFormat(QImage::Format_RGB32)};
        const char* names[2] = {"normal.png", "highlighted.png"};
        for (int i = 0; i < 2; ++i) {
            if (qEnvironmentVariableIsSet("TASTINO_WRITE_REFERENCE")) {
                QDir().mkpath(QString(TASTINO_TEST_DATA_DIR "/keyboard58"));
                QVERIFY(pictures[i].save(base + names[i]));
            }
            const QImage reference(base + names[i]);
            QVERIFY2(!reference.isNull(), qPrintable(base + names[i]));
            QCOMPARE(pictures[i], reference.convertToFormat(QImage::Format_RGB32));
        }
    }

    void narrowPaneGivesOffsetZero()
    {
        CViewKeyboardHands view;
        Start(view, "standard", false, false);
        view.resize(300, 390);
        view.RenderFull();
        QCOMPARE(view.HorizontalOffset(), 0);
        QCOMPARE(view.Screen().size(), QSize(300, 390));
    }

    void screenshots()
    {
        if (m_strShots.isEmpty())
            QSKIP("set TASTINO_SCREENSHOTS to a folder to write screenshots");
        struct SCase
        {
            const char* name;
            const char* set;
            bool colour;
            bool keypad;
            char ch;
        } cases[] = {{"kb_standard_plain_A", "standard", false, false, 'A'},
                     {"kb_standard_colour_J", "standard", true, false, 'J'},
                     {"kb_standard_plain_at", "standard", false, false, '@'},
                     {"kb_standard_colour_euro", "standard", true, false, '\x80'},
                     {"kb_standard_keypad_5", "standard", false, true, '5'},
                     {"kb_contrast_plain_A", "contrast", false, false, 'A'},
                     {"kb_contrast_colour_f", "contrast", true, false, 'f'},
                     {"kb_contrast_keypad_0", "contrast", true, true, '0'},
                     {"kb_standard_space", "standard", false, false, ' '}};
        for (const SCase& c : cases) {
            CViewKeyboardHands view;
            Start(view, c.set, c.colour, c.keypad);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            view.SetNextSelection(c.ch);
            view.grab().save(m_strShots + "/" + c.name + ".png");
        }
    }
};

QTEST_MAIN(TestViewKeyboardHands)
#include "tst_viewkeyboardhands.moc"
