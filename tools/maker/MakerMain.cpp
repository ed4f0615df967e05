// tvkMaker: packs and unpacks coded files and checks configuration sets and student records.
#include "MakerCommands.h"

#include "common/Cp1250.h"
#include "common/ProgramPath.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<SMakerCommand>& Table()
{
    // A function-local static is created on first use, so registrations from any file's static
    // initializers find the table ready whatever order those initializers run in.
    static std::vector<SMakerCommand> table;
    return table;
}

void PrintHelp(std::ostream& out)
{
    out << "Usage: tvkMaker COMMAND [ARGUMENTS]\n"
           "       tvkMaker --help\n\n"
           "Commands:\n";
    // Sorts a copy by name, so the help is alphabetical regardless of registration order.
    std::vector<SMakerCommand> sorted = MakerCommands();
    std::sort(sorted.begin(), sorted.end(), [](const SMakerCommand& a, const SMakerCommand& b) {
        return std::string(a.m_pszName) < b.m_pszName;
    });
    for (const SMakerCommand& c : sorted) {
        std::string head = std::string("  ") + c.m_pszName + " " + c.m_pszUsage;
        out << head << "\n      " << c.m_pszHelp << "\n";
    }
    out << "\nExit status: 0 success, 1 a file could not be read, written or loaded, "
           "2 bad arguments.\n";
}

} // namespace

bool RegisterMakerCommand(const SMakerCommand& command)
{
    Table().push_back(command);
    return true;
}

const std::vector<SMakerCommand>& MakerCommands()
{
    return Table();
}

// Prints the message and then the usage line of the named command. With a null command it points
// to --help instead. Always returns kMakerUsage, the "bad arguments" status.
int MakerUsageError(const char* pszCommand, const std::string& strMessage)
{
    std::cerr << "tvkMaker: " << strMessage << "\n";
    for (const SMakerCommand& c : MakerCommands()) {
        if (pszCommand && std::string(c.m_pszName) == pszCommand)
            std::cerr << "Usage: tvkMaker " << c.m_pszName << " " << c.m_pszUsage << "\n";
    }
    if (!pszCommand)
        std::cerr << "Run 'tvkMaker --help' for the list of commands.\n";
    return kMakerUsage;
}

int MakerFailure(const std::string& strMessage)
{
    std::cerr << "tvkMaker: " << strMessage << "\n";
    return kMakerFailed;
}

bool ReadWholeFile(const std::string& strPath, std::string& strBytes)
{
    // Binary mode passes CR LF and 8-bit bytes through unchanged. An empty file gives an empty
    // string and true.
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
        return false;
    strBytes = ss.str();
    return true;
}

bool WriteWholeFile(const std::string& strPath, const std::string& strBytes)
{
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
    // Closing flushes the stream before its state is tested, so a failure while flushing is also
    // reported.
    out.close();
    return static_cast<bool>(out);
}

std::string ForTerminal(const std::string& str)
{
    return Cp1250ToUtf8(str);
}

CMakerLogCapture::CMakerLogCapture()
{
    // mkdtemp makes a new folder with a unique name in place of the X's. The log subfolder is made
    // inside it and the program folder is pointed there, so log output goes to this folder while
    // the capture lives. If mkdtemp fails, m_strFolder stays empty and nothing is redirected.
    char pattern[] = "/tmp/tvkMaker-XXXXXX";
    if (char* dir = ::mkdtemp(pattern)) {
        m_strFolder = dir;
        std::string log = m_strFolder + "/log";
        ::mkdir(log.c_str(), 0700);
        SetProgramFolder(m_strFolder + "/");
    }
}

CMakerLogCapture::~CMakerLogCapture()
{
    if (m_strFolder.empty())
        return;
    // The program folder is reset first, then the log file and both folders are removed, deepest
    // first.
    SetProgramFolder("");
    std::remove((m_strFolder + "/log/application.log").c_str());
    ::rmdir((m_strFolder + "/log").c_str());
    ::rmdir(m_strFolder.c_str());
}

// Returns nothing when there is no folder or no log file. Each log line loses a trailing CR and is
// cut to the text after its last tab.
std::vector<std::string> CMakerLogCapture::Messages() const
{
    std::vector<std::string> out;
    std::string text;
    if (m_strFolder.empty() || !ReadWholeFile(m_strFolder + "/log/application.log", text))
        return out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t tab = line.rfind('\t');
        out.push_back(tab == std::string::npos ? line : line.substr(tab + 1));
    }
    return out;
}

void CMakerLogCapture::Print() const
{
    for (const std::string& m : Messages())
        std::cerr << "tvkMaker: " << m << "\n";
}

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return MakerUsageError(nullptr, "no command given");
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(std::cout);
        return kMakerOk;
    }
    // Commands are matched by exact name. A --help or -h anywhere after the name prints that
    // command's usage and help instead of running it.
    for (const SMakerCommand& c : MakerCommands()) {
        if (args[0] == c.m_pszName) {
            std::vector<std::string> rest(args.begin() + 1, args.end());
            for (const std::string& a : rest) {
                if (a == "--help" || a == "-h") {
                    std::cout << "Usage: tvkMaker " << c.m_pszName << " " << c.m_pszUsage
                              << "\n" << c.m_pszHelp << "\n";
                    return kMakerOk;
                }
            }
            return c.m_pfnRun(rest);
        }
    }
    // No command matched the first argument.
    return MakerUsageError(nullptr, "unknown command '" + args[0] + "'");
}
