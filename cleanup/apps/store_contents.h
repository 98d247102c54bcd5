#pragma once

#include "storage/trash/trash.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The user's own stores known by what a folder holds, whatever the folder
// is called: password stores, mail, keyrings and keys, virtual-machine and
// container images. Names alone always miss one (a store synced into a
// folder of its own choosing), so the passes that offer folders for the
// Trash look inside as they measure.
namespace corvalinth {

enum class StoreKind { passwordStore, mailStore, keyring, machineImage };

struct StoreFinding {
    StoreKind kind;
    std::string reason; // what gave it away, for the reader of a log or a test
};

// Watches one measuring walk for a store (Trash::FolderObserver). It reads
// names and entry types, and the first bytes of some files: the item
// itself when it is a file, those without an extension (mbox files, keys,
// disk images under plain names), mbox and raw image names (.mbox, .img,
// .raw), up to kHeadReads files per item and never
// below a folder whose name says cache, nor inside a git repository's own
// folder. One object per walk.
class StoreWatch {
public:
    static constexpr int kHeadReads = 256;
    static constexpr std::size_t kHeadBytes = 2048;

    void look(const Trash::ListedFolder& folder);
    Trash::FolderObserver observer()
    {
        return [this](const Trash::ListedFolder& folder) { look(folder); };
    }

    const std::optional<StoreFinding>& finding() const { return finding_; }
    // Some file that had to be read to judge the item could not be opened.
    bool missedSome() const { return missed_; }

private:
    // What a folder passes on to the folders below it.
    struct Level {
        bool underSecrets = false; // a .gpg-id, .age-recipients or git repository here or above
        bool noHeads = false;      // a cache or a git repository's own folder here or above
    };

    void found(StoreKind kind, std::string reason);
    void readHead(int fd, const Trash::ListedEntry& entry, std::string_view lastName, std::string_view extension,
                  bool isItem);

    std::vector<Level> levels_; // by depth, along the folder being listed
    int headReads_ = 0;
    bool missed_ = false;
    std::optional<StoreFinding> finding_;
};

// One candidate for the Trash measured with a watch for stores. The walk
// stops early once a store shows.
struct WatchedMeasurement {
    Trash::Measurement measurement;
    std::optional<StoreFinding> store;
    bool missedSome = false;

    // Why the item may not be offered, or nothing when it may: it holds a
    // store, or part of it could not be read, so what it holds is unknown.
    std::optional<std::string> heldBack() const;
};

WatchedMeasurement measureWatchingForStores(const std::string& path, bool collectLicences,
                                            const std::function<bool()>& isCancelled);

} // namespace corvalinth
