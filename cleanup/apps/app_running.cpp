#include "cleanup/apps/app_running.h"

#include "platform/application_registry.h"
#include "platform/path_text.h"
#include "platform/program_kinds.h"

namespace corvalinth {

namespace {

// An interpreter or a launcher runs for every program started through it,
// so its file running says nothing of this app.
bool provesItsApp(const std::string& program)
{
    return !program.empty() && !platform::isLauncherName(platform::baseName(program));
}

} // namespace

bool isAppRunning(const InstalledApp& app, const std::vector<OwnerCheck::RunningApp>& running)
{
    // A shortcut starts a program for an item and owns neither: whatever
    // runs, the entry alone goes.
    if (!app.shortcutTo.empty())
        return false;
    using Proof = OwnerCheck::RunningApp::Proof;
    if (OwnerCheck::runsUnder(Proof::flatpak, app.flatpakID, running)
        || OwnerCheck::runsUnder(Proof::snap, app.snapName, running)
        || OwnerCheck::runsUnder(Proof::launched, platform::stripDesktopSuffix(app.desktopID), running)
        || OwnerCheck::runsUnder(Proof::launched, app.bundleID, running))
        return true;
    // A program the app shares with another runs for either of them: it may
    // be this app's window.
    for (const std::string* program : {&app.bundlePath, &app.ownProgram})
        if (provesItsApp(*program) && OwnerCheck::runsProgram(*program, running))
            return true;
    return OwnerCheck::runsProgram(app.keptProgramOfItsOwn(), running);
}

} // namespace corvalinth
