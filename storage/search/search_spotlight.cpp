#include "storage/search/search_engine.h"

#include "platform/path_text.h"
#include "platform/xdg_paths.h"
#include "storage/tree/file_tree.h"
#include "storage/search/metadata_search.h"
#include "storage/search/text_folding.h"

#include <sys/stat.h>

#include <chrono>
#include <limits>

namespace corvalinth {

namespace {

// The program's own settings and state never show up as results, even when
// the walk was given a path that reaches them another way.
bool isOwnFile(const std::string& path)
{
    return platform::isSameOrInside(path, platform::ownSupportFolder())
           || platform::isSameOrInside(path, platform::settingsFolder());
}

} // namespace

std::vector<SearchHit> SearchEngine::spotlight(const SearchQuery& query, int limit)
{
    CancelFlag never;
    return spotlight(query, limit, never);
}

std::vector<SearchHit> SearchEngine::spotlight(const SearchQuery& query, int limit, CancelFlag& cancel)
{
    std::string_view needle = text::trimmed(query.text);
    if (needle.empty() || limit <= 0)
        return {};
    // The walk is asked for three times the wanted number: some paths fail the filters.
    const int wanted = limit > std::numeric_limits<int>::max() / 3 ? std::numeric_limits<int>::max() : limit * 3;
    // run() returns only after its last question, so `cancel` outlives it.
    std::vector<std::string> paths = MetadataSearch::run(std::string(needle), wanted, MetadataSearch::defaultBudget(),
                                                         [&cancel] { return cancel.isSet(); });
    if (cancel.isSet())
        return {};

    using namespace std::chrono;
    const double now = duration<double>(system_clock::now().time_since_epoch()).count();
    std::optional<double> cutoff;
    if (query.olderThanDays)
        cutoff = now - static_cast<double>(*query.olderThanDays) * 86'400.0;
    const PreparedText prepared = prepareText(query.text);
    // The walk matched names ignoring case and diacritics; the terms are
    // compared the same way, or a "résumé" it found for "resume" would be
    // thrown away here.
    std::vector<std::string> foldedTerms;
    for (const std::string& term : prepared.terms)
        foldedTerms.push_back(text::folded(term));

    std::vector<SearchHit> hits;
    for (std::string& path : paths) {
        if (isOwnFile(path))
            continue;
        struct stat info;
        if (::lstat(path.c_str(), &info) != 0)
            continue;
        SearchHit hit;
        hit.isDirectory = S_ISDIR(info.st_mode);
        hit.size = hit.isDirectory ? 0 : static_cast<std::int64_t>(info.st_blocks) * 512;
        hit.name = lastPathComponent(path);
        const std::string lowerName = text::lowerCased(hit.name);
        hit.kind = hit.isDirectory ? FileKind::directory : fileKindFromExtension(pathExtension(lowerName));

        if (query.foldersOnly && !hit.isDirectory)
            continue;
        if (hit.size < query.minimumSize)
            continue;
        if (!query.kinds.empty()) {
            if (hit.isDirectory && !query.foldersOnly)
                continue;
            if (!query.kinds.contains(hit.kind))
                continue;
        }
        if (prepared.extensionFilter) {
            if (hit.isDirectory || pathExtension(lowerName) != *prepared.extensionFilter)
                continue;
        }
        if (!foldedTerms.empty()) {
            const std::string foldedName = text::folded(hit.name);
            const std::string foldedPath = text::folded(path);
            bool all = true;
            for (const std::string& term : foldedTerms)
                if (foldedName.find(term) == std::string::npos && foldedPath.find(term) == std::string::npos)
                    all = false;
            if (!all)
                continue;
        }
        if (cutoff) {
            struct stat again;
            if (::lstat(path.c_str(), &again) != 0 || !(static_cast<double>(again.st_mtim.tv_sec) < *cutoff))
                continue;
        }
        hit.path = std::move(path);
        hits.push_back(std::move(hit));
    }
    SearchHit::sizeDescending(hits);
    if (hits.size() > static_cast<std::size_t>(limit))
        hits.resize(static_cast<std::size_t>(limit));
    return hits;
}

} // namespace corvalinth
