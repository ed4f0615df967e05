#pragma once

// A private Xvfb for a test and real key presses on it through XTest, as a German keyboard
// types them. Include it after the Qt headers: the X11 headers define macros such as KeyPress.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace realkeys {

// A private X server for the test's lifetime.
class CXServer
{
public:
    ~CXServer() { Stop(); }

    bool Start()
    {
        const char* pszWanted = getenv("TASTINO_TEST_XDISPLAY");
        int fds[2];
        if (pipe(fds) != 0)
            return Fail("pipe failed");
        m_pid = fork();
        if (m_pid < 0)
            return Fail("fork failed");
        if (m_pid == 0) {
            close(fds[0]);
            const int nNull = open("/dev/null", O_RDWR);
            if (nNull >= 0) {
                dup2(nNull, 0);
                dup2(nNull, 1);
                dup2(nNull, 2);
            }
            const std::string fd = std::to_string(fds[1]);
            if (pszWanted && *pszWanted)
                execlp("Xvfb", "Xvfb", pszWanted, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
                       static_cast<char*>(nullptr));
            else
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                       "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pszWanted && *pszWanted) {
            m_strDisplay = pszWanted;
        } else {
            // The server writes its display number and a line break when it is ready.
            std::string number;
            pollfd p{fds[0], POLLIN, 0};
            while (poll(&p, 1, 15000) > 0) {
                char ch = 0;
                if (read(fds[0], &ch, 1) != 1 || ch == '\n')
                    break;
                number += ch;
            }
            if (number.empty()) {
                close(fds[0]);
                return Fail("Xvfb did not start (is it installed?)");
            }
            m_strDisplay = ":" + number;
        }
        close(fds[0]);
        for (int i = 0; i < 100; ++i) {
            if (Display* d = XOpenDisplay(m_strDisplay.c_str())) {
                XCloseDisplay(d);
                return true;
            }
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return Fail("Xvfb ended at once on " + m_strDisplay);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return Fail("no connection to Xvfb on " + m_strDisplay);
    }

    // setxkbmap -display D de; false with the reason.
    bool SetGermanLayout()
    {
        const pid_t pid = fork();
        if (pid == 0) {
            execlp("setxkbmap", "setxkbmap", "-display", m_strDisplay.c_str(), "de", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return Fail("setxkbmap de failed (package x11-xkb-utils)");
        return true;
    }

    void Stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    const std::string& DisplayName() const { return m_strDisplay; }
    const std::string& Error() const { return m_strError; }

private:
    bool Fail(const std::string& strError)
    {
        m_strError = strError;
        return false;
    }

    pid_t m_pid = -1;
    std::string m_strDisplay;
    std::string m_strError;
};

// Presses keys by their key symbols as a German keyboard types them: the key code that the
// layout gives the symbol, with Shift or AltGr held for the symbol's level.
class CKeyPresser
{
public:
    explicit CKeyPresser(const std::string& strDisplay) : m_pDisplay(XOpenDisplay(strDisplay.c_str())) {}
    ~CKeyPresser()
    {
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
    }
    bool IsOpen() const { return m_pDisplay != nullptr; }

    // False when the layout has no key for the symbol.
    bool Press(KeySym sym)
    {
        const KeyCode code = XKeysymToKeycode(m_pDisplay, sym);
        if (code == 0)
            return false;
        int nLevel = -1;
        for (int level = 0; level < 4 && nLevel < 0; ++level)
            if (XkbKeycodeToKeysym(m_pDisplay, code, 0, level) == sym)
                nLevel = level;
        std::vector<KeyCode> modifiers;
        if (nLevel == 1 || nLevel == 3)
            modifiers.push_back(XKeysymToKeycode(m_pDisplay, XK_Shift_L));
        if (nLevel >= 2)
            modifiers.push_back(XKeysymToKeycode(m_pDisplay, XK_ISO_Level3_Shift));
        for (KeyCode m : modifiers)
            XTestFakeKeyEvent(m_pDisplay, m, True, CurrentTime);
        XTestFakeKeyEvent(m_pDisplay, code, True, CurrentTime);
        XTestFakeKeyEvent(m_pDisplay, code, False, CurrentTime);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            XTestFakeKeyEvent(m_pDisplay, *it, False, CurrentTime);
        XSync(m_pDisplay, False);
        return true;
    }

    // Holds the modifier key while the key of sym is pressed (Alt and a letter, say).
    bool PressWith(KeySym modifier, KeySym sym)
    {
        const KeyCode codeModifier = XKeysymToKeycode(m_pDisplay, modifier);
        const KeyCode code = XKeysymToKeycode(m_pDisplay, sym);
        if (codeModifier == 0 || code == 0)
            return false;
        XTestFakeKeyEvent(m_pDisplay, codeModifier, True, CurrentTime);
        XTestFakeKeyEvent(m_pDisplay, code, True, CurrentTime);
        XTestFakeKeyEvent(m_pDisplay, code, False, CurrentTime);
        XTestFakeKeyEvent(m_pDisplay, codeModifier, False, CurrentTime);
        XSync(m_pDisplay, False);
        return true;
    }

private:
    Display* m_pDisplay;
};

} // namespace realkeys
