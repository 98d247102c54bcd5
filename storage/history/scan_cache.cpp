#include "storage/history/scan_cache.h"

#include "platform/path_text.h"
#include "platform/whole_file.h"
#include "platform/xdg_paths.h"
#include "storage/history/atomic_write.h"
#include "storage/history/json_documents.h"
#include "storage/history/json_names.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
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
    std::vector<std::pair<const FileNode*, std::int32_t>> stack{{&root, -1}};
    while (!stack.empty()) {
        auto [node, parentIndex] = stack.back();
        stack.pop_back();
        if (into.size() >= ScanCache::kNodeLimit) {
            truncated = true;
            continue;
        }
        const auto index = static_cast<std::int32_t>(into.size());
        ScanCache::Node record;
        record.n = std::string(node->name());
        record.s = node->size();
        record.c = node->storedFileCount();
        record.k = static_cast<std::uint8_t>(node->kind());
        record.m = node->isDirectory() ? static_cast<std::uint8_t>(node->dominantKind()) : 0;
        record.d = node->isDirectory();
        record.p = parentIndex;
        if (node->holdsMoreThanItOccupies())
            record.h = true;
        record.a = ScanCache::arrivalsArray(*node);
        into.push_back(std::move(record));
        if (!node->isDirectory())
            continue;
        auto children = node->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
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

FileKind kindOr(std::uint8_t raw, FileKind fallback)
{
    auto kind = fileKindFromRawValue(raw);
    return kind ? *kind : fallback;
}

} // namespace

// ---- arrivals ----------------------------------------------------------------

std::optional<std::vector<std::int64_t>> ScanCache::arrivalsArray(const FileNode& node)
{
    if (!node.isDirectory())
        return std::nullopt;
    const Arrivals& a = node.arrivals();
    if (a.monthBytes == 0 && a.undated == 0)
        return std::nullopt;
    return std::vector<std::int64_t>{a.dayBytes,   a.dayCount,   a.weekBytes, a.weekCount,
                                     a.monthBytes, a.monthCount, a.undated};
}

Arrivals ScanCache::arrivalsFrom(const std::optional<std::vector<std::int64_t>>& values)
{
    Arrivals a;
    if (!values || values->size() != 7)
        return a;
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
    std::int64_t floor = root.size() < kLargeRoot ? kBaseFloor : root.size() / 40'000;
    std::vector<Node> list;
    bool truncated = false;
    bool fits = flatten(root, floor, list, truncated);
    const bool firstFit = fits;
    for (int retry = 0; !fits && retry < kExtraWalks; ++retry) {
        floor *= 2;
        fits = flatten(root, floor, list, truncated);
    }
    if (!fits)
        return std::nullopt;

    ScanCache doc;
    doc.rootPath = root.path();
    doc.takenAt = referenceSecondsNow();
    doc.totalSize = root.size();
    doc.fileCount = root.storedFileCount();
    doc.unreadableCount = unreadableCount;
    doc.isPartial = truncated || !firstFit;
    doc.nodes = std::move(list);
    if (!volumes.empty())
        doc.volumes = volumes;
    if (arrivals) {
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
    return doc.dump();
}

std::optional<ScanCache> ScanCache::decode(std::string_view text)
{
    auto parsed = parseJsonObject(text);
    if (!parsed)
        return std::nullopt;
    const json& doc = *parsed;
    try {
        ScanCache c;
        c.rootPath = decodeJsonName(doc.at("rootPath").get<std::string>());
        c.takenAt = doc.at("takenAt").get<double>();
        c.totalSize = readInteger<std::int64_t>(doc.at("totalSize"));
        c.fileCount = readInteger<std::int64_t>(doc.at("fileCount"));
        c.unreadableCount = readInteger<std::int64_t>(doc.at("unreadableCount"));
        c.isPartial = doc.at("isPartial").get<bool>();
        const json& list = doc.at("nodes");
        if (!list.is_array())
            return std::nullopt;
        c.nodes.reserve(list.size());
        for (const json& r : list) {
            Node n;
            n.n = decodeJsonName(r.at("n").get<std::string>());
            n.s = readInteger<std::int64_t>(r.at("s"));
            n.c = readInteger<std::int32_t>(r.at("c"));
            n.k = readInteger<std::uint8_t>(r.at("k"));
            n.m = readInteger<std::uint8_t>(r.at("m"));
            n.d = r.at("d").get<bool>();
            n.p = readInteger<std::int32_t>(r.at("p"));
            if (auto h = r.find("h"); h != r.end() && !h->is_null())
                n.h = h->get<bool>();
            if (auto a = r.find("a"); a != r.end() && !a->is_null()) {
                std::vector<std::int64_t> values;
                for (const json& v : requireArray(*a))
                    values.push_back(readInteger<std::int64_t>(v));
                n.a = std::move(values);
            }
            c.nodes.push_back(std::move(n));
        }
        if (auto a = doc.find("arrivals"); a != doc.end() && !a->is_null()) {
            std::vector<CachedArrival> arrivals;
            for (const json& r : requireArray(*a))
                arrivals.push_back({decodeJsonName(r.at("p").get<std::string>()), readInteger<std::int64_t>(r.at("s")),
                                    readInteger<std::int64_t>(r.at("b"))});
            c.arrivals = std::move(arrivals);
        }
        c.volumes = decodeJsonNameList(doc, "volumes");
        if (auto d = doc.find("arrivalsAsOf"); d != doc.end() && !d->is_null())
            c.arrivalsAsOf = d->get<double>();
        return c;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

std::optional<ScanCache> ScanCache::load()
{
    auto text = platform::readWholeFile(filePath(), platform::kSavedScanCap);
    if (!text)
        return std::nullopt;
    return decode(*text);
}

// ---- validity and rebuild ----------------------------------------------------

bool ScanCache::isValid() const
{
    // A NUL would cut every path opened below the root short at that point.
    if (rootPath.empty() || rootPath[0] != '/' || hasNul(rootPath))
        return false;

    std::vector<const std::string*> paths;
    if (arrivals)
        for (const CachedArrival& a : *arrivals)
            paths.push_back(&a.p);
    if (volumes)
        for (const std::string& v : *volumes)
            paths.push_back(&v);
    for (const std::string* path : paths) {
        if (hasNul(*path) || path->ends_with("/..") || path->find("/../") != std::string::npos
            || !platform::isSameOrInside(*path, rootPath))
            return false;
    }

    for (std::size_t start = 0; start <= rootPath.size();) {
        std::size_t end = rootPath.find('/', start);
        if (end == std::string::npos)
            end = rootPath.size();
        std::string_view piece(rootPath.data() + start, end - start);
        if (piece == ".." || piece == ".")
            return false;
        start = end + 1;
    }

    if (nodes.empty() || nodes[0].p != -1)
        return false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& node = nodes[i];
        if (node.n.empty() || hasNul(node.n))
            return false;
        // Sizes and counts are never negative on disk; such a record is
        // corrupted and would give impossible totals.
        if (node.s < 0 || node.c < 0)
            return false;
        if (i == 0)
            continue;
        if (node.n == "." || node.n == ".." || node.n.find('/') != std::string::npos)
            return false;
        if (node.p < 0 || static_cast<std::size_t>(node.p) >= i)
            return false;
        // A file cannot hold anything: such a record would hang a node
        // below a file in the rebuilt tree.
        if (!nodes[static_cast<std::size_t>(node.p)].d)
            return false;
    }
    return true;
}

std::shared_ptr<FileTree> ScanCache::restoreTree() const
{
    if (!isValid() || nodes.empty())
        return nullptr;
    auto tree = FileTree::create();
    NodeArena arena(tree);
    std::vector<FileNode*> built;
    built.reserve(nodes.size());
    std::vector<std::vector<FileNode*>> children(nodes.size());

    const Node& top = nodes[0];
    FileNode* root = arena.makeRoot(rootPath);
    root->setSize(top.s);
    root->setStoredFileCount(top.c);
    if (top.d)
        root->setDominantKind(kindOr(top.m, FileKind::directory));
    root->setArrivals(arrivalsFrom(top.a));
    built.push_back(root);

    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const Node& record = nodes[i];
        FileNode* parent = built[static_cast<std::size_t>(record.p)];
        FileNode* node;
        if (record.d) {
            node = arena.makeFolder(arena.copyName(record.n), parent);
            node->setSize(record.s);
            node->setStoredFileCount(record.c);
            node->setDominantKind(kindOr(record.m, FileKind::directory));
            node->setHoldsMoreThanItOccupies(record.h.value_or(false));
            node->setArrivals(arrivalsFrom(record.a));
        } else {
            node = arena.makeFile(arena.copyName(record.n), record.s, kindOr(record.k, FileKind::other),
                                  record.h.value_or(false), parent);
        }
        built.push_back(node);
        children[static_cast<std::size_t>(record.p)].push_back(node);
    }
    for (std::size_t i = 0; i < built.size(); ++i)
        if (!children[i].empty())
            built[i]->setChildren(arena.makeChildList(children[i]));
    // The lists hold copies of the nodes made above: point each child at
    // its parent's copy.
    linkParents(root);
    return tree;
}

} // namespace corvalinth
