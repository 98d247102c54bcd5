/*
 * Keeps the sizes of a root's large folders as JSON on disk and finds them again for a later scan
 * of the same root. Saving collects the folders from the tree, encodes them and writes the text
 * under a name built from the root's path. Reading tries the current name and then the older one,
 * decodes what it finds and accepts it only if the stored root matches. Current names and root
 * matching both use the standardised path, so different spellings of one root meet. A separate
 * test on the unreadable folders tells whether two scans can be compared at all.
 */
#include "storage/history/snapshot.h"

#include "platform/whole_file.h"
#include "platform/xdg_paths.h"
#include "storage/history/atomic_write.h"
#include "storage/history/json_documents.h"
#include "storage/history/json_names.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <utf8proc.h>

namespace corvalinth {

namespace {

using json = nlohmann::json;

constexpr std::int64_t kLargeFolder = 49'999'999; // "more than": at least 50,000,000
constexpr int kMaxDepth = 5;
constexpr std::size_t kReadableCharacters = 60;
constexpr std::size_t kFileNameBytes = 255;
// These 22 bytes leave 233 for the readable part of a name.
constexpr std::size_t kSuffixBytes = 1 + 16 + 5; // "-" + digest + ".json"

std::string digestHex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Only the first 8 of the 32 digest bytes are used, which gives 16 hex digits, the high half
    // of each byte first.
    for (int i = 0; i < 8; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Turns "/home/user/Music" into "home_user_Music". The result is not unique: "/a/b" and "/a_b"
// both become "a_b", so callers need the digest or a check of the stored root to tell them apart.
std::string underscored(const std::string& path)
{
    std::string s = path;
    for (char& c : s)
        if (c == '/')
            c = '_';
    std::size_t begin = s.find_first_not_of('_');
    // Nothing but slashes or underscores, or an empty path, is left without a readable name.
    if (begin == std::string::npos)
        return "root";
    std::size_t end = s.find_last_not_of('_');
    return s.substr(begin, end - begin + 1);
}

// The first `characters` characters as the user sees them (grapheme
// clusters), invalid bytes shown as U+FFFD, and never more than `maxBytes`.
std::string leadingCharacters(const std::string& text, std::size_t characters, std::size_t maxBytes)
{
    std::string out;
    // Carries context from one break test to the next, which pairs such as flag symbols need.
    utf8proc_int32_t state = 0;
    utf8proc_int32_t previous = -1;
    std::size_t clusters = 0;
    std::size_t clusterStart = 0;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        utf8proc_int32_t cp;
        utf8proc_ssize_t n = utf8proc_iterate(bytes + i, static_cast<utf8proc_ssize_t>(text.size() - i), &cp);
        // Skipping a single byte lets decoding pick up again at the next valid character. Each
        // such byte grows to three in the output, which is why the byte limit is tested on the
        // output and not on the input.
        if (n < 1) {
            cp = 0xFFFD;
            n = 1;
        }
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, cp, &state)) {
            // Tested only where a new cluster begins, so combining marks that belong to the last
            // allowed character are still added.
            if (clusters == characters)
                break;
            ++clusters;
            clusterStart = out.size();
        }
        utf8proc_uint8_t encoded[4];
        utf8proc_ssize_t m = utf8proc_encode_char(cp, encoded);
        out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(m));
        // With a limit of 233, a three-byte character starting at 232 would reach 235, so the text
        // falls back to 232 bytes. A first cluster that is too long by itself leaves an empty
        // string.
        if (out.size() > maxBytes) {
            out.resize(clusterStart); // never cut inside a character
            break;
        }
        previous = cp;
        i += static_cast<std::size_t>(n);
    }
    return out;
}

} // namespace

// Works on the text alone and never asks the file system, so symbolic links are not resolved.
std::string standardizePath(const std::string& input)
{
    std::string path = input;
    // A name such as "~other" is left as it is; only a lone "~" or "~/" stands for the home
    // folder.
    if (!path.empty() && path[0] == '~' && (path.size() == 1 || path[1] == '/'))
        path = platform::homeFolder() + path.substr(1);
    const bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> pieces;
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string piece = path.substr(start, end - start);
        start = end + 1;
        if (piece.empty() || piece == ".")
            continue;
        // A ".." removes the piece before it. With none left, an absolute path drops it and a
        // relative one keeps it: "/a/../../b" becomes "/b", but "a/../../b" becomes "../b".
        if (piece == "..") {
            if (!pieces.empty() && pieces.back() != "..")
                pieces.pop_back();
            else if (!absolute)
                pieces.push_back(piece);
            continue;
        }
        pieces.push_back(std::move(piece));
    }
    std::string out = absolute ? "/" : "";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            out += '/';
        out += pieces[i];
    }
    // An empty input, or a relative path that cancels out such as "a/..", becomes ".".
    return out.empty() ? (absolute ? "/" : ".") : out;
}

// Walks the tree with its own stack and goes below a folder only if that folder was selected. The
// root is never in the result, and the order is not by path. The pointers belong to the tree and
// must not outlive it.
std::vector<const FileNode*> largeFolders(const FileNode& root)
{
    std::vector<const FileNode*> selected;
    std::vector<std::pair<const FileNode*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        // The root has depth 0, so folders at depth 5 are still selected but their children are
        // not looked at.
        if (depth >= kMaxDepth)
            continue;
        for (const FileNode* child : node->children()) {
            if (child->isDirectory() && child->size() > kLargeFolder) {
                selected.push_back(child);
                stack.push_back({child, depth + 1});
            }
        }
    }
    return selected;
}

// ---- names and places ----------------------------------------------------------

std::string Snapshot::directory()
{
    std::string folder = platform::snapshotsFolder();
    createFolders(folder);
    return folder;
}

std::string Snapshot::fileName(const std::string& rootPath)
{
    // The digest covers the whole standardised path, so roots whose readable parts are equal or
    // cut short still get separate names.
    const std::string standard = standardizePath(rootPath);
    const std::string readable =
        leadingCharacters(underscored(standard), kReadableCharacters, kFileNameBytes - kSuffixBytes);
    return readable + "-" + digestHex(standard) + ".json";
}

std::optional<std::string> Snapshot::olderFileName(const std::string& rootPath)
{
    std::string name = underscored(rootPath) + ".json";
    if (name.size() > kFileNameBytes)
        return std::nullopt; // no file of that name can exist
    return name;
}

std::optional<Snapshot> Snapshot::previous(const std::string& rootPath)
{
    // Asks for the folder directly instead of through directory(), so looking for a snapshot does
    // not go through the step that creates folders.
    const std::string folder = platform::snapshotsFolder();
    const std::string wanted = standardizePath(rootPath);
    std::vector<std::string> names{fileName(rootPath)};
    if (auto older = olderFileName(rootPath))
        names.push_back(*older);
    for (const std::string& name : names) {
        auto text = platform::readWholeFile(platform::joinPath(folder, name), platform::kSnapshotCap);
        if (!text)
            continue;
        auto doc = decode(*text);
        // Older names carry no digest and can belong to another root, so the stored path decides.
        // It was saved as measured and has to be standardised before comparing. A document that
        // fails to decode also moves on to the next name.
        if (doc && standardizePath(doc->rootPath) == wanted)
            return doc;
    }
    return std::nullopt;
}

// ---- writing -----------------------------------------------------------------

Snapshot Snapshot::make(const FileNode& root, std::int64_t unreadableCount,
                        const std::unordered_set<std::string>& unreadablePaths)
{
    Snapshot s;
    for (const FileNode* folder : largeFolders(root))
        s.entries[folder->path()] = folder->size();
    s.rootPath = root.path();
    s.takenAt = referenceSecondsNow();
    s.totalSize = root.size();
    s.fileCount = root.storedFileCount();
    s.unreadableCount = unreadableCount;
    std::vector<std::string> paths;
    // The set has no order, so which paths are kept beyond the limit is arbitrary.
    for (const std::string& p : unreadablePaths) {
        if (paths.size() == kUnreadableListLimit)
            break;
        paths.push_back(p);
    }
    s.unreadablePaths = std::move(paths);
    // With 512 paths the list is full and complete; with 513 it holds 512 and is marked
    // incomplete, which isComparable refuses unless the saved count is zero.
    s.unreadableListComplete = unreadablePaths.size() <= kUnreadableListLimit;
    return s;
}

void Snapshot::save(const FileNode& root, std::int64_t unreadableCount,
                    const std::unordered_set<std::string>& unreadablePaths)
{
    Snapshot s = make(root, unreadableCount, unreadablePaths);
    std::string text;
    try {
        text = s.encode();
    } catch (const json::exception&) {
        return; // encoding failed: nothing is written
    }
    writeFileAtomically(platform::joinPath(directory(), fileName(s.rootPath)), text);
}

bool Snapshot::isComparable(const std::unordered_set<std::string>& currentUnreadable) const
{
    // Nothing was missing from the saved scan, so folders that are unreadable now do not matter.
    if (unreadableCount && *unreadableCount == 0)
        return true;
    if (!unreadablePaths || !unreadableListComplete || !*unreadableListComplete
        || currentUnreadable.size() > kUnreadableListLimit)
        return false;
    // A folder that was unreadable then and is readable now would look like growth. Saved {A}
    // against current {A, B} is comparable, but saved {A, B} against current {A} is not.
    for (const std::string& p : *unreadablePaths)
        if (!currentUnreadable.count(p))
            return false;
    return true;
}

// ---- encoding ----------------------------------------------------------------

std::string Snapshot::encode() const
{
    // Made an object explicitly so that a root without large folders is written as {} and not as
    // null, which decode would reject.
    json entryObject = json::object();
    for (const auto& [path, size] : entries)
        entryObject[encodeJsonName(path)] = size;
    json doc = {{"rootPath", encodeJsonName(rootPath)},
                {"takenAt", takenAt},
                {"totalSize", totalSize},
                {"fileCount", fileCount},
                {"entries", std::move(entryObject)}};
    // Optional fields without a value are left out; decode reads absent and null alike.
    if (unreadableCount)
        doc["unreadableCount"] = *unreadableCount;
    if (unreadablePaths)
        doc["unreadablePaths"] = encodeJsonNameList(*unreadablePaths);
    if (unreadableListComplete)
        doc["unreadableListComplete"] = *unreadableListComplete;
    return doc.dump();
}

std::optional<Snapshot> Snapshot::decode(std::string_view text)
{
    auto parsed = parseJsonObject(text);
    if (!parsed)
        return std::nullopt;
    const json& doc = *parsed;
    // A missing required field or a value of the wrong type throws, and the catch below turns that
    // into no snapshot, so a half-filled one is never returned.
    try {
        Snapshot s;
        s.rootPath = decodeJsonName(doc.at("rootPath").get<std::string>());
        s.takenAt = doc.at("takenAt").get<double>();
        s.totalSize = readInteger<std::int64_t>(doc.at("totalSize"));
        s.fileCount = readInteger<std::int64_t>(doc.at("fileCount"));
        const json& entries = doc.at("entries");
        if (!entries.is_object())
            return std::nullopt;
        for (const auto& [key, value] : entries.items()) {
            // A negative size is impossible; growth against it would be
            // bogus or overflow.
            const auto size = readInteger<std::int64_t>(value);
            if (size < 0)
                return std::nullopt;
            s.entries[decodeJsonName(key)] = size;
        }
        if (auto c = doc.find("unreadableCount"); c != doc.end() && !c->is_null())
            s.unreadableCount = readInteger<std::int64_t>(*c);
        s.unreadablePaths = decodeJsonNameList(doc, "unreadablePaths");
        if (auto done = doc.find("unreadableListComplete"); done != doc.end() && !done->is_null())
            s.unreadableListComplete = done->get<bool>();
        return s;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

} // namespace corvalinth
