#pragma once

// SIGTERM, SIGINT and SIGHUP without cutting a move to the Trash in half.
// The handler only notes the signal: an atomic flag and the signal's number
// written to a pipe. The program reads the pipe on its main thread and ends
// when nothing is being moved; the movers look at the flag between items, so
// the item in hand is finished (or put back) and the rest is left alone.
namespace corvalinth::platform {

// While an object lives, the three signals are caught (SA_RESTART, so no
// system call of another thread fails because of them); when it goes, the
// handlers it replaced are back and the flag is cleared. One at a time.
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The end of the pipe to read the signals' numbers from (one byte
    // each, non-blocking); -1 when the handlers could not be installed.
    int readFd() const;

private:
    bool owns_ = false;
};

// The first of the three signals that arrived while they are caught; 0
// when none did. Safe to ask from any thread.
int terminationSignal();
inline bool terminationRequested()
{
    return terminationSignal() != 0;
}

} // namespace corvalinth::platform
