/*
 * Keeps the search screen in step with the model. Signals from the model run refresh, which packs
 * its state into ContentFacts, lets the search rules decide, stores the answer in content_ and
 * chips_ and emits changed for QML to read again. A new root goes through walkLargest instead,
 * which collects the largest files on a worker thread and refreshes when they arrive. Clicks and
 * edits write to the model only; the screen changes when the model signals back.
 */
#include "screens/understand/search/search_screen_state.h"

#include "model/app_model.h"
#include "model/search/search_records.h"
#include "platform/xdg_paths.h"
#include "screens/understand/map/largest_files.h"
#include "screens/understand/search/search_rules.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace corvalinth::screens::understand::search {
namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

QVariantList hitList(const std::vector<SearchHit>& hits)
{
    QVariantList list;
    list.reserve(static_cast<qsizetype>(hits.size()));
    for (const SearchHit& hit : hits)
        list << QVariant::fromValue(model::SearchHitRecord(hit));
    return list;
}

} // namespace

SearchScreenState::SearchScreenState(QObject* parent) : QObject(parent), model_(model::AppModel::instance())
{
    if (!model_)
        return;
    // A loop over a braced list works only while the signals in it share one type, so a signal
    // with other parameters needs its own connect.
    for (auto signal : {&model::SearchState::queryChanged, &model::SearchState::resultsChanged,
                        &model::SearchState::isSearchingChanged, &model::SearchState::matchCountChanged,
                        &model::SearchState::matchBytesChanged, &model::SearchState::inCurrentFolderChanged})
        connect(&model_->search(), signal, this, &SearchScreenState::refresh);
    for (auto signal : {&model::AppModel::drillPathChanged, &model::AppModel::restoredIsPartialChanged,
                        &model::AppModel::restoredScanNoticeChanged, &model::AppModel::restoredItemCountChanged})
        connect(model_, signal, this, &SearchScreenState::refresh);
    connect(model_, &model::AppModel::rootChanged, this, &SearchScreenState::walkLargest);
    // Covers a tree loaded before this object existed, and does the first refresh, so content_ and
    // the chips are filled from the start.
    walkLargest();
}

std::optional<std::string> SearchScreenState::drilledFolder() const
{
    if (!model_ || model_->drillPath().empty())
        return std::nullopt;
    return model_->drillPath().back().name().toStdString();
}

bool SearchScreenState::hasTree() const
{
    return model_ && !model_->root().isNull();
}

QString SearchScreenState::queryText() const
{
    return model_ ? q(model_->search().query().text) : QString();
}

QString SearchScreenState::statusText() const
{
    if (!model_)
        return {};
    // Worked out from the model at each read, unlike title and message, which are kept from the
    // last refresh.
    StatusFacts facts;
    facts.isSearching = model_->search().isSearching();
    facts.queryIsEmpty = model_->search().query().isEmpty();
    facts.shown = static_cast<std::int64_t>(model_->search().results().size());
    facts.matchCount = model_->search().matchCount();
    facts.matchBytes = model_->search().matchBytes();
    facts.hasTree = hasTree();
    facts.searchInCurrentFolder = model_->search().inCurrentFolder();
    facts.drilledFolder = drilledFolder();
    return q(searchStatusText(facts));
}

QString SearchScreenState::contentKind() const
{
    return content_.kind;
}

QVariantList SearchScreenState::hits() const
{
    if (!model_)
        return {};
    // The kind comes from the last refresh, so the choice of list matches the title and message
    // stored with it.
    if (content_.kind == QLatin1String("largest"))
        return hitList(largest_);
    if (content_.kind == QLatin1String("results"))
        return hitList(model_->search().results());
    return {};
}

void SearchScreenState::refresh()
{
    if (!model_)
        return;
    ContentFacts facts;
    facts.queryIsEmpty = model_->search().query().isEmpty();
    facts.hasLargest = !largest_.empty();
    facts.hasResults = !model_->search().results().empty();
    facts.hasTree = hasTree();
    facts.restoredIsPartial = model_->restoredIsPartial();
    const QString notice = model_->restoredScanNotice();
    // An empty notice must stay nullopt: searchContent would otherwise show it as a blank message
    // in place of its default text.
    if (!notice.isEmpty())
        facts.restoredScanNotice = notice.toStdString();
    facts.restoredItemCount = model_->restoredItemCount();
    const SearchContent content = searchContent(facts);
    content_.kind = content.kind == ContentKind::largest   ? QStringLiteral("largest")
                    : content.kind == ContentKind::results ? QStringLiteral("results")
                                                           : QStringLiteral("empty");
    content_.title = q(content.title);
    content_.symbol = q(content.symbol);
    content_.message = q(content.message);
    content_.action = q(content.action);
    chips_.setChips(searchChips(model_->search().query(), model_->search().inCurrentFolder(), drilledFolder()));
    // Emitted last, because QML may read the properties again at once and must find the new
    // values.
    emit changed();
}

void SearchScreenState::walkLargest()
{
    const model::NodeRef root = model_ ? model_->root() : model::NodeRef();
    // Counted up before either early return, so even unloading the tree outdates a walk in flight:
    // walk 1 is out, the root goes null, walk_ becomes 2, and the late result is dropped since 1
    // differs from 2.
    const std::uint64_t walk = ++walk_;
    if (root.isNull()) {
        largest_.clear();
        largestOf_ = nullptr;
        walking_ = false;
        refresh();
        return;
    }
    if (root.tree().get() == largestOf_)
        return;
    walking_ = true;
    refresh();
    // Owned by this object, so the watcher dies with it if the walk is still out. The connection
    // is made before setFuture, otherwise a quick walk could finish unheard.
    auto* watcher = new QFutureWatcher<std::vector<SearchHit>>(this);
    connect(watcher, &QFutureWatcher<std::vector<SearchHit>>::finished, this, [this, watcher, walk, root] {
        // Placed first so that it also covers the early return below. Deletion waits for the event
        // loop, so result() can still be read here.
        watcher->deleteLater();
        // A walk for a tree that is no longer loaded, or overtaken by a
        // newer one, leaves nothing behind.
        if (walk != walk_ || !model_ || model_->root().tree() != root.tree())
            return;
        largest_ = watcher->result();
        largestOf_ = root.tree().get();
        walking_ = false;
        refresh();
    });
    // The handle keeps the tree alive while the worker reads it.
    watcher->setFuture(QtConcurrent::run([root] { return map::largestFiles(*root.node(), kLargestFilesShown); }));
}

void SearchScreenState::clickChip(int id, bool wasOn)
{
    if (!model_)
        return;
    const auto chip = static_cast<ChipId>(id);
    // The scope is a flag beside the query, which applyChip leaves as it is, so the flag is
    // flipped and the search run here.
    if (chip == ChipId::inFolder) {
        model_->search().setInCurrentFolder(!model_->search().inCurrentFolder());
        model_->search().run();
        return;
    }
    model_->search().setQuery(applyChip(model_->search().query(), chip, wasOn));
}

void SearchScreenState::setQueryText(const QString& text)
{
    if (!model_)
        return;
    SearchQuery next = model_->search().query();
    next.text = text.toStdString();
    model_->search().setQuery(next);
}

void SearchScreenState::scanHomeFolder()
{
    if (model_)
        model_->startScan(platform::homeFolder());
}

void SearchScreenState::showOnMap(const QByteArray& path)
{
    if (model_)
        model_->showOnMap(path);
}

} // namespace corvalinth::screens::understand::search
