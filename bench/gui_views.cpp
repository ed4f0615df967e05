// Cost of the keyboard view's blink step and of the indicators' PaintIndicatorChange, each
// beside a full repaint of the same view (the yardstick), with the shipped picture set. A
// repaint is the view's pictures made anew and the whole view painted: at scale 1 the keyboard
// composes its pane in the paint, so a step that is not painted would measure nothing.
// Run from the build folder: ./bench/bench_gui_views

#include "../tests/shared/SampleKeyboard.h"
#include "common/ProgramPath.h"
#include "views/ui/ViewKeyboardHands.h"
#include "views/ui/ViewValuesIndicator.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <QImage>
#include <QWidget>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_gui_views";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The picture sets of the program folder next to the bench folder.
        SetProgramFolder(GetProgramFolder() + "../Tastino/");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Makes sure the application exists before any widget member is built.
struct SAppFirst
{
    SAppFirst() { App(); }
};

struct SKeyboardFixture : SAppFirst
{
    CViewKeyboardHands view;
    SKeyboardFixture()
    {
        view.SetKeyboardLookup([](const std::string&, SKeyboardInfo& out) {
            out = sample::GermanKeyboard();
            return true;
        });
        view.resize(800, 390);
        view.StartView("standard", true, true, STvkLogFont(), "deutsch", false, false, true);
        view.RenderFull();
        view.SetNextSelection('A'); // a key, Shift and two fingers blink
    }
};

struct SIndicatorFixture : SAppFirst
{
    CViewValuesIndicator view;
    SIndicatorFixture()
    {
        view.resize(1000, 54);
        view.StartView(-1, 120, 2.5, "standard", STvkLogFont());
        view.RenderFull();
    }
};

// One blink of the lit keys and fingers, painted as the screen gets it.
void BM_KeyboardBlinkStep(benchmark::State& state)
{
    SKeyboardFixture f;
    if (!f.view.HasPictures())
        state.SkipWithError("picture set not found");
    QImage screen(f.view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        f.view.BlinkStep();
        f.view.render(&screen);
    }
}

void BM_KeyboardFullRepaint(benchmark::State& state)
{
    SKeyboardFixture f;
    QImage screen(f.view.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        f.view.RenderFull();
        f.view.render(&screen);
    }
}

// What a keystroke costs the student's screen: the next key selected and the whole view
// painted (its paint event, into a picture of the screen's format), beside a plain widget of
// the same size painted the same way.
void BM_KeyboardKeystrokePainted(benchmark::State& state)
{
    SKeyboardFixture f;
    QImage screen(f.view.size(), QImage::Format_RGB32);
    const char keys[] = "AsdfJkl";
    int n = 0;
    for (auto _ : state) {
        f.view.SetNextSelection(keys[n++ % 7]);
        f.view.render(&screen);
    }
}

void BM_PlainWidgetPainted(benchmark::State& state)
{
    App();
    QWidget plain;
    plain.resize(800, 390);
    QImage screen(plain.size(), QImage::Format_RGB32);
    for (auto _ : state)
        plain.render(&screen);
}

void BM_IndicatorChange(benchmark::State& state)
{
    SIndicatorFixture f;
    if (!f.view.IsActive())
        state.SkipWithError("picture set not found");
    int n = 0;
    for (auto _ : state) {
        ++n;
        f.view.PaintIndicatorChange(n % 100, (n * 7) % 100, n, 6, n % 6, 420, n % 420);
    }
}

void BM_IndicatorFullRepaint(benchmark::State& state)
{
    SIndicatorFixture f;
    for (auto _ : state)
        f.view.RenderFull();
}

BENCHMARK(BM_KeyboardBlinkStep);
BENCHMARK(BM_KeyboardFullRepaint);
BENCHMARK(BM_KeyboardKeystrokePainted);
BENCHMARK(BM_PlainWidgetPainted);
BENCHMARK(BM_IndicatorChange);
BENCHMARK(BM_IndicatorFullRepaint);

} // namespace
