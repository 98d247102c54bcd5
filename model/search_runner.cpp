// The search runner: waits out a pause in typing, then searches the tree (or
// the home folder when no tree is loaded) on a worker; only the newest
// request ever stores its results.
#include "model/search_task.h"

#include "model/app_model.h"
#include "model/background.h"
#include "storage/search/search_engine.h"

#include <QTimer>

namespace corvalinth {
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

void AppModel::runSearch()
{
    // Retire the waiting or running request: it stores nothing from now on.
    setSearchTask(nullptr);
    if (searchCancel_)
        searchCancel_->cancel();
    if (searchQuery_.isEmpty()) {
        setSearchResults({});
        setSearchMatchCount(0);
        setSearchMatchBytes(0);
        setIsSearching(false);
        return;
    }
    const NodeRef scope = searchInCurrentFolder_ ? currentFolder() : root_;
    auto flag = std::make_shared<CancelFlag>();
    setSearchCancel(flag);
    setIsSearching(true);
    auto task = std::make_shared<const SearchTask>();
    setSearchTask(task);

    QTimer::singleShot(kDebounceMs, Qt::PreciseTimer, this, [this, task, scope, flag, query = searchQuery_] {
        if (searchTask_ != task)
            return;
        QPointer<AppModel> model(this);
        runInBackground([model, task, scope, flag, query] {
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
            applyOnGuiThread(model, [task, flag, answer](AppModel& m) {
                if (m.searchTask() != task || flag->isSet())
                    return;
                m.setSearchResults(std::move(answer->hits));
                m.setSearchMatchCount(answer->matches);
                m.setSearchMatchBytes(answer->bytes);
                m.setIsSearching(false);
                m.setSearchTask(nullptr);
            });
        });
    });
}

} // namespace corvalinth
