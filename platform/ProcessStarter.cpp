#include "platform/ProcessStarter.h"

#include <cerrno>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int CPosixProcessStarter::StartProgram(const std::string& strProgram)
{
    if (::access(strProgram.c_str(), X_OK) != 0)
        return errno ? errno : ENOENT;
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
#if defined(POSIX_SPAWN_SETSID)
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
#else
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
#endif
    char* argv[] = {const_cast<char*>(strProgram.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, strProgram.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0)
        return rc;
    // The child is not waited for; a SIGCHLD left at its default lets the system reap it
    // once we have ended.
    return 0;
}
