#pragma once

#include "cleanup/apps/store_contents.h"
#include "storage/trash/trash.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One answer to "is this another program's data, or one of the user's
// stores?", for every place that asks it: Duplicates never ticks a copy in
// either, Developer Junk never offers a project inside either, and Apps &
// Leftovers never offers a folder that holds a store. What names, listings
// and first bytes say is store_contents.h's; this file says where to look
// and how the answers add up.
namespace corvalinth {

// Where other programs keep their own data for one user: the XDG
// configuration, data and state folders, Flatpak's ~/.var/app and Snap's
// ~/snap, and every hidden entry directly in the home (~/.mozilla,
// ~/.thunderbird, ~/.ssh, a game's own dot-folder). Not the cache folder
// (the XDG cache home, and ~/.cache for programs that ignore the variable):
// a cache is any program's to lose. A folder that is the home, holds it or
// is "/" is never one program's.
class AppDataPlaces {
public:
    // $HOME and the XDG folders as this process sees them.
    static AppDataPlaces fromEnvironment();
    // `home`, with the XDG folders as this process sees them.
    static AppDataPlaces forHome(const std::string& home);

    // Whether `path` (absolute, as written) lies in other programs' data.
    // Reads only the text: a path written through a link is judged by
    // AppDataAndStores, which resolves it.
    bool holds(std::string_view path) const;

    const std::string& home() const { return home_; }
    const std::vector<std::string>& folders() const { return folders_; }

private:
    AppDataPlaces(std::string home, std::vector<std::string> folders, std::vector<std::string> caches);
    friend class AppDataAndStores;

    std::string home_;
    std::vector<std::string> folders_;
    std::vector<std::string> caches_;
};

// What a file's first bytes, read once for all copies of one content, say
// of stores.
struct StoreHead {
    std::optional<StoreFinding> store;      // whatever the file is called
    std::optional<StoreFinding> asRawImage; // only under a raw image's name (.img, .raw)

    static StoreHead of(std::string_view head);
    std::optional<StoreFinding> forName(std::string_view name) const;
};

// Why something is not the user's to give back.
struct HeldBack {
    bool otherProgramsData = false;
    std::optional<StoreFinding> store;

    bool any() const { return otherProgramsData || store.has_value(); }
};

// The recognition for one search. A file or folder is in other programs'
// data when its path as written, or with its folders' links resolved, lies
// in one of the places; it is part of a store by its own name, by its first
// bytes (when the caller read them), or by what the folders above it list,
// from its own folder up to the home (or up to "/" outside the home; the
// home and "/" themselves hold everything, so their listings decide
// nothing). Folders are listed by names and entry types only, once each:
// what is learnt per folder is kept, since many files share folders. Reads
// the disk; one object serves one thread (a finder's, never the GUI's).
class AppDataAndStores {
public:
    // Resolves the places' links, and takes the folders that hidden links
    // directly in the home point at (a ~/.mozilla linked to another disk)
    // as other programs' data too.
    explicit AppDataAndStores(AppDataPlaces places);

    HeldBack file(const std::string& path, const StoreHead* head = nullptr);
    HeldBack folder(const std::string& path);
    // Only the first half of folder(), for walks that step around other
    // programs' data before they list it.
    bool otherProgramsData(const std::string& path);

private:
    // What a folder and those above it say of stores.
    struct Chain {
        std::optional<StoreFinding> store;
        bool secrets = false; // a password store's marker here or above
    };
    const Chain& chainOf(const std::string& folder);
    std::optional<StoreFinding> storeAt(const std::string& folder, const std::string& real, bool encryptedName);
    const std::string& resolvedFolder(const std::string& folder);
    std::string stopFor(const std::string& folder) const;

    AppDataPlaces places_;
    AppDataPlaces resolved_;
    std::unordered_map<std::string, Chain> chains_;
    std::unordered_map<std::string, std::string> resolvedFolders_;
};

// One candidate for the Trash measured with a watch for stores in it
// (StoreWatch) and for programs' folders known by what they hold. The walk
// stops early once either shows.
struct WatchedMeasurement {
    Trash::Measurement measurement;
    std::optional<StoreFinding> store;
    // An installed program's folder found by what it holds (a Wine prefix,
    // a Steam library, an unpacked Electron-style app):
    // platform::programFolderByListing.
    std::optional<std::string> programFolder;
    bool missedSome = false;

    // Why the item may not be offered, or nothing when it may: it holds a
    // store or a program's folder, part of it belongs to another user, or
    // part of it could not be read, so what it holds is unknown.
    std::optional<std::string> heldBack() const;
};

WatchedMeasurement measureWatchingForStores(const std::string& path, bool collectLicences,
                                            const std::function<bool()>& isCancelled);

} // namespace corvalinth
