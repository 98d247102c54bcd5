/*
 * Flattens a file tree into a bounded list of records, writes them as one JSON file and turns that
 * file back into a tree. On the way out, make() repeats the walk with a rising size floor until
 * the list fits, and save() hands the encoded text to the atomic write. On the way back, load()
 * keeps the records in memory for restoreTree(), while restore() passes them from the parser
 * straight to a SavedTreeBuilder. Both ways end in that builder, which depends on the pre-order
 * that flatten() produces.
 */
#include "storage/history/scan_cache.h"

#include "platform/path_text.h"
#include "platform/whole_file.h"
#include "platform/xdg_paths.h"
#include "storage/history/atomic_write.h"
#include "storage/history/json_documents.h"
#include "storage/history/json_names.h"
#include "storage/history/saved_tree_builder.h"
#include "storage/history/scan_cache_reader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace corvalinth {

namespace {

using json = nlohmann::json;

constexpr std::int64_t kBaseFloor = 1'000'000;
constexpr std::int64_t kLargeRoot = 40'000'000'000;
constexpr int kExtraWalks = 23;

// One walk of the flattening: pre-order, root first, a folder's saved
// children in its own order. Children below `floor` are left out with
// everything below them. Returns whether the walk fits below the limit.
bool flatten(const FileNode& root, std::int64_t floor, std::vector<ScanCache::Node>& into, bool& truncated)
{
    into.clear();
    into.reserve(4096);
    truncated = false;
    // An explicit stack takes the place of recursion, so a very deep tree cannot exhaust the call
    // stack.
    std::vector<std::pair<const FileNode*, std::int32_t>> stack{{&root, -1}};
    while (!stack.empty()) {
        auto [node, parentIndex] = stack.back();
        stack.pop_back();
        // A full list lets the rest of the stack drain without adding to it. Reaching the limit
        // also counts as not fitting, so a list that is kept has at most 39,999 records.
        if (into.size() >= ScanCache::kNodeLimit) {
            truncated = true;
            continue;
        }
        // The index is fixed before the children are pushed, so a parent's record comes before
        // theirs and p is less than the child's own index.
        const auto index = static_cast<std::int32_t>(into.size());
        ScanCache::Node record;
        record.n = std::string(node->name());
        record.s = node->size();
        record.c = node->storedFileCount();
        record.k = static_cast<std::uint8_t>(node->kind());
        record.m = node->isDirectory() ? static_cast<std::uint8_t>(node->dominantKind()) : 0;
        record.d = node->isDirectory();
        record.p = parentIndex;
        // Left unset when false, so that encode() leaves the key out of the file.
        if (node->holdsMoreThanItOccupies())
            record.h = true;
        record.a = ScanCache::arrivalsArray(*node);
        into.push_back(std::move(record));
        if (!node->isDirectory())
            continue;
        auto children = node->children();
        // Pushed last to first, so the first child is popped next and its whole subtree is written
        // before its sibling. SavedTreeBuilder refuses any other order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            // The floor applies to files and folders alike, but the root is never tested against
            // it.
            if ((*it)->size() < floor)
                truncated = true;
            else
                stack.push_back({*it, index});
        }
    }
    return into.size() < ScanCache::kNodeLimit;
}

bool hasNul(std::string_view s)
{
    return s.find('\0') != std::string_view::npos;
}

} // namespace

// ---- arrivals ----------------------------------------------------------------

std::optional<std::vector<std::int64_t>> ScanCache::arrivalsArray(const FileNode& node)
{
    if (!node.isDirectory())
        return std::nullopt;
    const Arrivals& a = node.arrivals();
    // Such a folder is saved without the array, and arrivalsFrom() turns the missing array back
    // into default values.
    if (a.monthBytes == 0 && a.undated == 0)
        return std::nullopt;
    // arrivalsFrom() reads these seven values by position, so both orders must change together.
    return std::vector<std::int64_t>{a.dayBytes,   a.dayCount,   a.weekBytes, a.weekCount,
                                     a.monthBytes, a.monthCount, a.undated};
}

Arrivals ScanCache::arrivalsFrom(const std::optional<std::vector<std::int64_t>>& values)
{
    Arrivals a;
    // A list of any other length is treated as no arrivals and does not make the record invalid.
    if (!values || values->size() != 7)
        return a;
    // Counts are 64-bit in the file and 32-bit in the tree. A stored 3,000,000,000 becomes
    // 2,147,483,647 instead of wrapping to a negative count.
    auto clamp32 = [](std::int64_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    };
    const auto& v = *values;
    a.dayBytes = v[0];
    a.dayCount = clamp32(v[1]);
    a.weekBytes = v[2];
    a.weekCount = clamp32(v[3]);
    a.monthBytes = v[4];
    a.monthCount = clamp32(v[5]);
    a.undated = clamp32(v[6]);
    return a;
}

// ---- writing -----------------------------------------------------------------

std::optional<ScanCache> ScanCache::make(const FileNode& root, std::int64_t unreadableCount,
                                         const std::optional<ArrivalReport>& arrivals,
                                         const std::vector<std::string>& volumes)
{
    // The two cases meet at 40,000,000,000 bytes, where the division also gives 1,000,000. A root
    // of 80,000,000,000 bytes starts at 2,000,000.
    std::int64_t floor = root.size() < kLargeRoot ? kBaseFloor : root.size() / 40'000;
    std::vector<Node> list;
    bool truncated = false;
    bool fits = flatten(root, floor, list, truncated);
    const bool firstFit = fits;
    // Each retry walks the whole tree again with twice the floor, so 2,000,000 is followed by
    // 4,000,000 and 8,000,000. After 23 retries without a fit there is no document.
    for (int retry = 0; !fits && retry < kExtraWalks; ++retry) {
        floor *= 2;
        fits = flatten(root, floor, list, truncated);
    }
    if (!fits)
        return std::nullopt;

    ScanCache doc;
    doc.rootPath = root.path();
    doc.takenAt = referenceSecondsNow();
    // The totals come from the root itself, so they still cover the entries that the floor left
    // out of the list.
    doc.totalSize = root.size();
    doc.fileCount = root.storedFileCount();
    doc.unreadableCount = unreadableCount;
    doc.isPartial = truncated || !firstFit;
    doc.nodes = std::move(list);
    // An empty list leaves the field unset, and the file then has no "volumes" key.
    if (!volumes.empty())
        doc.volumes = volumes;
    if (arrivals) {
        // The report's own "now" is saved apart from takenAt, converted from Unix seconds to the
        // documents' time base.
        doc.arrivalsAsOf = referenceSecondsFromUnix(static_cast<double>(arrivals->cutoffs.now));
        std::vector<CachedArrival> month;
        for (const ArrivalListing& row : arrivals->listings(ArrivalWindow::month, kArrivalLimit))
            month.push_back({row.path, row.bytes, row.created.time_since_epoch().count()});
        doc.arrivals = std::move(month);
    }
    return doc;
}

void ScanCache::save(const FileNode& root, std::int64_t unreadableCount, const std::optional<ArrivalReport>& arrivals,
                     const std::vector<std::string>& volumes)
{
    auto doc = make(root, unreadableCount, arrivals, volumes);
    if (!doc)
        return;
    std::string text;
    try {
        text = doc->encode();
    } catch (const json::exception&) {
        return; // encoding failed: nothing is written
    }
    // Called to create the folder, since filePath() just builds the name. The results of this step
    // and of the write are dropped, as a failed save is not reported.
    directory();
    writeFileAtomically(filePath(), text);
}

std::string ScanCache::directory()
{
    std::string folder = platform::scansFolder();
    createFolders(folder);
    return folder;
}

std::string ScanCache::filePath()
{
    return platform::joinPath(platform::scansFolder(), "last-scan.json");
}

// ---- encoding ----------------------------------------------------------------

std::string ScanCache::encode() const
{
    // Names and paths go through encodeJsonName() because dump() throws on a string that is not
    // valid UTF-8.
    json nodeArray = json::array();
    for (const Node& node : nodes) {
        json record = {{"n", encodeJsonName(node.n)},
                       {"s", node.s},
                       {"c", node.c},
                       {"k", node.k},
                       {"m", node.m},
                       {"d", node.d},
                       {"p", node.p}};
        if (node.h)
            record["h"] = *node.h;
        if (node.a)
            record["a"] = *node.a;
        nodeArray.push_back(std::move(record));
    }
    json doc = {{"rootPath", encodeJsonName(rootPath)},
                {"takenAt", takenAt},
                {"totalSize", totalSize},
                {"fileCount", fileCount},
                {"unreadableCount", unreadableCount},
                {"isPartial", isPartial},
                {"nodes", std::move(nodeArray)}};
    if (arrivals) {
        json list = json::array();
        for (const CachedArrival& a : *arrivals)
            list.push_back({{"p", encodeJsonName(a.p)}, {"s", a.s}, {"b", a.b}});
        doc["arrivals"] = std::move(list);
    }
    if (volumes)
        doc["volumes"] = encodeJsonNameList(*volumes);
    if (arrivalsAsOf)
        doc["arrivalsAsOf"] = *arrivalsAsOf;
    // The library's default object keeps its keys sorted, so "nodes" stands before "rootPath" in
    // the text whatever the order above.
    return doc.dump();
}

std::optional<ScanCache> ScanCache::decode(std::string_view text)
{
    ScanCache c;
    // The records are gathered here without a check of their order or parents; isValid() and
    // restoreTree() judge them later.
    ScanCacheReader reader(c, [&c](Node&& node) {
        c.nodes.push_back(std::move(node));
        return true;
    });
    // Text that parses but leaves the reader incomplete is refused as well.
    if (!json::sax_parse(text.begin(), text.end(), &reader) || !reader.complete())
        return std::nullopt;
    return c;
}

std::optional<ScanCache> ScanCache::load()
{
    auto text = platform::readWholeFile(filePath(), platform::kSavedScanCap);
    if (!text)
        return std::nullopt;
    return decode(*text);
}

std::optional<ScanCache::Restored> ScanCache::restore()
{
    return restore(filePath());
}

std::optional<ScanCache::Restored> ScanCache::restore(const std::string& path)
{
    // Opened without waiting, and read only when it is a regular file of at
    // most the cap: a pipe in its place never holds the reader up, and a huge
    // file is refused by its size before a byte is read. The save replaces the
    // file by a rename, so the one opened here does not grow while it is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    // The open descriptor is examined, not the path, so the file that is checked is the one that
    // is read even if a save renames a new one into place meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(st.st_size) > platform::kSavedScanCap) {
        ::close(fd);
        platform::reportOverCap(path, platform::kSavedScanCap);
        return std::nullopt;
    }
    // On success the stream owns the descriptor and fclose() closes both. On failure the
    // descriptor still has to be closed here.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return std::nullopt;
    }
    // One reader only: the parser's byte-by-byte reads skip the stream's lock.
    __fsetlocking(file, FSETLOCKING_BYCALLER);

    Restored restored;
    SavedTreeBuilder builder;
    // The builder's answer is handed back to the reader for each node, and `restored.saved`
    // receives the other fields.
    ScanCacheReader reader(restored.saved, [&builder](Node&& node) { return builder.add(node); });
    const bool parsed = json::sax_parse(file, &reader);
    std::fclose(file);
    if (!parsed || !reader.complete())
        return std::nullopt;
    // The paths can be checked only now, because the root path may come after the nodes in the
    // text. finish() does that check before it makes the root.
    restored.tree = builder.finish(restored.saved);
    if (!restored.tree)
        return std::nullopt;
    return restored;
}

// ---- validity and rebuild ----------------------------------------------------

bool ScanCache::pathsAreValid() const
{
    // A NUL would cut every path opened below the root short at that point.
    if (rootPath.empty() || rootPath[0] != '/' || hasNul(rootPath))
        return false;

    // Pointers let one loop check both lists without copying a string.
    std::vector<const std::string*> paths;
    if (arrivals)
        for (const CachedArrival& a : *arrivals)
            paths.push_back(&a.p);
    if (volumes)
        for (const std::string& v : *volumes)
            paths.push_back(&v);
    for (const std::string* path : paths) {
        // A ".." piece could lead out of the root even when the path begins with it. A name such
        // as "..data" contains neither pattern and passes this part.
        if (hasNul(*path) || path->ends_with("/..") || path->find("/../") != std::string::npos
            || !platform::isSameOrInside(*path, rootPath))
            return false;
    }

    // Goes through the root path piece by piece. "/a/../b" gives an empty piece, "a" and then
    // "..", which is refused; empty pieces from leading, doubled or trailing slashes pass.
    for (std::size_t start = 0; start <= rootPath.size();) {
        std::size_t end = rootPath.find('/', start);
        if (end == std::string::npos)
            end = rootPath.size();
        std::string_view piece(rootPath.data() + start, end - start);
        if (piece == ".." || piece == ".")
            return false;
        start = end + 1;
    }
    return true;
}

bool ScanCache::recordIsValid(const Node& node, std::int32_t index)
{
    if (node.n.empty() || hasNul(node.n))
        return false;
    // Sizes and counts are never negative on disk; such a record is
    // corrupted and would give impossible totals.
    if (node.s < 0 || node.c < 0)
        return false;
    if (index == 0)
        return node.p == -1;
    // This stands after the root's return, so the root's own name may hold a slash while an entry
    // below it must be a single path component.
    if (node.n == "." || node.n == ".." || node.n.find('/') != std::string::npos)
        return false;
    // A parent that comes earlier rules out cycles, and it lets isValid() use p as an index into
    // the records without a further range check.
    return node.p >= 0 && node.p < index;
}

bool ScanCache::isValid() const
{
    if (!pathsAreValid() || nodes.empty())
        return false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        if (!recordIsValid(node, static_cast<std::int32_t>(i)))
            return false;
        // A file cannot hold anything: such a record would hang a node
        // below a file in the rebuilt tree.
        if (i > 0 && !nodes[static_cast<std::size_t>(node.p)].d)
            return false;
    }
    return true;
}

std::shared_ptr<FileTree> ScanCache::restoreTree() const
{
    if (!isValid())
        return nullptr;
    SavedTreeBuilder builder;
    // isValid() accepts any order with parents first, but the builder is stricter. With parents
    // -1, 0, 0, 1 the last record is refused, because folder 1 was closed when record 2 arrived.
    for (const Node& record : nodes)
        if (!builder.add(record))
            return nullptr;
    return builder.finish(*this);
}

} // namespace corvalinth
