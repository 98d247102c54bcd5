#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace corvalinth::testing {

// A program started for a test with pipes on its standard input, output and
// error, watched while it runs (ProgramRun in tests/app waits for the end
// instead). Killed when the object goes if it is still running.
class StartedProgram {
public:
    // `environment` replaces the whole environment when not empty.
    StartedProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    pid_t pid() const { return pid_; }
    // Reads its output and error until the output (or the error) holds
    // `text`; false when it ends first or after `seconds`.
    bool waitForOutput(const std::string& text, int seconds) { return waitFor(text, false, seconds); }
    bool waitForError(const std::string& text, int seconds) { return waitFor(text, true, seconds); }
    // Writes to its standard input.
    void send(const std::string& text);
    // The wait status once it has ended, reading the rest of what it says;
    // -1 when it is still running after `seconds`.
    int wait(int seconds);

    const std::string& output() const { return out_; }
    const std::string& error() const { return err_; }

private:
    bool waitFor(const std::string& text, bool inError, int seconds);
    bool readSome(int milliseconds);

    pid_t pid_ = -1;
    int in_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    bool reaped_ = false;
    std::string out_;
    std::string err_;
};

} // namespace corvalinth::testing
