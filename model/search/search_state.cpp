/*
 * Holds the search's inputs and results and retires requests. A changed query or scope is stored
 * and announced before run() starts the new request; an equal value does nothing, which also keeps
 * write-backs from restarting a search.
 */
#include "model/search/search_state.h"

#include "model/property_store.h"
#include "model/search/search_task.h"

namespace corvalinth::model {

SearchState::SearchState(Scope scope, QObject* parent) : QObject(parent), scope_(std::move(scope)) {}

SearchState::~SearchState()
{
    cancel_->cancel();
}

void SearchState::setQuery(SearchQuery value)
{
    if (query_ == value)
        return;
    query_ = std::move(value);
    emit queryChanged();
    run();
}

void SearchState::setInCurrentFolder(bool value)
{
    if (inCurrentFolder_ == value)
        return;
    inCurrentFolder_ = value;
    emit inCurrentFolderChanged();
    run();
}

void SearchState::setResults(std::vector<SearchHit> value)
{
    storeAlways(results_, std::move(value));
}

void SearchState::setMatchCount(qint64 value)
{
    matchCount_.setValue(value);
}

void SearchState::setMatchBytes(qint64 value)
{
    matchBytes_.setValue(value);
}

void SearchState::setIsSearching(bool value)
{
    isSearching_.setValue(value);
}

void SearchState::setFocusRequests(int value)
{
    focusRequests_.setValue(value);
}

void SearchState::requestFocus()
{
    // A counter changes with each request, so readers are notified even when the previous request
    // was the same.
    setFocusRequests(focusRequests_.value() + 1);
}

void SearchState::stopRequest()
{
    task_.reset();
    cancel_->cancel();
}

void SearchState::retire()
{
    // Emptying the results notifies readers; a search started in reply is still retired by the
    // next step.
    setResults({});
    stopRequest();
    setIsSearching(false);
}

} // namespace corvalinth::model
