// Start-up benchmark: how long the tutor takes from its start until the log-in wizard is mapped on
// the X server, and how much memory is resident then and 3 s later (resident and proportional
// set), each against a yardstick (a bare Qt Widgets window built with the project) started in turn
// on the same X server. "lesson" goes on past the wizard with key presses through XTest into a
// lesson with key sounds and the metronome on and reads the memory while it types.
//
// Every repetition copies the program folder, makes a fresh home folder and starts the yardstick
// and the tutor one after the other; "first" starts with an empty student folder and a new home,
// "second" with one student and a home that has seen one start already. The wizard is the first
// mapped top-level window that is transient for another (the main frame); the yardstick's window is
// its first mapped top-level window. After the measurement the tutor gets SIGTERM, and the time
// it takes to end is reported too.
//
//   bench_startup [--tastino=DIR] [--yardstick=FILE] [--display=:N] [--runs=N] [--sound-device=PCM]
//                 [--steady-ms=N] [benchmark flags]
//
// The tutor opens ALSA's default device unless --sound-device names another PCM ("null" plays
// into nothing, for a machine without sound). --smaps=FILE keeps the tutor's /proc/PID/smaps of
// the last steady measurement at the wizard (and FILE.lesson of the last one in a lesson), to see
// what is resident there.
//
// Without --display, $DISPLAY is used when set, else a private Xvfb is started.

#include "../../tests/shared/ClassroomFixtures.h"

#include "common/ProgramPath.h"
#include "data/DataConfigSet.h"
#include "data/DataUserInfo.h"
#include "lessons/LessonGenerator.h"
#include "lessons/LessonSelectionRules.h"
#include "store/DataFiles.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct SOptions
{
    std::string strTastinoDir = TASTINO_BENCH_PROGRAM_DIR;
    std::string strYardstick = TASTINO_BENCH_YARDSTICK;
    std::string strDisplay;
    std::string strSoundDevice; // TASTINO_SOUND_DEVICE for the tutor; none by default
    std::string strSmapsFile;   // where to copy the tutor's /proc/PID/smaps at the measurement
    int nRuns = 5;
    int nSteadyMs = 3000; // how long after the window the steady memory is read
};
SOptions g_options;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A field of /proc/PID/smaps_rollup (kB there) in MB, 0 when it cannot be read.
double RollupMb(pid_t pid, const char* pszField)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    const size_t n = std::strlen(pszField);
    while (std::getline(in, line))
        if (line.compare(0, n, pszField) == 0)
            return std::atof(line.c_str() + n) / 1024.0;
    return 0;
}

// Resident memory of a process in MB, 0 when it cannot be read.
double ResidentMb(pid_t pid)
{
    return RollupMb(pid, "Rss:");
}

// Proportional set size of a process in MB (pages of shared libraries divided among their users).
double ProportionalMb(pid_t pid)
{
    return RollupMb(pid, "Pss:");
}

int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// A private Xvfb, ended with the benchmark.
class CXServer
{
public:
    bool Start()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buffer[32] = {};
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer - 1);
        ::close(fds[0]);
        if (n <= 0)
            return false;
        m_strDisplay = ":" + std::to_string(std::atoi(buffer));
        return true;
    }
    ~CXServer()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& Name() const { return m_strDisplay; }

private:
    pid_t m_pid = -1;
    std::string m_strDisplay;
};

// Watches the top-level windows of the X server being mapped.
class CMapWatch
{
public:
    bool Open(const std::string& strDisplay)
    {
        for (int i = 0; i < 100 && !m_pDisplay; ++i) {
            m_pDisplay = XOpenDisplay(strDisplay.c_str());
            if (!m_pDisplay)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!m_pDisplay)
            return false;
        XSetErrorHandler(IgnoreXErrors);
        XSelectInput(m_pDisplay, DefaultRootWindow(m_pDisplay), SubstructureNotifyMask);
        XSync(m_pDisplay, True);
        return true;
    }
    ~CMapWatch()
    {
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
    }
    void Drain()
    {
        XSync(m_pDisplay, False);
        while (XPending(m_pDisplay)) {
            XEvent event;
            XNextEvent(m_pDisplay, &event);
        }
    }
    // Waits for a top-level window to be mapped (with bTransient, one transient for another
    // window). False when none came in time or the process ended.
    bool WaitForMap(pid_t pid, bool bTransient, Clock::time_point& tmMapped)
    {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        const Window root = DefaultRootWindow(m_pDisplay);
        while (Clock::now() < deadline) {
            while (XPending(m_pDisplay)) {
                XEvent event;
                XNextEvent(m_pDisplay, &event);
                if (event.type != MapNotify || event.xmap.event != root)
                    continue;
                Window owner = 0;
                if (!bTransient || XGetTransientForHint(m_pDisplay, event.xmap.window, &owner)) {
                    tmMapped = Clock::now();
                    return true;
                }
            }
            if (::waitpid(pid, nullptr, WNOHANG) == pid)
                return false;
            pollfd fd{ConnectionNumber(m_pDisplay), POLLIN, 0};
            ::poll(&fd, 1, 20);
        }
        return false;
    }

    // Presses and releases the key of a key symbol (with Shift when bShift), in the topmost
    // mapped window (there is no window manager to give it the focus).
    void Press(KeySym sym, bool bShift = false)
    {
        if (Window top = TopMapped())
            XSetInputFocus(m_pDisplay, top, RevertToParent, CurrentTime);
        const KeyCode shift = XKeysymToKeycode(m_pDisplay, XK_Shift_L);
        const KeyCode code = XKeysymToKeycode(m_pDisplay, sym);
        if (bShift)
            XTestFakeKeyEvent(m_pDisplay, shift, True, 0);
        XTestFakeKeyEvent(m_pDisplay, code, True, 0);
        XTestFakeKeyEvent(m_pDisplay, code, False, 0);
        if (bShift)
            XTestFakeKeyEvent(m_pDisplay, shift, False, 0);
        XFlush(m_pDisplay);
    }
    Window TopMapped()
    {
        Window root = 0, parent = 0, top = 0;
        Window* pChildren = nullptr;
        unsigned n = 0;
        if (XQueryTree(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &parent, &pChildren, &n)) {
            for (unsigned i = 0; i < n; ++i) { // bottom to top
                XWindowAttributes a;
                if (XGetWindowAttributes(m_pDisplay, pChildren[i], &a) && a.map_state == IsViewable)
                    top = pChildren[i];
            }
            XFree(pChildren);
        }
        return top;
    }
    // The windows of the server that are mapped now (with bPrint, their names go to stderr).
    int MappedTopLevels(bool bPrint = false)
    {
        Window root = 0, parent = 0;
        Window* pChildren = nullptr;
        unsigned n = 0;
        int nMapped = 0;
        if (XQueryTree(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &parent, &pChildren, &n)) {
            for (unsigned i = 0; i < n; ++i) {
                XWindowAttributes a;
                if (XGetWindowAttributes(m_pDisplay, pChildren[i], &a) && a.map_state == IsViewable) {
                    ++nMapped;
                    char* pszName = nullptr;
                    if (bPrint && XFetchName(m_pDisplay, pChildren[i], &pszName) && pszName) {
                        std::fprintf(stderr, "  mapped: %s\n", pszName);
                        XFree(pszName);
                    }
                }
            }
            XFree(pChildren);
        }
        return nMapped;
    }

private:
    Display* m_pDisplay = nullptr;
};

std::unique_ptr<CXServer> g_pServer;
std::unique_ptr<CMapWatch> g_pWatch;
std::string g_strDisplay;

struct SStart
{
    bool m_bOk = false;
    double m_fMs = 0;
    double m_fMb = 0;
    double m_fSteadyMb = 0;  // resident, the steady time after the window
    double m_fSteadyPss = 0; // proportional set then
    double m_fEndMs = -1; // SIGTERM until the process ended; -1 when it had to be killed
    bool m_bCleanEnd = false; // it ended with exit code 0, not by the signal
};

pid_t Spawn(const std::string& strProgram, const fs::path& home)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    const fs::path runtime = home / "runtime";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("DISPLAY", g_strDisplay.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "TASTINO_SOUND_DEVICE",
                             "TASTINO_REGISTRY_ROOT", "QT_LOGGING_RULES"})
        ::unsetenv(name);
    if (!g_options.strSoundDevice.empty())
        ::setenv("TASTINO_SOUND_DEVICE", g_options.strSoundDevice.c_str(), 1);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    ::execl(strProgram.c_str(), strProgram.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
}

// Takes the tutor from its log-in wizard into a lesson with Return presses (the student exists
// and the wizard's defaults lead to a lesson; the start page takes Return too), then types the
// lesson's first keys for nTypeMs: a few strokes a second, as a student does.
bool EnterLessonAndType(pid_t pid, int nTypeMs)
{
    // Return until only the main frame is left on the screen.
    for (int i = 0; i < 20; ++i) {
        g_pWatch->Press(XK_Return);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return false;
        if (g_pWatch->MappedTopLevels() <= 1)
            break;
    }
    if (g_pWatch->MappedTopLevels() > 1) {
        std::fprintf(stderr, "bench_startup: the lesson did not start; windows still open:\n");
        g_pWatch->MappedTopLevels(true);
        return false;
    }
    const KeySym keys[] = {XK_f, XK_j, XK_space, XK_d, XK_k};
    const auto tmEnd = Clock::now() + std::chrono::milliseconds(nTypeMs);
    for (int i = 0; Clock::now() < tmEnd; ++i) {
        g_pWatch->Press(keys[i % 5]);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    return true;
}

// Starts a program, waits for its window, reads its memory (at once, and again the steady time
// later, or with bLesson while it types a lesson) and ends it with SIGTERM.
SStart Measure(const std::string& strProgram, const fs::path& home, bool bTransient, bool bLesson = false)
{
    SStart result;
    g_pWatch->Drain();
    const auto tmStart = Clock::now();
    const pid_t pid = Spawn(strProgram, home);
    Clock::time_point tmMapped;
    if (g_pWatch->WaitForMap(pid, bTransient, tmMapped)) {
        result.m_fMb = ResidentMb(pid);
        result.m_fMs = Ms(tmMapped - tmStart);
        bool bSteady = true;
        if (bLesson)
            bSteady = EnterLessonAndType(pid, g_options.nSteadyMs);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(g_options.nSteadyMs));
        if (bSteady) {
            result.m_fSteadyMb = ResidentMb(pid);
            result.m_fSteadyPss = ProportionalMb(pid);
        }
        if (bTransient && !g_options.strSmapsFile.empty()) {
            std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
            std::ofstream(g_options.strSmapsFile + (bLesson ? ".lesson" : "")) << in.rdbuf();
        }
        result.m_bOk = result.m_fMb > 0 && result.m_fSteadyMb > 0;
    }
    const auto tmTerm = Clock::now();
    ::kill(pid, SIGTERM);
    while (Clock::now() - tmTerm < std::chrono::seconds(5)) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            result.m_fEndMs = Ms(Clock::now() - tmTerm);
            result.m_bCleanEnd = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return result;
}

// A copy of the program folder with an empty student folder, and an empty home folder.
struct SWorkplace
{
    fs::path m_root;
    fs::path m_program;
    fs::path m_home;

    SWorkplace()
    {
        char pattern[] = "/tmp/tastino_startup_XXXXXX";
        m_root = ::mkdtemp(pattern);
        m_program = m_root / "Tastino";
        m_home = m_root / "home";
        fs::copy(g_options.strTastinoDir, m_program, fs::copy_options::recursive);
        fs::remove_all(m_program / "students");
        fs::create_directories(m_program / "students");
        fs::create_directories(m_home / "runtime");
        fs::permissions(m_home / "runtime", fs::perms::owner_all);
    }
    ~SWorkplace()
    {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    std::string Tutor() const { return (m_program / "Tastino").string(); }
    bool AddStudent(bool bSoundAndMetronome = false) const
    {
        SetProgramFolder(m_program.string() + "/");
        CDataUserInfo student;
        student.m_strUserName = "bench";
        student.m_strFirstName = "Anna";
        student.m_strLastName = "Muster";
        if (bSoundAndMetronome) {
            student.m_dataSettings.m_bSilent = 0;
            student.m_dataSettings.m_bUseSoundMetronome = 1;
            // A series of the first set, so that Return leads through the wizard into its
            // first lesson.
            std::vector<CDataConfigSet> arrSets;
            CDataLessons series;
            if (LoadArrayDataConfigSet(arrSets) <= 0 || CreateLessonSeries({}, arrSets[0], 0, 0, series) != 0) {
                SetProgramFolder("");
                return false;
            }
            student.m_arrDataLessons.push_back(series);
            SelectExistingSeries(student, 0);
        }
        const bool ok = student.SaveData().Ok();
        SetProgramFolder("");
        return ok;
    }
};

// A class of generated students (300 tries each, records of about 80 kB, as a school's after
// a year), written once per run into a folder of its own; a start links as many of them as it
// needs into its program folder's student folder.
constexpr int kClassTries = 300;
struct SClassCache
{
    fs::path m_dir;
    std::vector<fs::path> m_arrRecords;

    ~SClassCache()
    {
        std::error_code ec;
        if (!m_dir.empty())
            fs::remove_all(m_dir, ec);
    }
    bool Ensure(int nStudents)
    {
        if (static_cast<int>(m_arrRecords.size()) >= nStudents)
            return true;
        if (m_dir.empty()) {
            char pattern[] = "/tmp/tastino_startup_class_XXXXXX";
            m_dir = ::mkdtemp(pattern);
            fs::create_directories(m_dir / "students");
        }
        SetProgramFolder(m_dir.string() + "/");
        CDataUserInfo student = classroom_fixtures::MakeClassStudent(0, kClassTries);
        bool ok = true;
        for (int i = static_cast<int>(m_arrRecords.size()); i < nStudents && ok; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "s%04d", i);
            student.m_strUserName = name;
            student.m_strLastName = std::to_string(i);
            student.m_tmAccountCreation = CTvkDateTime(2026, 9, 1 + i / 3600, 8, i / 60 % 60, i % 60);
            student.m_strFileName.clear();
            ok = student.SaveData().Ok();
            m_arrRecords.push_back(m_dir / "students" / FileNameToSystem(student.m_strFileName));
        }
        SetProgramFolder("");
        return ok;
    }
    // Hard links: the tutor reads no link, and a copy of 400 MB would take longer than the start.
    bool LinkInto(const fs::path& students, int nStudents) const
    {
        std::error_code ec;
        for (int i = 0; i < nStudents && !ec; ++i)
            fs::create_hard_link(m_arrRecords[static_cast<size_t>(i)],
                                 students / m_arrRecords[static_cast<size_t>(i)].filename(), ec);
        return !ec;
    }
};
SClassCache g_class;

struct SPair
{
    SStart m_tutor;
    SStart m_yard;
};
std::map<std::string, std::vector<SPair>> g_results;

void Report(benchmark::State& state, const std::string& strName, const SPair& pair)
{
    if (!pair.m_tutor.m_bOk || !pair.m_yard.m_bOk) {
        state.SkipWithError("a window did not appear");
        return;
    }
    state.SetIterationTime(pair.m_tutor.m_fMs / 1000.0);
    state.counters["tutor_ms"] = pair.m_tutor.m_fMs;
    state.counters["yard_ms"] = pair.m_yard.m_fMs;
    state.counters["ms_ratio"] = pair.m_tutor.m_fMs / pair.m_yard.m_fMs;
    state.counters["tutor_MB"] = pair.m_tutor.m_fMb;
    state.counters["yard_MB"] = pair.m_yard.m_fMb;
    state.counters["MB_ratio"] = pair.m_tutor.m_fMb / pair.m_yard.m_fMb;
    state.counters["steady_MB"] = pair.m_tutor.m_fSteadyMb;
    state.counters["steady_ratio"] = pair.m_tutor.m_fSteadyMb / pair.m_yard.m_fSteadyMb;
    state.counters["pss_ratio"] = pair.m_tutor.m_fSteadyPss / pair.m_yard.m_fSteadyPss;
    state.counters["sigterm_ms"] = pair.m_tutor.m_fEndMs;
    state.counters["clean_end"] = pair.m_tutor.m_bCleanEnd ? 1 : 0;
    g_results[strName].push_back(pair);
}

void BM_FirstStart(benchmark::State& state)
{
    for (auto _ : state) {
        SWorkplace place;
        SPair pair;
        pair.m_yard = Measure(g_options.strYardstick, place.m_home / "yard", false);
        pair.m_tutor = Measure(place.Tutor(), place.m_home / "tutor", true);
        Report(state, "first", pair);
    }
}

// The second start again, on into a lesson with key sounds and the metronome on.
void BM_Lesson(benchmark::State& state)
{
    for (auto _ : state) {
        SWorkplace place;
        place.AddStudent(true);
        Measure(g_options.strYardstick, place.m_home / "yard", false);
        Measure(place.Tutor(), place.m_home / "tutor", true);
        SPair pair;
        pair.m_yard = Measure(g_options.strYardstick, place.m_home / "yard", false);
        pair.m_tutor = Measure(place.Tutor(), place.m_home / "tutor", true, true);
        Report(state, "lesson", pair);
    }
}

void BM_SecondStart(benchmark::State& state)
{
    for (auto _ : state) {
        SWorkplace place;
        place.AddStudent();
        // One start each to leave what a first start leaves in the home folder.
        Measure(g_options.strYardstick, place.m_home / "yard", false);
        Measure(place.Tutor(), place.m_home / "tutor", true);
        SPair pair;
        pair.m_yard = Measure(g_options.strYardstick, place.m_home / "yard", false);
        pair.m_tutor = Measure(place.Tutor(), place.m_home / "tutor", true);
        Report(state, "second", pair);
    }
}

// The start with a class in the student folder beside the same tutor's start on an empty one
// (the yardstick of these rows), both after a first start in the same home folder.
void BM_ClassStart(benchmark::State& state)
{
    const int nStudents = static_cast<int>(state.range(0));
    if (!g_class.Ensure(nStudents)) {
        state.SkipWithError("the class could not be written");
        return;
    }
    for (auto _ : state) {
        SWorkplace place;
        Measure(place.Tutor(), place.m_home / "tutor", true);
        SPair pair;
        pair.m_yard = Measure(place.Tutor(), place.m_home / "tutor", true);
        if (!g_class.LinkInto(place.m_program / "students", nStudents)) {
            state.SkipWithError("the class could not be linked");
            return;
        }
        pair.m_tutor = Measure(place.Tutor(), place.m_home / "tutor", true);
        Report(state, "class" + std::to_string(nStudents), pair);
    }
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintSummary()
{
    std::printf("\nStart-up, medians (login wizard mapped; yardstick: bare Qt window)\n");
    std::printf("%-7s %5s %9s %9s %7s %9s %9s %7s %11s %6s\n", "start", "runs", "tutor ms", "yard ms",
                "ratio", "tutor MB", "yard MB", "ratio", "SIGTERM ms", "clean");
    for (const auto& [name, pairs] : g_results) {
        if (name == "lesson")
            continue;
        std::vector<double> tms, yms, rms, tmb, ymb, rmb, end;
        int nClean = 0;
        for (const SPair& p : pairs) {
            tms.push_back(p.m_tutor.m_fMs);
            yms.push_back(p.m_yard.m_fMs);
            rms.push_back(p.m_tutor.m_fMs / p.m_yard.m_fMs);
            tmb.push_back(p.m_tutor.m_fMb);
            ymb.push_back(p.m_yard.m_fMb);
            rmb.push_back(p.m_tutor.m_fMb / p.m_yard.m_fMb);
            end.push_back(p.m_tutor.m_fEndMs);
            nClean += p.m_tutor.m_bCleanEnd ? 1 : 0;
        }
        std::printf("%-7s %5zu %9.1f %9.1f %7.2f %9.1f %9.1f %7.2f %11.1f %3d/%zu\n", name.c_str(),
                    pairs.size(), Median(tms), Median(yms), Median(rms), Median(tmb), Median(ymb),
                    Median(rmb), Median(end), nClean, pairs.size());
    }
    std::printf("(SIGTERM ms: until the tutor ended, -1 killed; clean: ended with exit code 0)\n");
    std::printf("(classN: N students of %d tries; its yardstick is the tutor on an empty student folder, goal: ratio <= 1.2)\n",
                kClassTries);
    std::printf("\nSteady memory, medians (%d ms after the window; lesson: typing with key sounds and metronome)\n",
                g_options.nSteadyMs);
    std::printf("%-14s %9s %9s %7s %9s %9s %7s\n", "state", "tutor MB", "yard MB", "ratio", "tutor PSS",
                "yard PSS", "ratio");
    for (const auto& [name, pairs] : g_results) {
        std::vector<double> tmb, ymb, rmb, tps, yps, rps;
        for (const SPair& p : pairs) {
            tmb.push_back(p.m_tutor.m_fSteadyMb);
            ymb.push_back(p.m_yard.m_fSteadyMb);
            rmb.push_back(p.m_tutor.m_fSteadyMb / p.m_yard.m_fSteadyMb);
            tps.push_back(p.m_tutor.m_fSteadyPss);
            yps.push_back(p.m_yard.m_fSteadyPss);
            rps.push_back(p.m_tutor.m_fSteadyPss / p.m_yard.m_fSteadyPss);
        }
        const std::string label = name == "lesson" ? name : "wizard/" + name;
        std::printf("%-14s %9.1f %9.1f %7.2f %9.1f %9.1f %7.2f\n", label.c_str(), Median(tmb), Median(ymb),
                    Median(rmb), Median(tps), Median(yps), Median(rps));
    }
    std::printf("(goals: wizard time ratio <= 1.8; steady memory ratio at the wizard <= 1.3, in a lesson <= 1.5)\n");
}

bool ParseOption(const char* pszArg)
{
    const auto value = [pszArg](const char* name) -> const char* {
        const size_t n = std::strlen(name);
        return std::strncmp(pszArg, name, n) == 0 ? pszArg + n : nullptr;
    };
    if (const char* v = value("--tastino="))
        g_options.strTastinoDir = v;
    else if (const char* v = value("--yardstick="))
        g_options.strYardstick = v;
    else if (const char* v = value("--display="))
        g_options.strDisplay = v;
    else if (const char* v = value("--sound-device="))
        g_options.strSoundDevice = v;
    else if (const char* v = value("--steady-ms="))
        g_options.nSteadyMs = std::max(0, std::atoi(v));
    else if (const char* v = value("--smaps="))
        g_options.strSmapsFile = v;
    else if (const char* v = value("--runs="))
        g_options.nRuns = std::max(1, std::atoi(v));
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        if (i == 0 || !ParseOption(argv[i]))
            args.push_back(argv[i]);
    int nArgs = static_cast<int>(args.size());
    benchmark::Initialize(&nArgs, args.data());

    g_strDisplay = g_options.strDisplay;
    if (g_strDisplay.empty() && std::getenv("DISPLAY"))
        g_strDisplay = std::getenv("DISPLAY");
    if (g_strDisplay.empty()) {
        g_pServer = std::make_unique<CXServer>();
        if (!g_pServer->Start()) {
            std::fprintf(stderr, "bench_startup: Xvfb could not be started\n");
            return 1;
        }
        g_strDisplay = g_pServer->Name();
    }
    g_pWatch = std::make_unique<CMapWatch>();
    if (!g_pWatch->Open(g_strDisplay)) {
        std::fprintf(stderr, "bench_startup: cannot open display %s\n", g_strDisplay.c_str());
        return 1;
    }
    if (!fs::exists(fs::path(g_options.strTastinoDir) / "Tastino")) {
        std::fprintf(stderr, "bench_startup: no Tastino in %s\n", g_options.strTastinoDir.c_str());
        return 1;
    }
    benchmark::RegisterBenchmark("Startup/first", BM_FirstStart)
        ->Iterations(1)->Repetitions(g_options.nRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Startup/second", BM_SecondStart)
        ->Iterations(1)->Repetitions(g_options.nRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Startup/lesson", BM_Lesson)
        ->Iterations(1)->Repetitions(g_options.nRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Startup/class", BM_ClassStart)
        ->Arg(100)->Arg(1000)->Arg(5000)
        ->Iterations(1)->Repetitions(g_options.nRuns)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    g_pWatch.reset();
    g_pServer.reset();
    return 0;
}
