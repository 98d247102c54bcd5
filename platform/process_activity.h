#pragma once

#include <functional>
#include <string>

namespace corvalinth::platform {

// A long job that should keep the machine from going idle while it runs
// (a scan, a comparison, a removal). The desktop-specific part (an idle
// inhibitor over D-Bus) is installed by the application through
// setProcessActivityHooks(); without hooks, as in the engine tests and the
// bench program, an activity does nothing.
struct ProcessActivityHooks {
    // Called when an activity begins, with its reason; returns a token that
    // is handed back to `end`.
    std::function<long(const std::string& reason)> begin;
    std::function<void(long token)> end;
};

void setProcessActivityHooks(ProcessActivityHooks hooks);

// Held for the length of the job: begins in the constructor, ends in the
// destructor, on every way out.
class ProcessActivity {
public:
    explicit ProcessActivity(const std::string& reason);
    ~ProcessActivity();
    ProcessActivity(const ProcessActivity&) = delete;
    ProcessActivity& operator=(const ProcessActivity&) = delete;

private:
    std::function<void(long)> end_;
    long token_ = 0;
};

} // namespace corvalinth::platform
