/*
 * Holds the fixed table of known junk locations and works out where each one lies for a given home
 * folder under the current XDG settings. Small builder functions turn each table line into a row
 * with two relative paths, one from the home folder and one from an XDG base. The table is built
 * on first use and then shared read-only, while paths are worked out afresh on each request, so a
 * changed environment shows up in later answers. A location request first asks whether the row's
 * base folder has been moved, joins the base-relative path to it if so, and otherwise joins the
 * home-relative path to the caller's home. The remaining functions convert tiers and evidence to
 * and from plain values and look rows up by id.
 */
#include "cleanup/junk/junk_catalogue.h"

#include "platform/path_text.h"
#include "platform/xdg_paths.h"

namespace corvalinth {

// Accepts exactly 0, 1 and 2. Any other number, such as -1 or 3, gives no tier rather than the
// nearest one, so the caller must handle the empty case.
std::optional<JunkTier> junkTierFromRaw(int raw)
{
    switch (raw) {
    case 0: return JunkTier::safe;
    case 1: return JunkTier::caution;
    case 2: return JunkTier::review;
    default: return std::nullopt;
    }
}

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
const char* junkTierName(JunkTier tier)
{
    // There is no default branch on purpose-built enums like this one, which lets compilers that
    // check switches warn when a new tier has no name.
    switch (tier) {
    case JunkTier::safe: return "safe";
    case JunkTier::caution: return "caution";
    case JunkTier::review: return "review";
    }
    // Reached only by a value outside the named tiers, for example from a cast; it is then
    // labelled with the review tier, not as safe.
    return "review";
}

// Works like junkTierName: literals only, with the label that claims least as the answer for a
// value outside the enum.
const char* junkEvidenceName(JunkEvidence evidence)
{
    switch (evidence) {
    case JunkEvidence::known: return "known";
    case JunkEvidence::conventional: return "conventional";
    case JunkEvidence::unverified: return "unverified";
    }
    return "unverified";
}

namespace {

using Owners = std::vector<std::string>;

// The owner lists are copied into the rows when the catalogue is first built. That first call must
// therefore come after this file's globals are initialised, not from a static initialiser in
// another file, where the lists could still be empty.
const Owners kXcode = {"com.apple.dt.Xcode"};
// Lists two ids because the simulator rows name both applications as owners; rows that concern
// only the first one use kXcode.
const Owners kSimulator = {"com.apple.dt.Xcode", "com.apple.iphonesimulator"};
const Owners kAndroidStudio = {"com.google.android.studio"};
const Owners kAdobeVideo = {"com.adobe.PremierePro", "com.adobe.AfterEffects", "com.adobe.ame.application"};
const Owners kAdobePhoto = {"com.adobe.Photoshop", "com.adobe.LightroomClassicCC7", "com.adobe.bridge"};
// One list covers the whole family because its members share a single cache row, so a further IDE
// of the family is added here and not as a new row.
const Owners kJetBrains = {"com.jetbrains.intellij",   "com.jetbrains.intellij.ce", "com.jetbrains.pycharm",
                           "com.jetbrains.pycharm.ce", "com.jetbrains.WebStorm",    "com.jetbrains.goland",
                           "com.jetbrains.CLion",      "com.jetbrains.rider",       "com.jetbrains.PhpStorm",
                           "com.jetbrains.rubymine",   "com.jetbrains.datagrip",    "com.jetbrains.fleet"};

// A row whose location is fixed under the home folder.
JunkEntry fixed(std::string id, std::string title, std::string path, JunkTier tier, std::string tool, Owners owners,
                std::string consequence)
{
    // The fields are filled by position, and consequence comes before tool here although the
    // parameters have them the other way round. Both are strings, so swapping them would still
    // compile and show the wrong text. The last field stays empty because location() does not read
    // it for rows based on the home folder.
    return JunkEntry{std::move(id),   std::move(title),  std::move(path), tier, std::move(consequence),
                     std::move(tool), std::move(owners), JunkBase::home,  {}};
}

// A row that follows an XDG base folder; `defaultBase` is that folder's
// home-relative default (".cache", ".config", ".local/share"), or empty for a
// tool that puts the same sub-path straight under the home folder when the
// variable is unset.
JunkEntry xdg(std::string id, std::string title, JunkBase base, const std::string& defaultBase, std::string sub,
              JunkTier tier, std::string tool, Owners owners, std::string consequence)
{
    // Must be computed before sub is moved away below. With ".cache" and "pip" it gives
    // ".cache/pip"; with an empty default it equals sub, and followedBase() relies on that
    // equality to recognise such a row.
    std::string rel = defaultBase.empty() ? sub : defaultBase + "/" + sub;
    // Keeps both paths: rel is used under the home folder, sub under a moved base. For the Yarn
    // row they are ".cache/yarn" and "yarn".
    return JunkEntry{std::move(id),   std::move(title),  std::move(rel), tier,          std::move(consequence),
                     std::move(tool), std::move(owners), base,           std::move(sub)};
}

// For tools that follow the cache variable and use .cache when it is unset. A tool that ignores
// the variable needs fixed() instead, or its row would point to the wrong place once the variable
// is set.
JunkEntry cache(std::string id, std::string title, std::string sub, JunkTier tier, std::string tool, Owners owners,
                std::string consequence)
{
    return xdg(std::move(id), std::move(title), JunkBase::cache, ".cache", std::move(sub), tier, std::move(tool),
               std::move(owners), std::move(consequence));
}

// The sub-path leaves out the base folder: "Slack/Cache" becomes ".config/Slack/Cache" under the
// home folder. Including ".config" in it would double that part.
JunkEntry config(std::string id, std::string title, std::string sub, JunkTier tier, std::string tool, Owners owners,
                 std::string consequence)
{
    return xdg(std::move(id), std::move(title), JunkBase::config, ".config", std::move(sub), tier, std::move(tool),
               std::move(owners), std::move(consequence));
}

// Here the default base has two levels, so "pnpm/store" becomes ".local/share/pnpm/store" at home
// but plain "pnpm/store" under a moved data folder.
JunkEntry data(std::string id, std::string title, std::string sub, JunkTier tier, std::string tool, Owners owners,
               std::string consequence)
{
    return xdg(std::move(id), std::move(title), JunkBase::data, ".local/share", std::move(sub), tier, std::move(tool),
               std::move(owners), std::move(consequence));
}

// One-letter names for the tiers keep the long table below readable; they are visible in this file
// only.
constexpr JunkTier S = JunkTier::safe;
constexpr JunkTier C = JunkTier::caution;
constexpr JunkTier R = JunkTier::review;

// Shared by the browser rows whose wording is identical; changing it changes the text of each of
// them.
const char* const kBrowserCacheStays =
    "Pages and images load from the network again until the cache refills. Sign-ins, history and tabs stay.";

// Each row needs an id of its own, because catalogueEntry() stops at the first match and a second
// row with the same id could not be looked up. The order written here is also the order of
// catalogueLocations(). Choose the builder by how the tool finds its folder: fixed() ignores the
// XDG variables, the others follow them.
std::vector<JunkEntry> buildCatalogue()
{
    // Rows whose tool exists only on the other platform keep their old path
    // and are simply never found here.
    return {
        fixed("xcode-derived", "Xcode DerivedData", "Library/Developer/Xcode/DerivedData", S, "Xcode", kXcode,
              "Next build of each project is a full rebuild."),
        fixed("xcode-archives", "Xcode Archives", "Library/Developer/Xcode/Archives", R, "Xcode", kXcode,
              "These are your shipped builds and their dSYMs. Deleting them loses the ability to symbolicate old "
              "crash reports."),
        fixed("xcode-devicesupport", "iOS DeviceSupport", "Library/Developer/Xcode/iOS DeviceSupport", C, "Xcode",
              kXcode, "Re-downloaded from a device the next time you debug on that iOS version."),
        fixed("coresimulator-caches", "Simulator caches", "Library/Developer/CoreSimulator/Caches", S, "Xcode",
              kSimulator, "Simulator re-downloads runtime caches on next launch."),
        fixed("coresimulator-devices", "Simulator devices", "Library/Developer/CoreSimulator/Devices", R, "Xcode",
              kSimulator,
              "Wipes every simulator's installed apps and data. Use 'xcrun simctl delete unavailable' first — it "
              "removes only orphaned ones."),
        cache("swiftpm-cache", "Swift Package Manager cache", "org.swift.swiftpm", C, "Swift", kXcode,
              "Packages re-resolve and re-download on next build."),
        fixed("gradle-caches", "Gradle caches", ".gradle/caches", C, "Android / JVM", kAndroidStudio,
              "Dependencies re-download on next build. Can be several GB over a slow connection."),
        fixed("android-avd", "Android emulator images", ".android/avd", R, "Android", kAndroidStudio,
              "Deletes your virtual devices and everything installed on them."),
        fixed("android-cache", "Android SDK cache", ".android/cache", S, "Android", kAndroidStudio,
              "Rebuilt by the SDK manager automatically."),
        fixed("npm-cache", "npm cache", ".npm/_cacache", C, "Node.js", {}, "Packages re-download on next install."),
        cache("yarn-cache", "Yarn cache", "yarn", C, "Node.js", {}, "Packages re-download on next install."),
        data("pnpm-store", "pnpm store", "pnpm/store", C, "Node.js", {},
             "pnpm's content-addressed store. Every project using it re-downloads."),
        fixed("cargo-registry", "Cargo registry", ".cargo/registry", C, "Rust", {},
              "Crates re-download on next build."),
        fixed("go-modcache", "Go module cache", "go/pkg/mod", C, "Go", {},
              "Modules re-download on next build. 'go clean -modcache' does the same thing."),
        // The go command's build cache (os.UserCacheDir()/go-build). Found
        // only by location it has no application owner, so it could never be
        // ticked: the toolchain rebuilds it, and says so itself.
        cache("go-build", "Go build cache", "go-build", C, "Go", {},
              "Packages compile again on the next build, which is slower once. 'go clean -cache' does the same "
              "thing."),
        cache("pip-cache", "pip cache", "pip", C, "Python", {}, "Wheels re-download on next install."),
        cache("uv-cache", "uv cache", "uv", C, "Python", {}, "Packages re-download on next sync."),
        cache("huggingface", "Hugging Face models", "huggingface", R, "ML", {},
              "Model weights. Often tens of GB, and re-downloading them is slow — but nothing breaks permanently."),
        cache("torch-cache", "PyTorch hub cache", "torch", C, "ML", {}, "Pretrained weights re-download on next use."),
        fixed("docker-desktop", "Docker Desktop data", ".docker/desktop", R, "Docker", {"com.docker.docker"},
              "Contains Docker.raw — your images, volumes and containers. Reclaim this with 'docker system prune' "
              "instead; deleting the folder wipes everything Docker holds."),
        fixed("carthage", "Carthage cache", "Library/Caches/org.carthage.CarthageKit", S, "iOS", {},
              "Frameworks rebuild on next bootstrap."),
        // CocoaPods keeps this path on every platform.
        fixed("cocoapods", "CocoaPods cache", "Library/Caches/CocoaPods", C, "iOS", {},
              "Pods re-download on next install."),
        cache("electron-cache", "Electron build cache", "electron", C, "Node.js", {},
              "Electron binaries re-download on next package."),
        cache("playwright", "Playwright browsers", "ms-playwright", C, "Testing", {},
              "Browser binaries re-download on next 'playwright install'."),
        // Puppeteer does not read XDG_CACHE_HOME.
        fixed("puppeteer", "Puppeteer Chromium", ".cache/puppeteer", C, "Testing", {},
              "Chromium re-downloads on next install."),
        fixed("adobe-media-cache", "Adobe media cache", "Library/Application Support/Adobe/Common/Media Cache Files", S,
              "Adobe", kAdobeVideo,
              "Premiere and After Effects re-render these on next import. Scrubbing is slower until they do."),
        fixed("adobe-media-cache-db", "Adobe media cache database",
              "Library/Application Support/Adobe/Common/Media Cache", S, "Adobe", kAdobeVideo,
              "Rebuilt alongside the media cache. Safe to remove with it."),
        fixed("adobe-camera-raw-cache", "Camera Raw cache", "Library/Caches/Adobe Camera Raw", S, "Adobe", kAdobePhoto,
              "Raw previews re-generate when you next open those photos."),
        cache("spotify-cache", "Spotify offline cache", "spotify", C, "Music", {"com.spotify.client"},
              "Streamed audio re-downloads on next play. Songs you downloaded for offline listening go with it."),
        data("steam-shadercache", "Steam shader cache", "Steam/steamapps/shadercache", C, "Games",
             {"com.valvesoftware.steam"}, "Shaders recompile the next time you launch each game. First run is slower."),
        data("steam-downloading", "Steam partial downloads", "Steam/steamapps/downloading", C, "Games",
             {"com.valvesoftware.steam"}, "Interrupted downloads restart from the beginning."),
        cache("homebrew-downloads", "Homebrew downloads", "Homebrew", S, "Homebrew", {},
              "Bottles re-download when needed. 'brew cleanup' does the same thing."),
        cache("quicklook-thumbnails", "Thumbnail cache", "thumbnails", S, "System", {},
              "Your file manager redraws previews as you browse."),
        fixed("mail-downloads", "Mail attachments", "Library/Containers/com.apple.mail/Data/Library/Mail Downloads", R,
              "Mail", {"com.apple.mail"},
              "Attachments you opened. Still on the mail server if the message is, but gone from this computer."),
        cache("chrome-cache", "Chrome cache", "google-chrome", C, "Browsers", {"com.google.Chrome"},
              "Pages and images load from the network again until the cache refills. Sign-ins, history and tabs "
              "are elsewhere and stay."),
        cache("edge-cache", "Microsoft Edge cache", "microsoft-edge", C, "Browsers", {"com.microsoft.edgemac"},
              kBrowserCacheStays),
        cache("brave-cache", "Brave cache", "BraveSoftware", C, "Browsers", {"com.brave.Browser"}, kBrowserCacheStays),
        cache("firefox-cache", "Firefox cache", "mozilla/firefox", C, "Browsers", {"org.mozilla.firefox"},
              "Pages and images load from the network again until the cache refills. Your profile — bookmarks, "
              "passwords, history — lives elsewhere and stays."),
        config("slack-cache", "Slack cache", "Slack/Cache", C, "Chat", {"com.tinyspeck.slackmacgap"},
               "Images and files in conversations download again as you scroll. Messages are on Slack's servers."),
        config("discord-cache", "Discord cache", "discord/Cache", C, "Chat", {"com.hnc.Discord"},
               "Images and media download again as you scroll. Messages are on Discord's servers."),
        config("vscode-cacheddata", "VS Code compiled cache", "Code/CachedData", S, "Editors", {"com.microsoft.VSCode"},
               "VS Code recompiles it on next launch, which takes a few seconds once. Settings and extensions are "
               "elsewhere."),
        config("vscode-vsix", "VS Code extension downloads", "Code/CachedExtensionVSIXs", S, "Editors",
               {"com.microsoft.VSCode"},
               "Installer copies of extensions already installed. Installed extensions keep working."),
        config("cursor-cacheddata", "Cursor compiled cache", "Cursor/CachedData", S, "Editors",
               {"com.todesktop.230313mzl4w4u92"},
               "Cursor recompiles it on next launch, which takes a few seconds once."),
        cache("jetbrains-caches", "JetBrains IDE caches", "JetBrains", C, "Editors", kJetBrains,
              "Each project re-indexes the next time you open it, which can take minutes on a large one. Also "
              "holds caches of IDE versions you no longer have."),
        fixed("ios-software-updates", "iPhone software updates", "Library/iTunes/iPhone Software Updates", C,
              "iPhone & iPad", {},
              "Copies of iOS that your file manager downloaded to update or restore an iPhone. Downloaded again, "
              "several GB each, the next time you need one."),
        fixed("ipados-software-updates", "iPad software updates", "Library/iTunes/iPad Software Updates", C,
              "iPhone & iPad", {},
              "Copies of iPadOS that your file manager downloaded to update or restore an iPad. Downloaded again "
              "the next time you need one."),
        fixed("ios-backups", "iPhone and iPad backups", "Library/Application Support/MobileSync/Backup", R,
              "iPhone & iPad", {},
              "Local backups of your devices — photos, messages, app data. Deleting one is permanent unless the "
              "device is also backed up to iCloud. Your file manager › your device › Manage Backups shows which is "
              "which."),
        fixed("watchos-devicesupport", "watchOS DeviceSupport", "Library/Developer/Xcode/watchOS DeviceSupport", C,
              "Xcode", kXcode, "Re-downloaded from a watch the next time you debug on that watchOS version."),
        fixed("ollama-models", "Ollama models", ".ollama/models", R, "ML", {"com.electron.ollama"},
              "Your downloaded language models, often several GB each. 'ollama rm <model>' removes one at a time; "
              "deleting this removes all of them."),
        fixed("lmstudio-models", "LM Studio models", ".lmstudio/models", R, "ML", {"ai.elementlabs.lmstudio"},
              "Your downloaded models. Re-downloading is slow, and models you imported by hand may not be "
              "available again."),
        fixed("maven-repository", "Maven repository", ".m2/repository", C, "Android / JVM", {},
              "Dependencies re-download on next build. Artifacts you installed locally with 'mvn install' are lost "
              "until rebuilt."),
        fixed("gradle-wrapper", "Gradle distributions", ".gradle/wrapper/dists", C, "Android / JVM", kAndroidStudio,
              "Each project's Gradle version re-downloads on next build."),
        // Bun uses $XDG_CACHE_HOME/.bun/install/cache when the variable is
        // set, and ~/.bun/install/cache (not ~/.cache/...) when it is not.
        xdg("bun-cache", "Bun cache", JunkBase::cache, "", ".bun/install/cache", C, "Node.js", {},
            "Packages re-download on next install."),
        cache("deno-cache", "Deno cache", "deno", C, "Node.js", {}, "Modules re-download on next run."),
    };
}

// The XDG base folder for `base` and its default under the home folder the
// environment uses. Empty when the variable is at its default (or unset).
std::string movedBase(JunkBase base)
{
    std::string current, fallback;
    // The default is taken from the environment's home, not from the home passed to location(). If
    // the two differ and the variable is unset, the base still counts as unmoved, and the row is
    // then placed under the caller's home instead of the user's real cache.
    const std::string envHome = platform::homeFolder();
    switch (base) {
    case JunkBase::home: return {};
    case JunkBase::cache:
        current = platform::cacheHome();
        fallback = platform::joinPath(envHome, ".cache");
        break;
    case JunkBase::config:
        current = platform::configHome();
        fallback = platform::joinPath(envHome, ".config");
        break;
    case JunkBase::data:
        current = platform::dataHome();
        fallback = platform::joinPath(envHome, ".local/share");
        break;
    }
    // Drops trailing slashes so that "/home/u/.cache/" still equals the default "/home/u/.cache".
    // The size test keeps a lone "/" and also protects back() from an empty string.
    while (current.size() > 1 && current.back() == '/')
        current.pop_back();
    // The comparison is by text, so any other difference in spelling counts as a moved base. An
    // empty current folder also comes back empty, which callers read as not moved.
    return current == fallback ? std::string() : current;
}

// Tells whether path is root itself or lies inside it.
bool isUnder(const std::string& path, const std::string& root)
{
    // Works on a trimmed copy, so a root given as "/home/u/" or as "/home/u" leads to the same
    // answer. A root of "/" is kept as it is.
    std::string r = root;
    while (r.size() > 1 && r.back() == '/')
        r.pop_back();
    return platform::isSameOrInside(path, r);
}

} // namespace

// The rows are never changed or moved after they are built, so references and pointers to them
// stay valid until the program shuts down. They hold relative paths only, which is why one table
// serves any home folder.
const std::vector<JunkEntry>& JunkEntry::catalogue()
{
    static const std::vector<JunkEntry> rows = buildCatalogue(); // thread-safe first use
    return rows;
}

// The base folder a row's location follows now, or empty for the home
// folder. A tool that writes straight under the home folder when its
// variable is unset (Bun) follows the variable whenever it is set, even to
// its default value.
std::string followedBase(const JunkEntry& row)
{
    // Equal paths mark a row built with an empty default base. The Bun row has
    // ".bun/install/cache" in both fields, while the pip row has ".cache/pip" and "pip" and so
    // goes on to movedBase(). With XDG_CACHE_HOME set to /home/u/.cache, movedBase() would report
    // no move and leave Bun at /home/u/.bun/install/cache; this branch gives
    // /home/u/.cache/.bun/install/cache.
    if (row.base != JunkBase::home && row.relativePath == row.baseRelativePath) {
        // The last arm takes whatever is neither cache nor config, so a new kind of base needs an
        // arm of its own or it would read the data variable.
        const char* variable = row.base == JunkBase::cache    ? "XDG_CACHE_HOME"
                               : row.base == JunkBase::config ? "XDG_CONFIG_HOME"
                                                              : "XDG_DATA_HOME";
        // An empty result sends the row back to its path under the home folder.
        std::string set = platform::explicitXdgHome(variable);
        while (set.size() > 1 && set.back() == '/')
            set.pop_back();
        return set;
    }
    return movedBase(row.base);
}

// Only builds the path and does not check that anything exists there. The home argument matters
// only while the row's base is unmoved.
std::string JunkEntry::location(const std::string& home) const
{
    // With XDG_CACHE_HOME=/mnt/c the pip row gives /mnt/c/pip, using the base-relative path;
    // joining the home-relative one would give /mnt/c/.cache/pip.
    if (std::string followed = followedBase(*this); !followed.empty())
        return platform::joinPath(followed, baseRelativePath);
    return platform::joinPath(home, relativePath);
}

// Gives the enclosing folder for the row's location, preferring the home folder, so a base that
// was moved but still lies inside home does not become a root of its own.
std::string JunkEntry::root(const std::string& home) const
{
    const std::string where = location(home);
    // With home /home/u, a cache base of /home/u/c yields /home/u, while /mnt/c falls through and
    // yields /mnt/c. The home string is returned just as the caller wrote it, including a trailing
    // slash.
    if (isUnder(where, home))
        return home;
    std::string followed = followedBase(*this);
    // A row that follows no base has nothing better to offer, so it reports home here too.
    return followed.empty() ? home : followed;
}

// Answers for a whole base folder rather than for one row: the moved folder if there is one,
// otherwise the default under the given home. The special rule for rows with an empty default base
// plays no part here.
std::string xdgBaseFolder(JunkBase base, const std::string& home)
{
    if (std::string moved = movedBase(base); !moved.empty())
        return moved;
    // These defaults repeat the ones in movedBase() and in the cache(), config() and data()
    // builders. They have to change together, or the base reported here would no longer contain
    // the rows that belong to it.
    switch (base) {
    case JunkBase::home: return home;
    case JunkBase::cache: return platform::joinPath(home, ".cache");
    case JunkBase::config: return platform::joinPath(home, ".config");
    case JunkBase::data: return platform::joinPath(home, ".local/share");
    }
    // Covers only a value outside the enum; each named base has returned by now.
    return home;
}

// Gives one path per row in table order, so entry i belongs to catalogue()[i]. Paths that do not
// exist are included, and the list is a snapshot that does not follow later changes to the
// environment.
std::vector<std::string> catalogueLocations(const std::string& home)
{
    std::vector<std::string> out;
    out.reserve(JunkEntry::catalogue().size());
    for (const auto& row : JunkEntry::catalogue())
        out.push_back(row.location(home));
    return out;
}

// The id must match exactly, including case: "pip-cache" finds its row, "pip" gives null. The
// pointer leads into the shared table, so the caller must check it for null and must not delete
// it.
const JunkEntry* catalogueEntry(const std::string& id)
{
    for (const auto& row : JunkEntry::catalogue())
        if (row.id == id)
            return &row;
    return nullptr;
}

} // namespace corvalinth
