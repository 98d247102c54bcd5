#pragma once

// Runs a piece of a test in a child process as an ordinary user: `nobody`
// when the tests run as root (as CI does), else the user running them. Only
// plain system calls and Qt-free code belong in the body: the parent may
// have threads.

#include "tests/support/run_as.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace corvalinth::testing {

// The body's exit status, or none when no ordinary user could be become
// (the test should skip). A child that crashes fails the running test.
inline std::optional<int> runAsOrdinaryUser(const std::function<int()>& body)
{
    const auto user = unprivilegedUser();
    if (!user)
        return std::nullopt;
    const int status = runAs(*user, [&body] {
        // A process that changed its user is left undumpable, which hides its
        // /proc files even from itself; one that nobody started is not.
        ::prctl(PR_SET_DUMPABLE, 1);
        return body();
    });
    if (status == kCannotDropPrivileges)
        return std::nullopt;
    return status;
}

// Starts a process that writes `bytes` to `fd` when the returned go-pipe end
// gets a byte, reports on the done-pipe when finished, then waits to be killed.
struct Writer {
    pid_t pid = -1;
    int go = -1;   // write one byte to start it
    int done = -1; // one byte arrives when it has written everything
};

inline Writer startWriter(int fd, long long bytes)
{
    int go[2];
    int done[2];
    if (::pipe(go) != 0 || ::pipe(done) != 0)
        return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(go[1]);
        ::close(done[0]);
        char c;
        if (::read(go[0], &c, 1) != 1)
            ::_exit(1);
        static char block[1 << 20];
        for (std::size_t i = 0; i < sizeof block; ++i)
            block[i] = static_cast<char>(i);
        for (long long left = bytes; left > 0; left -= static_cast<long long>(sizeof block))
            if (::write(fd, block, sizeof block) != static_cast<ssize_t>(sizeof block))
                ::_exit(2);
        if (::write(done[1], "d", 1) != 1)
            ::_exit(3);
        ::pause();
        ::_exit(0);
    }
    ::close(go[0]);
    ::close(done[1]);
    return {pid, go[1], done[0]};
}

// Starts the writer, waits until it has written, and leaves it running.
inline bool runWriter(const Writer& writer)
{
    char c;
    return writer.pid > 0 && ::write(writer.go, "g", 1) == 1 && ::read(writer.done, &c, 1) == 1;
}

inline void endWriter(const Writer& writer)
{
    if (writer.pid > 0) {
        ::kill(writer.pid, SIGKILL);
        ::waitpid(writer.pid, nullptr, 0);
    }
    ::close(writer.go);
    ::close(writer.done);
}

} // namespace corvalinth::testing
