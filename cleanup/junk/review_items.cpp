// The review steps of a deep developer-cache scan: device backups, large
// unidentified folders in the home folder and old downloads. Their items are
// shown for the user to look at and are never moved by the program.
#include "cleanup/junk/cache_discovery.h"
#include "cleanup/junk/dev_junk_scanner.h"
#include "cleanup/junk/junk_folder_reading.h"
#include "platform/path_text.h"
#include "platform/resolved_path.h"
#include "platform/xdg_paths.h"
#include "storage/format/counted_noun.h"
#include "storage/trash/trash.h"

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>

namespace corvalinth {

namespace {

// Fills in what the review steps have in common. With `removable` false and no identity, wouldMove
// and isPreselected both answer false, whatever size is added later. Ids must be unique within a
// result, so each caller brings its own prefix and, where it offers several items, adds the entry
// name.
JunkFinding reviewItem(const std::string& home, std::string id, std::string title, std::string path,
                       std::string consequence, std::string tool)
{
    JunkFinding f;
    f.root = home;
    f.id = std::move(id);
    f.title = std::move(title);
    f.path = std::move(path);
    f.consequence = std::move(consequence);
    f.tool = std::move(tool);
    f.tier = JunkTier::review;
    f.evidence = JunkEvidence::unverified;
    f.removable = false;
    f.notRemovableReason = "Offered for review only. Corvalinth does not move it; look inside and decide yourself.";
    return f;
}

// Measures the review item's folder (the folder itself, never a link to
// one) into it. False when it is no folder, the measuring was cancelled or
// it is smaller than `minimum`: then nothing is offered.
bool measureReviewFolder(JunkFinding& f, std::int64_t minimum, const std::function<bool()>& isCancelled)
{
    // The status is that of the entry itself, so a link to a folder fails the folder test and is
    // not offered.
    auto st = junkfs::statNoFollow(f.path);
    if (!st || !S_ISDIR(st->st_mode))
        return false;
    // A cancelled measurement has counted only part of the folder, so its size is discarded rather
    // than compared with the minimum.
    auto m = Trash::measureItem(f.path, false, isCancelled, {});
    if (m.cancelled || !DevJunkScanner::keepsReviewItem(m.bytes, minimum))
        return false;
    f.size = m.bytes;
    f.unreadable = m.unreadable;
    // The age comes from the folder's own modification time, which on Linux moves when entries
    // directly inside are added, removed or renamed, not when a file deeper down is edited.
    f.daysSinceTouched = DevJunkScanner::daysSince(junkfs::modifiedSeconds(*st));
    return true;
}

} // namespace

// Offers each backup folder as an item of its own, so `minimum` applies to each one separately. A
// location that cannot be listed gives an empty result, not an error.
std::vector<JunkFinding> DevJunkScanner::deviceBackups(std::int64_t minimum)
{
    std::vector<JunkFinding> items;
    const std::string folder = platform::joinPath(home_, "Library/Application Support/MobileSync/Backup");
    bool ok = false;
    const auto names = junkfs::folderEntries(folder, &ok);
    if (!ok)
        return items;
    for (const auto& name : names) {
        // Cancelling skips the remaining names but keeps the items already measured, since each of
        // them is complete in itself.
        if (isCancelled())
            continue;
        const std::string path = folder + "/" + name;
        JunkFinding f = reviewItem(home_, "review:backup:" + name, "iPhone or iPad backup", path,
                                   "The only copy of what was on that device — delete it in your file manager, "
                                   "under Manage Backups",
                                   "Devices");
        if (!measureReviewFolder(f, minimum, cancelTest()))
            continue;
        items.push_back(std::move(f));
    }
    return items;
}

// Names, not paths, of the folders directly under home that the search for unidentified folders
// passes over. They are matched exactly, including case.
std::set<std::string> DevJunkScanner::standardHomeFolders() const
{
    std::set<std::string> names = {
        "Library",
        "Applications",
        "Desktop",
        "Documents",
        "Downloads",
        "Movies",
        "Music",
        "Pictures",
        "Public",
        ".Trash",
        // The usual folders of this system: XDG defaults, base folders,
        // Flatpak and Snap data, keys.
        "Videos",
        "Templates",
        ".local",
        ".config",
        ".cache",
        ".var",
        "snap",
        ".ssh",
        ".gnupg",
        ".pki",
    };
    // The user's own XDG user folders, when they lie directly in the home folder.
    for (const auto& folder : platform::userFolders()) {
        // Only a direct child of home adds its name: with home "/home/a", "/home/a/Musik" adds
        // "Musik", while "/home/a/Media/Musik" adds nothing, as its parent is "/home/a/Media".
        // Home itself adds nothing either.
        auto slash = folder.rfind('/');
        if (slash != std::string::npos && slash > 0 && folder.substr(0, slash) == home_)
            names.insert(folder.substr(slash + 1));
    }
    return names;
}

// Goes through the entries directly under home, hidden ones included, and offers those that
// neither the standard names nor `catalogue` account for. The cheap name and path tests come
// before the measuring, which has to walk the whole folder.
std::vector<JunkFinding> DevJunkScanner::largeUnidentifiedFolders(std::int64_t minimum,
                                                                  const std::vector<std::string>& catalogue)
{
    std::vector<JunkFinding> items;
    bool ok = false;
    const auto names = junkfs::folderEntries(home_, &ok);
    if (!ok)
        return items;
    const auto standard = standardHomeFolders();
    for (const auto& name : names) {
        if (isCancelled())
            continue;
        if (standard.count(name))
            continue;
        const std::string path = platform::joinPath(home_, name);
        if (CacheDiscovery::isInside(path, catalogue))
            continue;
        JunkFinding f = reviewItem(home_, "review:dir:" + name, name, path, "Contents not recognised", "Unidentified");
        if (!measureReviewFolder(f, minimum, cancelTest()))
            continue;
        items.push_back(std::move(f));
    }
    return items;
}

// Returns the folder as configured, not in resolved form, so the finding shows the path the user
// knows. An empty string means there is no folder to search.
std::string DevJunkScanner::downloadsFolder() const
{
    std::string folder = platform::userFolder("DOWNLOAD");
    if (folder.empty())
        folder = platform::joinPath(home_, "Downloads");
    // A download folder that is the home folder itself would offer the
    // whole home folder as "old downloads".
    const std::string resolved = platform::resolvedPath(folder);
    // Both sides are resolved so that a link leading back to home is recognised too; comparing the
    // plain texts would miss it.
    const std::string resolvedHome = platform::resolvedPath(home_);
    if (resolved.empty() || resolved == resolvedHome)
        return {};
    return folder;
}

std::vector<JunkFinding> DevJunkScanner::oldDownloads(std::int64_t minimum)
{
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return oldDownloadsAt(minimum, now);
}

// Adds up the old entries of the download folder into at most one finding. The time is passed in,
// so the cutoff and the reported age rest on the same moment.
std::vector<JunkFinding> DevJunkScanner::oldDownloadsAt(std::int64_t minimum, std::int64_t now)
{
    const std::string folder = downloadsFolder();
    if (folder.empty())
        return {};
    bool ok = false;
    const auto names = junkfs::folderEntries(folder, &ok);
    if (!ok)
        return {};
    // Only entries changed strictly before the cutoff count. If the age were 100 seconds and `now`
    // 1000, the cutoff would be 900: an entry from 900 is skipped, one from 899 counts.
    const std::int64_t cutoff = now - kOldDownloadAge;
    std::int64_t bytes = 0, count = 0, oldest = now;
    int unreadable = 0;
    for (const auto& name : names) {
        if (name == ".DS_Store")
            continue;
        if (isCancelled())
            return {};
        const std::string path = folder + "/" + name;
        auto st = junkfs::statNoFollow(path);
        if (!st || junkfs::modifiedSeconds(*st) >= cutoff)
            continue;
        auto m = Trash::measureItem(path, false, cancelTest(), {});
        // Here cancelling gives up the whole result, because the single total would otherwise be
        // too small without showing it.
        if (m.cancelled)
            return {};
        bytes += m.bytes;
        unreadable += m.unreadable;
        count += 1;
        oldest = std::min<std::int64_t>(oldest, junkfs::modifiedSeconds(*st));
    }
    // The minimum is held against the sum, so many small old files can qualify together.
    if (count == 0 || !keepsReviewItem(bytes, minimum))
        return {};
    // The path names the whole download folder while the size covers only its old entries. The
    // finding must therefore stay not removable: moving that path would take recent downloads
    // along.
    JunkFinding f = reviewItem(home_, "review:downloads", "Old downloads", folder,
                               countedNoun(count, "item") + " in " + platform::baseName(folder)
                                   + ", unchanged for more than three months",
                               "Your files");
    f.size = bytes;
    f.unreadable = unreadable;
    // The age shown is that of the oldest entry counted, not of the folder. `oldest` starts at
    // `now` and has been lowered by at least one entry when this line is reached.
    f.daysSinceTouched = daysSince(oldest, now);
    return {f};
}

} // namespace corvalinth
