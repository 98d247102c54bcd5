#include "platform/program_folder.h"

#include "platform/application_registry.h"
#include "platform/ascii_text.h"
#include "platform/folder_listing.h"
#include "platform/game_folders.h"
#include "platform/path_text.h"
#include "platform/program_kinds.h"
#include "platform/resolved_path.h"
#include "platform/xdg_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace corvalinth::platform {

namespace {

bool isFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

constexpr std::array<const char*, 24> kSystemSharedPlaces = {"/",
                                                             "/bin",
                                                             "/sbin",
                                                             "/lib",
                                                             "/lib64",
                                                             "/usr",
                                                             "/usr/bin",
                                                             "/usr/sbin",
                                                             "/usr/lib",
                                                             "/usr/lib64",
                                                             "/usr/libexec",
                                                             "/usr/share",
                                                             "/usr/games",
                                                             "/usr/local",
                                                             "/usr/local/bin",
                                                             "/usr/local/lib",
                                                             "/usr/local/share",
                                                             "/opt",
                                                             "/snap",
                                                             "/snap/bin",
                                                             "/var",
                                                             "/var/lib",
                                                             "/home",
                                                             "/tmp"};

// The shared places by their names: the system's, and the home's own
// (the home and the folders above it aside).
std::vector<std::string> namedSharedPlaces(const std::string& home)
{
    std::vector<std::string> places(kSystemSharedPlaces.begin(), kSystemSharedPlaces.end());
    if (home.empty())
        return places;
    // ~/Games holds the games launchers install, each in a folder of its own.
    for (const char* below : {".local", ".local/bin", "bin", ".local/share", ".local/lib", "Applications", "Games"})
        places.push_back(joinPath(home, below));
    for (const std::string& base : {dataHome(), configHome(), cacheHome(), stateHome()})
        places.push_back(withoutTrailingSlash(base));
    for (const std::string& user : userFolders())
        places.push_back(withoutTrailingSlash(user));
    return places;
}

} // namespace

SharedPlaces::SharedPlaces(const std::string& home) : home_(withoutTrailingSlash(home))
{
    if (!home_.empty())
        realHome_ = resolvedPath(home_);
    named_ = namedSharedPlaces(home_);
    for (const std::string& shared : named_) {
        std::string real = resolvedPath(shared);
        // A place not made yet (~/Games before the first game) is still the
        // home's, wherever the home really is.
        if (real.empty() && !realHome_.empty() && isSameOrInside(shared, home_))
            real = realHome_ + shared.substr(home_.size());
        if (!real.empty() && real != shared)
            real_.push_back(std::move(real));
    }
}

bool SharedPlaces::isShared(const std::string& folder) const
{
    // The home and every folder above it, and the places by their names,
    // as written or as they really are.
    auto shared = [&](const std::string& path) {
        return (!home_.empty() && isSameOrInside(home_, path))
               || (!realHome_.empty() && isSameOrInside(realHome_, path))
               || std::find(named_.begin(), named_.end(), path) != named_.end()
               || std::find(real_.begin(), real_.end(), path) != real_.end();
    };
    if (shared(folder))
        return true;
    const std::string real = resolvedPath(folder);
    return !real.empty() && real != folder && shared(real);
}

std::optional<std::string> programOwnFolder(const std::string& program, const SharedPlaces& shared)
{
    if (program.empty() || program.front() != '/')
        return std::nullopt;
    std::string folder = parentFolder(withoutTrailingSlash(program));
    if (baseName(folder) == "bin")
        folder = parentFolder(folder);
    if (shared.isShared(folder))
        return std::nullopt;
    return folder;
}

std::optional<std::string> programOwnFolder(const std::string& program, const std::string& home)
{
    if (program.empty() || program.front() != '/')
        return std::nullopt;
    return programOwnFolder(program, SharedPlaces(home));
}

std::optional<std::string> winePrefixHolding(const std::string& path)
{
    const std::string item = withoutTrailingSlash(path);
    if (item.empty() || item.front() != '/')
        return std::nullopt;
    if (isFolder(joinPath(item, "drive_c/windows")))
        return item;
    // The nearest "drive_c" below which the item lies.
    std::size_t at = item.rfind("/drive_c");
    while (at != std::string::npos) {
        const std::size_t end = at + 8;
        if (end == item.size() || item[end] == '/') {
            std::string prefix = at == 0 ? std::string("/") : item.substr(0, at);
            if (isFolder(joinPath(prefix, "drive_c/windows")))
                return prefix;
        }
        if (at == 0)
            break;
        at = item.rfind("/drive_c", at - 1);
    }
    return std::nullopt;
}

namespace {

constexpr const char* kUnpackedApp = "an unpacked app's own folder";

bool isPakName(std::string_view name)
{
    constexpr std::string_view pak = ".pak";
    return name.size() > pak.size() && asciiLowered(name.substr(name.size() - pak.size())) == pak;
}

// An Electron-style app's folder by its listing: a resources folder beside
// *.pak files (Chromium's resource packs) and a program, and in resources
// the app itself, as a folder or an archive (app.asar; default_app.asar in
// Electron's own release). Looks into resources through `folderFd`.
bool isUnpackedApp(const std::vector<ListedName>& entries, int folderFd)
{
    auto lists = [&](auto&& test) { return std::any_of(entries.begin(), entries.end(), test); };
    if (folderFd < 0 || !lists([](const ListedName& e) { return e.isFolder && e.name == "resources"; })
        || !lists([](const ListedName& e) { return !e.isFolder && isPakName(e.name); })
        || !lists([](const ListedName& e) { return e.isProgram; }))
        return false;
    struct stat st {};
    if (fstatat(folderFd, "resources/app", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
        return true;
    for (const char* archive : {"resources/app.asar", "resources/default_app.asar"})
        if (fstatat(folderFd, archive, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            return true;
    return false;
}

// Lists the folder at `path` (followed when it is a link) and judges it.
bool isUnpackedAppFolder(const std::string& path)
{
    struct stat st {};
    // Most folders have no resources folder: one look settles them.
    if (lstat(joinPath(path, "resources").c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool app = false;
    if (const auto names = listOpenFolder(fd)) {
        std::vector<ListedName> entries;
        for (const std::string& name : *names)
            if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
                entries.push_back({name, S_ISDIR(st.st_mode), S_ISREG(st.st_mode) && (st.st_mode & 0111) != 0});
        app = isUnpackedApp(entries, fd);
    }
    close(fd);
    return app;
}

} // namespace

std::optional<std::string> unpackedAppHolding(const std::string& path, std::map<std::string, bool>* known)
{
    const std::string item = withoutTrailingSlash(path);
    if (item.empty() || item.front() != '/')
        return std::nullopt;
    for (std::string at = item; at != "/" && !at.empty(); at = parentFolder(at)) {
        bool app = false;
        // The path itself is often a file, asked about once: only the
        // folders above it, which many paths share, are remembered.
        if (known && at != item) {
            auto [it, added] = known->try_emplace(at, false);
            if (added)
                it->second = isUnpackedAppFolder(at);
            app = it->second;
        } else {
            app = isUnpackedAppFolder(at);
        }
        if (app)
            return at;
    }
    return std::nullopt;
}

std::optional<std::string> programFolderByListing(std::string_view name, const std::vector<ListedName>& entries,
                                                  int folderFd)
{
    auto lists = [&](auto&& test) { return std::any_of(entries.begin(), entries.end(), test); };
    auto listsFolder = [&](std::string_view folder) {
        return lists([&](const ListedName& e) { return e.isFolder && e.name == folder; });
    };
    // As winePrefixHolding, steamLibraryHolding and unpackedAppHolding judge
    // them from below.
    if (name == "drive_c" && listsFolder("windows"))
        return std::string("a Wine prefix");
    if (name == "steamapps" && listsFolder("common")
        && lists([](const ListedName& e) { return !e.isFolder && isAppManifestName(e.name); }))
        return std::string("a Steam library");
    if (isUnpackedApp(entries, folderFd))
        return std::string(kUnpackedApp);
    return std::nullopt;
}

namespace {

// An AppImage by its name or by its content.
bool isAppImage(const std::string& program)
{
    return !program.empty()
           && (asciiLowered(baseName(program)).ends_with(".appimage") || isAppImageFile(program));
}

} // namespace

ProgramPlaces ProgramPlaces::ofInstalledApps(const RegistryLocations& where, const std::string& home)
{
    std::vector<std::string> folders;
    auto add = [&](std::optional<std::string> folder) {
        if (folder && std::find(folders.begin(), folders.end(), *folder) == folders.end())
            folders.push_back(std::move(*folder));
    };
    const SharedPlaces shared(home);
    for (const auto& app : listApplications(where, false).apps) {
        const EntryLaunch& launch = app.launch;
        // Wrappers and the other commands an entry runs are no app's
        // program, but a folder of their own is still a program's.
        for (const auto* programs : {&launch.passedPrograms, &launch.stepPrograms})
            for (const std::string& program : *programs)
                add(programOwnFolder(program, shared));
        // An AppImage is one file, also run by an entry that only hands it
        // a document; sandboxed apps run a launcher in a shared folder,
        // which programOwnFolder turns down anyway.
        if (app.source == AppSource::appImage || isAppImage(launch.real))
            continue;
        // The program as found (a link's folder may hold the rest of the
        // app) and as it really is (a link on the PATH into an unpacked
        // app), and the script an interpreter runs.
        for (const std::string* program : {&app.executable, &launch.found, &launch.real, &launch.script})
            add(programOwnFolder(*program, shared));
    }
    for (auto& folder : installedGameFolders(home))
        add(std::move(folder));
    return ProgramPlaces(std::move(folders));
}

struct ProgramPlaces::Seen {
    std::mutex lock;
    std::map<std::string, bool> steamapps;
    std::map<std::string, bool> unpackedApps;
};

ProgramPlaces::ProgramPlaces(std::vector<std::string> folders)
    : folders_(std::move(folders)), seen_(std::make_shared<Seen>())
{
}

bool ProgramPlaces::anyIn(const std::string& folder) const
{
    return std::any_of(folders_.begin(), folders_.end(),
                       [&](const std::string& own) { return isSameOrInside(own, folder); });
}

bool ProgramPlaces::holds(const std::string& path) const
{
    for (const auto& folder : folders_)
        if (isSameOrInside(path, folder))
            return true;
    if (winePrefixHolding(path))
        return true;
    std::lock_guard<std::mutex> guard(seen_->lock);
    return steamLibraryHolding(path, &seen_->steamapps).has_value()
           || unpackedAppHolding(path, &seen_->unpackedApps).has_value();
}

} // namespace corvalinth::platform
