#pragma once

// Switches the process's number format to German (decimal comma) for the life of the object, as
// a Qt program on a German desktop runs. When the system has no German locale, one is built with
// localedef into a folder of its own; Active() is false when neither works.

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

class CGermanNumbers
{
public:
    CGermanNumbers()
    {
        for (const char* pszName : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
            if (Use(pszName))
                return;
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tastino-test-locale";
        if (!std::filesystem::exists(dir / "de_DE.UTF-8")) {
            std::filesystem::create_directories(dir);
            const std::string command = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() +
                                        "' >/dev/null 2>&1";
            [[maybe_unused]] const int nResult = std::system(command.c_str());
        }
        setenv("LOCPATH", dir.c_str(), 1);
        Use("de_DE.UTF-8");
        unsetenv("LOCPATH");
    }
    ~CGermanNumbers() { std::setlocale(LC_NUMERIC, "C"); }
    CGermanNumbers(const CGermanNumbers&) = delete;
    CGermanNumbers& operator=(const CGermanNumbers&) = delete;

    bool Active() const { return m_bActive; }

private:
    bool Use(const char* pszName)
    {
        m_bActive = std::setlocale(LC_NUMERIC, pszName) != nullptr && std::localeconv()->decimal_point[0] == ',';
        return m_bActive;
    }

    bool m_bActive = false;
};
