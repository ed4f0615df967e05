// The speed graph and the indicators strip with the shipped picture sets.

#include "../shared/SampleKeyboard.h"
#include "../shared/ViewTestFolder.h"
#include "GuiTestHelpers.h"
#include "views/ui/ViewGraphMonitoring.h"
#include "views/ui/ViewKeyboardHands.h"
#include "views/ui/ViewMetronom.h"
#include "views/ui/ViewValuesIndicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <sstream>

// Qt Test fixture whose private slots run as test cases in declaration order; the helpers above
// the slots share one temporary program folder, which holds the picture sets the views read and
// the log file the tests search for expected messages.
class TestViewGraphIndicators : public QObject
{
    Q_OBJECT

    viewtest::CTempProgramFolder* m_pFolder = nullptr;
    // Folder for screenshots, taken from TASTINO_SCREENSHOTS; when it is empty the screenshots
    // test skips itself.
    QString m_strShots;

    // Reads the whole log afresh on each call, so it also sees messages written since the previous
    // call; the callers search it for fragments.
    std::string Log()
    {
        std::ifstream in(m_pFolder->File("log/application.log"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Loads one picture of a set from image/<set>/<name> and converts it to one fixed format
    // before its pixels are compared with the views' images.
    QImage SetImage(const char* set, const char* name)
    {
        return QImage(QString::fromStdString(m_pFolder->File(std::string("image/") + set + "/" + name)))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // Copies the standard set's speed graph into a new set with one line replaced.
    void BrokenGraphSet(const std::string& set, int line, const std::string& text)
    {
        namespace fs = std::filesystem;
        // create_directories does not fail when the folder already exists.
        const fs::path dir = fs::path(m_pFolder->File("image/" + set));
        fs::create_directories(dir);
        std::ifstream in(m_pFolder->File("image/standard/speedgraph.txt"));
        std::ofstream out(dir / "speedgraph.txt");
        std::string current;
        for (int i = 1; std::getline(in, current); ++i)
            out << (i == line ? text : current) << "\n";
        // Only the .png pictures are copied, overwriting existing ones, so the new set keeps all
        // the standard pictures and differs only in speedgraph.txt.
        for (const auto& entry : fs::directory_iterator(m_pFolder->File("image/standard")))
            if (entry.path().extension() == ".png")
                fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::overwrite_existing);
    }

private slots:
    // Created once for the whole run; every test reads the log and the picture sets from it.
    void initTestCase()
    {
        m_pFolder = new viewtest::CTempProgramFolder();
        m_strShots = qEnvironmentVariable("TASTINO_SCREENSHOTS");
    }
    void cleanupTestCase() { delete m_pFolder; }

    void graphStartClearsSamplesAndParametersKeepThem()
    {
        CViewGraphMonitoring graph;
        graph.resize(200, 240);
        graph.StartView("standard");
        // Grabbing forces a paint, and per its comment the first paint reads the set, so IsActive
        // and CellWidth are checked only afterwards.
        graph.grab(); // first paint reads the set
        QVERIFY(graph.IsActive());
        QCOMPARE(graph.CellWidth(), 20);
        graph.SetCurrentValue(70);
        // 45 ticks at speed 70 must leave exactly three samples.
        for (int i = 0; i < 45; ++i)
            graph.Tick();
        QCOMPARE(graph.Samples().m_arrSamples.size(), size_t(3));
        // The chart is at least two cells wider than the widget: 200 + 2 * 20 = 240 pixels.
        QVERIFY(graph.Chart().width() >= graph.width() + 2 * 20);
        // Switching the picture set and repainting must keep the samples gathered so far.
        graph.SetViewParameters("contrast");
        graph.grab();
        QCOMPARE(graph.Samples().m_arrSamples.size(), size_t(3));
        // A new start empties the samples and resets the tick counter to 0.
        graph.StartView("standard");
        QVERIFY(graph.Samples().m_arrSamples.empty());
        QCOMPARE(graph.Samples().m_nTickCounter, 0);
    }

    void graphMarkersUseTheLimit()
    {
        CViewGraphMonitoring graph;
        graph.resize(200, 200);
        graph.StartView("standard");
        graph.grab();
        graph.SetSpeedLimit(50); // the scale runs to 100 strokes per minute
        graph.SetCurrentValue(80);
        // The widget is 200 / 20 = 10 cells wide, so the sample lands in column 8, which starts at
        // x = 8 * 20 = 160; the test reads x = 165.
        graph.Tick(); // one sample at 80, drawn in column 200/20 - 2 = 8
        const QImage above = SetImage("standard", "graph_above.png");
        const QImage chart = graph.Chart();
        QCOMPARE(graph.Samples().ScaleTop(), 100);
        // Centred on its speed's height.
        const int y = 200 - 200 * 80 / 100 - above.height() / 2;
        QCOMPARE(chart.pixel(8 * 20 + 5, y + 5), above.pixel(5, 5));
        // Below the limit the other marker.
        graph.StartView("standard");
        graph.SetSpeedLimit(50);
        graph.SetCurrentValue(30);
        graph.Tick();
        const QImage below = SetImage("standard", "graph_below.png");
        // Speed 30 sits at 200 - 60 = 140, below the limit of 50, so the chart must show the other
        // marker there.
        const int yBelow = 200 - 200 * 30 / 100 - below.height() / 2;
        QCOMPARE(graph.Chart().pixel(8 * 20 + 5, yBelow + 5), below.pixel(5, 5));
    }

    void graphBadSetDeactivates_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("bmp") << 2 << "graph_grid.bmp"
                             << "CViewGraphMonitoring::InitBitmaps Load picture failed. Unknown extension: bmp line: graph_grid.bmp";
        QTest::newRow("colour") << 1 << "255:0:"
                                << "CViewGraphMonitoring::InitBitmaps Format failed in file: ";
        QTest::newRow("missing") << 5 << "nothing.png"
                                 << "CViewGraphMonitoring::InitBitmaps Load picture failed. File: ";
    }
    void graphBadSetDeactivates()
    {
        QFETCH(int, line);
        QFETCH(QString, text);
        QFETCH(QString, logged);
        // Each row gets its own set, such as "broken2", so the rows do not share a folder.
        const std::string set = "broken" + std::to_string(line);
        BrokenGraphSet(set, line, text.toStdString());
        CViewGraphMonitoring graph;
        graph.resize(200, 200);
        graph.StartView(set);
        graph.grab();
        // The failed first paint leaves the view inactive and logs both the specific message and
        // the general one from OnPaint.
        QVERIFY(!graph.IsActive());
        // On failure the whole log is printed as the message.
        QVERIFY2(Log().find(logged.toStdString()) != std::string::npos, Log().c_str());
        QVERIFY(Log().find("CViewGraphMonitoring::OnPaint bitmaps initialization failed") != std::string::npos);
        // An inactive view ignores ticks, so no sample appears.
        graph.Tick(); // inactive: nothing happens
        QVERIFY(graph.Samples().m_arrSamples.empty());
    }

    void indicatorsBeforeTheFirstKeystroke()
    {
        CViewValuesIndicator view;
        view.resize(900, 54);
        view.StartView(-1, 120, 2.5, "standard", STvkLogFont());
        QVERIFY(view.IsActive());
        // Before any change is painted, the time shows zero and both counts show "-/-".
        QCOMPARE(view.ValueTexts(), QStringList({" 00:00:00", " -/-", " -/-"}));
        // A text file with a time limit counts errors and strokes as a lesson does.
        view.StartView(10, 120, 2.5, "standard", STvkLogFont());
        // Starting with 10 instead of -1 still shows the same texts before the first change.
        QCOMPARE(view.ValueTexts(), QStringList({" 00:00:00", " -/-", " -/-"}));
        // Traced from the expected texts: 75 becomes " 00:01:15" (75 seconds), 4 and 1 become "
        // 1/4", and 300 and 12 become " 12/300".
        view.PaintIndicatorChange(60, 20, 75, 4, 1, 300, 12);
        QCOMPARE(view.ValueTexts(), QStringList({" 00:01:15", " 1/4", " 12/300"}));
        // A long text: the value column widens for the larger numbers.
        view.RenderFull();
        // A full render is needed before the value column's width is read; the larger counts 4000
        // and 1234567 must then widen it.
        const int nNarrow = view.ValueColumnRect().width();
        view.PaintIndicatorChange(60, 20, 75, 4000, 1, 1234567, 12);
        view.RenderFull();
        QVERIFY(view.ValueColumnRect().width() > nNarrow);
        // After a restart with -1 the same values give the same texts again.
        view.StartView(-1, 120, 2.5, "standard", STvkLogFont());
        view.PaintIndicatorChange(60, 20, 75, 4, 1, 300, 12);
        QCOMPARE(view.ValueTexts(), QStringList({" 00:01:15", " 1/4", " 12/300"}));
    }

    // The labels of the value column never cover the speed gauge: a strip narrower than the
    // preferred width (a small screen, a scale of 2) shows their short forms, with the full ones
    // in the tooltip; only a strip too narrow even for those shows the values alone.
    void indicatorLabelsGiveWayToTheGauge()
    {
        CViewValuesIndicator view;
        view.StartView(-1, 120, 2.5, "standard", STvkLogFont());
        // The preferred width is known right after StartView; the strip is first sized to exactly
        // that.
        const int nPreferred = view.PreferredWidth();
        QVERIFY(nPreferred > 0);
        view.resize(nPreferred, 54);
        view.RenderFull();
        QVERIFY(view.LabelsShown());
        SaveScreenshot(&view, QStringLiteral("indicators_preferred_width"));
        // At the preferred width the full labels show and there is no tooltip.
        QVERIFY(!view.ShortLabels());
        QVERIFY(view.toolTip().isEmpty());
        // 40 pixels less is enough to switch to the short labels, with the full ones moved into
        // the tooltip.
        view.resize(nPreferred - 40, 54);
        view.RenderFull();
        QVERIFY(view.LabelsShown());
        QVERIFY(view.ShortLabels());
        QCOMPARE(view.ColumnLabels(), QStringList({"Zeit:", "Fehler:", QString::fromUtf8("Anschläge:")}));
        QVERIFY(view.toolTip().contains(QStringLiteral("Fehler - bisher/erlaubt:")));
        SaveScreenshot(&view, QStringLiteral("indicators_narrow"));
        // The short labels end left of the value column and right of the speed gauge.
        const QFontMetrics metrics(ViewFontToQFont(view.LabelFont()));
        // The widest short label, measured in the view's label font, must still end left of the
        // value column while starting right of the speed gauge.
        int nWidest = 0;
        for (const QString& label : view.ColumnLabels())
            nWidest = std::max(nWidest, metrics.horizontalAdvance(label));
        const QRect speed = view.BarStripRect(EGaugeKind::Speed);
        QVERIFY(view.ValueColumnRect().left() - nWidest > speed.right());
        // 400 pixels less leaves no room even for the short labels, so only the values show.
        view.resize(nPreferred - 400, 54);
        view.RenderFull();
        QVERIFY(!view.LabelsShown());
        SaveScreenshot(&view, QStringLiteral("indicators_narrowest"));
    }

    void indicatorBarsAtTheLimit()
    {
        CViewValuesIndicator view;
        view.resize(900, 54);
        view.StartView(-1, 120, 2.5, "standard", STvkLogFont());
        // The first two values, 50 each, sit on one side of the limits: the error gauge must show
        // the in-limit picture and the speed gauge the out-of-limit one; at 51 the two swap. Each
        // check compares row 7 of the gauge, 30 pixels in, with row 7 of the picture.
        view.PaintIndicatorChange(50, 50, 1, 4, 0, 300, 1);
        const QImage within = SetImage("standard", "bar_in_middle.png");
        const QImage outside = SetImage("standard", "bar_out_middle.png");
        const QRect error = view.BarStripRect(EGaugeKind::ErrorRate);
        const QRect speed = view.BarStripRect(EGaugeKind::Speed);
        QCOMPARE(view.Screen().pixel(error.left() + 30, error.top() + 7), within.pixel(0, 7));
        QCOMPARE(view.Screen().pixel(speed.left() + 30, speed.top() + 7), outside.pixel(0, 7));
        view.PaintIndicatorChange(51, 51, 1, 4, 0, 300, 1);
        QCOMPARE(view.Screen().pixel(error.left() + 30, error.top() + 7), outside.pixel(0, 7));
        QCOMPARE(view.Screen().pixel(speed.left() + 30, speed.top() + 7), within.pixel(0, 7));
        // 0 draws no bar: the track of the gauge shows.
        view.PaintIndicatorChange(0, 0, 1, 4, 0, 300, 1);
        // With 0 the pixel matches neither bar picture, because only the gauge's track is drawn.
        QVERIFY(view.Screen().pixel(error.left() + 30, error.top() + 7) != within.pixel(0, 7));
        QVERIFY(view.Screen().pixel(error.left() + 30, error.top() + 7) != outside.pixel(0, 7));
    }

    void indicatorChangeRepaintsOnlyBarsAndValues()
    {
        CViewValuesIndicator view;
        view.resize(900, 54);
        view.StartView(-1, 120, 2.5, "standard", STvkLogFont());
        // copy() makes a deep copy, so this snapshot keeps the first full render whatever later
        // happens to the view's image.
        const QImage before = view.Screen().copy();
        view.PaintIndicatorChange(80, 30, 61, 4, 2, 300, 40);
        const QImage after = view.Screen();
        const QRegion allowed = QRegion(view.BarStripRect(EGaugeKind::ErrorRate)) +
                                view.BarStripRect(EGaugeKind::Speed) + view.ValueColumnRect();
        // Every pixel that changed must lie inside one of the two gauges or the value column; more
        // than 100 changes proves that the call really painted.
        int changed = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y)) {
                    ++changed;
                    QVERIFY2(allowed.contains(QPoint(x, y)), qPrintable(QString("%1,%2").arg(x).arg(y)));
                }
        QVERIFY(changed > 100);
        // The same values composed from scratch look the same.
        view.RenderFull();
        QCOMPARE(view.Screen(), after);
    }

    void indicatorInactiveIsLogged()
    {
        CViewValuesIndicator view;
        // Painting before StartView must be refused and logged.
        view.PaintIndicatorChange(1, 1, 1, 1, 1, 1, 1);
        QVERIFY(Log().find("CViewValuesIndicator::PaintIndicatorChange it is not initialized") != std::string::npos);
        view.resize(300, 54);
        // The set "nowhere" has no pictures, so initialisation fails, both failures are logged and
        // the view stays inactive.
        view.StartView(-1, 100, 1.0, "nowhere", STvkLogFont());
        QVERIFY(!view.IsActive());
        QVERIFY(Log().find("CViewValuesIndicator::InitBitmaps Exception error: ") != std::string::npos);
        QVERIFY(Log().find("CViewValuesIndicator::OnPaint InitBitmaps failed") != std::string::npos);
    }

    void screenshots()
    {
        if (m_strShots.isEmpty())
            QSKIP("set TASTINO_SCREENSHOTS to a folder to write screenshots");
        // Four layouts in all: each of the two sets with colour off and on.
        for (const char* set : {"standard", "contrast"}) {
            for (bool colour : {false, true}) {
                // A lesson in progress: indicators on top, the text pane with the graph beside
                // it, the keyboard with the hands below.
                QWidget window;
                window.resize(1000, 660);
                // The layouts and the widgets belong to the window on the stack, so each pass
                // deletes them when it ends.
                auto* column = new QVBoxLayout(&window);
                column->setContentsMargins(0, 0, 0, 0);
                column->setSpacing(2);
                auto* indicators = new CViewValuesIndicator;
                indicators->setFixedHeight(54);
                column->addWidget(indicators);
                auto* row = new QHBoxLayout;
                auto* editor = new QLabel("Das Wetter ist heute sch\u00f6n. Am Abend gehen wir \u00fcber die Br\u00fccke.");
                editor->setStyleSheet("background: white; font: 19px Arial; padding: 8px");
                editor->setAlignment(Qt::AlignTop | Qt::AlignLeft);
                row->addWidget(editor, 1);
                auto* metronome = new CViewMetronom;
                metronome->setFixedWidth(60);
                row->addWidget(metronome);
                auto* graph = new CViewGraphMonitoring;
                graph->setFixedWidth(200);
                row->addWidget(graph);
                column->addLayout(row, 1);
                auto* keyboard = new CViewKeyboardHands;
                // The lookup ignores the name it is given and always supplies the German sample
                // keyboard.
                keyboard->SetKeyboardLookup([](const std::string&, SKeyboardInfo& out) {
                    out = sample::GermanKeyboard();
                    return true;
                });
                column->addWidget(keyboard);
                window.show();
                // The window must be exposed before the views start, and the keyboard's height is
                // fixed from its preferred height only after StartView.
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                keyboard->StartView(set, true, true, STvkLogFont(), "deutsch", colour, false, true);
                keyboard->setFixedHeight(keyboard->GetPreferredHeight());
                indicators->StartView(-1, 120, 2.5, set, STvkLogFont());
                graph->StartView(set);
                QCoreApplication::processEvents();
                // Eleven speeds held for 20 ticks each, 220 ticks in all, give the graph a rising
                // curve.
                const int values[] = {20, 35, 45, 52, 60, 58, 66, 48, 71, 75, 80};
                for (int v : values) {
                    graph->SetCurrentValue(v);
                    for (int t = 0; t < 20; ++t)
                        graph->Tick();
                }
                indicators->PaintIndicatorChange(75, 38, 134, 6, 2, 420, 187);
                // These two debug images carry only the set in their names, so the colour pass
                // overwrites the plain one.
                indicators->Screen().save(m_strShots + QString("/dbg_screen_%1.png").arg(set));
                indicators->grab().save(m_strShots + QString("/dbg_grab_%1.png").arg(set));
                keyboard->SetNextSelection('S');
                QCoreApplication::processEvents();
                // Saved as lesson_<set>_colour.png or lesson_<set>_plain.png.
                window.grab().save(m_strShots + QString("/lesson_%1_%2.png").arg(set).arg(colour ? "colour" : "plain"));
                // A second change with other speeds and errors; the strip is saved as
                // indicators_<set>_outside.png.
                indicators->PaintIndicatorChange(45, 62, 134, 6, 5, 420, 187);
                indicators->grab().save(m_strShots + QString("/indicators_%1_outside.png").arg(set));
            }
        }
    }
};

// QTEST_MAIN creates the application and runs the slots; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestViewGraphIndicators)
#include "tst_viewgraphindicators.moc"
