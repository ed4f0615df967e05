// Cost of the weakness figures and of a practice text, each as a ratio to one plain pass over
// the same data, measured in the same process in thread CPU time (counter "ratio"):
//   figures: a series of 300 tries of 1,200 characters each; the yardstick reads what the
//            figures read, once and plainly: it counts the characters of every try's expected
//            text into a table of 256 and walks its two maps (milliseconds and wrong keystrokes,
//            kept as ordered maps by the record); "ratio_texts" is the ratio to the text part alone;
//   practice text: the German lesson text as shipped; the generator works on its words, so the
//            yardstick is one plain pass that splits it into words at the series' separators
//            (counting the words and their letters); "ratio_blanks" is the ratio to a mere count
//            of its blanks, which a compiler turns into a few vector instructions per 32 bytes.
#include "data/DataLessonResults.h"
#include "app/WeaknessFigures.h"
#include "data/ConfigSetSource.h"
#include "lessons/LessonGenerator.h"
#include "lessons/LessonText.h"
#include "lessons/PracticeText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace {


const std::filesystem::path kContent = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";

std::string ReadUtf8(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string& GermanSource()
{
    static const std::string text = [] {
        std::vector<std::string> lines;
        std::string error;
        ConvertTextSource(ReadUtf8(kContent / "text" / "0407.txt"), lines, error);
        return JoinSourceLines(lines);
    }();
    return text;
}

const CDataLessons& GermanSeries()
{
    static const CDataLessons series = [] {
        CDataConfigSet set;
        std::string output, error;
        ParseConfigSetSource(ReadUtf8(kContent / "config" / "deutsch-deutschland.set"), set, output, error);
        CDataLessons s;
        CreateLessonSeries({}, set, 1, 0, s);
        s.m_nSelectedLessonIndex = std::min<int32_t>(20, static_cast<int32_t>(s.m_arrDataLessonParameters.size()) - 1);
        return s;
    }();
    return series;
}

// 300 tries of 1,200 characters cut from the source, a wrong keystroke at every 29th place.
const std::vector<CDataLessonResults>& Tries()
{
    static const std::vector<CDataLessonResults> tries = [] {
        std::vector<CDataLessonResults> out(300);
        const std::string& source = GermanSource();
        for (size_t t = 0; t < out.size(); ++t) {
            CDataLessonResults& r = out[t];
            r.m_tmLessonCompleted = CTvkDateTime(2026, 1 + static_cast<int>(t / 28) % 12, 1 + static_cast<int>(t % 28), 10, 0, 0);
            r.m_strOriginalText = source.substr((t * 977) % (source.size() - 1300), 1200);
            r.m_strUserText = r.m_strOriginalText;
            for (size_t i = 0; i < r.m_strOriginalText.size(); ++i) {
                const char ch = r.m_strOriginalText[i];
                r.m_mapAverageCharacterSpeed[ch] += 180 + static_cast<int>(i % 7) * 10;
                if (i % 29 == 0) {
                    r.m_strUserText[i] = 'x';
                    r.m_mapErrorCharacters[ch] += 'x';
                }
            }
        }
        return out;
    }();
    return tries;
}

std::vector<const CDataLessonResults*> TryPointers()
{
    std::vector<const CDataLessonResults*> out;
    for (const CDataLessonResults& r : Tries())
        out.push_back(&r);
    return out;
}

int64_t TextPass(const std::vector<const CDataLessonResults*>& tries)
{
    std::array<int64_t, 256> counts{};
    for (const CDataLessonResults* p : tries)
        for (char ch : p->m_strOriginalText)
            ++counts[static_cast<unsigned char>(ch)];
    return counts[' '] + counts['e'];
}

int64_t PlainPass(const std::vector<const CDataLessonResults*>& tries)
{
    int64_t nSum = TextPass(tries);
    for (const CDataLessonResults* p : tries) {
        for (const auto& [ch, ms] : p->m_mapAverageCharacterSpeed)
            nSum += ms;
        for (const auto& [ch, wrong] : p->m_mapErrorCharacters)
            nSum += static_cast<int64_t>(wrong.size());
    }
    return nSum;
}

// The thread's own CPU time: on a shared machine the wall clock also counts the others' work.
double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

template <class F>
double Seconds(F&& f)
{
    const double start = ThreadSeconds();
    f();
    return ThreadSeconds() - start;
}

void BM_WeaknessFigures(benchmark::State& state)
{
    const std::vector<const CDataLessonResults*> tries = TryPointers();
    const std::string taught = TaughtCharacters(GermanSeries(), GermanSeries().m_nSelectedLessonIndex);
    const StrokeTable strokes = UniformStrokeTable();
    double fYard = 0, fTexts = 0, fWork = 0;
    for (auto _ : state) {
        fYard += Seconds([&] { benchmark::DoNotOptimize(PlainPass(tries)); });
        fTexts += Seconds([&] { benchmark::DoNotOptimize(TextPass(tries)); });
        fWork += Seconds([&] { benchmark::DoNotOptimize(ComputeWeakness(tries, taught, strokes)); });
    }
    state.counters["ratio"] = fWork / fYard;
    state.counters["ratio_texts"] = fWork / fTexts;
    state.counters["figures_ms"] = fWork * 1000.0 / static_cast<double>(state.iterations());
    state.counters["characters"] = static_cast<double>(tries.size() * 1200);
}

// The words of the text and their letters, a word ending where a separator follows a letter.
// Written without a branch per character, so the yardstick is as quick as a plain pass gets.
std::pair<int64_t, int64_t> SplitPass(const std::string& text, const std::array<bool, 256>& separator)
{
    int64_t nWords = 0, nLetters = 0;
    bool bInWord = false;
    for (char ch : text) {
        const bool bSeparator = separator[static_cast<unsigned char>(ch)];
        nWords += bInWord && bSeparator;
        nLetters += !bSeparator;
        bInWord = !bSeparator;
    }
    return {nWords + bInWord, nLetters};
}

void BM_PracticeText(benchmark::State& state)
{
    const std::string& source = GermanSource();
    const CDataLessons& series = GermanSeries();
    const std::string taught = TaughtCharacters(series, series.m_nSelectedLessonIndex);
    const std::string weak = taught.substr(taught.size() > 6 ? taught.size() - 6 : 0, 3);
    std::array<bool, 256> separator{};
    for (char ch : series.m_dataAbcd.m_strWordSeparators + " ")
        separator[static_cast<unsigned char>(ch)] = true;
    std::string text;
    double fYard = 0, fBlanks = 0, fWork = 0;
    uint64_t nSeed = 0;
    for (auto _ : state) {
        fYard += Seconds([&] { benchmark::DoNotOptimize(SplitPass(source, separator)); });
        fBlanks += Seconds([&] { benchmark::DoNotOptimize(std::count(source.begin(), source.end(), ' ')); });
        fWork += Seconds([&] {
            GeneratePracticeLessonText(series, series.m_nSelectedLessonIndex, source, weak, ++nSeed, text);
            benchmark::DoNotOptimize(text.data());
        });
    }
    state.counters["ratio"] = fWork / fYard;
    state.counters["ratio_blanks"] = fWork / fBlanks;
    state.counters["text_ms"] = fWork * 1000.0 / static_cast<double>(state.iterations());
    state.counters["source_chars"] = static_cast<double>(source.size());
    state.counters["text_chars"] = static_cast<double>(text.size());
}

} // namespace

BENCHMARK(BM_WeaknessFigures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PracticeText)->Unit(benchmark::kMicrosecond);
