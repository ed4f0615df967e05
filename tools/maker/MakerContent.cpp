// tvkMaker commands for the shipped content: build-config, build-text, frequencies, series,
// lesson-text.
#include "MakerCommands.h"

#include "common/Cp1250.h"
#include "data/ConfigSetSource.h"
#include "views/KeyboardLayout.h"
#include "data/DataConfigSet.h"
#include "data/DataLessons.h"
#include "format/Data_tvkCoding.h"
#include "store/CodedFile.h"
#include "lessons/LessonGenerator.h"
#include "lessons/LessonText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>

namespace {

// True when the bytes start with the coded-file magic. rfind from position 0 can only match at the
// start, so the rest of a long file is never scanned.
bool IsCodedFile(const std::string& bytes)
{
    return bytes.rfind(CData_tvkCoding::kMagic, 0) == 0;
}

// Options "--name value" taken out of the arguments.
bool TakeOption(std::vector<std::string>& args, const std::string& name, std::string& value, bool& bFound)
{
    // Returns false only when the option is the last argument and has no value after it. When the
    // option is absent it still returns true and leaves value and bFound as they were, so callers
    // must test bFound. Only the first occurrence is taken.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == name) {
            if (i + 1 >= args.size())
                return false;
            value = args[i + 1];
            bFound = true;
            // Removes the name and its value together, so later option scans and the final
            // argument-count checks see only what is left.
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            return true;
        }
    }
    return true;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name)
{
    // Removes only the first matching argument; any repeated copy of the flag stays in args.
    auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end())
        return false;
    args.erase(it);
    return true;
}

bool ToInt(const std::string& s, int32_t& out)
{
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // Accepts only a whole decimal string. An empty string fails, and so does any trailing
    // character such as "2x", because end must land on the terminating NUL.
    if (s.empty() || *end != '\0')
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

// A set from a readable source (".set") or a built coded file.
bool LoadSet(const std::string& path, CDataConfigSet& set, bool bAllowOpenFrequency = false)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        MakerFailure("cannot read '" + path + "'");
        return false;
    }
    // A coded file is loaded by the set itself from its path; the bytes read above serve only for
    // the magic test. Anything else is parsed as readable source.
    if (IsCodedFile(bytes)) {
        // The capture collects what the load logs, so those messages reach the terminal only when
        // loading fails.
        CMakerLogCapture capture;
        if (!set.LoadDataFromPath(path)) {
            capture.Print();
            MakerFailure("cannot load the configuration set '" + path + "'");
            return false;
        }
        return true;
    }
    std::string output, error;
    // Only the error string is reported; the parser's output string is not used here. Callers of
    // LoadSet leave bAllowOpenFrequency at its default of false.
    if (!ParseConfigSetSource(bytes, set, output, error, bAllowOpenFrequency)) {
        MakerFailure(path + ": " + error);
        return false;
    }
    return true;
}

// A lesson text as one 8-bit string (lines joined with LF), from a coded file or UTF-8 text.
bool LoadText(const std::string& path, std::string& text)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        MakerFailure("cannot read '" + path + "'");
        return false;
    }
    std::vector<std::string> lines;
    if (IsCodedFile(bytes)) {
        CData_tvkCoding coding;
        CMakerLogCapture capture;
        // A coded file is decoded from the bytes already in memory, limited by the record read
        // bound, rather than being opened a second time.
        if (!coding.LoadFromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                  kRecordReadLimits.m_bound)) {
            capture.Print();
            MakerFailure("cannot read the coded file '" + path + "'");
            return false;
        }
        lines = coding.Lines();
    } else {
        std::string error;
        if (!ConvertTextSource(bytes, lines, error)) {
            MakerFailure(path + ": " + error);
            return false;
        }
    }
    // Both branches produce the same vector of lines, so the joined text has the same shape
    // whether it came from a coded file or from UTF-8 text.
    text = JoinSourceLines(lines);
    return true;
}

int RunBuildConfig(const std::vector<std::string>& args)
{
    // Exactly two arguments: the set source and the output file.
    if (args.size() != 2)
        return MakerUsageError("build-config", "build-config needs a set source and an output file");
    std::string bytes;
    if (!ReadWholeFile(args[0], bytes))
        return MakerFailure("cannot read '" + args[0] + "'");
    CDataConfigSet set;
    std::string output, error;
    if (!ParseConfigSetSource(bytes, set, output, error))
        return MakerFailure(args[0] + ": " + error);
    // Key slots of the keyboard view: 58 or 59 in the main block (by the keyboard's shape), 17 in the keypad.
    const bool bIso = KeyboardShapeOf(set.m_dataKeyboard) == EKeyboardShape::Iso;
    // The keyboard view has 59 + 17 = 76 slots for the ISO shape and 58 + 17 = 75 otherwise. A key
    // count that differs only prints a warning and the build goes on.
    const int32_t nSlots = bIso ? 76 : 75;
    if (set.m_dataKeyboard.GetKeyCount() != nSlots)
        std::cerr << "tvkMaker: warning: " << args[0] << " has " << set.m_dataKeyboard.GetKeyCount()
                  << " keys; the keyboard view has " << nSlots << " slots for " << (bIso ? "an ISO" : "a 58-key")
                  << " main block\n";
    // The capture spans both the save and the read-back check below, so messages logged by either
    // one can be printed on failure.
    CMakerLogCapture capture;
    if (!SaveConfigSetToPath(set, args[1])) {
        capture.Print();
        return MakerFailure("cannot write '" + args[1] + "'");
    }
    // Read it back as the tutor will.
    CDataConfigSet check;
    // The written file is loaded into a fresh set and compared with the set in memory on key
    // count, alphabet string and text count. Any difference fails the command even though the file
    // has already been written.
    if (!check.LoadDataFromPath(args[1]) || check.m_dataKeyboard.GetKeyCount() != set.m_dataKeyboard.GetKeyCount() ||
        check.m_dataAbcd.m_strAbcd != set.m_dataAbcd.m_strAbcd ||
        check.m_dataTextTranslation.GetTextCount() != set.m_dataTextTranslation.GetTextCount()) {
        capture.Print();
        return MakerFailure("the written set '" + args[1] + "' does not read back");
    }
    std::cout << "built " << ForTerminal(set.m_strName) << ": " << set.m_dataKeyboard.GetKeyCount() << " keys, "
              << set.m_dataAbcdKeyboard.GetSequenceCount() << " sequences, "
              << set.m_dataTextTranslation.GetTextCount() << " texts -> " << args[1] << "\n";
    return kMakerOk;
}

int RunBuildText(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return MakerUsageError("build-text", "build-text needs a UTF-8 text and an output file");
    std::string bytes;
    if (!ReadWholeFile(args[0], bytes))
        return MakerFailure("cannot read '" + args[0] + "'");
    std::vector<std::string> lines;
    std::string error;
    // Converts the UTF-8 source into the lines the coded file stores; a conversion error names the
    // source file.
    if (!ConvertTextSource(bytes, lines, error))
        return MakerFailure(args[0] + ": " + error);
    CData_tvkCoding coding;
    size_t nChars = 0;
    for (const std::string& line : lines) {
        coding.AddLine(line);
        // Counts one extra character per line for its line end. For example, the lines "ab", "c"
        // and "" give 3 + 2 + 1 = 6.
        nChars += line.size() + 1;
    }
    CMakerLogCapture capture;
    CDataStore store;
    if (!WriteCodedFile(store, args[1], coding)) {
        capture.Print();
        return MakerFailure("cannot write '" + args[1] + "'");
    }
    std::cout << "built " << lines.size() << " lines, " << nChars << " characters -> " << args[1] << "\n";
    return kMakerOk;
}

int RunFrequencies(const std::vector<std::string>& arrArgs)
{
    // Works on a copy because TakeOption and TakeFlag remove the arguments they find.
    std::vector<std::string> args = arrArgs;
    std::string config;
    bool bConfig = false;
    if (!TakeOption(args, "--config", config, bConfig))
        return MakerUsageError("frequencies", "--config needs a set source");
    const bool bWrite = TakeFlag(args, "--write");
    // After the options are taken, exactly one argument, the text, must remain. --write is refused
    // without --config because there would be no set source to rewrite.
    if (args.size() != 1 || (bWrite && !bConfig))
        return MakerUsageError("frequencies", "frequencies needs one text (and --write only with --config)");
    std::string text;
    if (!LoadText(args[0], text))
        return kMakerFailed;

    if (!bConfig) {
        // The loop below reads counts for every byte value from 0 to 255.
        const std::vector<int64_t> counts = CountCharacters(text);
        std::vector<int> order;
        for (int c = 0; c < 256; ++c) {
            if (counts[c] > 0)
                order.push_back(c);
        }
        // A stable sort by falling count keeps ties in rising byte order, the order in which they
        // were collected.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return counts[a] > counts[b]; });
        // The total is the byte length of the joined text, line ends included. An empty text gives
        // an empty order, so the percentage division below never runs.
        std::printf("%zu characters, %zu different\n", text.size(), order.size());
        for (int c : order) {
            // Space, Enter and Tab are shown by name because the raw characters would be invisible
            // in the column.
            std::string shown = c == ' ' ? "Space" : c == '\n' ? "Enter" : c == '\t' ? "Tab"
                                                                 : ForTerminal(std::string(1, static_cast<char>(c)));
            // Each row's share is taken of the whole text. For example, 50 spaces in a 400-byte
            // text print 12.500 %.
            std::printf("%-6s %8lld %7.3f %%\n", shown.c_str(), static_cast<long long>(counts[c]),
                        100.0 * static_cast<double>(counts[c]) / static_cast<double>(text.size()));
        }
        return kMakerOk;
    }

    std::string source;
    if (!ReadWholeFile(config, source))
        return MakerFailure("cannot read '" + config + "'");
    CDataConfigSet set;
    std::string output, error;
    // The set source is parsed here with bAllowOpenFrequency set to true, unlike the LoadSet
    // default.
    if (!ParseConfigSetSource(source, set, output, error, true))
        return MakerFailure(config + ": " + error);
    const std::vector<int32_t> priorities = ComputeFrequencyPriorities(set.m_dataKeyboard, text);
    std::string filled;
    // FillFrequencyColumn works on the source text as read, together with the priorities computed
    // from the set's keyboard and the text.
    if (!FillFrequencyColumn(source, priorities, filled, error))
        return MakerFailure(config + ": " + error);
    // With --write the filled source replaces the set source file. Without it, the result goes to
    // standard output and the file is left unchanged.
    if (bWrite) {
        if (!WriteWholeFile(config, filled))
            return MakerFailure("cannot write '" + config + "'");
        std::cout << "frequency column of " << config << " written\n";
        return kMakerOk;
    }
    std::cout << filled;
    return kMakerOk;
}

// Options shared by series and lesson-text.
struct SSeriesOptions
{
    // Lesson level, 1 when --level is not given.
    int32_t m_nLevel = 1;
    // 0 orders by frequency and 1 from the middle outwards, as the usage message describes.
    int32_t m_nOrder = 0;
};

// Both options are optional and keep their defaults when absent. On a malformed value it sets
// status to the usage error and returns false. Whether a level is valid is decided by
// GetLessonLevel, not by a range check here.
bool TakeSeriesOptions(const char* command, std::vector<std::string>& args, SSeriesOptions& o, int& status)
{
    std::string value;
    bool bFound = false;
    if (!TakeOption(args, "--level", value, bFound) || (bFound && (!ToInt(value, o.m_nLevel) ||
                                                                   !GetLessonLevel(o.m_nLevel)))) {
        status = MakerUsageError(command, "--level needs 0, 1 or 2");
        return false;
    }
    // Reset so that a --level found above does not make --order look present.
    bFound = false;
    if (!TakeOption(args, "--order", value, bFound) || (bFound && (!ToInt(value, o.m_nOrder) || o.m_nOrder < 0 ||
                                                                   o.m_nOrder > 1))) {
        status = MakerUsageError(command, "--order needs 0 (by frequency) or 1 (from the middle outwards)");
        return false;
    }
    return true;
}

std::string NewCharactersText(const CDataLessonParameters& lesson)
{
    std::string out;
    // Joins the lesson's new characters with single spaces, each one converted for the terminal.
    for (const std::string& c : lesson.m_arrstrNewCharacters) {
        if (!out.empty())
            out += ' ';
        out += ForTerminal(c);
    }
    return out;
}

int RunSeries(const std::vector<std::string>& arrArgs)
{
    std::vector<std::string> args = arrArgs;
    SSeriesOptions o;
    int status = kMakerOk;
    if (!TakeSeriesOptions("series", args, o, status))
        return status;
    if (args.size() != 1)
        return MakerUsageError("series", "series needs one configuration set");
    CDataConfigSet set;
    if (!LoadSet(args[0], set))
        return kMakerFailed;
    CDataLessons series;
    // Built with the same empty first argument, level and order that lesson-text uses, so both
    // commands describe the same series.
    CreateLessonSeries({}, set, o.m_nLevel, o.m_nOrder, series);
    std::vector<SKeyGroup> list1, list2;
    // The key groups are built only so that their counts can be printed.
    BuildKeyGroups(set, o.m_nOrder == 0, list1, list2);
    std::cout << ForTerminal(series.m_strLessonsName) << " ("
              << (o.m_nOrder == 0 ? "by frequency" : "from the middle outwards") << "): "
              << series.m_arrDataLessonParameters.size() << " lessons, " << list1.size() << " groups in list 1, "
              << list2.size() << " in list 2, text \"" << ForTerminal(series.m_strSourceTextFileName) << "\"\n";
    for (const CDataLessonParameters& lesson : series.m_arrDataLessonParameters) {
        // The error limit is held in tenths of a percent, so 25 prints as "2.5 %". Type 1 prints
        // as review and every other value as new.
        std::printf("%3d  speed %3d  errors %2d.%d %%  %d min  %-6s  new: %s\n", lesson.m_nLessonNumber,
                    lesson.m_nSpeedLimit, lesson.m_nErrorRateLimit / 10, lesson.m_nErrorRateLimit % 10,
                    lesson.m_nLessonMinuteLength, lesson.m_nLessonType == 1 ? "review" : "new",
                    NewCharactersText(lesson).c_str());
        std::string description = lesson.m_strLessonDescription;
        size_t pos = 0;
        // Description lines are separated by CR LF and each one is printed indented. pos = end + 2
        // steps over the CR LF; on the last piece end equals the size, pos passes it and the loop
        // stops. A trailing CR LF therefore adds no empty line: "a\r\n" prints only "a".
        while (pos < description.size()) {
            size_t end = description.find("\r\n", pos);
            if (end == std::string::npos)
                end = description.size();
            std::cout << "       " << ForTerminal(description.substr(pos, end - pos)) << "\n";
            pos = end + 2;
        }
    }
    return kMakerOk;
}

int RunLessonText(const std::vector<std::string>& arrArgs)
{
    std::vector<std::string> args = arrArgs;
    SSeriesOptions o;
    int status = kMakerOk;
    if (!TakeSeriesOptions("lesson-text", args, o, status))
        return status;
    std::string value, textPath;
    bool bLesson = false, bTry = false, bText = false;
    // Defaults are lesson 1 and try 0.
    int32_t nLesson = 1, nTry = 0;
    if (!TakeOption(args, "--lesson", value, bLesson) || (bLesson && (!ToInt(value, nLesson) || nLesson < 1)))
        return MakerUsageError("lesson-text", "--lesson needs a lesson number from 1");
    if (!TakeOption(args, "--try", value, bTry) || (bTry && (!ToInt(value, nTry) || nTry < 0)))
        return MakerUsageError("lesson-text", "--try needs a number from 0");
    if (!TakeOption(args, "--text", textPath, bText))
        return MakerUsageError("lesson-text", "--text needs a lesson text file");
    if (args.size() != 1)
        return MakerUsageError("lesson-text", "lesson-text needs one configuration set");

    CDataConfigSet set;
    if (!LoadSet(args[0], set))
        return kMakerFailed;
    CDataLessons series;
    CreateLessonSeries({}, set, o.m_nLevel, o.m_nOrder, series);
    // Lesson numbers count from 1, but the series is indexed from 0. --lesson 3 selects index 2,
    // and a number past the end is a usage error.
    const int32_t nIndex = nLesson - 1;
    if (nIndex >= static_cast<int32_t>(series.m_arrDataLessonParameters.size()))
        return MakerUsageError("lesson-text", "the series has " +
                                                  std::to_string(series.m_arrDataLessonParameters.size()) + " lessons");
    if (!bText) {
        // Beside a built set: config/text/<name>.text_a.
        std::string folder = args[0];
        const size_t slash = folder.find_last_of('/');
        folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
        textPath = folder + "/text/" + Cp1250ToUtf8(series.m_strSourceTextFileName) + ".text_a";
    }
    std::string source;
    if (!LoadText(textPath, source))
        return kMakerFailed;
    // Selects the lesson and gives the series a results entry at that index, holding the lesson
    // index and the requested try number. Earlier entries created by the resize keep their default
    // values.
    series.m_nSelectedLessonIndex = nIndex;
    series.m_arrDataOneLessonResults.resize(static_cast<size_t>(nIndex) + 1);
    series.m_arrDataOneLessonResults[nIndex].m_nLesson = nIndex;
    series.m_arrDataOneLessonResults[nIndex].m_nTry = nTry;

    std::string text;
    const bool ok = GenerateLessonText(series, nIndex, source, text);
    // The text is printed even when generation fails, so whatever was produced is visible before
    // the failure message.
    std::cout << ForTerminal(text) << "\n";
    if (!ok)
        return MakerFailure("lesson " + std::to_string(nLesson) + " has too little material");
    return kMakerOk;
}

// The name, usage line, help text and handler given here are what main matches the first argument
// against and what the help lists.
TVK_MAKER_COMMAND("build-config", "SOURCE.set OUT.config_set_a",
                  "Makes a configuration set from its readable UTF-8 source (see content/README.md).", RunBuildConfig);
TVK_MAKER_COMMAND("build-text", "SOURCE.txt OUT.text_a", "Makes a lesson text file from a UTF-8 text, converted to Windows-1250.", RunBuildText);
TVK_MAKER_COMMAND("frequencies", "TEXT [--config SOURCE.set [--write]]",
                  "Prints the character frequencies of a text (UTF-8 or coded); with --config the set source with its frequency column filled in (--write: in place).",
                  RunFrequencies);
TVK_MAKER_COMMAND("series", "CONFIG [--level 0|1|2] [--order 0|1]", "Prints the series a student would get: number, limits, minutes, type, new characters, description.",
                  RunSeries);
TVK_MAKER_COMMAND("lesson-text", "CONFIG [--level L] [--order O] [--lesson I] [--try V] [--text TEXT]",
                  "Prints the text of lesson I (from 1) at try V; the text file defaults to text/ beside the set.", RunLessonText);

} // namespace
