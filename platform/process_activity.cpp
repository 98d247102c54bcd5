/*
 * Each activity copies the installed hooks under the mutex and calls them after releasing it, so
 * it ends with the hook set it began with, even if others are installed meanwhile. Nothing runs
 * unless both hooks are set.
 */
#include "platform/process_activity.h"

#include <mutex>

namespace corvalinth::platform {

namespace {
std::mutex hooksMutex;
ProcessActivityHooks installedHooks;
} // namespace

void setProcessActivityHooks(ProcessActivityHooks hooks)
{
    std::lock_guard lock(hooksMutex);
    installedHooks = std::move(hooks);
}

ProcessActivity::ProcessActivity(const std::string& reason)
{
    ProcessActivityHooks hooks;
    {
        std::lock_guard lock(hooksMutex);
        hooks = installedHooks;
    }
    if (hooks.begin && hooks.end) {
        token_ = hooks.begin(reason);
        end_ = std::move(hooks.end);
    }
}

ProcessActivity::~ProcessActivity()
{
    if (end_)
        end_(token_);
}

} // namespace corvalinth::platform
