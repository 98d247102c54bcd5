/*
 * Works out which folders hold a home's installed games by reading the records that Steam, Heroic,
 * legendary, Lutris, itch and Minigalaxy keep, plus the marks GOG's installers leave. Small
 * helpers list the candidate places of each launcher's files, parsers turn the text of those files
 * into absolute paths, and installedGameFolders joins the two. What it finds goes through one
 * filter there, which drops shared places and paths that are no folder, and adds a link's real
 * place beside the link. Lutris's databases have to be read before its game files, because they
 * supply the folder a relative program path starts from. steamLibraryHolding goes the other way:
 * it starts from a path and asks the disk whether a Steam library surrounds it.
 */
#include "platform/game_folders.h"

#include "platform/folder_listing.h"
#include "platform/itch_database.h"
#include "platform/lutris_database.h"
#include "platform/path_text.h"
#include "platform/program_folder.h"
#include "platform/resolved_path.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"
#include "platform/xdg_paths.h"

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace corvalinth::platform {

namespace {

bool isFolder(const std::string& path)
{
    // stat follows links, so a link to a folder counts as a folder; a path that cannot be looked
    // at answers false.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

std::string withoutTrailingSlashes(std::string path)
{
    // The size check keeps the root: "/" stays "/", while "/games//" becomes "/games". Paths are
    // compared as plain text when duplicates are dropped, so they need this common form first.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool sameIgnoringCase(const std::string& a, const char* b)
{
    // Both strings are walked together and match only if they end at the same place, so "path"
    // does not match "paths". The casts matter because std::tolower is undefined for negative char
    // values.
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == '\0';
}

// ---- libraryfolders.vdf ---------------------------------------------------

struct VdfToken {
    // Only a text token carries a value; for the braces it stays empty.
    enum Kind { text, open, close } kind = text;
    std::string value;
};

// Valve's KeyValues text: quoted or bare strings, braces, // comments and
// [$CONDITION] marks (left out).
std::vector<VdfToken> vdfTokens(const std::string& s)
{
    std::vector<VdfToken> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
            // Stops at the newline itself, which the whitespace branch skips on the next round.
            while (i < s.size() && s[i] != '\n')
                ++i;
        } else if (c == '{' || c == '}') {
            out.push_back({c == '{' ? VdfToken::open : VdfToken::close, {}});
            ++i;
        } else if (c == '[') {
            const auto close = s.find(']', i);
            // A mark without its closing bracket swallows the rest of the text, so the loop still
            // ends.
            i = close == std::string::npos ? s.size() : close + 1;
        } else if (c == '"') {
            std::string value;
            ++i;
            while (i < s.size() && s[i] != '"') {
                if (s[i] == '\\' && i + 1 < s.size()) {
                    const char n = s[i + 1];
                    value += n == 'n' ? '\n' : n == 't' ? '\t' : n;
                    i += 2;
                } else {
                    value += s[i++];
                }
            }
            // Steps over the closing quote. If the text ended without one, i lands one past the
            // size, which the outer loop's condition still catches.
            ++i;
            // An empty quoted string still gives a token; dropping it would shift the pairing of
            // keys and values in steamLibraryPaths.
            out.push_back({VdfToken::text, std::move(value)});
        } else {
            // The branches above have ruled out whitespace, braces and a quote as the first
            // character, so this loop takes at least one character and the outer loop cannot
            // stall.
            std::string value;
            while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])) && s[i] != '{' && s[i] != '}'
                   && s[i] != '"')
                value += s[i++];
            out.push_back({VdfToken::text, std::move(value)});
        }
    }
    return out;
}

bool isNumber(const std::string& s)
{
    // The empty string is no number, although all_of alone would answer true for it.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit((unsigned char)c); });
}

// ---- installed.json ------------------------------------------------------

// Reads the JSON as a stream of events, so a file of any shape costs no
// more than its text: every string under one of the keys is kept.
class InstallKeys : public nlohmann::json_sax<nlohmann::json> {
public:
    // Keeps a reference, so the RecordedInstalls must outlive the parse.
    explicit InstallKeys(RecordedInstalls& out) : out_(out) {}

    bool key(string_t& k) override
    {
        // Remembered until the value arrives as the next event. Objects may nest to any depth,
        // since only the nearest key counts.
        key_ = k;
        return true;
    }
    bool string(string_t& value) override
    {
        if (key_ == "install_path" || key_ == "install_dir" || key_ == "path" || key_ == "folder_name")
            out_.folders.push_back(value);
        else if (key_ == "executable")
            out_.programs.push_back(value);
        // The key is used up by its value, so a later string that has no key of its own is not
        // taken for another path.
        key_.clear();
        return true;
    }
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    // An opening object or array is itself the value of the pending key. Thus {"path": ["/a"]}
    // records nothing, while {"x": {"path": "/a"}} records /a through the inner key.
    bool start_object(std::size_t) override { return value(); }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return value(); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override
    {
        return false; // what was read before the fault stays
    }

private:
    bool value()
    {
        // Uses up the pending key for every kind of value that is not a string.
        key_.clear();
        return true;
    }
    RecordedInstalls& out_;
    // The key whose value is still to come, or empty when there is none.
    std::string key_;
};

// ---- Lutris game files ---------------------------------------------------

std::string yamlScalar(std::string v, const std::string& home)
{
    // Trims first, so that the quote test sees the real ends of the value; the carriage return
    // comes from files with CRLF line ends. Then quotes are taken off or a trailing comment is
    // cut, and "~/" is expanded last.
    while (!v.empty() && (v.back() == ' ' || v.back() == '\r' || v.back() == '\t'))
        v.pop_back();
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
        v.erase(v.begin());
    // Two characters are the minimum, or a lone quote would count as both its opening and its
    // closing one.
    if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front()) {
        const char q = v.front();
        v = v.substr(1, v.size() - 2);
        if (q == '\'') { // '' is a quote inside single quotes
            std::string out;
            for (std::size_t i = 0; i < v.size(); ++i) {
                out += v[i];
                if (v[i] == '\'' && i + 1 < v.size() && v[i + 1] == '\'')
                    ++i;
            }
            v = out;
        }
    } else if (auto comment = v.find(" #"); comment != std::string::npos) {
        // The shortened text goes through the whole function again, which trims it and takes off
        // quotes that now stand at its ends: '/g/a' # note is cut to '/g/a' and then becomes /g/a.
        // The cut is at the first " #", so the second call finds none and the recursion ends.
        v = yamlScalar(v.substr(0, comment), home);
    }
    // Coming after the quotes are gone, this expands a quoted "~/Games" too. With the home
    // /home/u, substr(1) leaves "/Games" and the result is /home/u/Games.
    if (v.rfind("~/", 0) == 0 && !home.empty())
        v = home + v.substr(1);
    return v;
}

// ---- Where the launchers keep their files --------------------------------

void addUnique(std::vector<std::string>& list, std::string path)
{
    if (std::find(list.begin(), list.end(), path) == list.end())
        list.push_back(std::move(path));
}

// The home's own XDG folder and the environment's, when they differ.
std::vector<std::string> bases(const std::string& home, const char* below, const std::string& fromEnvironment)
{
    std::vector<std::string> out{joinPath(home, below)};
    // The environment's folder is only taken for the home that homeFolder() names, so a question
    // about another home does not bring in folders of this one.
    if (home == homeFolder())
        addUnique(out, withoutTrailingSlashes(fromEnvironment));
    return out;
}

std::vector<std::string> steamInstallations(const std::string& home)
{
    // These are candidates only: some may not exist, and several may be links to one installation.
    // The caller skips the missing ones and drops duplicates.
    std::vector<std::string> roots;
    for (const auto& data : bases(home, ".local/share", dataHome()))
        roots.push_back(joinPath(data, "Steam"));
    for (const char* below : {".steam/steam", ".steam/root", ".var/app/com.valvesoftware.Steam/.local/share/Steam",
                              ".var/app/com.valvesoftware.Steam/data/Steam", "snap/steam/common/.local/share/Steam"})
        roots.push_back(joinPath(home, below));
    return roots;
}

std::vector<std::string> heroicFiles(const std::string& home)
{
    std::vector<std::string> configs = bases(home, ".config", configHome());
    // The Flatpak's config folder is treated as one more base, so the same relative file names are
    // tried below it.
    configs.push_back(joinPath(home, ".var/app/com.heroicgameslauncher.hgl/config"));
    std::vector<std::string> files;
    for (const auto& config : configs) {
        for (const char* file : {"heroic/legendaryConfig/legendary/installed.json", "heroic/gog_store/installed.json",
                                 "heroic/nile_config/nile/installed.json", "heroic/sideload_apps/library.json",
                                 "legendary/installed.json"})
            files.push_back(joinPath(config, file));
    }
    return files;
}

std::vector<std::string> lutrisGameFolders(const std::string& home)
{
    // Game files are looked for below both the data and the config folder, and every folder that
    // exists is read, not just the first.
    std::vector<std::string> folders;
    for (const auto& data : bases(home, ".local/share", dataHome()))
        folders.push_back(joinPath(data, "lutris/games"));
    for (const auto& config : bases(home, ".config", configHome()))
        folders.push_back(joinPath(config, "lutris/games"));
    folders.push_back(joinPath(home, ".var/app/net.lutris.Lutris/data/lutris/games"));
    folders.push_back(joinPath(home, ".var/app/net.lutris.Lutris/config/lutris/games"));
    return folders;
}

std::vector<std::string> lutrisDatabases(const std::string& home)
{
    std::vector<std::string> files;
    for (const auto& data : bases(home, ".local/share", dataHome()))
        files.push_back(joinPath(data, "lutris/pga.db"));
    files.push_back(joinPath(home, ".var/app/net.lutris.Lutris/data/lutris/pga.db"));
    return files;
}

// ---- itch, Minigalaxy and GOG's installers -------------------------------

// The itch app's folders: its database in db/, its default location apps/.
std::vector<std::string> itchFolders(const std::string& home)
{
    std::vector<std::string> folders;
    for (const auto& config : bases(home, ".config", configHome()))
        folders.push_back(joinPath(config, "itch"));
    folders.push_back(joinPath(home, ".var/app/io.itch.itch/config/itch"));
    return folders;
}

std::vector<std::string> minigalaxyConfigs(const std::string& home)
{
    std::vector<std::string> files;
    for (const auto& config : bases(home, ".config", configHome()))
        files.push_back(joinPath(config, "minigalaxy/config.json"));
    files.push_back(joinPath(home, ".var/app/io.github.sharkwouter.Minigalaxy/config/minigalaxy/config.json"));
    return files;
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// What a GOG installer leaves at the top of a game's folder.
bool holdsGogGame(const std::string& folder)
{
    // Both files are required, as either name alone could turn up in a folder that has nothing to
    // do with GOG.
    return isRegularFile(joinPath(folder, "gameinfo")) && isRegularFile(joinPath(folder, "start.sh"));
}

// The subfolders of `folder`, in order of name; hidden ones left out (no
// launcher names a game so).
std::vector<std::string> subfolders(const std::string& folder)
{
    std::vector<std::string> out;
    auto names = listFolder(folder);
    if (!names)
        return out;
    // Sorting makes the result independent of the order in which the file system lists its
    // entries.
    std::sort(names->begin(), names->end());
    for (const auto& name : *names)
        if (name.front() != '.' && isFolder(joinPath(folder, name)))
            out.push_back(joinPath(folder, name));
    return out;
}

} // namespace

std::vector<std::string> steamLibraryPaths(const std::string& vdfText)
{
    std::vector<std::string> out;
    // key below points into this vector, so it must stay alive and unchanged for the whole loop.
    const auto tokens = vdfTokens(vdfText);
    int depth = 0;
    // The key waiting for its value, or null when the next string is a key. Strings alternate
    // between the two, and a brace starts the pairing afresh. In "libraryfolders" { "0" { "path"
    // "/mnt/a" } } the opening braces clear "libraryfolders" and "0", then "path" pairs with
    // /mnt/a. In the older "libraryfolders" { "1" "/mnt/a" } the pair stands at depth 1 and its
    // number is enough.
    const std::string* key = nullptr;
    for (const auto& t : tokens) {
        if (t.kind == VdfToken::open) {
            ++depth;
            key = nullptr;
        } else if (t.kind == VdfToken::close) {
            --depth;
            key = nullptr;
        } else if (!key) {
            key = &t.value;
        } else {
            // "path" anywhere; the older format lists the libraries as
            // numbered values of the outer object.
            if (isAbsolute(t.value) && (sameIgnoringCase(*key, "path") || (depth == 1 && isNumber(*key))))
                out.push_back(t.value);
            key = nullptr;
        }
    }
    return out;
}

RecordedInstalls heroicInstalls(const std::string& jsonText)
{
    RecordedInstalls out;
    InstallKeys keys(out);
    // The result is ignored on purpose: a file cut short still gives the paths read before the
    // fault. The last argument lets text follow the JSON value without making it an error.
    nlohmann::json::sax_parse(jsonText, &keys, nlohmann::json::input_format_t::json, false);
    // Fields such as folder_name may hold a bare name, which says nothing about where the game
    // lies, so only absolute paths are kept.
    auto relative = [](const std::string& p) { return !isAbsolute(p); };
    out.folders.erase(std::remove_if(out.folders.begin(), out.folders.end(), relative), out.folders.end());
    out.programs.erase(std::remove_if(out.programs.begin(), out.programs.end(), relative), out.programs.end());
    return out;
}

std::optional<std::string> minigalaxyInstallDir(const std::string& jsonText)
{
    // With exceptions switched off, broken text gives a discarded value, which is no object and so
    // ends at the check below.
    const auto json = nlohmann::json::parse(jsonText, nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto dir = json.find("install_dir");
    if (dir == json.end() || !dir->is_string())
        return std::nullopt;
    std::string path = dir->get<std::string>();
    if (!isAbsolute(path))
        return std::nullopt;
    return path;
}

RecordedInstalls lutrisInstalls(const std::string& yamlText, const std::string& home, const std::string& gameFolder)
{
    RecordedInstalls out;
    // True while the lines belong to the top-level "game:" block. An unindented line starts or
    // ends it; blank lines and comments at the line's start leave it as it is. An exe under
    // another block, such as "system:", is therefore passed over.
    bool inGame = false;
    for (std::string_view view : textLines(yamlText)) {
        const std::string line(view);
        if (line.empty() || line[0] == '#')
            continue;
        const bool indented = line[0] == ' ' || line[0] == '\t';
        if (!indented) {
            inGame = line.rfind("game:", 0) == 0;
            continue;
        }
        if (!inGame)
            continue;
        const auto first = line.find_first_not_of(" \t");
        // The first colon ends the key, so a value with colons of its own stays whole. On a line
        // of blanks first is npos, the search then finds nothing, and the check below skips the
        // line.
        const auto colon = line.find(':', first);
        if (first == std::string::npos || colon == std::string::npos)
            continue;
        const std::string key = line.substr(first, colon - first);
        const std::string value = yamlScalar(line.substr(colon + 1), home);
        if (key == "exe" && !value.empty() && !isAbsolute(value) && isAbsolute(gameFolder)) {
            // Lutris runs a relative exe from the game's folder.
            out.programs.push_back(std::filesystem::path(gameFolder + "/" + value).lexically_normal().string());
            continue;
        }
        // Also drops a relative exe whose game folder is not known, since there is nothing to
        // resolve it against.
        if (!isAbsolute(value))
            continue;
        if (key == "exe")
            out.programs.push_back(value);
        else if (key == "prefix" || key == "working_dir")
            out.folders.push_back(value);
    }
    return out;
}

std::vector<std::string> installedGameFolders(const std::string& home)
{
    std::vector<std::string> out;
    const std::string ownHome = withoutTrailingSlashes(home);
    const SharedPlaces sharedPlaces(ownHome);
    // The single way into the result, so no source can skip the checks. Callers may pass paths
    // that do not exist, relative ones or duplicates.
    auto addFolder = [&](const std::string& folder) {
        const std::string plain = withoutTrailingSlashes(folder);
        // A shared place adds nothing, however it is reached: a link to the
        // home or a user folder's real place is one too.
        if (!isAbsolute(plain) || sharedPlaces.isShared(plain) || !isFolder(plain))
            return;
        addUnique(out, plain);
        // Scans do not follow links: a library reached through one is found
        // at its real place.
        if (std::string real = resolvedPath(plain); !real.empty())
            addUnique(out, real);
    };
    auto addRecorded = [&](const RecordedInstalls& recorded) {
        for (const auto& folder : recorded.folders)
            addFolder(folder);
        // A program counts through the folder programOwnFolder finds for it; when that gives none,
        // the program adds nothing.
        for (const auto& program : recorded.programs)
            if (auto folder = programOwnFolder(program, sharedPlaces))
                addFolder(*folder);
    };

    for (const auto& root : steamInstallations(ownHome)) {
        if (!isFolder(root))
            continue;
        // The installation is a library itself and goes in first, whether or not its lists name
        // it.
        std::vector<std::string> libraries{root};
        for (const char* list : {"steamapps/libraryfolders.vdf", "config/libraryfolders.vdf"})
            if (auto text = readWholeFile(joinPath(root, list), kGameLauncherFileCap))
                for (auto& path : steamLibraryPaths(*text))
                    libraries.push_back(std::move(path));
        for (const auto& library : libraries)
            addFolder(joinPath(library, "steamapps/common"));
    }
    for (const auto& file : heroicFiles(ownHome))
        if (auto text = readWholeFile(file, kGameLauncherFileCap))
            addRecorded(heroicInstalls(*text));
    // Lutris's database names each installed game's folder, and the game
    // file (configpath) that may name its program relative to it.
    std::map<std::string, std::string> lutrisGameFolderOf;
    // Has to run before the loop over the game files, which looks up the map filled here. A
    // configpath of "foo-12" is stored as "foo-12.yml", the name its game file has on disk.
    for (const auto& database : lutrisDatabases(ownHome)) {
        if (::access(database.c_str(), F_OK) != 0)
            continue;
        for (const auto& game : readLutrisGames(database).installed) {
            addFolder(game.directory);
            // try_emplace keeps the first folder when two databases name the same game file.
            if (!game.configpath.empty() && isAbsolute(game.directory))
                lutrisGameFolderOf.try_emplace(game.configpath + ".yml", withoutTrailingSlashes(game.directory));
        }
    }
    for (const auto& folder : lutrisGameFolders(ownHome)) {
        auto names = listFolder(folder);
        if (!names)
            continue;
        std::sort(names->begin(), names->end());
        for (const auto& name : *names) {
            // The length check refuses a file named just ".yml" and keeps size() - 4 from wrapping
            // round on shorter names.
            if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".yml") != 0)
                continue;
            const auto recorded = lutrisGameFolderOf.find(name);
            // A game file the database does not know is still read; the empty folder passed then
            // only means that a relative exe in it is dropped.
            if (auto text = readWholeFile(joinPath(folder, name), kGameLauncherFileCap))
                addRecorded(lutrisInstalls(*text, ownHome,
                                           recorded == lutrisGameFolderOf.end() ? std::string() : recorded->second));
        }
    }
    // The itch app: the caves of its database, and every game in its
    // default location (apps/ itself holds many).
    for (const auto& itch : itchFolders(ownHome)) {
        const std::string database = joinPath(itch, "db/butler.db");
        if (::access(database.c_str(), F_OK) == 0)
            for (const auto& folder : readItchGames(database).folders)
                addFolder(folder);
        for (const auto& game : subfolders(joinPath(itch, "apps")))
            addFolder(game);
    }
    // Minigalaxy installs each game in a folder of its install dir: each
    // subfolder is a game's, the dir itself none. ~/GOG Games, its default
    // and GOG's own installers', always counts so. In a shared place (an
    // install dir that is the home, ~/Games…) and in ~/Games, only a folder
    // a GOG installer made (gameinfo and start.sh at its top) is a game's.
    std::vector<std::string> gogDirs{joinPath(ownHome, "GOG Games")};
    for (const auto& file : minigalaxyConfigs(ownHome))
        if (auto text = readWholeFile(file, kGameLauncherFileCap))
            if (auto dir = minigalaxyInstallDir(*text))
                addUnique(gogDirs, withoutTrailingSlashes(std::filesystem::path(*dir).lexically_normal().string()));
    for (const auto& dir : gogDirs) {
        const bool wholeDir = !sharedPlaces.isShared(dir);
        for (const auto& game : subfolders(dir))
            if (wholeDir || holdsGogGame(game))
                addFolder(game);
    }
    for (const auto& game : subfolders(joinPath(ownHome, "Games")))
        if (holdsGogGame(game))
            addFolder(game);
    return out;
}

bool isAppManifestName(std::string_view name)
{
    // The prefix has 12 characters and the ending 4, so more than 16 means that something stands
    // between them: "appmanifest_440.acf" has 19 and passes, "appmanifest_.acf" has 16 and does
    // not. What stands between is not checked to be a number.
    return name.rfind("appmanifest_", 0) == 0 && name.size() > 16 && name.compare(name.size() - 4, 4, ".acf") == 0;
}

namespace {
bool holdsAppManifests(const std::string& steamapps)
{
    // A folder that cannot be listed counts as holding no manifests.
    auto names = listFolder(steamapps);
    if (!names)
        return false;
    return std::any_of(names->begin(), names->end(), [](const std::string& name) { return isAppManifestName(name); });
}
} // namespace

std::optional<std::string> steamLibraryHolding(const std::string& path, std::map<std::string, bool>* known)
{
    static const std::string marker = "/steamapps/common";
    // Searches from the right, so the innermost library wins when one lies inside another. For
    // "/mnt/a/steamapps/common/Game" the marker is found at 6 and ends at 23, and the first 23
    // characters are the answer if /mnt/a/steamapps holds manifests.
    std::size_t at = path.rfind(marker);
    while (at != std::string::npos) {
        const std::size_t end = at + marker.size();
        // The marker must end at a folder boundary, or "/steamapps/commonplace" would match.
        if (end == path.size() || path[end] == '/') {
            const std::string steamapps = path.substr(0, at) + "/steamapps";
            bool library = false;
            if (known) {
                // Puts in false as a placeholder and lists the folder only when the entry is new,
                // so a negative answer is remembered as well. The map is changed without a lock,
                // so callers on several threads must not share one unguarded.
                auto [it, added] = known->try_emplace(steamapps, false);
                if (added)
                    it->second = holdsAppManifests(steamapps);
                library = it->second;
            } else {
                library = holdsAppManifests(steamapps);
            }
            if (library)
                return path.substr(0, end);
        }
        // At 0 there is nothing further left to search. Going on would wrap at - 1 round to npos,
        // find the same place again and never end.
        if (at == 0)
            break;
        at = path.rfind(marker, at - 1);
    }
    return std::nullopt;
}

} // namespace corvalinth::platform
