// The teacher's overview of a class of 1,000 students with 300 tries each, measured beside
// reading as many small files (the yardstick: the least any overview that opens one file per
// student can do), and one student opened beside the least any reader of that record can do:
// inflate its stored text and run the XML parser over it (the floor of bench_storage).
// The class is generated once into a temporary folder (TASTINO_BENCH_CLASS_DIR keeps it).
// Figures on the shared 2-core machine: the overview 47 ms on one thread, 2.1 x the yardstick
// (1.8 x on both cores); one student (77 kB record) opened in 30 ms; the same class without
// summaries (1,000 whole records, both cores) 17.6 s. With the summaries checked against their
// record's owner and, where the time is not the same to the nanosecond, the end of the record
// (machine loaded by other builds): the overview 68 to 71 ms on one thread as before, 2.6 to 3.2 x
// the yardstick; the class with its record times in SMB's 100 ns steps 1.35 x the class as
// written, in FAT's 2 s steps 1.5 x (one small read more per student), every row from its summary.
#include "../tests/shared/ClassroomFixtures.h"

#include "classroom/ClassTable.h"
#include "classroom/StudentFigures.h"
#include "store/DataFolder.h"
#include "common/ProgramPath.h"
#include "store/DataFiles.h"
#include "store/DataStore.h"

#include "store/CodedFile.h"

#include <benchmark/benchmark.h>
#include <expat.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kStudents = 1000;
constexpr int kTries = 300;

struct SClass
{
    fs::path m_dir;
    std::string m_strStudents;
    std::vector<std::string> m_arrSmallFiles;
    std::string m_strOneRecord;

    SClass()
    {
        const char* keep = std::getenv("TASTINO_BENCH_CLASS_DIR");
        m_dir = keep ? fs::path(keep) : fs::temp_directory_path() / ("tastino_bench_class_" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "students");
        fs::create_directories(m_dir / "log");
        fs::create_directories(m_dir / "small");
        SetProgramFolder(m_dir.string());
        m_strStudents = (m_dir / "students").string();
        const bool bReady = fs::exists(m_dir / "ready");
        CDataUserInfo student = classroom_fixtures::MakeClassStudent(0, kTries);
        for (int i = 0; i < kStudents; ++i) {
            if (!bReady) {
                // Same tries, a student of its own: name, file, summary.
                char name[16];
                std::snprintf(name, sizeof name, "s%04d", i);
                student.m_strUserName = name;
                student.m_strLastName = std::to_string(i);
                student.m_tmAccountCreation = CTvkDateTime(2026, 9, 1, 8, i / 60 % 60, i % 60);
                student.m_strFileName.clear();
                student.SaveData();
                std::ofstream((m_dir / "small" / (std::to_string(i) + ".txt")).string())
                    << std::string(420, 'x'); // about a summary's size
            }
            m_arrSmallFiles.push_back((m_dir / "small" / (std::to_string(i) + ".txt")).string());
        }
        std::ofstream((m_dir / "ready").string()) << "1";
        m_strOneRecord = (m_dir / "students" / FileNameToSystem(student.m_strFileName.empty()
                                                                     ? student.MakeFileName()
                                                                     : student.m_strFileName))
                             .string();
    }
    ~SClass()
    {
        if (!std::getenv("TASTINO_BENCH_CLASS_DIR"))
            fs::remove_all(m_dir);
    }
};

SClass& Class()
{
    static SClass c;
    return c;
}

// The floor of opening a record: its stored text inflated and its XML parsed with handlers
// that do nothing. Made once from the record, as bench_storage makes its floors.
struct SRecordFloor
{
    std::vector<unsigned char> m_arrCompressed;
    std::string m_strXml;
    size_t m_nText = 0;

    explicit SRecordFloor(const std::string& strRecord)
    {
        CData_tvkCoding coding;
        CDataStore store;
        ReadCodedFile(store, strRecord, kRecordReadLimits, coding);
        const std::string text = coding.JoinedText();
        m_nText = text.size();
        m_strXml = text;
        uLongf n = compressBound(text.size());
        m_arrCompressed.resize(n);
        compress2(m_arrCompressed.data(), &n, reinterpret_cast<const Bytef*>(text.data()), text.size(), 1);
        m_arrCompressed.resize(n);
    }

    static void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
    static void XMLCALL NoEnd(void*, const XML_Char*) {}
    static void XMLCALL NoText(void*, const XML_Char*, int) {}

    void Run() const
    {
        std::vector<unsigned char> out(m_nText + 16);
        uLongf n = out.size();
        uncompress(out.data(), &n, m_arrCompressed.data(), m_arrCompressed.size());
        benchmark::DoNotOptimize(out.data());
        XML_Parser p = XML_ParserCreate(nullptr);
        XML_SetElementHandler(p, NoStart, NoEnd);
        XML_SetCharacterDataHandler(p, NoText);
        XML_Parse(p, m_strXml.data(), static_cast<int>(m_strXml.size()), 1);
        XML_ParserFree(p);
    }
};

size_t ReadWhole(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buffer[65536];
    size_t total = 0;
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        total += static_cast<size_t>(n);
    ::close(fd);
    return total;
}

double SecondsOf(const std::function<void()>& fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The overview's reading of the whole class, on one thread and on all cores, each iteration
// beside the yardstick.
void BM_ClassOverview(benchmark::State& state)
{
    SClass& c = Class();
    CDataStore store;
    const int nThreads = static_cast<int>(state.range(0));
    double fOverview = 0, fYardstick = 0;
    size_t nRows = 0;
    for (auto _ : state) {
        fOverview += SecondsOf([&] { nRows = ReadClass(store, c.m_strStudents, nThreads).size(); });
        state.PauseTiming();
        fYardstick += SecondsOf([&] {
            size_t n = 0;
            for (const std::string& f : c.m_arrSmallFiles)
                n += ReadWhole(f);
            benchmark::DoNotOptimize(n);
        });
        state.ResumeTiming();
    }
    state.counters["students"] = static_cast<double>(nRows);
    state.counters["ratio_to_small_files"] = fOverview / fYardstick;
}
BENCHMARK(BM_ClassOverview)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// One student opened: the record read whole, the chart's points, the per-character figures and
// the list of tries; beside the floor of reading that record (inflate and parse alone).
void BM_OpenOneStudent(benchmark::State& state)
{
    SClass& c = Class();
    const SRecordFloor floor(c.m_strOneRecord);
    CDataStore store;
    double fOpen = 0, fYardstick = 0;
    for (auto _ : state) {
        fOpen += SecondsOf([&] {
            CDataUserInfo user;
            ReadStudentRecord(store, c.m_strOneRecord, user);
            std::vector<SProgressPoint> points;
            CurrentSeriesProgress(user, points);
            benchmark::DoNotOptimize(StudentCharacterFigures(user).size());
            benchmark::DoNotOptimize(StudentTryList(user).size());
            benchmark::DoNotOptimize(points.size());
        });
        state.PauseTiming();
        fYardstick += SecondsOf([&] { floor.Run(); });
        state.ResumeTiming();
    }
    state.counters["ratio_to_inflate_and_parse"] = fOpen / fYardstick;
    state.counters["record_kB"] = static_cast<double>(fs::file_size(c.m_strOneRecord)) / 1024.0;
}
BENCHMARK(BM_OpenOneStudent)->Unit(benchmark::kMillisecond)->UseRealTime();

// A class copied onto a share keeps its records' times in the share's steps (SMB 100 ns, FAT
// 2 s), no longer to the nanosecond its summaries were tagged with: opened beside the same class
// as written (both on one thread). Near 1 while the summaries still count (the end of each record
// is read to check them); reading every record whole would make it some hundred times.
void BM_ClassCopiedOntoAShare(benchmark::State& state)
{
    SClass& c = Class();
    CDataStore store;
    const long nStepNs = static_cast<long>(state.range(0));
    std::vector<std::pair<std::string, timespec>> records;
    for (const auto& e : fs::directory_iterator(c.m_strStudents))
        if (e.path().extension() == ".student_a") {
            struct stat st {};
            ::stat(e.path().c_str(), &st);
            records.emplace_back(e.path().string(), st.st_mtim);
        }
    auto setTimes = [&](bool bCoarse) {
        for (const auto& [path, written] : records) {
            timespec times[2] = {written, written};
            if (bCoarse && nStepNs >= 1000000000L) {
                times[1].tv_sec -= times[1].tv_sec % (nStepNs / 1000000000L);
                times[1].tv_nsec = 0;
            } else if (bCoarse) {
                times[1].tv_nsec -= times[1].tv_nsec % nStepNs;
            }
            ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        }
    };
    double fCopied = 0, fWritten = 0;
    size_t nFromSummary = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setTimes(false);
        fWritten += SecondsOf([&] { benchmark::DoNotOptimize(ReadClass(store, c.m_strStudents, 1).size()); });
        setTimes(true);
        state.ResumeTiming();
        fCopied += SecondsOf([&] {
            nFromSummary = 0;
            for (const SClassRow& row : ReadClass(store, c.m_strStudents, 1))
                nFromSummary += row.m_bFromSummary ? 1 : 0;
        });
    }
    setTimes(false);
    state.counters["from_summary"] = static_cast<double>(nFromSummary);
    state.counters["ratio_to_written"] = fCopied / fWritten;
}
BENCHMARK(BM_ClassCopiedOntoAShare)->Arg(100)->Arg(2000000000L)->Unit(benchmark::kMillisecond)->UseRealTime();

// Without summaries (records of an older program): every record read whole, on all cores.
void BM_ClassOverviewWithoutSummaries(benchmark::State& state)
{
    SClass& c = Class();
    CDataStore store;
    const fs::path hidden = c.m_dir / "hidden";
    fs::create_directories(hidden);
    for (const auto& e : fs::directory_iterator(c.m_strStudents))
        if (e.path().extension() == ".summary")
            fs::rename(e.path(), hidden / e.path().filename());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadClass(store, c.m_strStudents, 0).size());
    for (const auto& e : fs::directory_iterator(hidden))
        fs::rename(e.path(), fs::path(c.m_strStudents) / e.path().filename());
}
BENCHMARK(BM_ClassOverviewWithoutSummaries)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
