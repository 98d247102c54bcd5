/*
 * Catches the three signals with one handler that records them twice: an atomic keeps the first,
 * and a pipe carries a byte for each while it has room. This state is global because a signal
 * handler is given no object. The object that installed the handlers is marked by owns_, and only
 * that one undoes them.
 */
#include "platform/termination_signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace corvalinth::platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> received{0};
int pipeFds[2] = {-1, -1};
struct sigaction previous[3];
bool installed = false;

void noteSignal(int signal)
{
    // write() may change errno while the interrupted code is about to read it.
    const int savedErrno = errno;
    int none = 0;
    // Succeeds only while the flag is 0, so a SIGTERM after a SIGINT leaves SIGINT recorded.
    received.compare_exchange_strong(none, signal);
    if (pipeFds[1] >= 0) {
        const char byte = static_cast<char>(signal);
        [[maybe_unused]] ssize_t n = write(pipeFds[1], &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals()
{
    if (installed || pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &action, &previous[i]);
    installed = true;
    owns_ = true;
}

TerminationSignals::~TerminationSignals()
{
    if (!owns_)
        return;
    // The handlers go back before the pipe closes; one still installed could write to a descriptor
    // closed or reused.
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &previous[i], nullptr);
    installed = false;
    close(pipeFds[0]);
    close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
    received = 0;
}

int TerminationSignals::readFd() const
{
    return owns_ ? pipeFds[0] : -1;
}

int terminationSignal()
{
    return received.load();
}

} // namespace corvalinth::platform
