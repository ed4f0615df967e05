// The typing engine on a 1200-character text: one keystroke, and the live values
// at the end of the text, each beside a plain pass over the same text array.
// The closing lines print both ratios to the pass.

#include "app/TypingEngine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Builds the keyboard that SelectKeyboard receives: the 26 lower-case letters, each with its
// capital as the Shift character and a finger type that cycles 0 to 9 from 'a' (so 'a', 'k' and
// 'u' all get 0), plus a comma on finger 7 with no Shift character.
std::vector<CDataKey> Keyboard()
{
    std::vector<CDataKey> keys;
    for (char ch = 'a'; ch <= 'z'; ++ch) {
        CDataKey key;
        key.m_strMainChar = std::string(1, ch);
        key.m_chShiftChar = static_cast<char>(ch - 'a' + 'A');
        key.m_nFingerType = (ch - 'a') % 10;
        keys.push_back(key);
    }
    CDataKey comma;
    comma.m_strMainChar = ",";
    comma.m_nFingerType = 7;
    keys.push_back(comma);
    return keys;
}

// The ten words and a blank after each give 73 characters per round, so 16 rounds make 1168 and
// the 17th passes 1200 inside "ohne". The cut to 1200 keeps only its 'o', which is then replaced
// by 'x', so the text ends "Finger x".
std::string Text1200()
{
    static const char* const kWords[] = {"Tastatur", "schreiben", "zehn", "Finger", "ohne",
                                         "hinzusehen", "Lektion", "und", "Fehler", "Tempo,"};
    std::string text;
    for (int i = 0; text.size() < 1200; ++i) {
        text += kWords[i % 10];
        text += ' ';
    }
    text.resize(1200);
    text.back() = 'x';
    return text;
}

// A typing engine with the text prepared and typed up to nTyped characters.
struct SFixture
{
    // The clock is declared before the engine because the engine is built with its address, and
    // members are built in the order they are declared.
    CManualTypingClock clock;
    CTypingEngine engine{&clock};
    CDataMainFrame data;

    explicit SFixture(size_t nTyped)
    {
        engine.SelectKeyboard(0, Keyboard(), "", {});
        engine.Initialization(&data, Text1200(), kErrorModeIgnore);
        data.m_bEnded = 0;
        engine.OnFocusGained();
        // Every 25th keystroke (i % 25 == 7) sends '#', which is on no key of Keyboard(); every
        // other one sends the character expected at the current position. The loop also stops at
        // the end of the text if nTyped is larger.
        for (size_t i = 0; i < nTyped && i < data.m_arrTextChars.size(); ++i) {
            clock.Advance(150);
            engine.OnChar(i % 25 == 7 ? '#' : data.m_arrTextChars[data.m_nPosition].m_chChar);
        }
    }
};

void BM_PlainPassOverTheArray(benchmark::State& state)
{
    // The fully typed text is summed field by field; this run is the yardstick that CRatioReporter
    // divides every other run by.
    SFixture f(1200);
    for (auto _ : state) {
        int64_t sum = 0;
        for (const STextChar& tc : f.data.m_arrTextChars)
            sum += tc.m_nStrokes + tc.m_nTime + static_cast<int64_t>(tc.m_arrErrors.size());
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainPassOverTheArray);

void BM_Keystroke(benchmark::State& state)
{
    SFixture f(600);
    const int32_t size = static_cast<int32_t>(f.data.m_arrTextChars.size());
    // The fixture starts halfway through the text, and the position is set back to 1 once it
    // reaches the end, so any iteration count keeps typing correct characters into the text.
    for (auto _ : state) {
        if (f.data.m_nPosition >= size)
            f.data.m_nPosition = 1;
        f.clock.Advance(150);
        SKeystrokeResult r = f.engine.OnChar(f.data.m_arrTextChars[f.data.m_nPosition].m_chChar);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Keystroke);

void BM_GetLiveValuesAtTheEnd(benchmark::State& state)
{
    SFixture f(1200);
    for (auto _ : state) {
        SLiveValues v = f.data.GetLiveValues(120, 5.0, 0);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_GetLiveValuesAtTheEnd);

// Prints the usual table, then each measurement as a multiple of the plain pass.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    // Only runs with iterations are recorded, keyed by name; a later run with the same name
    // overwrites the earlier time.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0)
                m_mapNs[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    // Prints nothing when the plain pass is missing, for example when it was filtered out, or when
    // its time is zero, so no ratio divides by zero.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto pass = m_mapNs.find("BM_PlainPassOverTheArray");
        if (pass == m_mapNs.end() || pass->second <= 0)
            return;
        for (const auto& [name, ns] : m_mapNs)
            if (name != pass->first)
                std::printf("%s / plain pass = %.3f\n", name.c_str(), ns / pass->second);
    }

private:
    std::map<std::string, double> m_mapNs;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
