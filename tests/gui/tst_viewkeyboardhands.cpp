// The keyboard-and-hands view with the shipped picture sets and a German keyboard.

#include "../shared/SampleKeyboard.h"
#include "../shared/ViewTestFolder.h"
#include "../shared/TestFiles.h"
#include "common/Cp1250.h"
#include "common/StringTable.h"
#include "data/ConfigSetSource.h"
#include "data/DataConfigSet.h"
#include "views/ui/ViewKeyboardHands.h"

#include <QtTest>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Tests the keyboard-and-hands view by starting a CViewKeyboardHands, selecting characters with
// SetNextSelection, stepping the blink by hand with BlinkStep and comparing the composed Screen
// image pixel by pixel with the NormalPicture and HighlightedPicture the view built. The keyboard
// comes from a lookup passed to SetKeyboardLookup. Start hands it a fixed German sample, and
// StartShipped hands it a keyboard parsed from a set source under content/config. A temporary
// program folder made in initTestCase supplies the picture sets and the application log, and this
// module of key labels (ids 175 to 217) is registered for the whole run and removed at the end.
// Screenshots are written only when the environment names a folder.
SStringModule g_labels{"view labels",
                       {{175, "Leertaste"}, {177, "Tab"}, {178, "Backspace"}, {213, "Alt"},
                        {214, "Shift"}, {215, "Strg"}, {216, "Caps"}, {217, "Num"}}};

// Linear search, starting at index from, for the first key whose main character equals main. It
// returns -1 when none matches, so callers pass the result to RectOf only for keys that exist.
// Starting at 58 or 59 skips the main block, so a search for "5" finds the keypad key rather than
// the one in the digit row.
int KeyIndexOf(const SKeyboardInfo& info, const std::string& main, int from = 0)
{
    const auto& keys = info.m_cKeyboard.m_arrKeys;
    for (size_t i = static_cast<size_t>(from); i < keys.size(); ++i)
        if (keys[i].m_strMainChar == main)
            return static_cast<int>(i);
    return -1;
}

// The keyboard of a shipped set, read from its source in content/config.
bool ShippedKeyboard(const std::string& source, SKeyboardInfo& out)
{
    // A fresh set per call. The parser's output and error text are collected here and then
    // dropped.
    CDataConfigSet set;
    std::string output, error;
    const std::string text = testfiles::ReadFileBytes(std::string(TASTINO_SOURCE_DIR) + "/content/config/" + source);
    // An unreadable or empty source and a failed parse both return false, which the view takes as
    // an unknown keyboard name.
    if (text.empty() || !ParseConfigSetSource(text, set, output, error, true))
        return false;
    out = KeyboardInfoOf(set);
    return true;
}

// Converts a UTF-8 literal into the code page 1250 bytes that the view's characters and key labels
// are compared in. Callers take the first byte with at(0).
std::string Cp(const char* utf8)
{
    std::string out;
    Utf8ToCp1250(utf8, out);
    return out;
}

// Entry 0 of m_arrPosition is the key's top-left corner and entry 1 its size, so right and bottom
// are sums. For example, position (50,120) with size (40,40) gives {50,120,90,160}. The index must
// be valid and the key must have at least two entries.
SViewRect RectOf(const SKeyboardInfo& info, int index)
{
    const auto& p = info.m_cKeyboard.m_arrKeys[static_cast<size_t>(index)].m_arrPosition;
    return SViewRect{p[0].x, p[0].y, p[0].x + p[1].x, p[0].y + p[1].y};
}
} // namespace

// Each test builds its own view. Only the temporary folder, the label module and the screenshot
// folder are shared across the run.
class TestViewKeyboardHands : public QObject
{
    Q_OBJECT

    viewtest::CTempProgramFolder* m_pFolder = nullptr;
    // An empty value means no screenshots are written and the screenshots test skips.
    QString m_strShots;

    // The lookup answers only the name "deutsch", which StartView is given as the keyboard name.
    // The 800x390 size is set before StartView so the layout is made for that pane. Passing keypad
    // and !keypad starts the view either for the keypad or for the main block. A failed QVERIFY
    // here returns only from this helper, but QTest still records the failure.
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

    // Starts the view with the keyboard of a shipped set source ("deutsch-deutschland.set").
    void StartShipped(CViewKeyboardHands& view, const std::string& source, bool colour, bool keypad = false,
                      const std::string& pictures = "standard")
    {
        // The keyboard name passed to StartView is the set source file itself, which the lookup
        // parses. The picture set defaults to "standard".
        view.SetKeyboardLookup([](const std::string& name, SKeyboardInfo& out) { return ShippedKeyboard(name, out); });
        view.resize(800, 390);
        QVERIFY(view.StartView(pictures, true, true, STvkLogFont(), source, colour, keypad, !keypad));
    }

    // Whether the key shows highlighted on the screen (at a point of its upper row).
    static bool Lit(const CViewKeyboardHands& view, int index)
    {
        const SViewRect r = RectOf(view.Keyboard(), index);
        const int x = (r.m_nLeft + r.m_nRight) / 2;
        const int y = r.m_nTop + 3;
        return view.Screen().pixel(view.HorizontalOffset() + x, y) == view.HighlightedPicture().pixel(x, y) &&
               view.HighlightedPicture().pixel(x, y) != view.NormalPicture().pixel(x, y);
    }

private slots:
    // The folder must exist before any view starts, since picture sets and the log are read from
    // it. The labels are registered so key captions resolve during the whole run.
    void initTestCase()
    {
        m_pFolder = new viewtest::CTempProgramFolder();
        RegisterStringModule(&g_labels);
        m_strShots = qEnvironmentVariable("TASTINO_SCREENSHOTS");
    }
    void cleanupTestCase()
    {
        // Teardown runs in reverse order: the labels are unregistered, then the folder is removed.
        UnregisterStringModule(&g_labels);
        delete m_pFolder;
    }

    // Main-block pictures are 600 wide and the keypad-only picture is 175 wide. Both are 200 high.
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
        // The expected preferred height is the picture height plus 150 plus 20, i.e. 370. Without
        // pictures, the broken-key-types test expects only 150 + 20.
        QCOMPARE(view.GetPreferredHeight(), 200 + 150 + 20);
        // StartView has started the blink timer. The tests still call BlinkStep directly so each
        // phase is checked at a known moment.
        QVERIFY(view.IsBlinkTimerActive());
    }

    void unknownConfigurationSetLeavesViewUninitialised()
    {
        CViewKeyboardHands view;
        // A lookup that knows no name, so StartView must fail and leave the view uninitialised.
        view.SetKeyboardLookup([](const std::string&, SKeyboardInfo&) { return false; });
        view.resize(400, 300);
        QVERIFY(!view.StartView("standard", true, true, STvkLogFont(), "nowhere", false, false, true));
        QVERIFY(!view.IsInitialised());
        // Rendering an uninitialised view still fills the pane with the palette's window colour,
        // checked at (10,10).
        view.RenderFull();
        QCOMPARE(view.Screen().pixelColor(10, 10), view.palette().color(QPalette::Window));
    }

    // Each row writes a keys.txt that breaks differently and names the message expected in the
    // log. A 40000-wide key makes bitmap creation fail, a line of only three fields fails parsing,
    // and a file with no type line leaves too little area for the keyboard.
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
        // A "broken" picture set is copied from "standard" (hands.txt and every png), so only
        // keys.txt differs from a working set.
        const fs::path dir = m_pFolder->File("image/broken");
        fs::create_directories(dir);
        fs::copy_file(m_pFolder->File("image/standard/hands.txt"), dir / "hands.txt", fs::copy_options::overwrite_existing);
        for (const auto& entry : fs::directory_iterator(m_pFolder->File("image/standard")))
            if (entry.path().extension() == ".png")
                fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
        // The type lines name key.png, so a copy of key22.png is made under that name for them to
        // find.
        fs::copy_file(dir / "key22.png", dir / "key.png", fs::copy_options::overwrite_existing);
        {
            // The inner scope closes the stream and flushes the file before the view reads it.
            std::ofstream keys(dir / "keys.txt");
            // An empty typeLine leaves six blank lines and no key type at all.
            keys << "\n\n\n\n\n\n" << typeLine.toStdString() << (typeLine.isEmpty() ? "" : "\n");
            // For the huge-key row, 51 valid lines follow, making 52 types. Only the first type's
            // size can then cause the failure.
            if (typeLine.startsWith("40000")) // the other 51 types fine
                for (int t = 1; t < 52; ++t)
                    keys << "40:40:4:3:32:33:key.png:\n";
        }
        CViewKeyboardHands view;
        Start(view, "broken", false, false);
        QVERIFY(!view.HasPictures());
        // The whole application log from the temporary folder is read into a string and searched
        // for the expected message.
        std::ifstream in(m_pFolder->File("log/application.log"));
        std::stringstream log;
        log << in.rdbuf();
        QVERIFY2(log.str().find(logged.toStdString()) != std::string::npos, qPrintable(logged));
        // Painting and selecting must still work without pictures, and the preferred height then
        // loses the 200 picture rows.
        view.RenderFull(); // still paints its background
        view.SetNextSelection('a');
        QCOMPARE(view.GetPreferredHeight(), 150 + 20);
    }

    // Fingers are listed key first, then helper, as numbers the view reports. The last row selects
    // byte 0x80, which lies on the "e" key with AltGr.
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
        // "right" selects the right Shift, "left" the left Shift, and any other helper the right
        // Alt key.
        const int helperIndex = helper == "right" ? kb.m_nShiftRight : helper == "left" ? kb.m_nShiftLeft : kb.m_nAltRight;
        const std::vector<SViewRect> expected = {RectOf(info, KeyIndexOf(info, key.toStdString())),
                                                 RectOf(info, helperIndex)};
        // The highlight list holds the character's key first and the helper key second, each as
        // the rectangle RectOf derives.
        QVERIFY(view.Selection().m_arrHighlight == expected);
        QCOMPARE(QList<int>(view.Selection().m_arrFingers.begin(), view.Selection().m_arrFingers.end()), fingers);
        // Shown highlighted at once, on the screen picture.
        const SViewRect r = expected[0];
        // Same sampling point as Lit: the key's centre, three pixels below its top, shifted by
        // HorizontalOffset on the screen.
        const QPoint centre(view.HorizontalOffset() + (r.m_nLeft + r.m_nRight) / 2, r.m_nTop + 3);
        QCOMPARE(view.Screen().pixel(centre),
                 view.HighlightedPicture().pixel((r.m_nLeft + r.m_nRight) / 2, r.m_nTop + 3));
        // SetNextSelection shows the lit phase at once. One BlinkStep turns the key back to its
        // normal picture and moves the phase to 1.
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
        // A deep copy is taken, so later changes to Screen do not alter the reference image.
        const QImage before = view.Screen().copy();
        view.SetNextSelection('f'); // left index finger
        const QImage lit = view.Screen().copy();
        // The overlay changes pixels only inside the left hand picture, below the keyboard.
        int changed = 0;
        QRect box;
        // Scanning starts at y = 200, the height of the keyboard picture, so only the hands area
        // below it is searched.
        for (int y = 200; y < lit.height(); ++y)
            for (int x = 0; x < lit.width(); ++x)
                if (lit.pixel(x, y) != before.pixel(x, y)) {
                    ++changed;
                    box |= QRect(x, y, 1, 1);
                }
        QVERIFY(changed > 300);
        const int offset = view.HorizontalOffset();
        // All changed pixels must lie between offset + 180 and offset + 230 horizontally, where
        // the overlay for the 'f' finger is expected.
        QVERIFY(box.left() >= offset + 60 + 120 && box.right() <= offset + 60 + 170);
        view.BlinkStep(); // phase 0: the hands are drawn plain again
        // Only the hands band below y = 200 is compared. The keyboard part may differ with the
        // blink phase.
        QCOMPARE(view.Screen().copy(0, 200, lit.width(), lit.height() - 200),
                 before.copy(0, 200, lit.width(), lit.height() - 200));
    }

    void clearingWithZeroRestoresAndTimerStaysQuiet()
    {
        CViewKeyboardHands view;
        Start(view, "standard", false, false);
        view.RenderFull();
        const QImage plain = view.Screen().copy();
        // 'k' changes the screen, proving there is something for the zero selection to undo.
        view.SetNextSelection('k');
        QVERIFY(view.Screen() != plain);
        // Zero clears the selection. The screen must return exactly to the plain image, and the
        // selection reports itself quiet.
        view.SetNextSelection(0);
        QCOMPARE(view.Screen(), plain);
        QVERIFY(view.Selection().IsQuiet());
        const int phase = view.Selection().m_nBlinkPhase;
        // Two blink steps on a quiet selection leave both the phase and the screen unchanged.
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
        // The sample keyboard has 58 main keys, so the search starts after them to find the keypad
        // "5".
        const int keypadFive = KeyIndexOf(info, "5", 58);
        QVERIFY(keypadFive >= 58);
        QVERIFY(view.Selection().m_arrHighlight == std::vector<SViewRect>{RectOf(info, keypadFive)});
        // Blinks where the full paint drew the keypad: above the right hand.
        const SViewRect r = RectOf(info, keypadFive);
        // In keypad mode the picture holds only the keypad, so the key's x is taken relative to
        // the end of the main block (Layout's m_nMainWidth) plus half its width.
        const int xInPicture = r.m_nLeft - view.Layout().m_nMainWidth + r.Width() / 2;
        // The keypad picture is drawn at 205 minus its width minus 30 past the offset. With the
        // 175-wide keypad picture, that is 205 - 175 - 30 = 0, so screen x is offset plus
        // xInPicture.
        const int screenX = view.HorizontalOffset() + 205 - view.NormalPicture().width() - 30 + xInPicture;
        QCOMPARE(view.Screen().pixel(screenX, r.m_nTop + 3), view.HighlightedPicture().pixel(xInPicture, r.m_nTop + 3));
        // A character of the main block only is not found.
        view.SetNextSelection('q');
        // In keypad mode only keypad keys are searched, so a letter yields no highlight.
        QVERIFY(view.Selection().m_arrHighlight.empty());
    }

    void sequenceIsShownKeyByKey()
    {
        CViewKeyboardHands view;
        Start(view, "standard", false, false);
        const SKeyboardInfo& info = view.Keyboard();
        // Unlike Lit, this lambda only checks that the screen matches the highlighted picture. It
        // does not require the two pictures to differ.
        auto lit = [&](const char* main) {
            const SViewRect r = RectOf(info, KeyIndexOf(info, main));
            const int x = (r.m_nLeft + r.m_nRight) / 2;
            return view.Screen().pixel(view.HorizontalOffset() + x, r.m_nTop + 3) ==
                   view.HighlightedPicture().pixel(x, r.m_nTop + 3);
        };
        view.SetNextSelection('\xEA'); // ^ then e
        QVERIFY(lit("^"));
        QVERIFY(!lit("e"));
        // The blink cycle for a two-key sequence has four steps: first key lit, dark, second key
        // lit, dark, and then the first key again.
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
        // Both images are converted to RGB32 so that a difference in pixel format alone cannot
        // fail the comparison.
        const QImage pictures[2] = {view.NormalPicture().convertToFormat(QImage::Format_RGB32),
                                    view.HighlightedPicture().convertToFormat(QImage::Format_RGB32)};
        const char* names[2] = {"normal.png", "highlighted.png"};
        for (int i = 0; i < 2; ++i) {
            if (qEnvironmentVariableIsSet("TASTINO_WRITE_REFERENCE")) {
                QDir().mkpath(QString(TASTINO_TEST_DATA_DIR "/keyboard58"));
                QVERIFY(pictures[i].save(base + names[i]));
            }
            const QImage reference(base + names[i]);
            // A missing reference fails with its path as the message.
            QVERIFY2(!reference.isNull(), qPrintable(base + names[i]));
            QCOMPARE(pictures[i], reference.convertToFormat(QImage::Format_RGB32));
        }
    }

    void isoSetsTakeTheIsoTables_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("colour");
        QTest::addColumn<int>("mainKeys");
        // The three sets with an extra key beside the left Shift have 59 main keys; the US set has
        // 58.
        QTest::newRow("German plain") << "deutsch-deutschland.set" << false << 59;
        QTest::newRow("Swiss colour") << "deutsch-schweiz.set" << true << 59;
        QTest::newRow("UK plain") << "englisch-grossbritannien.set" << false << 59;
        QTest::newRow("US colour") << "englisch-usa.set" << true << 58;
    }
    void isoSetsTakeTheIsoTables()
    {
        QFETCH(QString, source);
        QFETCH(bool, colour);
        QFETCH(int, mainKeys);
        CViewKeyboardHands view;
        StartShipped(view, source.toStdString(), colour);
        QVERIFY(view.HasPictures());
        QCOMPARE(view.Layout().m_nMainKeyCount, mainKeys);
        // No layout slot may be left unmatched for a shipped set.
        QCOMPARE(view.Layout().m_nBadSlots, 0);
        QCOMPARE(view.NormalPicture().size(), QSize(600, 200));
        // Every key of the main block has its cell.
        for (int i = 0; i < mainKeys; ++i)
            QCOMPARE(view.Keyboard().m_cKeyboard.m_arrKeys[static_cast<size_t>(i)].m_arrPosition.size(), size_t(4));
        if (mainKeys == 59) {
            // Enter reaches into row 3; its notch shows the key left of it, not Enter.
            const int enter = KeyIndexOf(view.Keyboard(), "Enter");
            // Enter spans two 40-pixel rows, from y = 40 to y = 120.
            QCOMPARE(RectOf(view.Keyboard(), enter), (SViewRect{540, 40, 600, 120}));
            view.RenderFull();
            view.SetNextSelection('\n');
            // At x = 575 in the lower row, Enter's own part must be lit. At x = 545, the notch
            // belongs to the key to its left and must stay normal.
            const QPoint lower(view.HorizontalOffset() + 575, 100);
            QCOMPARE(view.Screen().pixel(lower), view.HighlightedPicture().pixel(575, 100));
            const QPoint notch(view.HorizontalOffset() + 545, 100);
            QCOMPARE(view.Screen().pixel(notch), view.NormalPicture().pixel(545, 100));
        }
    }

    void keyLeftOfYTakesShiftAndAltGr_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QList<int>>("fingers");
        // Each row lists the helper key (none, right Shift or AltGr) and the fingers: 0 for the
        // key, then 9 or 5 for the helper.
        QTest::newRow("German <") << "deutsch-deutschland.set" << "<" << "" << QList<int>{0};
        QTest::newRow("German > with the right Shift") << "deutsch-deutschland.set" << ">" << "right" << QList<int>{0, 9};
        QTest::newRow("German | with AltGr") << "deutsch-deutschland.set" << "|" << "altgr" << QList<int>{0, 5};
        QTest::newRow("Swiss backslash with AltGr") << "deutsch-schweiz.set" << "\\" << "altgr" << QList<int>{0, 5};
        QTest::newRow("UK | with the right Shift") << "englisch-grossbritannien.set" << "|" << "right" << QList<int>{0, 9};
    }
    void keyLeftOfYTakesShiftAndAltGr()
    {
        QFETCH(QString, source);
        QFETCH(QString, ch);
        QFETCH(QString, helper);
        QFETCH(QList<int>, fingers);
        CViewKeyboardHands view;
        StartShipped(view, source.toStdString(), false);
        view.RenderFull();
        // The character is one Latin-1 byte taken from the row's string.
        view.SetNextSelection(ch.toLatin1().at(0));
        const SKeyboardInfo& info = view.Keyboard();
        const CDataKeyboard& kb = info.m_cKeyboard;
        // Fixed index of the key left of Y in these ISO layouts. The next check pins its cell at
        // {50,120,90,160}.
        const int key = 42; // the key left of Y (Z): second of row 4
        QCOMPARE(RectOf(info, key), (SViewRect{50, 120, 90, 160}));
        std::vector<SViewRect> expected = {RectOf(info, key)};
        if (!helper.isEmpty())
            expected.push_back(RectOf(info, helper == "right" ? kb.m_nShiftRight : kb.m_nAltRight));
        QVERIFY(view.Selection().m_arrHighlight == expected);
        QCOMPARE(QList<int>(view.Selection().m_arrFingers.begin(), view.Selection().m_arrFingers.end()), fingers);
        QVERIFY(Lit(view, key));
        if (helper == "altgr") {
            // In these sets the right Alt key's label is "AltGr", and the helper must show lit
            // too.
            QCOMPARE(kb.m_arrKeys[static_cast<size_t>(kb.m_nAltRight)].m_strMainChar, std::string("AltGr"));
            QVERIFY(Lit(view, kb.m_nAltRight));
        }
    }

    void deadKeyIsShownStepByStep_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("ch");
        QTest::addColumn<QStringList>("keys");
        // The key shown after a lone acute depends on the desktop: one key name on X11, Space
        // elsewhere.
        const QString acuteSecond = kThisDesktop == EDesktop::X11 ? QString::fromUtf8("\xC2\xB4") : "Space";
        QTest::newRow("German ^: ^ then Space") << "deutsch-deutschland.set" << "^" << QStringList{"^", "Space"};
        QTest::newRow("German é: ´ then e") << "deutsch-deutschland.set" << QString::fromUtf8("é")
                                             << QStringList{QString::fromUtf8("´"), "e"};
        QTest::newRow("German ´ alone") << "deutsch-deutschland.set" << QString::fromUtf8("´")
                                        << QStringList{QString::fromUtf8("´"), acuteSecond};
        QTest::newRow("Swiss Ä: ¨ then Shift+A") << "deutsch-schweiz.set" << QString::fromUtf8("Ä")
                                                  << QStringList{QString::fromUtf8("¨"), "a"};
        QTest::newRow("Swiss ~: AltGr+^ then Space") << "deutsch-schweiz.set" << "~" << QStringList{"^", "Space"};
    }
    void deadKeyIsShownStepByStep()
    {
        QFETCH(QString, source);
        QFETCH(QString, ch);
        QFETCH(QStringList, keys);
        CViewKeyboardHands view;
        StartShipped(view, source.toStdString(), false);
        view.RenderFull();
        const SKeyboardInfo& info = view.Keyboard();
        // The character is passed as the first byte of its code page 1250 form, as the view's
        // selections are.
        view.SetNextSelection(Cp(ch.toUtf8().constData()).at(0));
        // Two rounds check that the sequence starts over after its last key.
        for (int round = 0; round < 2; ++round) {
            for (int step = 0; step < keys.size(); ++step) {
                const int key = KeyIndexOf(info, Cp(keys[step].toUtf8().constData()));
                QVERIFY2(key >= 0, qPrintable(keys[step]));
                QVERIFY2(Lit(view, key), qPrintable(QString("step %1: %2").arg(step).arg(keys[step])));
                // The modulo wraps to the first key at the last step. When the next key is the
                // same key, the not-lit check is skipped.
                const int other = KeyIndexOf(info, Cp(keys[(step + 1) % keys.size()].toUtf8().constData()));
                if (other != key)
                    QVERIFY(!Lit(view, other));
                view.BlinkStep(); // dark phase
                QVERIFY(!Lit(view, key));
                view.BlinkStep(); // the next key of the sequence
            }
        }
    }

    void isoKeypadModeFindsTheKeypad()
    {
        CViewKeyboardHands view;
        StartShipped(view, "deutsch-deutschland.set", true, true);
        QCOMPARE(view.Layout().m_nMainKeyCount, 59);
        view.SetNextSelection('5');
        // The German set has 59 main keys, so the keypad search starts at 59.
        const int keypadFive = KeyIndexOf(view.Keyboard(), "5", 59);
        QVERIFY(keypadFive >= 59);
        QVERIFY(view.Selection().m_arrHighlight == std::vector<SViewRect>{RectOf(view.Keyboard(), keypadFive)});
        // '<' sits only in the main block, so keypad mode finds nothing for it.
        view.SetNextSelection('<');
        QVERIFY(view.Selection().m_arrHighlight.empty());
    }

    void narrowPaneGivesOffsetZero()
    {
        CViewKeyboardHands view;
        Start(view, "standard", false, false);
        // A 300-wide pane is narrower than the 600-wide picture. The offset must be 0 and the
        // screen must take the widget's size.
        view.resize(300, 390);
        view.RenderFull();
        QCOMPARE(view.HorizontalOffset(), 0);
        QCOMPARE(view.Screen().size(), QSize(300, 390));
    }

    // At scale 1 the pane is not kept but composed in the paint; what it paints is the composed
    // pane, lit and dark, as it is where the pane is kept (scaled).
    void paneIsPaintedAsComposed_data()
    {
        QTest::addColumn<bool>("scaled");
        QTest::addColumn<bool>("keypad");
        QTest::newRow("scale 1") << false << false;
        QTest::newRow("scale 1, keypad") << false << true;
        QTest::newRow("scaled") << true << false;
    }
    void paneIsPaintedAsComposed()
    {
        QFETCH(bool, scaled);
        QFETCH(bool, keypad);
        CViewKeyboardHands view;
        Start(view, "standard", true, keypad);
        view.SetScaleToFit(scaled);
        view.resize(1300, 520);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Each character is checked in both blink phases, because BlinkStep runs after every grab.
        for (char ch : {'f', 'A', '5'}) {
            view.SetNextSelection(ch);
            for (int phase = 0; phase < 2; ++phase) {
                const QImage painted = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
                QImage composed = view.Screen();
                // A kept, scaled pane is smooth-scaled to the grabbed size and compared only at
                // two pixels near opposite corners of the 1300x520 widget. At scale 1 the whole
                // grab must equal Screen.
                if (scaled)
                    composed = composed.scaled(painted.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                else
                    QCOMPARE(painted, composed.convertToFormat(QImage::Format_RGB32));
                QCOMPARE(painted.pixel(2, 2), composed.convertToFormat(QImage::Format_RGB32).pixel(2, 2));
                QCOMPARE(painted.pixel(1297, 517), composed.convertToFormat(QImage::Format_RGB32).pixel(1297, 517));
                view.BlinkStep();
            }
        }
        // No bytes are kept for the screen at scale 1. Scaled, the kept pane's bytes equal the
        // Screen image size.
        QCOMPARE(view.ScreenBytes(), scaled ? view.Screen().sizeInBytes() : 0);
    }

    // A refused keystroke: the keys of the character to type flash red for a moment, at scale 1
    // and scaled, whatever the blink phase; the next character ends the flash at once.
    void refusalFlashesTheKeysToType_data()
    {
        QTest::addColumn<bool>("scaled");
        QTest::newRow("scale 1") << false;
        QTest::newRow("scaled") << true;
    }
    void refusalFlashesTheKeysToType()
    {
        QFETCH(bool, scaled);
        CViewKeyboardHands view;
        Start(view, "standard", false, false);
        view.SetScaleToFit(scaled);
        view.resize(scaled ? 1300 : 800, scaled ? 520 : 390);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.SetNextSelection('A'); // the key and a Shift key
        QVERIFY(!view.IsRefusalShown());
        QVERIFY(view.RefusalRects().empty());
        // Counts clearly red pixels (red above 150, green and blue below 90) in a rectangle of a
        // fresh grab. The loops stop at the image edges.
        auto redIn = [&view](const QRect& r) {
            const QImage img = view.grab().toImage();
            int n = 0;
            for (int y = r.top(); y <= r.bottom() && y < img.height(); ++y)
                for (int x = r.left(); x <= r.right() && x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    if (c.red() > 150 && c.green() < 90 && c.blue() < 90)
                        ++n;
                }
            return n;
        };
        view.FlashRefusal();
        QVERIFY(view.IsRefusalShown());
        const std::vector<QRect> flashed = view.RefusalRects();
        // 'A' was selected, so the flash covers its key and a Shift key.
        QCOMPARE(flashed.size(), size_t(2)); // the letter and its Shift key
        auto redInFlashed = [&] {
            int n = 0;
            for (const QRect& r : flashed)
                n += redIn(r);
            return n;
        };
        if (!m_strShots.isEmpty())
            view.grab().save(m_strShots + (scaled ? QStringLiteral("/keyboard_refusal_scaled.png")
                                                  : QStringLiteral("/keyboard_refusal.png")));
        for (int phase = 0; phase < 2; ++phase) {
            // More red pixels than the rectangle is wide are required in both blink phases, so the
            // flash does not depend on the phase.
            for (const QRect& r : flashed)
                QVERIFY2(redIn(r) > r.width(), "the flashed key shows red");
            view.BlinkStep();
        }
        // The flash must end by itself within 5000 ms. QTRY keeps processing events while it
        // waits.
        QTRY_VERIFY_WITH_TIMEOUT(!view.IsRefusalShown(), 5000); // for a moment only
        QCOMPARE(redInFlashed(), 0);
        view.FlashRefusal();
        QVERIFY(redInFlashed() > 0);
        // A new character ends the flash immediately, without waiting for the timeout.
        view.SetNextSelection('b'); // the next character: the flash ends at once
        QVERIFY(!view.IsRefusalShown());
        QCOMPARE(redInFlashed(), 0);
    }

    // The pane composed in the paint shows what a kept pane, changed key by key at each blink,
    // shows: the same sets and selections, once at scale 1 and once scaled by two (where the
    // pane is kept) to the same composed size.
    void composedPaneShowsWhatTheKeptPaneShows_data()
    {
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("colour");
        QTest::addColumn<bool>("keypad");
        QTest::newRow("standard plain") << "standard" << false << false;
        QTest::newRow("standard colour keypad") << "standard" << true << true;
        QTest::newRow("contrast colour") << "contrast" << true << false;
    }
    void composedPaneShowsWhatTheKeptPaneShows()
    {
        QFETCH(QString, set);
        QFETCH(bool, colour);
        QFETCH(bool, keypad);
        CViewKeyboardHands composed, kept;
        Start(composed, set.toStdString(), colour, keypad);
        Start(kept, set.toStdString(), colour, keypad);
        // The composed pane is 40 wider than preferred. The kept view gets double that size, so
        // its scale should come out at exactly 2.
        const QSize size(composed.GetPreferredWidth() + 40, composed.GetPreferredHeight());
        composed.resize(size);
        kept.SetScaleToFit(true);
        kept.resize(size * 2);
        composed.RenderFull();
        kept.RenderFull();
        QCOMPARE(kept.Scale(), 2.0);
        // At scale 1 no screen bytes are kept, while the scaled view keeps its pane. Both Screen
        // images are still at the unscaled size.
        QCOMPARE(composed.ScreenBytes(), 0);
        QVERIFY(kept.ScreenBytes() > 0);
        QCOMPARE(composed.Screen(), kept.Screen());
        // Keypad rows use keypad characters. The other rows mix a finger key, Shift, AltGr, byte
        // 0x80 and others.
        const char* text = keypad ? "5+0," : "fA@j k\x80;";
        for (const char* p = text; *p; ++p) {
            composed.SetNextSelection(*p);
            kept.SetNextSelection(*p);
            // Three comparisons per character cover the lit phase, the dark phase and the lit
            // phase again.
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(composed.Screen(), kept.Screen());
                composed.BlinkStep();
                kept.BlinkStep();
            }
        }
        // Clearing both views must leave them identical as well.
        composed.SetNextSelection(0);
        kept.SetNextSelection(0);
        QCOMPARE(composed.Screen(), kept.Screen());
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
        // Each shipped shot starts a fresh view per colour and per character, and names the file
        // by set, colour and character position.
        struct SShippedShot
        {
            const char* name;
            const char* source;
            const char* chars; // UTF-8
        } shipped[] = {{"de", "deutsch-deutschland.set", "<|#^é"},
                       {"ch", "deutsch-schweiz.set", "<|#^é"},
                       {"at", "deutsch-oesterreich.set", "<"},
                       {"us", "englisch-usa.set", "|"},
                       {"uk", "englisch-grossbritannien.set", "|"}};
        for (const SShippedShot& shot : shipped) {
            const QString chars = QString::fromUtf8(shot.chars);
            for (bool colour : {false, true}) {
                for (int i = 0; i < chars.size(); ++i) {
                    CViewKeyboardHands view;
                    StartShipped(view, shot.source, colour);
                    view.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&view));
                    // One UTF-16 unit is converted to code page 1250, and its first byte is
                    // selected.
                    view.SetNextSelection(Cp(QString(chars[i]).toUtf8().constData()).at(0));
                    view.grab().save(QString("%1/set_%2_%3_%4.png").arg(m_strShots, shot.name,
                                                                        colour ? "colour" : "plain").arg(i));
                }
            }
        }
        for (bool colour : {false, true}) {
            CViewKeyboardHands view;
            // The Swiss set with the contrast pictures, taken with Enter selected.
            StartShipped(view, "deutsch-schweiz.set", colour, false, "contrast");
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            view.SetNextSelection('\n');
            view.grab().save(QString("%1/set_ch_contrast_%2_enter.png").arg(m_strShots, colour ? "colour" : "plain"));
        }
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

// QTEST_MAIN supplies the application and main. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(TestViewKeyboardHands)
#include "tst_viewkeyboardhands.moc"
