/*
 * Runs the administrator's command-line actions without a window: setting up a class folder and
 * setting the teacher password from the terminal. IsKlasseCommand looks only at the first
 * argument, and RunKlasseCommand dispatches on that same argument; either help word prints the
 * usage. Errors go to stderr with code 2 for wrong arguments and 1 for failures. SetPassword makes
 * the chosen folder the data folder before it reads the password path, checks the folder and asks
 * for the password.
 */
#include "classroom/ui/KlasseCommand.h"

#include "store/ClassFolder.h"
#include "store/DataFolder.h"
#include "store/DataStore.h"
#include "store/TeacherPassword.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

const char* const kUsage =
    "Aufruf:\n"
    "  tastino-klasse\n"
    "      startet die Klassenübersicht.\n"
    "  tastino-klasse --einrichten <Ordner> [--gruppe <Gruppe>] [--lehrer <Benutzer>]\n"
    "      richtet einen Klassenordner ein: students/ und log/ für alle Schüler beschreibbar\n"
    "      (mit Sticky-Bit), teacher/ nur für die Lehrkraft; zeigt, wie der Server und die\n"
    "      Rechner eingestellt werden.\n"
    "  tastino-klasse --lehrerpasswort [<Ordner>]\n"
    "      setzt das Lehrerpasswort des Klassenordners (fragt es zweimal, ohne Anzeige).\n";

// True only for an existing directory; stat follows symbolic links.
bool IsFolder(const std::string& strPath)
{
    struct stat st{};
    return ::stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Relative paths are joined to the working directory, e.g. "klasse" run in /srv gives
// "/srv/klasse"; "." and ".." are kept as typed, and if getcwd fails the path is returned
// unchanged.
std::string Absolute(const std::string& strPath)
{
    if (!strPath.empty() && strPath.front() == '/')
        return strPath;
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer))
        return strPath;
    return std::string(buffer) + "/" + strPath;
}

// Reads one line: from the terminal without echo when there is one, else from the input.
bool ReadSecret(const char* pszPrompt, std::string& strLine)
{
    strLine.clear();
    // /dev/tty reaches the controlling terminal even when standard output is redirected; O_NOCTTY
    // keeps it from becoming the controlling terminal.
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    // Echo is switched off only when both /dev/tty and standard input are terminals; piped input
    // takes the plain path below.
    if (tty >= 0 && ::isatty(tty) && ::isatty(STDIN_FILENO)) {
        termios old{};
        ::tcgetattr(tty, &old);
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still echoes the newline, so the cursor moves on while the typed characters stay
        // hidden.
        quiet.c_lflag |= ECHONL;
        ::write(tty, pszPrompt, std::strlen(pszPrompt));
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
        char ch = 0;
        bool bRead = false;
        // Reads one byte at a time until newline or end of input; the newline itself is not
        // stored.
        while (::read(tty, &ch, 1) == 1) {
            bRead = true;
            if (ch == '\n')
                break;
            strLine += ch;
        }
        ::tcsetattr(tty, TCSAFLUSH, &old);
        ::close(tty);
        // False only when not one byte arrived; pressing Enter alone gives true and an empty
        // string.
        return bRead;
    }
    if (tty >= 0)
        ::close(tty);
    // The prompt goes to stderr so that stdout carries only the results.
    std::cerr << pszPrompt << std::flush;
    if (!std::getline(std::cin, strLine))
        return false;
    // Input from a pipe is not echoed with its newline, so one is written to end the prompt line.
    std::cerr << "\n";
    return true;
}

int SetUp(int argc, char** argv)
{
    SClassFolderSetup setup;
    // From index 2 on, each option takes the next argument and the first bare argument is the
    // folder; a second folder, an unknown option or an option given last without its value prints
    // usage and returns 2.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--gruppe" || arg == "--lehrer") && i + 1 < argc)
            (arg == "--gruppe" ? setup.m_strGroup : setup.m_strTeacher) = argv[++i];
        else if (setup.m_strFolder.empty() && arg.rfind("--", 0) != 0)
            setup.m_strFolder = Absolute(arg);
        else {
            std::cerr << "tastino-klasse: unbekanntes Argument " << arg << "\n\n" << kUsage;
            return 2;
        }
    }
    if (setup.m_strFolder.empty()) {
        std::cerr << "tastino-klasse: --einrichten braucht einen Ordner.\n\n" << kUsage;
        return 2;
    }
    std::string report, error;
    if (!SetUpClassFolder(setup, report, error)) {
        std::cerr << "tastino-klasse: Der Klassenordner kann nicht eingerichtet werden.\n" << error << "\n";
        return 1;
    }
    // On success the report is followed by ClassFolderAdvice's text for the server and the
    // computers.
    std::cout << "Der Klassenordner ist eingerichtet:\n" << report << "\n" << ClassFolderAdvice(setup);
    return 0;
}

int SetPassword(int argc, char** argv)
{
    // At most one folder argument may follow the command.
    if (argc > 3) {
        std::cerr << kUsage;
        return 2;
    }
    std::string folder;
    if (argc == 3) {
        folder = Absolute(argv[2]);
        if (!IsFolder(folder)) {
            std::cerr << "tastino-klasse: " << folder << " ist kein Ordner.\n";
            return 1;
        }
    } else {
        // Without a folder argument the data folder decided from the system's inputs is used, and
        // it must exist.
        folder = DecideDataFolder(DataFolderInputsOfSystem()).m_strFolder;
        if (folder.empty() || !IsFolder(folder)) {
            std::cerr << "tastino-klasse: Kein Datenordner gefunden; nennen Sie den Klassenordner.\n\n" << kUsage;
            return 1;
        }
    }
    // Set before the password path is read and the folder is checked.
    SetDataFolder(folder);
    const std::string path = TeacherPasswordPath();
    std::string why;
    // Checked before the password is asked for, so nothing is typed for a folder that is refused.
    if (!TeacherPasswordFolderIsTrusted(&why)) {
        std::cerr << "tastino-klasse: Das Lehrerpasswort würde in " << path
                  << " liegen, wo auch andere Benutzer schreiben können.\n"
                  << why << "\nRichten Sie den Ordner mit tastino-klasse --einrichten ein.\n";
        return 1;
    }
    std::string first, second;
    if (!ReadSecret("Neues Lehrerpasswort: ", first) || !ReadSecret("Noch einmal: ", second)) {
        std::cerr << "tastino-klasse: Kein Passwort eingegeben.\n";
        return 1;
    }
    if (first != second) {
        std::cerr << "tastino-klasse: Die beiden Eingaben sind verschieden; nichts geändert.\n";
        return 1;
    }
    // The length is counted in bytes of the typed line.
    if (first.size() < kTeacherPasswordMinLength) {
        std::cerr << "tastino-klasse: Das Passwort muss mindestens " << kTeacherPasswordMinLength
                  << " Zeichen lang sein.\n";
        return 1;
    }
    CDataStore store;
    const SStoreResult result = SetTeacherPassword(store, first);
    if (!result.Ok()) {
        std::cerr << "tastino-klasse: Das Passwort kann nicht gespeichert werden: " << path << "\n"
                  << result.StudentText() << "\n";
        return 1;
    }
    // Reads the state back after storing, so a file that was written but is not recognised as set
    // still ends with code 1 and the reason.
    if (TeacherPasswordState(store, &why) != ETeacherPasswordState::kSet) {
        std::cerr << "tastino-klasse: Das Passwort ist gespeichert, wird aber nicht anerkannt: " << why << "\n";
        return 1;
    }
    std::cout << "Das Lehrerpasswort ist gesetzt: " << path << "\n";
    // A path that starts with SystemConfigFolder() is the case the message explains.
    if (path.rfind(SystemConfigFolder(), 0) == 0)
        std::cout << "Es gilt nur auf diesem Rechner (der Datenordner hat keinen Lehrerordner teacher/).\n";
    return 0;
}

} // namespace

bool IsKlasseCommand(int argc, char** argv)
{
    if (argc < 2)
        return false;
    const std::string arg = argv[1];
    // Only these first arguments select a command; anything else starts the window program.
    return arg == "--einrichten" || arg == "--lehrerpasswort" || arg == "--hilfe" || arg == "--help";
}

int RunKlasseCommand(int argc, char** argv)
{
    // Called only after IsKlasseCommand was true, so argv[1] exists; the help words print the
    // usage to stdout and return 0.
    const std::string command = argv[1];
    if (command == "--einrichten")
        return SetUp(argc, argv);
    if (command == "--lehrerpasswort")
        return SetPassword(argc, argv);
    std::cout << kUsage;
    return 0;
}
