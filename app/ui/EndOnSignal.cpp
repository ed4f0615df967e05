/*
 * Turns a POSIX termination signal into a call on the Qt event loop using a socket pair. OnSignal
 * writes one byte into the write end, a QSocketNotifier on the read end wakes the GUI thread, and
 * OnSocket drains the bytes and calls the end function at most once. The pair and the saved
 * handlers are globals because a signal handler has no object, so only the first live instance
 * installs anything.
 */
#include "app/ui/EndOnSignal.h"

#include <QSocketNotifier>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#ifndef _WIN32
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The socket pair: the handler writes into [1], the notifier reads [0]. One instance at a time.
int g_fds[2] = {-1, -1};
struct sigaction g_previous[3];

void OnSignal(int)
{
    // write may change errno, so the interrupted code gets its own value back.
    const int nSaved = errno;
    const char ch = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_fds[1], &ch, 1); // async-signal-safe; a full pipe drops it
    errno = nSaved;
}

} // namespace
#endif

CEndOnSignal::CEndOnSignal(std::function<void()> fnEnd, QObject* pParent)
    : QObject(pParent), m_fnEnd(std::move(fnEnd))
{
#ifndef _WIN32
    // A second instance, or a failed socketpair, leaves m_pNotifier null, and the destructor then
    // undoes nothing. SOCK_NONBLOCK keeps the handler's write from blocking.
    if (g_fds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0)
        return;
    m_pNotifier = new QSocketNotifier(g_fds[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CEndOnSignal::OnSocket);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
#endif
}

CEndOnSignal::~CEndOnSignal()
{
#ifndef _WIN32
    if (!m_pNotifier)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_pNotifier;
    ::close(g_fds[0]);
    ::close(g_fds[1]);
    g_fds[0] = g_fds[1] = -1;
#endif
}

void CEndOnSignal::OnSocket()
{
#ifndef _WIN32
    char buffer[64];
    // Reads until the non-blocking socket is empty, so a burst of signals gives one call and the
    // notifier does not fire again for old bytes.
    while (::read(g_fds[0], buffer, sizeof buffer) > 0) {
    }
#endif
    // Later signals are drained but ignored.
    if (m_bRequested)
        return;
    m_bRequested = true;
    if (m_fnEnd)
        m_fnEnd();
}
