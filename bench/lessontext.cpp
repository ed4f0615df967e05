// Cost of one lesson text against the size of the source text: the German source as shipped,
// repeated 4 and 16 times. The yardstick is one plain pass over the same source (counting the
// blanks), so the ratio shows how many source walks one lesson text costs.
#include "data/ConfigSetSource.h"
#include "lessons/LessonGenerator.h"
#include "lessons/LessonText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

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

std::string Repeated(int64_t n)
{
    std::string out;
    for (int64_t i = 0; i < n; ++i)
        out += GermanSource();
    return out;
}

const CDataLessons& GermanSeries()
{
    static const CDataLessons series = [] {
        CDataConfigSet set;
        std::string output, error;
        ParseConfigSetSource(ReadUtf8(kContent / "config" / "deutsch-deutschland.set"), set, output, error);
        CDataLessons s;
        CreateLessonSeries({}, set, 1, 1, s);
        return s;
    }();
    return series;
}

void BM_Yardstick_SourcePass(benchmark::State& state)
{
    const std::string source = Repeated(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(std::count(source.begin(), source.end(), ' '));
    state.counters["source_chars"] = static_cast<double>(source.size());
}

void LessonText(benchmark::State& state, int32_t nLesson)
{
    const std::string source = Repeated(state.range(0));
    const CDataLessons& series = GermanSeries();
    std::string text;
    for (auto _ : state) {
        TvkRandRestart();
        const bool ok = GenerateLessonText(series, nLesson, source, text);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["source_chars"] = static_cast<double>(source.size());
    state.counters["text_chars"] = static_cast<double>(text.size());
}

// Lesson 6 (f j Space d k s l a): few words qualify, so every search walks the whole source.
void BM_LessonText_Early(benchmark::State& state)
{
    LessonText(state, 5);
}

// Lesson 40: most words qualify, so the searches stop once their totals are reached.
void BM_LessonText_Late(benchmark::State& state)
{
    LessonText(state, 39);
}

} // namespace

BENCHMARK(BM_Yardstick_SourcePass)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LessonText_Early)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LessonText_Late)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
