// tvkMaker commands for coded files: pack, unpack, check-config, check-student.
#include "MakerCommands.h"

#include "data/ConfigSetSource.h"
#include "data/DataConfigSet.h"
#include "data/DataLessonResultsXml.h"
#include "data/DataUserInfo.h"
#include "store/CodedFile.h"

#include <iostream>

namespace {

// Options of pack/unpack: "--lf" makes LF alone a line end of the text file.
bool TakeLfOption(std::vector<std::string>& args)
{
    // Removes every "--lf" wherever it appears and reports whether there was at least one.
    bool lf = false;
    for (auto it = args.begin(); it != args.end();) {
        if (*it == "--lf") {
            lf = true;
            it = args.erase(it);
        } else {
            ++it;
        }
    }
    return lf;
}

bool HasUnknownOption(const std::vector<std::string>& args, std::string& strOption)
{
    for (const std::string& a : args) {
        // Any argument longer than one character that starts with '-' counts as an option; a lone
        // "-" is treated as a plain argument. It is called after the known options are removed, so
        // whatever it finds is unknown.
        if (a.size() > 1 && a[0] == '-') {
            strOption = a;
            return true;
        }
    }
    return false;
}

int RunPack(const std::vector<std::string>& arrArgs)
{
    std::vector<std::string> args = arrArgs;
    const bool lf = TakeLfOption(args);
    std::string option;
    if (HasUnknownOption(args, option))
        return MakerUsageError("pack", "unknown option '" + option + "'");
    if (args.size() != 2)
        return MakerUsageError("pack", "pack needs a text file and a coded file");
    std::string text;
    if (!ReadWholeFile(args[0], text))
        return MakerFailure("cannot read '" + args[0] + "'");
    // The text file's lines: LF alone ends a line only with --lf.
    CData_tvkCoding coding;
    // Without --lf, only CR LF or CR ends a line; with --lf, LF alone does too, as the command's
    // help says.
    for (const std::string& line : SplitTextLines(text, lf))
        coding.AddLine(line);
    CMakerLogCapture capture;
    CDataStore store;
    if (!WriteCodedFile(store, args[1], coding)) {
        capture.Print();
        return MakerFailure("cannot write '" + args[1] + "'");
    }
    std::cout << "packed " << coding.GetSize() << " lines into " << args[1] << "\n";
    return kMakerOk;
}

int RunUnpack(const std::vector<std::string>& arrArgs)
{
    std::vector<std::string> args = arrArgs;
    const bool lf = TakeLfOption(args);
    std::string option;
    if (HasUnknownOption(args, option))
        return MakerUsageError("unpack", "unknown option '" + option + "'");
    // One or two arguments: the coded file, and optionally the text file to write.
    if (args.empty() || args.size() > 2)
        return MakerUsageError("unpack", "unpack needs a coded file and at most one text file");
    CData_tvkCoding coding;
    {
        CMakerLogCapture capture;
        CDataStore store;
        if (!ReadCodedFile(store, args[0], kRecordReadLimits, coding)) {
            capture.Print();
            return MakerFailure("cannot read the coded file '" + args[0] + "'");
        }
    }
    std::string text;
    for (const std::string& l : coding.Lines()) {
        text += l;
        // Every line, the last one included, gets a line end. For example, the lines "a" and "b"
        // give "a\r\nb\r\n", or "a\nb\n" with --lf.
        text += lf ? "\n" : "\r\n";
    }
    if (args.size() == 1) {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
        // The bytes go to standard output unconverted, and the status reflects whether the stream
        // accepted them.
        return std::cout ? kMakerOk : kMakerFailed;
    }
    if (!WriteWholeFile(args[1], text))
        return MakerFailure("cannot write '" + args[1] + "'");
    return kMakerOk;
}

const char* SpecialKeyName(int i)
{
    static const char* const kNames[10] = {"Shift left", "Shift right", "Alt left", "Alt right (AltGr)",
                                           "Tab", "Backspace", "CapsLock", "Windows 1", "Windows 2",
                                           "Context"};
    // The names follow the order of the special array in RunCheckConfig; i must lie between 0 and
    // 9.
    return kNames[i];
}

int RunCheckConfig(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return MakerUsageError("check-config", "check-config needs one configuration set file");
    CDataConfigSet set;
    bool ok;
    {
        CMakerLogCapture capture;
        ok = set.LoadDataFromPath(args[0]);
        // Whatever the load logged is printed on success as well as on failure.
        capture.Print();
    }
    if (!ok)
        return MakerFailure("the configuration set '" + args[0] + "' did not load");

    std::cout << "Configuration set: " << ForTerminal(set.m_strName) << "\n"
              << "Description: " << ForTerminal(set.m_strDescription) << "\n"
              << "Source text: " << ForTerminal(set.m_strSourceTextFileName) << "\n";
    const CDataAbcd& a = set.m_dataAbcd;
    std::cout << "Alphabet: " << ForTerminal(a.m_strName) << " (" << a.m_strAbcd.size()
              << " characters): " << ForTerminal(a.m_strAbcd) << "\n"
              << "  low priority: " << ForTerminal(a.m_strAbcdLowPriority) << "\n";
    const CDataKeyboard& kb = set.m_dataKeyboard;
    std::cout << "Keyboard: " << ForTerminal(kb.m_strKeyboardNr) << " "
              << ForTerminal(kb.m_strKeyboardName) << ", " << kb.GetKeyCount() << " keys\n";
    const int32_t special[10] = {kb.m_nShiftLeft, kb.m_nShiftRight, kb.m_nAltLeft, kb.m_nAltRight,
                                 kb.m_nTab,       kb.m_nBackspace,  kb.m_nCapsLock, kb.m_nWindows1,
                                 kb.m_nWindows2,  kb.m_nContext};
    for (int i = 0; i < 10; ++i) {
        std::cout << "  " << SpecialKeyName(i) << ": ";
        // A negative index means the set has no such key.
        if (special[i] < 0)
            std::cout << "none\n";
        else
            std::cout << "key " << special[i] << "\n";
    }
    int noFinger = 0;
    for (const CDataKey& k : kb.m_arrKeys)
        noFinger += k.m_nFingerType < 0 ? 1 : 0;
    std::cout << "  keys without finger: " << noFinger << "\n";
    const CDataAbcdKeyboard& b = set.m_dataAbcdKeyboard;
    std::cout << "Sequences: " << b.GetSequenceCount() << "\n";
    // Bounded by both the sequence count and the length of m_strSequenceChars, so every index used
    // has a sequence character.
    for (int32_t i = 0; i < b.GetSequenceCount() && i < static_cast<int32_t>(b.m_strSequenceChars.size()); ++i)
        std::cout << "  " << ForTerminal(std::string(1, b.m_strSequenceChars[i])) << " = "
                  << ForTerminal(b.m_arrSequences[i]) << "\n";
    const CDataTextTranslation& t = set.m_dataTextTranslation;
    std::cout << "Texts (" << ForTerminal(t.m_strLanguageCode) << "): " << t.GetTextCount() << "\n";
    for (int32_t i = 0; i < t.GetTextCount(); ++i)
        std::cout << "  " << i << " [id " << t.m_arrIds[i] << "]: " << ForTerminal(t.m_arrTexts[i])
                  << "\n";
    return kMakerOk;
}

std::string DateText(const CTvkDateTime& dt)
{
    // Dates that are not valid print as "(invalid)" instead of a formatted date.
    return dt.IsValid() ? dt.FormatUS() : std::string("(invalid)");
}

int RunCheckStudent(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return MakerUsageError("check-student", "check-student needs one student file");
    CDataUserInfo user;
    bool ok;
    {
        CMakerLogCapture capture;
        ok = user.LoadDataFromPath(args[0]);
        capture.Print();
    }
    if (!ok)
        return MakerFailure("the student record '" + args[0] + "' did not load");

    std::cout << "Student: " << ForTerminal(user.m_strUserName) << "\n"
              << "  name: " << ForTerminal(user.m_strFirstName) << " | "
              << ForTerminal(user.m_strMiddleName) << " | " << ForTerminal(user.m_strLastName) << "\n"
              << "  born: " << ForTerminal(user.m_strDateOfBirth)
              << ", e-mail: " << ForTerminal(user.m_strEMail) << ", city: " << ForTerminal(user.m_strCity)
              << ", country: " << ForTerminal(user.m_strCountry) << "\n"
              << "  password: "
              << (!user.m_strPasswordHash.empty() ? "hashed"
                  : user.m_bClearPasswordInFile && !user.m_strPassword.empty() ? "in the clear (older record)"
                                                                               : "none")
              << "\n"
              << "  created: " << DateText(user.m_tmAccountCreation)
              << ", last saved: " << DateText(user.m_tmLastModification) << "\n"
              << "  selected series: " << user.m_nSelectedDataLessonsIndex << "\n";
    std::string settings;
    WriteXml(user.m_dataSettings, settings);
    // Only the settings XML up to its first ">\r\n" is shown, which is the first line without its
    // closing '>'. If that sequence does not occur, find returns npos and the whole XML is
    // printed.
    std::cout << "Settings: " << ForTerminal(settings.substr(0, settings.find(">\r\n"))) << "\n";
    std::cout << "Series: " << user.m_arrDataLessons.size() << "\n";
    for (size_t s = 0; s < user.m_arrDataLessons.size(); ++s) {
        const CDataLessons& series = user.m_arrDataLessons[s];
        std::cout << "  [" << s << "] " << ForTerminal(series.m_strLessonsName) << " (set "
                  << ForTerminal(series.m_strDataConfigSetName) << ", keyboard "
                  << ForTerminal(series.m_strKeyboardNr) << ", level " << series.m_nLessonLevel
                  << ", by frequency " << series.m_bUseFrequencyPriority << ", at lesson "
                  << series.m_nSelectedLessonIndex << ")\n";
        for (const CDataLessonParameters& l : series.m_arrDataLessonParameters) {
            std::cout << "      lesson " << l.m_nLessonNumber << ": type " << l.m_nLessonType
                      << ", speed " << l.m_nSpeedLimit << ", errors " << l.m_nErrorRateLimit
                      << ", " << l.m_nLessonMinuteLength << " min, new:";
            for (const std::string& c : l.m_arrstrNewCharacters)
                std::cout << " " << ForTerminal(c);
            std::cout << "\n";
        }
        // Each results entry is followed by its individual tries.
        for (const CDataOneLessonResults& r : series.m_arrDataOneLessonResults) {
            std::cout << "      results of lesson " << r.m_nLesson << ": " << r.m_nTry
                      << " tries, completed " << r.m_bCompleted << ", best "
                      << r.m_fBestTypingSpeed << " spm / " << r.m_fBestErrorRate
                      << " errors, " << r.m_tmspanDuration << " s, last " << DateText(r.m_tmLastTry)
                      << "\n";
            for (const CDataLessonResults& t : r.m_arrLessonResults)
                std::cout << "        try " << DateText(t.m_tmLessonCompleted) << ": "
                          << t.m_fTypingSpeed << " spm, error rate " << t.m_fErrorRate << ", "
                          << t.m_tmspanDuration << " s, " << t.m_strOriginalText.size()
                          << " characters\n";
        }
    }
    return kMakerOk;
}

} // namespace

TVK_MAKER_COMMAND("pack", "[--lf] TEXTFILE CODEDFILE",
                  "Stores the lines of a text file (ended by CR LF or CR; with --lf also by LF) "
                  "in a coded file.",
                  RunPack);
TVK_MAKER_COMMAND("unpack", "[--lf] CODEDFILE [TEXTFILE]",
                  "Writes the lines of a coded file, each ended by CR LF (LF with --lf), to a "
                  "text file or to standard output.",
                  RunUnpack);
TVK_MAKER_COMMAND("check-config", "FILE",
                  "Loads a configuration set and prints its names, keys, special keys, "
                  "sequences and texts.",
                  RunCheckConfig);
TVK_MAKER_COMMAND("check-student", "FILE",
                  "Loads a student record and prints its head, settings, series, lessons and "
                  "tries.",
                  RunCheckStudent);
