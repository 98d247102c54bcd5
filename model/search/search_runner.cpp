// The search runner: waits out a pause in typing, then searches the tree (or
// the home folder when no tree is loaded) on a worker; only the newest
// request ever stores its results.
#include "model/search/search_state.h"

#include "model/background.h"
#include "model/search/search_task.h"
#include "storage/search/search_engine.h"

#include <QPointer>
#include <QTimer>

namespace corvalinth::model {
namespace {

constexpr int kDebounceMs = 180;
constexpr int kTreeLimit = 500;
constexpr int kHomeSearchLimit = 200;

struct SearchAnswer {
    std::vector<SearchHit> hits;
    qint64 matches = 0;
    qint64 bytes = 0;
};

} // namespace

void SearchState::run()
{
    // Retire the waiting or running request: it stores nothing from now on.
    stopRequest();
    if (query_.isEmpty()) {
        setResults({});
        setMatchCount(0);
        setMatchBytes(0);
        setIsSearching(false);
        return;
    }
    const NodeRef scope = scope_(inCurrentFolder_);
    auto flag = std::make_shared<CancelFlag>();
    cancel_ = flag;
    setIsSearching(true);
    auto task = std::make_shared<const SearchTask>();
    task_ = task;

    QTimer::singleShot(kDebounceMs, Qt::PreciseTimer, this, [this, task, scope, flag, query = query_] {
        if (task_ != task)
            return;
        QPointer<SearchState> search(this);
        runInBackground([search, task, scope, flag, query] {
            auto answer = std::make_shared<SearchAnswer>();
            if (scope) {
                SearchOutcome outcome = SearchEngine::search(query, scope.node(), kTreeLimit, *flag);
                answer->hits = std::move(outcome.hits);
                answer->matches = outcome.totalMatches;
                answer->bytes = outcome.totalBytes;
            } else {
                answer->hits = SearchEngine::spotlight(query, kHomeSearchLimit, *flag);
                answer->matches = static_cast<qint64>(answer->hits.size());
                for (const auto& hit : answer->hits)
                    answer->bytes += hit.size;
            }
            applyOnGuiThread(search, [task, flag, answer](SearchState& s) {
                if (s.task_ != task || flag->isSet())
                    return;
                s.setResults(std::move(answer->hits));
                s.setMatchCount(answer->matches);
                s.setMatchBytes(answer->bytes);
                s.setIsSearching(false);
                s.task_.reset();
            });
        });
    });
}

} // namespace corvalinth::model
