#include "platform/entry_shortcut.h"

#include "platform/path_text.h"
#include "platform/program_folder.h"
#include "platform/program_kinds.h"
#include "platform/resolved_path.h"

#include <sys/stat.h>

#include <cctype>
#include <optional>
#include <set>
#include <string_view>

namespace corvalinth::platform {

namespace {

// Programs whose whole job is to open what they are given with the
// program the desktop picks for it, and the word that asks them to
// (none: the item comes first).
struct Opener {
    const char* name;
    std::set<std::string> asks;
};

const Opener* openerNamed(const std::string& name)
{
    static const Opener openers[] = {
        {"xdg-open", {}},
        {"gio", {"open"}},
        {"gvfs-open", {}},
        {"gnome-open", {}},
        {"kde-open", {}},
        {"kde-open5", {}},
        {"kde-open6", {}},
        {"exo-open", {}},
        {"kioclient", {"exec", "openURL"}},
        {"kioclient5", {"exec", "openURL"}},
        {"kioclient6", {"exec", "openURL"}},
        {"handlr", {"open"}},
        {"mimeopen", {}},
    };
    for (const Opener& o : openers)
        if (name == o.name)
            return &o;
    return nullptr;
}

const Opener* openerOf(const EntryLaunch& launch)
{
    for (const std::string* path : {&launch.named, &launch.found, &launch.real})
        if (const Opener* o = openerNamed(baseName(*path)))
            return o;
    return nullptr;
}

bool isOption(const std::string& word)
{
    return word.size() > 1 && word.front() == '-';
}

// A link: "scheme://…" or an opaque "scheme:…" (lutris:rungame/…,
// mailto:…). A scheme has two characters at least, so a Windows drive
// letter is none; a digit after the colon makes "host:8080" an address.
bool isLink(const std::string& word)
{
    const auto colon = word.find(':');
    if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(word[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    const std::string_view rest = std::string_view(word).substr(colon + 1);
    if (rest.starts_with("//"))
        return rest.size() > 2;
    return !rest.empty() && !std::isdigit(static_cast<unsigned char>(rest.front())) && rest.front() != ' ';
}

// The path a word names: absolute, from the home ("~", "~/…"), or
// relative to the working folder. Empty when it can't be known.
std::string pathOf(const std::string& word, const std::string& home, const std::string& folder)
{
    if (word.empty())
        return {};
    if (word.front() == '/')
        return lexicallyNormal(word);
    if (word == "~" || word.starts_with("~/"))
        return home.empty() || home.front() != '/' ? std::string() : lexicallyNormal(home + word.substr(1));
    if (folder.empty() || folder.front() != '/')
        return {};
    return lexicallyNormal(folder + "/" + word);
}

bool isFileOrFolder(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The opener's item: its first word that is no option, after the word
// that asks it to open. Empty when it is asked for something else.
std::string openedItem(const Opener& opener, const EntryLaunch& launch, const std::string& home)
{
    const auto& words = launch.arguments;
    std::size_t i = 0;
    if (!opener.asks.empty()) {
        if (words.empty() || !opener.asks.count(words.front()))
            return {};
        i = 1;
    }
    for (; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "--launch") { // exo-open --launch TYPE starts a preferred app
            ++i;
            continue;
        }
        if (w.empty() || isOption(w))
            continue;
        if (isLink(w))
            return w;
        const std::string path = pathOf(w, home, launch.workingFolder);
        return path.empty() ? w : path;
    }
    return {};
}

// A web app's window: the browser started for one site or installed app.
std::string webApp(const std::vector<std::string>& words)
{
    for (const std::string& w : words)
        for (const char* option : {"--app=", "--app-id="})
            if (w.starts_with(option) && w.size() > std::char_traits<char>::length(option))
                return w.substr(std::char_traits<char>::length(option));
    return {};
}

} // namespace

std::string runnerScript(const EntryLaunch& launch, const std::string& home)
{
    if (!launch.script.empty())
        return launch.script;
    const auto& words = launch.arguments;
    bool interpreter = false;
    for (const std::string* path : {&launch.named, &launch.found, &launch.real}) {
        const std::string name = baseName(*path);
        // `flatpak run ID` and `snap run NAME` start an app by its name.
        if (name == "flatpak" || name == "snap")
            return {};
        interpreter = interpreter || isInterpreterName(name);
    }
    // An interpreter's script written from the home ("~/tool/main.py"), as
    // some desktops read it.
    if (interpreter) {
        if (launch.runsModuleOrCommand)
            return {};
        const std::string path = pathOf(scriptArgument(words), home, launch.workingFolder);
        return isRegularFile(path) ? resolvedPath(path) : std::string();
    }
    if (words.empty() || words.front() != "run")
        return {};
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].empty() || isOption(words[i]))
            continue;
        const std::string path = pathOf(words[i], home, launch.workingFolder);
        if (isRegularFile(path))
            return resolvedPath(path);
    }
    return {};
}

std::string shortcutItem(const EntryLaunch& launch, const std::string& home, const SharedPlaces& shared)
{
    if (launch.named.empty())
        return {};
    if (const Opener* opener = openerOf(launch))
        return openedItem(*opener, launch, home);
    if (std::string site = webApp(launch.arguments); !site.empty())
        return site;

    // What the app runs as its own, and the folder holding it: files there
    // are the app's, not documents.
    const std::string script = runnerScript(launch, home);
    const std::string program = !launch.real.empty() ? launch.real : launch.found;
    const std::string own = !script.empty() ? script : program;
    const std::optional<std::string> ownFolder = own.empty() ? std::nullopt : programOwnFolder(own, shared);

    auto isDocument = [&](const std::string& path) {
        if (!isFileOrFolder(path))
            return false;
        const std::string real = resolvedPath(path);
        return real != script && real != program && !(ownFolder && isSameOrInside(real, *ownFolder));
    };
    for (const std::string& word : launch.arguments) {
        if (word.empty())
            continue;
        if (isOption(word)) {
            // An option's value names a document only as a path that is
            // there (--profile=work is a mode, not a file).
            const auto eq = word.find('=');
            const std::string value = eq == std::string::npos ? std::string() : word.substr(eq + 1);
            if ((value.starts_with("/") || value.starts_with("~/")) && isDocument(pathOf(value, home, {})))
                return pathOf(value, home, {});
            continue;
        }
        if (isLink(word))
            return word;
        if (const std::string path = pathOf(word, home, launch.workingFolder); isDocument(path))
            return path;
    }
    return {};
}

} // namespace corvalinth::platform
