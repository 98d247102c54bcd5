#include "cleanup/apps/app_launchers.h"

#include "platform/path_text.h"
#include "platform/program_kinds.h"

#include <set>

namespace corvalinth {

namespace {

// What one entry starts, as far as telling whose program it is goes.
struct Launch {
    std::set<std::string> files;        // the program as found and with links resolved
    std::set<std::string> names;        // their file names; none for a launcher
    std::string runsApp;                // the app of "flatpak run X" / "snap run X"
    std::set<std::string> sandboxNames; // a Snap's or Flatpak's command name
    // The wrappers the command passes on the way to its program, by file
    // and by name (launchers left out): `code ~/x/run.sh` starts the
    // editor too.
    std::set<std::string> wrapperFiles;
    std::set<std::string> wrapperNames;
    bool opensSomething = false; // a shortcut: hands the program a document, a folder or a link
    int rank = 0;                // 1: the system's, Flatpak's or Snap's entry; 0: the user's
};

// The value of "--command=X" or "--command X" among a Flatpak's arguments.
std::string flatpakCommand(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a.rfind("--command=", 0) == 0)
            return a.substr(10);
        if (a == "--command" && i + 1 < arguments.size())
            return arguments[i + 1];
    }
    return {};
}

Launch launchOf(const platform::RegisteredApp& app, const std::string& ownEntries)
{
    Launch launch;
    const bool sandboxed = app.source == platform::AppSource::flatpak || app.source == platform::AppSource::snap;
    // A user's edited copy of a system entry stands for that entry.
    const bool usersOwn = platform::isSameOrInside(app.desktopFile, ownEntries) && app.shadowedEntry.empty();
    launch.rank = sandboxed || !usersOwn ? 1 : 0;
    if (!app.snapName.empty())
        launch.sandboxNames.insert(app.snapName);
    launch.opensSomething = !app.shortcutTo.empty();

    // What the entry starts, past env, a shell's -c command and links.
    const platform::EntryLaunch& started = app.launch;
    if (started.named.empty())
        return launch;
    const std::string& found = started.found;
    const std::string base = platform::baseName(found.empty() ? started.named : found);
    const std::vector<std::string>& rest = started.arguments;
    if (app.source == platform::AppSource::flatpak) {
        std::string command = platform::baseName(flatpakCommand(rest));
        if (!command.empty())
            launch.sandboxNames.insert(command);
        return launch;
    }
    if (base == "flatpak" || base == "snap") {
        // "flatpak run [options] ID [arguments]": ID is the program.
        std::size_t i = 0;
        while (i < rest.size() && rest[i] != "run")
            ++i;
        for (++i; i < rest.size(); ++i)
            if (!rest[i].empty() && rest[i][0] != '-') {
                launch.runsApp = rest[i];
                break;
            }
        return launch;
    }
    for (const std::string& program : started.passedPrograms) {
        if (const std::string name = platform::baseName(program); !platform::isLauncherName(name)) {
            launch.wrapperFiles.insert(program);
            launch.wrapperNames.insert(name);
        }
    }
    // An interpreter or a launcher is no one application's program.
    if (found.empty() || platform::isLauncherName(base))
        return launch;
    launch.names.insert(base);
    launch.files.insert(found);
    // A link's own name is the user's; the file it leads to has the
    // program's (~/.local/bin/my-editor -> /usr/bin/code).
    if (!started.real.empty() && !platform::isLauncherName(platform::baseName(started.real))) {
        launch.files.insert(started.real);
        launch.names.insert(platform::baseName(started.real));
    }
    return launch;
}

bool shareAProgram(const Launch& e, const Launch& f, const platform::RegisteredApp& other)
{
    for (const auto& file : e.files)
        if (f.files.count(file))
            return true;
    // By name too: /usr/bin/code is the wrapper of the package's
    // /usr/share/code/code, /snap/bin/code runs the Snap. A program of the
    // user's own that happens to share the name of a system entry's, a
    // Snap's or a Flatpak's program is taken for a launcher as well: it then
    // claims nothing, which loses a listing but never takes another app's
    // data.
    for (const auto& name : e.names)
        if (f.sandboxNames.count(name) || (f.rank > e.rank && f.names.count(name)))
            return true;
    return !e.runsApp.empty() && (e.runsApp == other.flatpakID || e.runsApp == other.snapName);
}

// Whether `e` runs another app's program as a wrapper on the way to its
// own (an editor handed a script of the user's, `code ~/x/run.sh`): the
// entry then starts that app, whatever its program.
bool passesThroughAProgram(const Launch& e, const Launch& f)
{
    for (const auto& file : e.wrapperFiles)
        if (f.files.count(file))
            return true;
    for (const auto& name : e.wrapperNames)
        if (f.names.count(name) || f.sandboxNames.count(name))
            return true;
    return false;
}

} // namespace

std::vector<bool> startsAnotherAppsProgram(const std::vector<platform::RegisteredApp>& apps,
                                           const std::string& ownEntries)
{
    std::vector<Launch> launches;
    launches.reserve(apps.size());
    for (const auto& app : apps)
        launches.push_back(launchOf(app, ownEntries));

    std::vector<bool> out(apps.size(), false);
    for (std::size_t i = 0; i < apps.size(); ++i) {
        const auto source = apps[i].source;
        if (source == platform::AppSource::flatpak || source == platform::AppSource::snap)
            continue; // a sandboxed app's program is its own
        const Launch& e = launches[i];
        for (std::size_t j = 0; j < apps.size() && !out[i]; ++j) {
            if (j == i || !shareAProgram(e, launches[j], apps[j]))
                continue;
            const Launch& f = launches[j];
            out[i] = f.rank > e.rank || (f.rank == e.rank && e.opensSomething && !f.opensSomething);
        }
        for (std::size_t j = 0; j < apps.size() && !out[i]; ++j)
            out[i] = j != i && passesThroughAProgram(e, launches[j]);
    }
    return out;
}

} // namespace corvalinth
