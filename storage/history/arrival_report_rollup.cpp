#include "storage/history/arrival_report_rollup.h"

#include "storage/tree/file_tree.h"
#include "storage/format/size_format.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <utf8proc.h>

namespace corvalinth {

namespace {

struct Candidate {
    const FileNode* node;
    ArrivalRollup::Entry entry;
    std::size_t pathCharacters;
};

// Characters as a reader counts them: user-perceived characters (grapheme
// clusters) of the path as it is shown, with invalid bytes replaced.
std::size_t characterCount(const std::string& rawPath)
{
    const std::string shown = stringFromCChars(std::span<const char>(rawPath.data(), rawPath.size()));
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(shown.data());
    utf8proc_ssize_t at = 0;
    const auto size = static_cast<utf8proc_ssize_t>(shown.size());
    std::size_t count = 0;
    utf8proc_int32_t previous = -1;
    utf8proc_int32_t state = 0;
    while (at < size) {
        utf8proc_int32_t codepoint = 0;
        const utf8proc_ssize_t step = utf8proc_iterate(bytes + at, size - at, &codepoint);
        if (step <= 0) { // cannot happen after decoding; count the byte and go on
            ++count;
            ++at;
            previous = -1;
            continue;
        }
        if (previous < 0 || utf8proc_grapheme_break_stateful(previous, codepoint, &state))
            ++count;
        previous = codepoint;
        at += step;
    }
    return count;
}

} // namespace

std::vector<ArrivalRollup::Entry> ArrivalRollup::entries(const FileNode* root, ArrivalWindow window, std::size_t limit,
                                                         int maxDepth)
{
    std::vector<Candidate> candidates;
    if (!root)
        return {};

    // Only folders that reach the floor are entered, so every ancestor of a
    // candidate (below the root) is a candidate too.
    std::vector<std::pair<const FileNode*, int>> stack{{root, 0}};
    while (!stack.empty()) {
        auto [folder, depth] = stack.back();
        stack.pop_back();
        if (depth > maxDepth)
            continue;
        for (const FileNode* child : folder->children()) {
            if (!child->isDirectory())
                continue;
            const Arrivals& a = child->arrivals();
            const std::int64_t bytes = bytesIn(a, window);
            if (bytes < kMinimumBytes)
                continue;
            std::string path = child->path();
            const std::size_t characters = characterCount(path);
            candidates.push_back(
                {child, {std::move(path), std::string(child->name()), bytes, countIn(a, window)}, characters});
            stack.emplace_back(child, depth + 1);
        }
    }

    // The largest gain found below each candidate. A candidate's descendants
    // among the candidates are exactly the candidates whose path begins with
    // its path and "/", reached here through the parent links.
    std::unordered_map<const FileNode*, std::int64_t> largestBelow;
    for (const Candidate& c : candidates)
        for (const FileNode* up = c.node->parent(); up && up != root; up = up->parent()) {
            std::int64_t& best = largestBelow[up];
            best = std::max(best, c.entry.bytes);
        }

    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.entry.bytes != b.entry.bytes)
            return a.entry.bytes > b.entry.bytes;
        return a.pathCharacters > b.pathCharacters;
    });

    std::vector<Entry> result;
    for (Candidate& c : candidates) {
        if (result.size() >= limit)
            break;
        const auto below = largestBelow.find(c.node);
        if (below != largestBelow.end()
            && static_cast<double>(below->second) >= kDescendantShare * static_cast<double>(c.entry.bytes))
            continue; // the gain belongs to that folder, which is listed instead
        result.push_back(std::move(c.entry));
    }
    return result;
}

} // namespace corvalinth
