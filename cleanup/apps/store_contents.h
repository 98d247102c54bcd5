#pragma once

#include "storage/trash/trash.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The user's own stores known by what a folder holds, whatever the folder
// is called: password stores, mail, keyrings and keys, databases,
// virtual-machine and container images. Names alone always miss one (a store synced into a
// folder of its own choosing), so the passes that offer folders for the
// Trash look inside as they measure (measureWatchingForStores, in
// cleanup/app_data_and_stores.h).
namespace corvalinth {

enum class StoreKind { passwordStore, mailStore, keyring, database, machineImage };

struct StoreFinding {
    StoreKind kind;
    std::string reason; // what gave it away, for the reader of a log or a test
};

// --- What names and first bytes say ---------------------------------------
// The tables below serve every place that asks whether something is a store:
// StoreWatch here, walking down through an item offered whole, and the one
// recognition of other programs' data and stores (cleanup/app_data_and_stores.h),
// looking up from a single file.

// One entry of a folder's listing: its last name and whether it is a folder
// (a link is not one).
struct StoreListingEntry {
    std::string_view name;
    bool isFolder = false;
};

// A store one folder's listing shows, and whether it makes the listed
// folder itself a store, so that everything below it is the store's (a
// maildir, a GnuPG home, a Xapian database, a machine's folder beside its
// definition, container storage) rather than one file in it (a key or a
// disk image that lies among other files).
struct ListedStore {
    StoreFinding finding;
    bool wholeFolder = false;
};

// What one folder's listing tells of stores, by names and entry types alone.
struct StoreListingSigns {
    std::vector<ListedStore> byEntry;  // what single entries say, in listing order
    std::vector<ListedStore> byFolder; // what entries say together (cur, new and tmp; rootfs beside a config)
    bool secrets = false;              // a .gpg-id, .age-recipients or git repository here
    bool encrypted = false;            // .gpg or .age entries here (a GnuPG keyring's own names aside)

    // The first sign that the listed folder itself is a store, if any
    // (encrypted entries below a password store's markers are judged by the
    // caller, which knows the folders above).
    std::optional<StoreFinding> wholeFolder() const;
};
StoreListingSigns readStoreListing(const std::vector<StoreListingEntry>& entries);

// A password store: encrypted entries in a folder at or below a .gpg-id,
// .age-recipients or git repository.
StoreFinding passwordStoreFinding();

// A file that is a store by its own name: a keyring or key, a disk image or
// a machine definition, a Xapian table, an MH folder's marks (.mh_sequences,
// .claws_mark, .claws_cache, .sylpheed_*).
std::optional<StoreFinding> storeFileByName(std::string_view name);
// An encrypted entry's name (.gpg, .age), which is a store's only below its markers.
bool isEncryptedEntryName(std::string_view name);

// What a file's first bytes say: an mbox file, an SQLite database, a
// private key (a PEM block of one on a line of its own, whatever else the
// file holds before it), a disk image by its signature. `rawImageName`: the file is named like a raw disk image
// (isRawImageName), so a partition table or a file system at its start makes
// it one (for any other name that would be too weak a sign). Reads nothing:
// `head` holds the bytes the caller read.
std::optional<StoreFinding> storeByHead(std::string_view head, bool rawImageName);
bool isRawImageName(std::string_view name); // ".img", ".raw", ignoring case

// Watches one measuring walk for a store (Trash::FolderObserver). It reads
// names and entry types, and the first bytes of files of at least 64 bytes
// whatever their names (a database is zotero.sqlite, places.sqlite, x.db or
// History; a key is .pem, .key, .txt or nameless), except those with the
// extension of a common format that is never a store (pictures, sound,
// video, fonts, source code, program code, archives); the item itself
// always. At most kHeadReads files per item, never below a folder whose
// name says cache, nor inside a git repository's own folder. One object
// per walk.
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

} // namespace corvalinth
