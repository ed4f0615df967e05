#pragma once

#include <string>

// Starts a program as a new, independent process.
class IProcessStarter
{
public:
    virtual ~IProcessStarter() = default;
    // Runs the program file without arguments in its own session, with our
    // environment and current folder. Returns 0, or the system's error number.
    virtual int StartProgram(const std::string& strProgram) = 0;
};

class CPosixProcessStarter : public IProcessStarter
{
public:
    int StartProgram(const std::string& strProgram) override;
};
