// The editor view on a 1200-character lesson: the time from a key event to the end of
// the editor's repaint, for a keystroke inside a line and one at a line end, beside the
// repaint of a plain widget of the same size. The closing lines print the ratios (real time, and
// CPU time, which a busy machine's preemptions do not inflate).

#include "app/ui/ViewEditorTT.h"
#include "data/DataKey.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// FindConfigSet ignores the name it is asked for and always answers with index 0 and pointers into
// this host's members. SEditorRig declares the host before the editor, so the host outlives the
// editor that holds those pointers.
class CBenchHost : public IEditorHost
{
public:
    std::vector<CDataKey> m_keys;
    std::string m_chars;
    std::vector<std::string> m_sequences;
    CBenchHost()
    {
        for (char ch = 'a'; ch <= 'z'; ++ch) {
            CDataKey key;
            key.m_strMainChar = std::string(1, ch);
            key.m_chShiftChar = static_cast<char>(ch - 'a' + 'A');
            key.m_nFingerType = (ch - 'a') % 10;
            m_keys.push_back(key);
        }
    }
    bool FindConfigSet(const std::string&, SEditorKeyboard& keyboard) override
    {
        keyboard.m_nIndex = 0;
        keyboard.m_pKeys = &m_keys;
        keyboard.m_pSequenceChars = &m_chars;
        keyboard.m_pSequences = &m_sequences;
        return true;
    }
};

// Unlike the engine benchmark's text, this one is not cut: 72 characters per round, 16 rounds give
// 1152, and the words up to "Lektion " bring it to 1207, ending in a blank.
std::string Text1200()
{
    static const char* const kWords[] = {"Tastatur", "schreiben", "zehn",  "Finger", "ohne",
                                         "hinzusehen", "Lektion", "und", "Fehler", "Tempo"};
    std::string text;
    for (int i = 0; text.size() < 1200; ++i) {
        text += kWords[i % 10];
        text += ' ';
    }
    return text;
}

struct SEditorRig
{
    CBenchHost host;
    CDataMainFrame data;
    // The text member is initialized after the editor is built but before the constructor body
    // runs, so Restart already sees it.
    CViewEditorTT editor;
    std::string text = Text1200();
    SEditorRig()
    {
        editor.SetHost(&host);
        editor.resize(640, 300);
        Restart();
        editor.show();
        // Lets the events of show() be handled before the first full repaint, so each benchmark
        // starts from an editor already painted.
        QCoreApplication::processEvents();
        editor.repaint();
    }
    // Initializes the editor again on the same data and text; the keystroke benchmarks call this
    // to start the text over.
    void Restart()
    {
        SEditorDisplayParameters params;
        params.m_font.setPixelSize(20);
        params.m_nWhenErrorType = kErrorModeIgnore;
        editor.Initialization(&data, text, "bench", params);
        data.m_bEnded = 0;
        editor.EnsureLayout();
    }
    // Sends the key of the next character and repaints what it dirtied.
    void TypeNext()
    {
        const char ch = data.m_arrTextChars[data.m_nPosition].m_chChar;
        // Blanks are sent as Key_Space and every other character as Key_A; the event's text
        // carries the real character.
        QKeyEvent press(QEvent::KeyPress, ch == ' ' ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier,
                        QString(QChar::fromLatin1(ch)));
        QApplication::sendEvent(&editor, &press);
        // Repainting only the rectangle the keystroke marked, synchronously, puts the paint inside
        // the measured time.
        editor.repaint(editor.LastUpdateRect());
    }
};

// Counts paint events, to be sure a repaint really paints.
class CPaintCounter : public QObject
{
public:
    explicit CPaintCounter(int* pnCount) : m_pnCount(pnCount) {}
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++*m_pnCount;
        // Returning false passes the paint event on, so the widget still paints.
        return false;
    }

private:
    int* m_pnCount;
};

// Made on first use, destroyed in main() while the application object still exists.
std::unique_ptr<SEditorRig> g_pRig;

// Built by whichever benchmark first asks for it, so the plain widget also gets the editor's size.
SEditorRig& Rig()
{
    if (!g_pRig)
        g_pRig = std::make_unique<SEditorRig>();
    return *g_pRig;
}

void BM_PlainWidgetRepaint(benchmark::State& state)
{
    QWidget plain;
    plain.resize(Rig().editor.size());
    plain.show();
    QCoreApplication::processEvents();
    int nPaints = 0;
    CPaintCounter counter(&nPaints);
    plain.installEventFilter(&counter);
    for (auto _ : state)
        plain.repaint();
    if (nPaints == 0)
        state.SkipWithError("the plain widget never painted");
}
BENCHMARK(BM_PlainWidgetRepaint);

void BM_FullEditorRepaint(benchmark::State& state)
{
    SEditorRig& rig = Rig();
    for (auto _ : state)
        rig.editor.repaint();
}
BENCHMARK(BM_FullEditorRepaint);

void BM_KeystrokeInsideALine(benchmark::State& state)
{
    SEditorRig& rig = Rig();
    for (auto _ : state) {
        const auto& arr = rig.data.m_arrTextChars;
        // Untimed: within two characters of the end the text starts over (size 1207 and position
        // 1205 restart it), and a line-end character is typed first, so the timed keystroke always
        // lands inside a line.
        if (rig.data.m_nPosition + 2 >= static_cast<int>(arr.size()) || arr[rig.data.m_nPosition].m_nLineEnd == 1) {
            state.PauseTiming();
            if (rig.data.m_nPosition + 2 >= static_cast<int>(arr.size()))
                rig.Restart();
            else
                rig.TypeNext();
            state.ResumeTiming();
        }
        rig.TypeNext();
    }
}
BENCHMARK(BM_KeystrokeInsideALine);

void BM_KeystrokeAtALineEnd(benchmark::State& state)
{
    SEditorRig& rig = Rig();
    bool bFirst = true;
    for (auto _ : state) {
        state.PauseTiming();
        auto& arr = rig.data.m_arrTextChars;
        int nEnd = rig.data.m_nPosition;
        while (nEnd < static_cast<int>(arr.size()) && arr[nEnd].m_nLineEnd != 1)
            ++nEnd;
        // Restarting on the first iteration clears whatever position earlier benchmarks left.
        // After the restart the search from 0 assumes the text has a line end.
        if (bFirst || nEnd + 1 >= static_cast<int>(arr.size())) {
            bFirst = false;
            rig.Restart();
            nEnd = 0;
            while (arr[nEnd].m_nLineEnd != 1)
                ++nEnd;
        }
        while (rig.data.m_nPosition < nEnd)
            rig.TypeNext();
        // The moment between two keys, in which the application's event loop runs.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        rig.TypeNext();
    }
}
BENCHMARK(BM_KeystrokeAtALineEnd);

class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    // Real and CPU times per benchmark name, read by main() after all runs to print the ratios.
    std::map<std::string, double> m_mapNs;
    std::map<std::string, double> m_mapCpuNs;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.iterations > 0) {
                m_mapNs[run.benchmark_name()] = run.GetAdjustedRealTime();
                m_mapCpuNs[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is already set; this has to happen before the
    // QApplication is built.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The rig's widgets are destroyed here, while the local application object still exists.
    g_pRig.reset();
    const auto plain = reporter.m_mapNs.find("BM_PlainWidgetRepaint");
    if (plain != reporter.m_mapNs.end() && plain->second > 0)
        for (const auto& [name, ns] : reporter.m_mapNs)
            if (name != plain->first)
                std::printf("%s / plain widget repaint = %.3f (CPU time %.3f)\n", name.c_str(), ns / plain->second,
                            reporter.m_mapCpuNs[name] / reporter.m_mapCpuNs[plain->first]);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
