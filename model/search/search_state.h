#pragma once

#include "model/node_ref.h"
#include "model/search/search_records.h"
#include "storage/search/cancel_flag.h"
#include "storage/search/search_hit.h"
#include "storage/search/search_query.h"

#include <QObject>
#include <QProperty>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace corvalinth::model {

struct SearchTask;

// The one search: its query and scope, the newest results and their totals,
// and the request on its way. Setting the query or the scope runs the search
// again; only the newest request ever stores its results.
class SearchState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppModel")

    Q_PROPERTY(corvalinth::model::SearchQueryRecord query READ qmlQuery WRITE qmlSetQuery NOTIFY queryChanged)

public:
    // The folder a search looks in: the shown folder or the whole tree; a
    // null handle means no tree is loaded (the home folder is searched).
    using Scope = std::function<NodeRef(bool inCurrentFolder)>;
    SearchState(Scope scope, QObject* parent);
    ~SearchState() override;

    // Each set of a different value runs the search.
    const SearchQuery& query() const { return query_; }
    void setQuery(SearchQuery value);
    bool inCurrentFolder() const { return inCurrentFolder_; }
    void setInCurrentFolder(bool value);

    const std::vector<SearchHit>& results() const { return results_; }
    void setResults(std::vector<SearchHit> value);
    qint64 matchCount() const { return matchCount_; }
    void setMatchCount(qint64 value);
    qint64 matchBytes() const { return matchBytes_; }
    void setMatchBytes(qint64 value);
    bool isSearching() const { return isSearching_; }
    void setIsSearching(bool value);
    // Counts the requests to put the keyboard in the search field.
    int focusRequests() const { return focusRequests_; }
    void setFocusRequests(int value);

    // Waits out a pause in typing, then searches on a worker.
    void run();
    // Empties the results and retires the waiting or running request: its
    // result is never stored (a new tree is on its way).
    void retire();
    Q_INVOKABLE void requestFocus();

    corvalinth::model::SearchQueryRecord qmlQuery() const { return SearchQueryRecord(query_); }
    void qmlSetQuery(const corvalinth::model::SearchQueryRecord& v) { setQuery(v.value()); }

signals:
    void queryChanged();
    void inCurrentFolderChanged();
    void resultsChanged();
    void matchCountChanged();
    void matchBytesChanged();
    void isSearchingChanged();
    void focusRequestsChanged();

private:
    void stopRequest();

    Scope scope_;
    SearchQuery query_;
    bool inCurrentFolder_ = false;
    Q_OBJECT_BINDABLE_PROPERTY(SearchState, std::vector<SearchHit>, results_, &SearchState::resultsChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SearchState, qint64, matchCount_, 0, &SearchState::matchCountChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SearchState, qint64, matchBytes_, 0, &SearchState::matchBytesChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SearchState, bool, isSearching_, false, &SearchState::isSearchingChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SearchState, int, focusRequests_, 0, &SearchState::focusRequestsChanged)
    // The request whose result may still be stored, compared by identity,
    // and the flag that stops its worker.
    std::shared_ptr<const SearchTask> task_;
    std::shared_ptr<CancelFlag> cancel_ = std::make_shared<CancelFlag>();
};

} // namespace corvalinth::model
