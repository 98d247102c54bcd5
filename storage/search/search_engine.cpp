#include "storage/search/search_engine.h"

#include "storage/tree/file_tree.h"
#include "storage/search/search_age.h"
#include "storage/search/text_folding.h"

#include <chrono>
#include <deque>
#include <unordered_map>

namespace corvalinth {

namespace {

constexpr std::int64_t kCancelPollStep = 16'384;
constexpr int kNoMatch = -1;

// One folder waiting to be examined.
struct Entry {
    const FileNode* node;
    std::string matchPath; // "/" + lower-cased names below the searched node
    int enclosingHit;      // index into the folder table, or -1
    bool insideMatch;
};

// Which terms already occur in a folder's match path (bit i for term i);
// only the first 64 terms get a bit, the rest are always looked up.
using TermMask = std::uint64_t;

// Weak matches folded into one name-matched folder hit.
struct FolderTally {
    const FileNode* folder;
    std::int64_t matches = 0;
    std::int64_t bytes = 0;
};

bool contains(std::string_view haystack, std::string_view needle)
{
    return haystack.find(needle) != std::string_view::npos;
}

FileKind hitKind(const FileNode* node)
{
    return node->isDirectory() ? node->dominantKind() : node->kind();
}

double nowSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// One call of SearchEngine::search. When an age filter is set the walk runs
// twice: the first pass notes the nodes that pass every other test and
// decides their age from the time the scan recorded in the node where that
// is enough; the rest are asked of the file system together (in parallel,
// a folder at a time); the second pass records matches with those answers.
// The walk order depends on the tree alone, so both passes meet the
// candidates in the same order.
class TreeSearch {
public:
    TreeSearch(const SearchQuery& query, int limit, CancelFlag& cancel)
        : query_(query), text_(prepareText(query.text)), cancel_(cancel),
          top_(static_cast<std::size_t>(std::max(limit, 0)))
    {
    }

    SearchOutcome run(const FileNode* searched)
    {
        if (query_.olderThanDays) {
            cutoff_ = nowSeconds() - static_cast<double>(*query_.olderThanDays) * 86'400.0;
            collecting_ = true;
            if (!walk(searched))
                return {};
            collecting_ = false;
            // The nodes whose recorded time could not decide are asked of the file system.
            auto asked = modifiedBefore(undecided_, cutoff_, cancel_);
            if (!asked)
                return {};
            for (std::size_t i = 0; i < undecidedAt_.size(); ++i)
                if ((*asked)[i])
                    candidateCodes_[undecidedAt_[i]] |= kOldBit;
            replaying_ = true;
            return walk(searched) ? finish() : SearchOutcome{};
        }
        return walk(searched) ? finish() : SearchOutcome{};
    }

private:
    // The age test from the time the scan recorded, where its range lies
    // wholly on one side of the cut-off; otherwise the node is noted to be
    // asked of the file system.
    void collect(const FileNode* node, int relevance, std::int64_t ordinal)
    {
        std::uint8_t code = static_cast<std::uint8_t>(relevance / 200);
        auto range = node->modificationTimeRange();
        if (range && static_cast<double>(range->latest) <= cutoff_) {
            code |= kOldBit;
        } else if (!range || static_cast<double>(range->earliest) < cutoff_) {
            undecidedAt_.push_back(candidateCodes_.size());
            undecided_.push_back(node);
        }
        candidateOrdinals_.push_back(static_cast<std::uint32_t>(ordinal));
        candidateCodes_.push_back(code);
    }

    // Steps before the age test: the quick filters, then the text rules.
    // Returns the relevance, or kNoMatch.
    int evaluate(const FileNode* child, const std::string& lowerName, const Entry& entry)
    {
        const bool isDirectory = child->isDirectory();
        if (query_.foldersOnly && !isDirectory)
            return kNoMatch;
        if (child->size() < query_.minimumSize)
            return kNoMatch;
        if (!query_.kinds.empty()) {
            if (isDirectory && !query_.foldersOnly)
                return kNoMatch;
            if (!query_.kinds.contains(hitKind(child)))
                return kNoMatch;
        }
        if (text_.isEmpty())
            return 0;
        if (text_.extensionFilter) {
            if (isDirectory || pathExtension(lowerName) != *text_.extensionFilter)
                return kNoMatch;
        }
        bool allInName = true;
        for (std::size_t i = 0; i < text_.terms.size(); ++i) {
            const std::string& term = text_.terms[i];
            if (contains(lowerName, term))
                continue;
            allInName = false;
            if (i < 64 && (entryTerms_ >> i) & 1)
                continue;
            if (!inMatchPath(entry.matchPath, lowerName, term, i < 64))
                return kNoMatch;
        }
        if (text_.terms.empty())
            return 400;
        if (lowerName == text_.lowered)
            return 1000;
        if (lowerName.starts_with(text_.lowered))
            return 800;
        if (contains(lowerName, text_.lowered))
            return 600;
        return allInName ? 400 : 200;
    }

    // Whether `term` occurs in matchPath + "/" + lowerName, given that it is
    // not in the name and, when `knownNotInPath`, not in the folder's path:
    // then only the stretch around the joining "/" needs looking at.
    bool inMatchPath(const std::string& matchPath, const std::string& lowerName, const std::string& term,
                     bool knownNotInPath)
    {
        std::size_t reach = term.size() - 1;
        std::size_t from = knownNotInPath && matchPath.size() > reach ? matchPath.size() - reach : 0;
        scratch_.assign(matchPath, from);
        scratch_ += '/';
        scratch_.append(lowerName, 0, knownNotInPath ? std::min(reach, lowerName.size()) : lowerName.size());
        return contains(scratch_, term);
    }

    TermMask termsIn(const std::string& matchPath) const
    {
        TermMask mask = 0;
        for (std::size_t i = 0; i < text_.terms.size() && i < 64; ++i)
            if (contains(matchPath, text_.terms[i]))
                mask |= TermMask{1} << i;
        return mask;
    }

    bool cancelled() { return cancel_.isSet(); }

    // Returns false when cancelled.
    bool walk(const FileNode* searched)
    {
        // The second pass of an age query knows its candidates and their
        // relevance already, so it reads no names.
        const bool needsNames = !text_.isEmpty() && !replaying_;
        std::size_t cursor = 0;
        std::int64_t examined = 0;
        folders_.clear();
        std::vector<Entry> stack;
        stack.push_back({searched, std::string(), -1, false});
        std::string lowerName;
        while (!stack.empty()) {
            Entry entry = std::move(stack.back());
            stack.pop_back();
            if (cancelled())
                return false;
            entryTerms_ = needsNames ? termsIn(entry.matchPath) : 0;
            const auto children = entry.node->children();
            for (std::size_t index = 0; index < children.size(); ++index) {
                const FileNode* child = children[index];
                // Nodes and names lie apart in memory: fetch ahead so the
                // walk does not wait on each of them in turn.
                if (index + 8 < children.size())
                    __builtin_prefetch(children[index + 8]);
                if (needsNames && index + 4 < children.size())
                    __builtin_prefetch(children[index + 4]->nameHandle());
                if (++examined % kCancelPollStep == 0 && cancelled())
                    return false;
                int relevance = kNoMatch;
                if (replaying_) {
                    if (cursor < candidateOrdinals_.size()
                        && candidateOrdinals_[cursor] == static_cast<std::uint32_t>(examined)) {
                        const std::uint8_t code = candidateCodes_[cursor++];
                        relevance = (code & kOldBit) ? (code & ~kOldBit) * 200 : kNoMatch;
                    }
                } else {
                    if (needsNames)
                        text::lowerCasedInto(child->name(), lowerName);
                    relevance = evaluate(child, lowerName, entry);
                }
                bool listed = false;
                bool folded = false;
                if (relevance != kNoMatch) {
                    if (collecting_) {
                        collect(child, relevance, examined);
                    } else if (relevance == 200 && entry.enclosingHit >= 0) {
                        folded = true;
                        auto& tally = folders_[static_cast<std::size_t>(entry.enclosingHit)];
                        tally.matches += 1;
                        tally.bytes += child->size();
                    } else {
                        listed = true;
                        record(child, relevance, entry.insideMatch);
                    }
                }
                if (!child->isDirectory())
                    continue;
                int enclosing = entry.enclosingHit;
                if (listed && relevance >= 400) {
                    folders_.push_back({child});
                    enclosing = static_cast<int>(folders_.size() - 1);
                }
                std::string matchPath;
                if (needsNames) {
                    matchPath.reserve(entry.matchPath.size() + 1 + lowerName.size());
                    matchPath = entry.matchPath;
                    matchPath += '/';
                    matchPath += lowerName;
                }
                stack.push_back({child, std::move(matchPath), enclosing, listed || folded || entry.insideMatch});
            }
        }
        return true;
    }

    void record(const FileNode* child, int relevance, bool insideMatch)
    {
        totalMatches_ += 1;
        if (!insideMatch)
            totalBytes_ += child->size();
        // Building the path climbs the tree; skip it for hits that cannot enter.
        if (!top_.wouldAccept(relevance, child->size()))
            return;
        top_.insert(SearchHit{child->path(), std::string(child->name()), child->size(), child->isDirectory(),
                              hitKind(child), relevance, 0, 0});
    }

    SearchOutcome finish()
    {
        std::unordered_map<std::string, const FolderTally*> byPath;
        for (const FolderTally& tally : folders_)
            if (tally.matches > 0)
                byPath.emplace(tally.folder->path(), &tally);
        SearchOutcome outcome;
        outcome.hits = std::move(top_.hits());
        for (SearchHit& hit : outcome.hits) {
            if (auto it = byPath.find(hit.path); it != byPath.end()) {
                hit.containedMatches = it->second->matches;
                hit.containedBytes = it->second->bytes;
            }
        }
        outcome.totalMatches = totalMatches_;
        outcome.totalBytes = totalBytes_;
        return outcome;
    }

    const SearchQuery& query_;
    PreparedText text_;
    CancelFlag& cancel_;
    TopHits top_;
    std::vector<FolderTally> folders_;
    std::int64_t totalMatches_ = 0;
    std::int64_t totalBytes_ = 0;
    // The age filter: the first pass notes every node that passes the other
    // tests, in walk order, with its relevance and, where the recorded time
    // decides it, its age; the undecided ones are asked after it.
    // Candidates are known by their place in the walk order (the count of
    // nodes examined when they were met) and carry relevance / 200 plus a bit
    // for "old enough": five bytes each, as there can be millions.
    static constexpr std::uint8_t kOldBit = 0x80;
    double cutoff_ = 0;
    bool collecting_ = false;
    bool replaying_ = false;
    // Deques grow in small blocks: a vector of millions would stop the walk
    // (and its cancel polls) for the copy and page faults of each regrowth.
    std::deque<std::uint32_t> candidateOrdinals_; // a tree of 4G nodes would not fit in memory
    std::deque<std::uint8_t> candidateCodes_;
    std::vector<const FileNode*> undecided_;
    std::vector<std::size_t> undecidedAt_;
    std::string scratch_;
    TermMask entryTerms_ = 0;
};

} // namespace

SearchOutcome SearchEngine::search(const SearchQuery& query, const FileNode* node, int limit, CancelFlag& cancel)
{
    if (query.isEmpty() || !node)
        return {};
    return TreeSearch(query, limit, cancel).run(node);
}

} // namespace corvalinth
