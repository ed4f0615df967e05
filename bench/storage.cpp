// Save and load of a large student record (300 tries of 1200 characters), measured beside
// zlib alone and expat alone on the same bytes, so the ratios show what the record code adds.
// The closing lines print them: save / compress, load / (uncompress + parse), each from the
// medians of the CPU times of all repetitions of this run.
#include "common/ProgramPath.h"
#include "data/DataLessonResultsXml.h"
#include "data/DataUserInfo.h"
#include "store/CodedFile.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <zlib.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Builds one student with a single series of 30 lessons, each holding 10 tries of 1200 characters
// (300 tries in all). The seed is fixed, so every run builds the same record and the same bytes.
CDataUserInfo MakeStudent()
{
    CDataUserInfo u;
    u.m_strUserName = "bench";
    u.m_tmAccountCreation = CTvkDateTime(2006, 3, 2, 9, 5, 7);
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz \xE4\xF6\xFC\xDF,.";
    CDataLessons series;
    series.m_strLessonsName = "Deutsch - Standard";
    unsigned seed = 7;
    for (int lesson = 0; lesson < 30; ++lesson) {
        CDataLessonParameters p;
        p.m_nLessonNumber = lesson + 1;
        p.m_strLessonDescription = "Linker Zeigefinger f.\r\nRechter Zeigefinger j.\r\n";
        p.m_arrstrNewCharacters = {"f", "j"};
        series.m_arrDataLessonParameters.push_back(p);
        CDataOneLessonResults summary;
        for (int t = 0; t < 10; ++t) {
            CDataLessonResults r;
            for (int i = 0; i < 1200; ++i) {
                // Linear congruential step with unsigned wraparound. The character is taken from
                // bits 16 and up and the error decision from bits 8 and up, so the two vary apart
                // from each other.
                seed = seed * 1103515245u + 12345u;
                // Every 60th character (i = 59, 119, ...) is a line break, giving 20 lines of 60
                // per try.
                char c = (i % 60 == 59) ? '\n' : alphabet[(seed >> 16) % alphabet.size()];
                r.m_strOriginalText += c;
                // About one typed character in 50 becomes 'x', whenever (seed >> 8) % 50 is 0. The
                // same test below records that error under the expected character.
                r.m_strUserText += (seed >> 8) % 50 == 0 ? 'x' : c;
                r.m_mapAverageCharacterSpeed[c] += 200;
                if ((seed >> 8) % 50 == 0)
                    r.m_mapErrorCharacters[c] += 'x';
            }
            r.m_tmLessonCompleted = CTvkDateTime(2006, 3, 2, 10, 0, t);
            summary.AddTry(r, lesson, true, true);
        }
        // The lesson's summary goes at the same index as the lesson's parameters pushed above.
        series.m_arrDataOneLessonResults.push_back(summary);
    }
    u.m_arrDataLessons.push_back(series);
    return u;
}

struct SFixture
{
    // Built by MakeStudent before the constructor body runs. The body derives every byte form from
    // it.
    CDataUserInfo m_user = MakeStudent();
    std::string m_strXml;
    std::string m_strText; // the container's text: the XML line and its CR LF
    std::vector<unsigned char> m_arrFile;
    std::vector<unsigned char> m_arrCompressed;

    // Derives, in order, the XML, the container text, the file bytes and the bare compressed
    // stream. Mismatches only warn on stderr, so the benchmarks still run.
    SFixture()
    {
        SetProgramFolder("/nonexistent-tastino-bench/");
        WriteXml(m_user, m_strXml);
        CData_tvkCoding c;
        c.AddLine(m_strXml);
        m_strText = c.JoinedText();
        c.SaveToBytes(m_arrFile);
        std::vector<unsigned char> streamed;
        // BM_StudentSave times WriteRecordBytes, so this checks that it yields the very file
        // BM_StudentLoad reads.
        if (!WriteRecordBytes(m_user, streamed) || streamed != m_arrFile)
            std::fprintf(stderr, "bench_storage: the record's streamed bytes differ from the container's\n");
        std::fprintf(stderr, "bench_storage: text %zu bytes, file %zu bytes\n", m_strText.size(), m_arrFile.size());
        // Drops the file's first 8 bytes and applies Scramble to the rest. The check below expects
        // the result to equal compress2's output at level 1, which BM_ZlibUncompressAlone then
        // inflates.
        m_arrCompressed.assign(m_arrFile.begin() + 8, m_arrFile.end());
        CData_tvkCoding::Scramble(m_arrCompressed.data(), m_arrCompressed.size());
        // The container's stream is the one compress2 makes of the joined text.
        std::vector<unsigned char> plain(compressBound(m_strText.size()));
        uLongf n = plain.size();
        // Level 1, as in BM_ZlibCompressAlone.
        compress2(plain.data(), &n, reinterpret_cast<const Bytef*>(m_strText.data()), m_strText.size(), 1);
        if (n != m_arrCompressed.size() || std::memcmp(plain.data(), m_arrCompressed.data(), n) != 0)
            std::fprintf(stderr, "bench_storage: the saved stream differs from compress2's\n");
    }
};

// The function-local static builds the fixture once, on the first benchmark that runs, outside
// every timed loop.
const SFixture& Fixture()
{
    static SFixture f;
    return f;
}

void BM_StudentSave(benchmark::State& state)
{
    const SFixture& f = Fixture();
    for (auto _ : state) {
        // A fresh vector each iteration, so the timed save includes its allocations.
        std::vector<unsigned char> bytes;
        WriteRecordBytes(f.m_user, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    // All five benchmarks count the joined text's size, so their throughputs share one base.
    state.SetBytesProcessed(state.iterations() * f.m_strText.size());
}

void BM_StudentLoad(benchmark::State& state)
{
    const SFixture& f = Fixture();
    for (auto _ : state) {
        // Load is timed as container decoding plus parsing into a fresh CDataUserInfo.
        CData_tvkCoding c;
        c.LoadFromBytes(f.m_arrFile.data(), f.m_arrFile.size(), kRecordReadLimits.m_bound);
        CDataUserInfo u;
        bool ok = u.LoadDataFromLines(c);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(state.iterations() * f.m_strText.size());
}

void BM_ZlibCompressAlone(benchmark::State& state)
{
    const SFixture& f = Fixture();
    // 1.2 times the text plus 200 bytes is larger than compressBound for any size, so compress2
    // has room for its output.
    std::vector<unsigned char> out(f.m_strText.size() * 12 / 10 + 200);
    for (auto _ : state) {
        uLongf n = out.size();
        compress2(out.data(), &n, reinterpret_cast<const Bytef*>(f.m_strText.data()),
                  f.m_strText.size(), 1);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * f.m_strText.size());
}

void BM_ZlibUncompressAlone(benchmark::State& state)
{
    const SFixture& f = Fixture();
    // The plain size is known from the fixture; 16 bytes of slack are enough.
    std::vector<unsigned char> out(f.m_strText.size() + 16);
    for (auto _ : state) {
        uLongf n = out.size();
        uncompress(out.data(), &n, f.m_arrCompressed.data(), f.m_arrCompressed.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * f.m_strText.size());
}

// Empty handlers keep expat to tokenizing alone, with nothing built.
void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL NoEnd(void*, const XML_Char*) {}
void XMLCALL NoText(void*, const XML_Char*, int) {}

void BM_ExpatAlone(benchmark::State& state)
{
    const SFixture& f = Fixture();
    for (auto _ : state) {
        XML_Parser p = XML_ParserCreate(nullptr);
        XML_SetElementHandler(p, NoStart, NoEnd);
        XML_SetCharacterDataHandler(p, NoText);
        XML_Parse(p, f.m_strXml.data(), static_cast<int>(f.m_strXml.size()), 0);
        XML_ParserFree(p);
    }
    state.SetBytesProcessed(state.iterations() * f.m_strText.size());
}

// Collects per-repetition CPU times and the library's median aggregates while still printing the
// usual console table.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, std::vector<double>> m_mapCpuNs;
    std::map<std::string, double> m_mapMedianNs; // from the repetitions' aggregates
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Runs without iterations add no sample.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_mapCpuNs[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_mapMedianNs[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Prefers the library's median aggregate; otherwise takes the median of the collected times
    // (3, 1, 2 gives 2; 4, 1, 3, 2 gives 2.5). Returns 0 when the name never ran.
    double Median(const std::string& name) const
    {
        if (auto m = m_mapMedianNs.find(name); m != m_mapMedianNs.end())
            return m->second;
        auto it = m_mapCpuNs.find(name);
        if (it == m_mapCpuNs.end() || it->second.empty())
            return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
};

} // namespace

BENCHMARK(BM_StudentSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompressAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StudentLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompressAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double save = reporter.Median("BM_StudentSave"), zip = reporter.Median("BM_ZlibCompressAlone");
    // The floor for a load is the two library steps it cannot avoid, summed: inflate plus parse.
    const double load = reporter.Median("BM_StudentLoad"),
                 floor = reporter.Median("BM_ZlibUncompressAlone") + reporter.Median("BM_ExpatAlone");
    // A ratio prints only when both sides ran, so a filter that leaves one out prints nothing and
    // no division by 0 occurs.
    if (save > 0 && zip > 0)
        std::printf("record save / zlib compress = %.2f (CPU time, goal at most 1.5)\n", save / zip);
    if (load > 0 && floor > 0)
        std::printf("record load / (zlib uncompress + expat) = %.2f (CPU time, goal at most 1.5)\n", load / floor);
    // Flushes the ratio lines so they follow the reporter's table.
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
