/*
 * Runs a child process on three pipes and gathers what it prints while the test goes on. The
 * constructor forks and execs, and the parent keeps one end of each pipe. waitFor and wait call
 * readSome in a loop until their deadline; it appends to out_ and err_, which waitFor searches
 * from the start each time. A descriptor of -1 marks a closed stream, and reaped_ keeps the
 * destructor from signalling a pid the system may have reused.
 */
#include "tests/support/started_program.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvalinth::testing {

StartedProgram::StartedProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    int in[2], out[2], err[2];
    if (argv.empty() || pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return;
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environment;
    pid_ = fork();
    if (pid_ == 0) {
        // The copies made by dup2 do not carry O_CLOEXEC, so the program keeps 0, 1 and 2 while
        // the original pipe ends close at exec.
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        std::vector<char*> argPointers, envPointers;
        for (auto& a : args)
            argPointers.push_back(a.data());
        argPointers.push_back(nullptr);
        for (auto& e : env)
            envPointers.push_back(e.data());
        envPointers.push_back(nullptr);
        if (env.empty())
            execv(argPointers[0], argPointers.data());
        else
            execve(argPointers[0], argPointers.data(), envPointers.data());
        // Reached only when exec fails. _exit skips the exit handlers and stdio buffers inherited
        // from the test process; wait() then returns the raw status, 127 << 8 = 32512.
        _exit(127);
    }
    // While the parent held a write end itself, reading output and error would never reach end of
    // file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    outFd_ = out[0];
    errFd_ = err[0];
}

StartedProgram::~StartedProgram()
{
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, outFd_, errFd_})
        if (fd >= 0)
            close(fd);
}

bool StartedProgram::readSome(int milliseconds)
{
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    // A timeout does not mean the streams ended. poll ignores negative descriptors, so with both
    // closed this is just a pause.
    if (poll(fds, 2, milliseconds) <= 0)
        return true;
    bool open = false;
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0)
            continue;
        // A hangup can come without POLLIN; reading then returns 0, which closes the stream below.
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
            open = true;
            continue;
        }
        char buffer[4096];
        const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
            (i == 0 ? out_ : err_).append(buffer, static_cast<std::size_t>(n));
            open = true;
        } else {
            close(i == 0 ? outFd_ : errFd_);
            (i == 0 ? outFd_ : errFd_) = -1;
        }
    }
    return open || outFd_ >= 0 || errFd_ >= 0;
}

bool StartedProgram::waitFor(const std::string& text, bool inError, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while ((inError ? err_ : out_).find(text) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || (outFd_ < 0 && errFd_ < 0))
            return false;
        if (!readSome(static_cast<int>(std::min<long long>(left.count(), 100))))
            return (inError ? err_ : out_).find(text) != std::string::npos;
    }
    return true;
}

void StartedProgram::send(const std::string& text)
{
    if (in_ >= 0) [[maybe_unused]]
        ssize_t n = write(in_, text.data(), text.size());
}

int StartedProgram::wait(int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            // What it wrote last (a program it started may keep the pipes).
            const auto drained = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while ((outFd_ >= 0 || errFd_ >= 0) && std::chrono::steady_clock::now() < drained && readSome(100)) {}
            return status;
        }
        // Empties the pipes while waiting: a program blocked on a full pipe would never end.
        readSome(10);
    }
    return -1;
}

} // namespace corvalinth::testing
