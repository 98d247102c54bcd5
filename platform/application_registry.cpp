#include "platform/application_registry.h"

#include "platform/desktop_entry.h"
#include "platform/entry_launch.h"
#include "platform/entry_shortcut.h"
#include "platform/folder_listing.h"
#include "platform/package_owner.h"
#include "platform/program_folder.h"
#include "platform/path_text.h"
#include "platform/program_kinds.h"
#include "platform/resolved_path.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"
#include "platform/xdg_paths.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <utility>

namespace corvalinth::platform {

namespace {

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The program's own folder when it holds anything besides the program (and
// the folders leading down to it): an unpacked release, whose program is no
// use without the rest. A folder that cannot be listed counts as holding more.
std::optional<std::string> releaseFolderOf(const std::string& program, const SharedPlaces& shared)
{
    const auto folder = programOwnFolder(program, shared);
    if (!folder)
        return std::nullopt;
    std::string step = program;
    while (step.size() > folder->size()) {
        const auto slash = step.rfind('/');
        if (slash == std::string::npos || slash == 0)
            return folder;
        const std::string parent = step.substr(0, slash);
        const auto names = listFolder(parent);
        if (!names || names->size() != 1 || parent + "/" + names->front() != step)
            return folder;
        step = parent;
    }
    return std::nullopt;
}

bool isInside(const std::string& path, const std::string& folder)
{
    if (folder.empty())
        return false;
    std::string f = folder.back() == '/' ? folder : folder + "/";
    return path.rfind(f, 0) == 0;
}

bool endsWithIgnoringCase(const std::string& s, const std::string& suffix)
{
    if (s.size() < suffix.size())
        return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i]))
            != std::tolower(static_cast<unsigned char>(suffix[i])))
            return false;
    return true;
}

// Flatpak installations named in /etc/flatpak/installations.d (Path= keys).
std::vector<std::string> extraFlatpakInstallations()
{
    std::vector<std::string> out;
    const std::string dirPath = "/etc/flatpak/installations.d";
    auto names = listFolder(dirPath);
    if (!names)
        return out;
    for (const auto& name : *names) {
        if (name.size() < 6 || name.compare(name.size() - 5, 5, ".conf") != 0)
            continue;
        const auto text = readWholeFile(dirPath + "/" + name, kSmallConfigCap);
        if (!text)
            continue;
        for (std::string_view line : textLines(*text))
            if (line.starts_with("Path=") && line.size() > 6 && line[5] == '/')
                out.emplace_back(line.substr(5));
    }
    return out;
}

// One desktop file found under an applications folder.
struct FoundEntry {
    std::string desktopID;
    std::string path;
};

// The desktop files of one applications folder, sub-folders included (their
// ids join the relative path with "-"). Iterative; each folder once.
std::vector<FoundEntry> desktopFilesIn(const std::string& root, int& unreadable)
{
    std::vector<FoundEntry> out;
    std::vector<std::pair<std::string, std::string>> stack{{root, ""}};
    std::set<std::pair<dev_t, ino_t>> visited;
    while (!stack.empty()) {
        auto [folder, prefix] = stack.back();
        stack.pop_back();
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        if (!visited.insert({st.st_dev, st.st_ino}).second)
            continue;
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) {
            ++unreadable; // it exists as a folder, yet cannot be listed
            continue;
        }
        std::vector<std::pair<std::string, std::string>> subfolders;
        while (dirent* e = ::readdir(dir)) {
            std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            std::string full = folder + "/" + name;
            struct stat est {};
            if (::stat(full.c_str(), &est) != 0)
                continue;
            if (S_ISDIR(est.st_mode)) {
                subfolders.emplace_back(full, prefix + name + "-");
            } else if (name.size() > 8 && name.compare(name.size() - 8, 8, ".desktop") == 0) {
                out.push_back({prefix + name, full});
            }
        }
        ::closedir(dir);
        for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

// Every desktop id, in precedence order, with the entry that wins it
// (none when the winning file is unreadable, hidden, not an application or
// stale: a higher folder's file masks the id whatever it holds).
struct Winner {
    std::string desktopID;
    DesktopEntry entry;
    EntryLaunch launch;   // what the entry really starts
    std::string shadowed; // the first lower folder's file of the same id
};

std::vector<Winner> winningEntries(const RegistryLocations& where, int& unreadableFolders)
{
    std::vector<Winner> out;
    std::set<std::string> seen;
    std::map<std::string, std::string> lowerCopies; // desktop id -> first file in a lower folder
    for (const auto& folder : where.applicationFolders()) {
        auto found = desktopFilesIn(folder, unreadableFolders);
        for (auto& f : found) {
            if (!seen.insert(f.desktopID).second) {
                lowerCopies.emplace(f.desktopID, f.path);
                continue;
            }
            auto entry = readDesktopEntry(f.path);
            if (!entry || entry->type != "Application" || entry->hidden)
                continue;
            // Stale when the first word of its Exec (or its TryExec) is gone,
            // as the desktop checks it; what the entry runs is read below.
            if (!isUsableApplication(*entry))
                continue;
            EntryLaunch launch = readEntryLaunch(*entry, where.home);
            out.push_back({f.desktopID, std::move(*entry), std::move(launch), {}});
        }
    }
    for (auto& w : out)
        if (auto lower = lowerCopies.find(w.desktopID); lower != lowerCopies.end())
            w.shadowed = lower->second;
    return out;
}

// The files one entry runs, as its command reads: its program, the
// interpreter named on the program's "#!" line, the script or files it is
// given, and the wrappers and steps the command runs on the way. All
// resolved, each once.
struct ProgramUse {
    std::string program; // resolved
    std::set<std::string> files;
    bool interpreter = false;        // the program is an interpreter or a launcher by its name
    bool runsScriptOrModule = false; // …or is given a script file or a module
    std::string script;              // the script file an interpreter is given (resolved); empty for a module
};

ProgramUse programUse(const Winner& w, const std::string& home)
{
    ProgramUse use;
    const EntryLaunch& launch = w.launch;
    // A wrapper or a step is run by this entry too, though it is no app's
    // program: a program another entry runs this way is not that app's alone.
    for (const auto* programs : {&launch.passedPrograms, &launch.stepPrograms})
        for (const std::string& p : *programs)
            if (std::string file = resolvedPath(p); !file.empty())
                use.files.insert(file);
    use.program = launch.real;
    if (use.program.empty())
        return use;
    use.files.insert(use.program);
    std::string interpreter = shebangInterpreter(use.program);
    if (!interpreter.empty()) {
        std::string found = resolvedPath(interpreter.front() == '/' ? interpreter : findProgram(interpreter));
        if (!found.empty())
            use.files.insert(found);
    }
    use.files.insert(launch.givenFiles.begin(), launch.givenFiles.end());
    // A runner (an interpreter, a tool's `run`) runs the app's own script.
    // A file the program is handed otherwise is a document (the entry is
    // then a shortcut, judged apart) or a file of the app's own folder.
    use.script = runnerScript(launch, home);
    if (!use.script.empty())
        use.files.insert(use.script);
    use.interpreter =
        isLauncherName(baseName(launch.found)) || isLauncherName(baseName(use.program)) || !use.script.empty();
    use.runsScriptOrModule = use.interpreter || launch.runsModuleOrCommand;
    return use;
}

// A program file that is the whole app, so it may go with it from a folder
// many programs share: an AppImage (by its name, or by its content, which is
// ELF) or a single compiled program. A script there may start another
// program, and a file of a kind nothing says may too.
bool isOneWholeProgram(const std::string& path)
{
    return endsWithIgnoringCase(path, ".appimage") || isElfFile(path);
}

// A program in a folder many programs share (~/.local/bin, ~/bin, the home
// itself) that is not the whole app: it stays when the app goes.
bool staysInSharedFolder(const std::string& program, const SharedPlaces& shared)
{
    return !programOwnFolder(program, shared) && !isOneWholeProgram(program);
}

std::string flatpakInstallationOf(const RegistryLocations& where, const std::string& id, const char* kind)
{
    if (!isPlainName(id))
        return {};
    // An installed app has a "current" deployment; a runtime has none, only
    // its architecture folders.
    const std::string tail = std::string(kind) == "app" ? "/current" : "";
    for (const auto& inst : where.flatpakInstallations)
        if (isDirectory(inst + "/" + kind + "/" + id + tail))
            return inst;
    return {};
}

// The first <release version="..."> of the app's metainfo, which is what
// the software centres show as its version.
std::string flatpakVersion(const std::string& deploy, const std::string& id)
{
    for (const char* rel : {"/files/share/metainfo/", "/files/share/appdata/"}) {
        for (const char* ext : {".metainfo.xml", ".appdata.xml"}) {
            auto file = readWholeFile(deploy + rel + id + ext, kSystemTextCap);
            if (!file)
                continue;
            const std::string& text = *file;
            auto rel_ = text.find("<release ");
            if (rel_ == std::string::npos)
                return {};
            auto end = text.find('>', rel_);
            auto v = text.find("version=", rel_);
            if (v == std::string::npos || (end != std::string::npos && v > end) || v + 9 >= text.size())
                return {};
            char quote = text[v + 8];
            auto close = text.find(quote, v + 9);
            if (close == std::string::npos)
                return {};
            return text.substr(v + 9, close - v - 9);
        }
    }
    return {};
}

std::string snapVersion(const RegistryLocations& where, const std::string& snap)
{
    const auto text = readWholeFile(where.snapMountRoot + "/" + snap + "/current/meta/snap.yaml", kSystemTextCap);
    if (!text)
        return {};
    for (std::string_view line : textLines(*text)) {
        if (!line.starts_with("version:"))
            continue;
        std::string v(line.substr(8));
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
            v.erase(v.begin());
        while (!v.empty() && (v.back() == ' ' || v.back() == '\r'))
            v.pop_back();
        if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    }
    return {};
}

std::string snapBundle(const RegistryLocations& where, const std::string& snap)
{
    std::string revisionFolder = resolvedPath(where.snapMountRoot + "/" + snap + "/current");
    if (!revisionFolder.empty()) {
        auto slash = revisionFolder.rfind('/');
        std::string file = where.snapFileRoot + "/" + snap + "_" + revisionFolder.substr(slash + 1) + ".snap";
        if (exists(file))
            return file;
        return revisionFolder;
    }
    return {};
}

bool isUnder(const std::string& path, const std::vector<std::string>& folders)
{
    for (const auto& f : folders)
        if (isInside(path, f))
            return true;
    return false;
}

} // namespace

const char* appSourceName(AppSource source)
{
    switch (source) {
    case AppSource::flatpak: return "flatpak";
    case AppSource::snap: return "snap";
    case AppSource::appImage: return "appImage";
    case AppSource::package: return "package";
    case AppSource::user: return "user";
    }
    return "user";
}

std::string stripDesktopSuffix(const std::string& id)
{
    const std::string suffix = ".desktop";
    if (id.size() > suffix.size() && id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0)
        return id.substr(0, id.size() - suffix.size());
    return id;
}

bool isPlainName(const std::string& id)
{
    return !id.empty() && id != "." && id != ".." && id.find('/') == std::string::npos
           && id.find('\0') == std::string::npos;
}

RegistryLocations RegistryLocations::fromEnvironment()
{
    RegistryLocations r;
    r.home = homeFolder();
    r.dataHome = platform::dataHome();
    r.dataDirs = platform::dataDirs();
    r.flatpakInstallations = {r.dataHome + "/flatpak", "/var/lib/flatpak"};
    for (auto& extra : extraFlatpakInstallations())
        r.flatpakInstallations.push_back(extra);
    return r;
}

RegistryLocations RegistryLocations::forHome(const std::string& home)
{
    RegistryLocations r = fromEnvironment();
    r.home = home;
    r.dataHome = joinPath(home, ".local/share");
    r.flatpakInstallations[0] = r.dataHome + "/flatpak";
    return r;
}

std::vector<std::string> RegistryLocations::applicationFolders() const
{
    std::vector<std::string> out;
    out.push_back(dataHome + "/applications");
    for (const auto& d : dataDirs)
        out.push_back(d + "/applications");
    return out;
}

RegistryListing listApplications(const RegistryLocations& where, bool resolvePackages)
{
    RegistryListing listing;
    auto winners = winningEntries(where, listing.unreadableFolders);
    // How many entries run each file: a program that another entry runs
    // too is no one app's own.
    std::vector<ProgramUse> uses;
    std::map<std::string, int> runners;
    for (const auto& w : winners) {
        uses.push_back(programUse(w, where.home));
        for (const auto& file : uses.back().files)
            ++runners[file];
    }
    std::size_t index = 0;
    // Read once for every program asked about below.
    const SharedPlaces sharedPlaces(where.home);

    const std::vector<std::string> snapFolders = {"/var/lib/snapd/desktop/applications"};
    for (auto& w : winners) {
        const ProgramUse& use = uses[index++];
        RegisteredApp app;
        app.desktopID = w.desktopID;
        app.shadowedEntry = w.shadowed;
        app.bundleID = stripDesktopSuffix(w.desktopID);
        app.desktopFile = w.entry.path;
        app.name = w.entry.name;
        app.executable = w.launch.found;
        app.launch = w.launch;
        app.icon = w.entry.icon;
        app.noDisplay = w.entry.noDisplay;
        app.windowClass = w.entry.value("StartupWMClass");
        app.shortcutTo = shortcutItem(w.launch, where.home, sharedPlaces);
        app.script = use.script;

        std::string flatpakID = w.entry.value("X-Flatpak");
        std::string snapName = w.entry.value("X-SnapInstanceName");
        if (snapName.empty() && isUnder(w.entry.path, snapFolders)) {
            auto us = app.bundleID.find('_');
            snapName = us == std::string::npos ? app.bundleID : app.bundleID.substr(0, us);
        }

        if (!flatpakID.empty() && isPlainName(flatpakID)) {
            app.source = AppSource::flatpak;
            app.flatpakID = flatpakID;
            app.bundleID = flatpakID;
            std::string inst = flatpakInstallationOf(where, flatpakID, "app");
            if (!inst.empty()) {
                app.bundlePath = resolvedPath(inst + "/app/" + flatpakID + "/current/active");
                if (app.bundlePath.empty())
                    app.bundlePath = inst + "/app/" + flatpakID;
                app.version = flatpakVersion(app.bundlePath, flatpakID);
            }
        } else if (!snapName.empty() && isPlainName(snapName)) {
            app.source = AppSource::snap;
            app.snapName = snapName;
            app.bundlePath = snapBundle(where, snapName);
            app.version = snapVersion(where, snapName);
        } else if (!app.shortcutTo.empty()) {
            // A shortcut hands its program a document, a folder or a link:
            // the program is not the app's, whatever kind of file it is or
            // wherever it lies. Only the entry is the app's.
            app.source = AppSource::user;
            app.keptBecause = RegisteredApp::KeptProgram::shortcut;
            app.bundlePath = w.entry.path;
        } else if (endsWithIgnoringCase(w.launch.named, ".appimage")
                   || endsWithIgnoringCase(app.executable, ".appimage")
                   || endsWithIgnoringCase(w.entry.tryExec, ".appimage") || !w.entry.value("X-AppImage-Version").empty()
                   || isAppImageFile(use.program)) {
            app.source = AppSource::appImage;
            app.bundlePath = !use.program.empty() ? use.program : app.executable;
            app.version = w.entry.value("X-AppImage-Version");
            // Two launchers of one AppImage: uninstalling one leaves the file,
            // and so does an entry that only hands it to another program.
            if (!use.program.empty() && runners[use.program] > 1)
                app.keptBecause = RegisteredApp::KeptProgram::shared;
            else if (!use.program.empty() && w.launch.throughUnknownWrapper)
                app.keptBecause = RegisteredApp::KeptProgram::handed;
            // The entry may say AppImage (its TryExec, its version key) and
            // run a script of the user's that starts one: that script is no
            // AppImage, and is judged as any program in a shared folder is.
            else if (!use.program.empty() && isInside(use.program, where.home)
                     && staysInSharedFolder(use.program, sharedPlaces))
                app.keptBecause = RegisteredApp::KeptProgram::script;
            if (app.keptBecause != RegisteredApp::KeptProgram::none) {
                app.keptProgram = app.bundlePath;
                app.bundlePath = w.entry.path;
            }
        } else {
            app.source = AppSource::user;
            const std::string& program = use.program;
            // A program in the home folder is the user's own, except inside
            // the user's Flatpak installation, which only Flatpak changes,
            // and except a program that is not this app's alone: an
            // interpreter running a script or module, or a file another
            // entry runs too.
            const bool inHome =
                !program.empty() && isInside(program, where.home) && !isInside(program, where.dataHome + "/flatpak");
            if (inHome && use.runsScriptOrModule)
                app.keptBecause = RegisteredApp::KeptProgram::interpreter;
            else if (inHome && runners[program] > 1)
                app.keptBecause = RegisteredApp::KeptProgram::shared;
            if (app.keptBecause != RegisteredApp::KeptProgram::none)
                app.keptProgram = program;
            if (inHome && app.keptBecause == RegisteredApp::KeptProgram::none) {
                if (auto folder = releaseFolderOf(program, sharedPlaces)) {
                    app.keptBecause = RegisteredApp::KeptProgram::folder;
                    app.keptProgram = *folder;
                }
            }
            // In a folder many programs share (~/.local/bin, ~/bin, the home
            // itself), a program goes with the app only when it is the whole
            // app; a script there may start another program.
            if (inHome && app.keptBecause == RegisteredApp::KeptProgram::none
                && staysInSharedFolder(program, sharedPlaces)) {
                app.keptBecause = RegisteredApp::KeptProgram::script;
                app.keptProgram = program;
            }
            // A program the entry only hands to one the reading doesn't know
            // is the app's by a guess, and nothing moves on a guess.
            if (inHome && app.keptBecause == RegisteredApp::KeptProgram::none && w.launch.throughUnknownWrapper) {
                app.keptBecause = RegisteredApp::KeptProgram::handed;
                app.keptProgram = program;
            }
            const bool ownProgram = inHome && app.keptBecause == RegisteredApp::KeptProgram::none;
            app.bundlePath = ownProgram ? program : w.entry.path;
            // A script in the home run by the system's interpreter
            // (/usr/bin/python3 ~/tool/main.py) is the app's program, as a
            // script started by its "#!" line would be, and is judged like
            // one: shared, in a release folder that stays, a script in a
            // shared folder that stays, or the app's own; the interpreter
            // belongs to its package.
            const std::string& script = use.script;
            if (!inHome && !script.empty() && isInside(script, where.home)
                && !isInside(script, where.dataHome + "/flatpak")) {
                if (runners[script] > 1) {
                    app.keptBecause = RegisteredApp::KeptProgram::shared;
                    app.keptProgram = script;
                } else if (auto folder = releaseFolderOf(script, sharedPlaces)) {
                    app.keptBecause = RegisteredApp::KeptProgram::folder;
                    app.keptProgram = *folder;
                } else if (staysInSharedFolder(script, sharedPlaces)) {
                    app.keptBecause = RegisteredApp::KeptProgram::script;
                    app.keptProgram = script;
                } else if (w.launch.throughUnknownWrapper) {
                    app.keptBecause = RegisteredApp::KeptProgram::handed;
                    app.keptProgram = script;
                } else {
                    app.bundlePath = script;
                }
            }
        }
        listing.apps.push_back(std::move(app));
    }

    if (resolvePackages) {
        // The entry's package, or the package of the entry it overrides, or
        // the package of the program it starts (a user's own launcher for
        // /usr/bin/vim is still vim's): for entries in the home too.
        std::set<std::string> wanted;
        for (std::size_t i = 0; i < listing.apps.size(); ++i) {
            const auto& app = listing.apps[i];
            if (app.source != AppSource::user)
                continue;
            wanted.insert(app.desktopFile);
            if (!app.shadowedEntry.empty())
                wanted.insert(app.shadowedEntry);
            // A shortcut's program is no part of it.
            if (!uses[i].program.empty() && app.shortcutTo.empty())
                wanted.insert(uses[i].program);
        }
        PackageOwners owners(where.dpkgRoot);
        auto found = owners.owners(wanted);
        for (std::size_t i = 0; i < listing.apps.size(); ++i) {
            auto& app = listing.apps[i];
            if (app.source != AppSource::user)
                continue;
            const std::string program = app.shortcutTo.empty() ? uses[i].program : std::string();
            auto owner = found.find(app.desktopFile);
            if (owner == found.end() && !app.shadowedEntry.empty())
                owner = found.find(app.shadowedEntry);
            // An interpreter's package says nothing of the script it runs.
            if (owner == found.end() && !program.empty() && !uses[i].interpreter)
                owner = found.find(program);
            if (owner == found.end())
                continue;
            app.source = AppSource::package;
            app.package = owner->second;
            app.version = owners.version(owner->second);
            app.bundlePath = program.empty() ? app.desktopFile : program;
            app.keptBecause = RegisteredApp::KeptProgram::none;
            app.keptProgram.clear();
            // The program often comes from another package than the entry
            // (vim-common ships vim.desktop, vim ships the program).
            if (auto p = found.find(program); !program.empty() && p != found.end() && p->second != app.package)
                app.programPackage = p->second;
        }
    }

    // Only an entry in the user's own applications folder that overrides no
    // system entry belongs to the user alone.
    const std::string ownEntries = where.dataHome + "/applications";
    for (auto& app : listing.apps)
        app.isSystem = app.source == AppSource::package || app.source == AppSource::flatpak
                       || app.source == AppSource::snap || !isInside(app.desktopFile, ownEntries)
                       || !app.shadowedEntry.empty();
    return listing;
}

std::string desktopEntryName(const std::string& id, const RegistryLocations& where)
{
    if (!isPlainName(id))
        return {};
    const std::string file = stripDesktopSuffix(id) + ".desktop";
    for (const auto& folder : where.applicationFolders()) {
        const std::string path = folder + "/" + file;
        if (!exists(path))
            continue;
        // The first file of the id wins, whatever it holds.
        auto entry = readDesktopEntry(path);
        if (!entry || entry->hidden || entry->type != "Application")
            return {};
        return entry->name;
    }
    return {};
}

bool isApplicationInstalled(const std::string& id)
{
    return isApplicationInstalled(id, RegistryLocations::fromEnvironment());
}

namespace {
bool installedOutsideEntries(const std::string& id, const RegistryLocations& where)
{
    if (!flatpakInstallationOf(where, id, "app").empty() || !flatpakInstallationOf(where, id, "runtime").empty())
        return true;
    // A snap is mounted at /snap/<name>/<revision> with a "current" link;
    // /snap/bin holds no snap.
    if (isDirectory(where.snapMountRoot + "/" + id + "/current"))
        return true;
    std::vector<std::string> dataFolders{where.dataHome};
    dataFolders.insert(dataFolders.end(), where.dataDirs.begin(), where.dataDirs.end());
    for (const auto& d : dataFolders)
        if (exists(d + "/dbus-1/services/" + id + ".service"))
            return true;
    return false;
}
} // namespace

InstalledApplications::InstalledApplications(RegistryLocations where) : where_(std::move(where))
{
    for (const auto& app : listApplications(where_, false).apps) {
        entryIDs_.insert(app.desktopID);
        entryIDs_.insert(app.bundleID);
        if (!app.snapName.empty())
            entryIDs_.insert(app.snapName);
    }
}

bool InstalledApplications::contains(const std::string& id) const
{
    if (!isPlainName(id))
        return false;
    if (installedOutsideEntries(id, where_))
        return true;
    return entryIDs_.count(id) || entryIDs_.count(stripDesktopSuffix(id) + ".desktop");
}

bool isApplicationInstalled(const std::string& id, const RegistryLocations& where)
{
    if (!isPlainName(id))
        return false;
    if (installedOutsideEntries(id, where))
        return true;
    return InstalledApplications(where).contains(id);
}

} // namespace corvalinth::platform
