#pragma once

#include <string>
#include <vector>

// The command table of tvkMaker. Every source file of the tool adds its commands with
// TVK_MAKER_COMMAND; main() dispatches on the first argument.
struct SMakerCommand
{
    const char* m_pszName;  // "pack"
    const char* m_pszUsage; // "TEXTFILE CODEDFILE"
    const char* m_pszHelp;  // one line of help
    // Runs the command with the arguments after its name; returns the exit status.
    int (*m_pfnRun)(const std::vector<std::string>& arrArgs);
};

bool RegisterMakerCommand(const SMakerCommand& command);
const std::vector<SMakerCommand>& MakerCommands();

#define TVK_MAKER_CONCAT2(a, b) a##b
#define TVK_MAKER_CONCAT(a, b) TVK_MAKER_CONCAT2(a, b)
#define TVK_MAKER_COMMAND(name, usage, help, fn)                                              \
    static const bool TVK_MAKER_CONCAT(s_bMakerCommand_, __LINE__) =                          \
        RegisterMakerCommand(SMakerCommand{name, usage, help, fn})

// Exit statuses.
inline constexpr int kMakerOk = 0;
inline constexpr int kMakerFailed = 1;  // a file could not be read, written or loaded
inline constexpr int kMakerUsage = 2;   // bad arguments

// Shared helpers of the commands.
// Prints "tvkMaker: <message>" to stderr and returns kMakerUsage, with the command's usage.
int MakerUsageError(const char* pszCommand, const std::string& strMessage);
// Prints "tvkMaker: <message>" to stderr and returns kMakerFailed.
int MakerFailure(const std::string& strMessage);
// Whole files as bytes.
bool ReadWholeFile(const std::string& strPath, std::string& strBytes);
bool WriteWholeFile(const std::string& strPath, const std::string& strBytes);
// 8-bit text for the terminal (UTF-8).
std::string ForTerminal(const std::string& str);

// Runs a loader with the log redirected to a scratch folder; the lines it logged are
// returned (message column only) so the command can print them.
class CMakerLogCapture
{
public:
    CMakerLogCapture();
    ~CMakerLogCapture();
    std::vector<std::string> Messages() const;

private:
    std::string m_strFolder;
};
