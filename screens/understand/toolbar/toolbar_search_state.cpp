/*
 * Drives the toolbar's search field and its popover from the model. Model signals are passed on to
 * QML, and the follow methods also open or close the popover; the getters for text and hits
 * compute their values from the model at each read. Edits go the other way: they write the query
 * to the model, and the field and popover react when queryChanged returns. The only state held
 * here is whether the popover shows and the last text seen.
 */
#include "screens/understand/toolbar/toolbar_search_state.h"

#include "model/app_model.h"
#include "model/search/search_records.h"
#include "screens/understand/toolbar/toolbar_search_rules.h"

namespace corvalinth::screens::understand::toolbar {

ToolbarSearchState::ToolbarSearchState(QObject* parent) : QObject(parent), model_(model::AppModel::instance())
{
    if (!model_)
        return;
    // Seeded with the current text, so a first queryChanged that alters only a filter is not taken
    // for an edit that opens the popover.
    lastText_ = model_->search().query().text;
    model::AppModel* m = model_.data();
    model::SearchState* search = &m->search();
    connect(search, &model::SearchState::queryChanged, this, &ToolbarSearchState::followQuery);
    connect(m, &model::AppModel::paneChanged, this, &ToolbarSearchState::followPane);
    connect(search, &model::SearchState::focusRequestsChanged, this, &ToolbarSearchState::followFocusRequest);
    for (auto signal : {&model::SearchState::resultsChanged, &model::SearchState::isSearchingChanged,
                        &model::SearchState::inCurrentFolderChanged})
        connect(search, signal, this, &ToolbarSearchState::contentChanged);
    for (auto signal : {&model::AppModel::rootChanged, &model::AppModel::drillPathChanged})
        connect(m, signal, this, &ToolbarSearchState::contentChanged);
}

void ToolbarSearchState::setShowingResults(bool on)
{
    // Stops the loop in which QML writes back the value it was just told.
    if (showingResults_ == on)
        return;
    showingResults_ = on;
    emit showingResultsChanged();
}

// Only a change of the text moves the popover; a filter set on the Search
// screen leaves it as it is.
void ToolbarSearchState::followQuery()
{
    // Sent even when the text is unchanged, since a filter alters filterNote.
    emit contentChanged();
    const std::string& text = model_->search().query().text;
    if (text == lastText_)
        return;
    // Stored before the signals go out, so a handler that writes the query in turn is compared
    // with the new text.
    lastText_ = text;
    emit textChanged();
    setShowingResults(toolbar::showsResults(text, model_->pane()));
}

void ToolbarSearchState::followPane()
{
    // Only closes: leaving the Search pane does not bring the popover back.
    if (model_->pane() == model::Pane::Search)
        setShowingResults(false);
}

void ToolbarSearchState::followFocusRequest()
{
    emit focusRequested();
    // Brings back a dismissed popover if the field still holds text, which followQuery would not
    // do as the text is unchanged.
    setShowingResults(toolbar::showsResults(model_->search().query().text, model_->pane()));
}

QString ToolbarSearchState::text() const
{
    return model_ ? model::SearchQueryRecord(model_->search().query()).text() : QString();
}

QString ToolbarSearchState::content() const
{
    if (!model_)
        return QStringLiteral("noMatch");
    switch (toolbar::popoverContent(model_->search().isSearching(), model_->search().results().size())) {
    case toolbar::PopoverContent::Searching: return QStringLiteral("searching");
    case toolbar::PopoverContent::Results: return QStringLiteral("results");
    case toolbar::PopoverContent::NoMatch: break;
    }
    return QStringLiteral("noMatch");
}

QVariantList ToolbarSearchState::listedHits() const
{
    QVariantList hits;
    if (!model_)
        return hits;
    const auto& results = model_->search().results();
    const std::size_t count = toolbar::listedHitCount(results.size());
    for (std::size_t i = 0; i < count; ++i)
        hits.append(QVariant::fromValue(model::SearchHitRecord(results[i])));
    return hits;
}

QString ToolbarSearchState::footerTitle() const
{
    return QString::fromStdString(toolbar::footerTitle(model_ ? model_->search().results().size() : 0));
}

QString ToolbarSearchState::filterNote() const
{
    if (!model_)
        return {};
    // Stays empty at the scan root, where the note then has no folder to name.
    std::optional<std::string> folder;
    if (!model_->drillPath().empty())
        folder = model_->drillPath().back().name().toStdString();
    return QString::fromStdString(
        toolbar::filterNote(model_->search().query(), model_->search().inCurrentFolder(), folder)
            .value_or(std::string()));
}

QString ToolbarSearchState::noMatchText() const
{
    return QString::fromStdString(toolbar::noMatchText(model_ && model_->root()));
}

QString ToolbarSearchState::hitHelp() const
{
    return QString::fromStdString(toolbar::hitHelp(model_ && model_->root()));
}

void ToolbarSearchState::writeText(const QString& text)
{
    if (!model_)
        return;
    SearchQuery query = model_->search().query();
    query.text = text.toStdString();
    model_->search().setQuery(std::move(query));
}

void ToolbarSearchState::clearText()
{
    writeText(QString());
    // Needed when the text was already empty, as followQuery then sees no change and leaves the
    // popover alone.
    setShowingResults(false);
}

// One write of the query, so the search re-runs once for the filters, and
// the folder scope lifted with them: otherwise a note that reads only
// "in <folder>" would offer a "Clear" that changes nothing.
void ToolbarSearchState::clearFilters()
{
    if (!model_)
        return;
    // Lifted before the query is written, so the search that the write starts is no longer kept to
    // the folder.
    model_->search().setInCurrentFolder(false);
    model_->search().setQuery(toolbar::withoutFilters(model_->search().query()));
}

bool ToolbarSearchState::openHit(int index)
{
    // Closed whatever the outcome, also when the index is refused.
    setShowingResults(false);
    // The results may have shrunk since the row was drawn. The negative test comes before the
    // cast, which would turn -1 into a huge index.
    if (!model_ || index < 0 || static_cast<std::size_t>(index) >= model_->search().results().size())
        return false;
    // The raw path: a name that is not valid UTF-8 still finds its node.
    const std::string path = model_->search().results()[static_cast<std::size_t>(index)].path;
    return model_->root() && model_->showOnMap(path);
}

void ToolbarSearchState::openSearch()
{
    if (model_ && model_->pane() != model::Pane::Search)
        model_->setPane(model::Pane::Search);
}

QString ToolbarSearchState::moreInside(double containedMatches) const
{
    return QString::fromStdString(toolbar::moreInside(static_cast<std::int64_t>(containedMatches)));
}

} // namespace corvalinth::screens::understand::toolbar
