/*
 * Turns the model's developer-cache results, selection and removal state into texts, flags and
 * card contents for QML, and sends ticks and removals back to the model. The selection is not
 * stored here: a tick goes from a card through toggleRow into the model's junk state, and comes
 * back through its change signals to refreshTicks. New results rebuild the rows and then the
 * cards, while a new tier filter changes only what the cards and legend show. shownChanged is the
 * shared notify signal of the derived properties, and it also refills the legend.
 */
#include "screens/cleanup/junk/dev_junk_screen_state.h"

#include "model/app_model.h"
#include "model/record_text.h"
#include "screens/cleanup/common/receipt_state.h"
#include "screens/cleanup/common/cleanup_text.h"

#include <QDir>
#include <QVariantMap>

namespace corvalinth::screens::cleanup::junk {

DevJunkScreenState::DevJunkScreenState(QObject* parent) : QObject(parent), model_(model::AppModel::instance())
{
    // Each card reports only a row number, so the lambda captures the card to say whose row it is.
    // worthALook_ is left out: its items take no part in the selection.
    for (JunkCard* card : {&safe_, &caution_, &review_, &nodeModules_, &candidates_})
        connect(card, &JunkCard::toggleRequested, this, [this, card](int row) { toggleRow(*card, row); });
    // legendRows is a CONSTANT property, so QML never fetches it again; its contents have to be
    // refilled on every shownChanged instead.
    connect(this, &DevJunkScreenState::shownChanged, this, [this] { legendRows_.setRows(legend()); });
    legendRows_.setRows(legend());
    // Without a model the cards keep their initial state, hidden and without rows, and the getters
    // fall back to zero or empty values.
    if (!model_)
        return;
    const model::JunkState* junk = &model_->junk();
    // Rows come before cards because refreshCards ends with shownChanged: by the time QML reads
    // the properties again, the rows, ticks and names_ already match the new results.
    connect(junk, &model::JunkState::resultsChanged, this, [this] {
        rebuildRows();
        refreshCards();
    });
    // A changed selection leaves the rows alone, so only the ticks and the derived texts are
    // brought up to date.
    for (auto signal : {&model::JunkState::selectedChanged, &model::JunkState::selectedNodeModulesChanged})
        connect(junk, signal, this, [this] {
            refreshTicks();
            emit shownChanged();
        });
    connect(model_, &model::AppModel::reclaimableChanged, this, &DevJunkScreenState::shownChanged);
    connect(junk, &model::JunkState::selectedBytesChanged, this, &DevJunkScreenState::shownChanged);
    for (auto signal : {&model::RemovalsState::lastOutcomeChanged, &model::RemovalsState::progressChanged})
        connect(&model_->removals(), signal, this, &DevJunkScreenState::shownChanged);
    // Results may already be in the model when this object is made, and no signal would announce
    // them, so the first fill is done by hand.
    rebuildRows();
    refreshCards();
}

void DevJunkScreenState::setTierFilter(int tier)
{
    // next starts empty, which means every tier. A value outside 0 to 2 leaves it so: -1 and 7
    // both clear the filter.
    TierFilter next;
    if (tier >= 0 && tier <= 2)
        next = static_cast<JunkTier>(tier);
    if (next == filter_)
        return;
    filter_ = next;
    // Rows do not depend on the filter, so rebuildRows is not needed and the ticks stay as they
    // are.
    refreshCards();
    emit tierFilterChanged();
    emit shownChanged();
}

void DevJunkScreenState::toggleFilter(int tier)
{
    // Here an unknown tier is ignored, whereas setTierFilter would take it as a request to clear
    // the filter.
    if (tier < 0 || tier > 2)
        return;
    // With filter 1 active, chip 1 gives an empty filter and so -1, while chip 2 gives 2 and
    // switches straight over.
    const TierFilter next = toggledFilter(filter_, static_cast<JunkTier>(tier));
    setTierFilter(next ? static_cast<int>(*next) : -1);
}

QVariantList DevJunkScreenState::legend() const
{
    QVariantList out;
    if (!model_)
        return out;
    const model::Reclaimable summary = model_->reclaimable();
    // A null source for the caches gives no chips, and the legend is then empty.
    for (const auto& chip : legendChips(summary.source("caches"))) {
        const bool active = filter_ && *filter_ == chip.tier;
        out.push_back(QVariantMap{
            {"tier", static_cast<int>(chip.tier)},
            {"title", model::shownText(chip.title)},
            {"subtitle", model::shownText(chip.subtitle)},
            {"bytesText", model::shownText(common::sizeText(chip.bytes))},
            {"bytesAreZero", chip.bytes < 1},
            {"color", model::shownText(tierColor(chip.tier))},
            {"active", active},
            {"help", model::shownText(chipHelp(chip.tier, active))},
        });
    }
    return out;
}

QString DevJunkScreenState::selectedText() const
{
    return model::shownText(common::sizeText(model_ ? model_->junk().selectedBytes() : 0));
}

QString DevJunkScreenState::totalText() const
{
    return model::shownText(junk::totalLine(model_ ? model_->junk().results().totalBytes() : 0));
}

bool DevJunkScreenState::nothingFound() const
{
    // Without a model this is false, so the pane does not claim an empty result that no scan has
    // produced.
    return model_ && junk::nothingFound(model_->junk().results());
}

QString DevJunkScreenState::nothingFoundMessage() const
{
    return model::shownText(junk::nothingFoundMessage(model_ && model_->junk().results().searchedByConvention));
}

bool DevJunkScreenState::showsIncompleteNotice() const
{
    // True only when the filter lets Safe or Rebuilds through, no node_modules folder is listed
    // and the search stopped early. Once a folder is listed, the card's own detail text reports
    // the partial search.
    return model_ && nodeModulesBlock(filter_, model_->junk().results()) == NodeModulesBlock::incompleteNotice;
}

int DevJunkScreenState::selectedCount() const
{
    return model_ ? junk::selectedCount(model_->junk().results(), model_->junk().selected(),
                                        model_->junk().selectedNodeModules())
                  : 0;
}

double DevJunkScreenState::selectedBytes() const
{
    // QML numbers are doubles, which hold whole byte counts exactly up to 2^53.
    return model_ ? static_cast<double>(model_->junk().selectedBytes()) : 0;
}

QString DevJunkScreenState::licenceNote() const
{
    return model_
               ? model::shownText(junk::licenceNote(model_->junk().results(), model_->junk().selected()).value_or(""))
               : QString();
}

QString DevJunkScreenState::confirmTitle() const
{
    return model::shownText(junk::confirmTitle(model_ ? model_->junk().selectedBytes() : 0));
}

bool DevJunkScreenState::showsReceipt() const
{
    return common::receiptShown(model_);
}

QStringList DevJunkScreenState::movedLines() const
{
    return common::receiptMovedLines(model_, names_);
}

void DevJunkScreenState::deselect()
{
    if (!model_)
        return;
    // Findings and node_modules folders are selected in two separate sets, so both must be
    // emptied.
    model_->junk().setSelected({});
    model_->junk().setSelectedNodeModules({});
}

void DevJunkScreenState::moveSelectionToTrash()
{
    // Nothing is passed along: the model works from its own selection, the same one the ticks
    // mirror.
    if (model_)
        model_->trashSelectedJunk();
}

void DevJunkScreenState::dismissReceipt()
{
    common::dismissReceipt(model_);
}

void DevJunkScreenState::startMeasuring()
{
    if (model_)
        model_->measureJunk(true);
}

void DevJunkScreenState::stopMeasuring()
{
    if (model_)
        model_->cancelJunkScan();
}

void DevJunkScreenState::rebuildRows()
{
    const DevJunkScanner::Results empty;
    const DevJunkScanner::Results& junk = model_ ? model_->junk().results() : empty;
    const auto groups = tierGroups(junk.findings);
    // The loop runs over the tiers, not over the groups, because tierGroups leaves out empty
    // tiers. A tier that has lost its last finding still gets an empty list here, which clears its
    // old rows.
    for (JunkTier tier : {JunkTier::safe, JunkTier::caution, JunkTier::review}) {
        std::vector<JunkRowsModel::Row> rows;
        for (const auto& [groupTier, findings] : groups)
            if (groupTier == tier)
                rows.assign(findings.begin(), findings.end());
        JunkCard& card = tier == JunkTier::safe ? safe_ : tier == JunkTier::caution ? caution_ : review_;
        card.rows().setRows(std::move(rows));
    }
    // Names are added or overwritten but not cleared, so a moved item can still be named in the
    // receipt after a rescan has dropped it from the results.
    for (const auto* list : {&junk.findings, &junk.candidates})
        for (const auto& f : *list)
            names_[f.path] = f.title;
    for (const auto& n : junk.nodeModules)
        names_[n.path] = "node_modules in " + n.projectName;
    nodeModules_.rows().setRows({junk.nodeModules.begin(), junk.nodeModules.end()});
    candidates_.rows().setRows({junk.candidates.begin(), junk.candidates.end()});
    worthALook_.rows().setRows({junk.reviewItems.begin(), junk.reviewItems.end()});
    // setRows has just unticked every row, so the ticks must be restored from the model's
    // selection afterwards.
    refreshTicks();
}

void DevJunkScreenState::refreshTicks()
{
    if (!model_)
        return;
    // Every card gets both sets; the type of each row decides whether its id or its path is looked
    // up.
    for (JunkCard* card : {&safe_, &caution_, &review_, &nodeModules_, &candidates_})
        card->rows().setTicks(model_->junk().selected(), model_->junk().selectedNodeModules());
}

void DevJunkScreenState::refreshCards()
{
    const DevJunkScanner::Results empty;
    const DevJunkScanner::Results& junk = model_ ? model_->junk().results() : empty;
    const auto groups = tierGroups(junk.findings);
    for (JunkTier tier : {JunkTier::safe, JunkTier::caution, JunkTier::review}) {
        JunkCard& card = tier == JunkTier::safe ? safe_ : tier == JunkTier::caution ? caution_ : review_;
        // These defaults stand for a tier that has no group: its header shows a size of zero and
        // the card stays hidden.
        std::int64_t total = 0;
        bool has = false;
        for (const auto& [groupTier, findings] : groups)
            if (groupTier == tier) {
                total = summedSize(findings);
                has = true;
            }
        card.setHeader(model::shownText(tierName(tier)), model::shownText(tierDetail(tier, junk)),
                       model::shownText(common::sizeText(total)), model::shownText(tierColor(tier)));
        // A card needs both findings of its tier and a filter that lets the tier through.
        card.setShown(has && isVisible(filter_, tier));
    }
    nodeModules_.setHeader(QStringLiteral("node_modules"), model::shownText(nodeModulesDetail(junk)),
                           model::shownText(common::sizeText(summedSize(junk.nodeModules))), QStringLiteral("warning"));
    nodeModules_.setShown(nodeModulesBlock(filter_, junk) == NodeModulesBlock::card);
    candidates_.setHeader(QStringLiteral("Other app caches"), model::shownText(candidatesDetail(junk)),
                          model::shownText(common::sizeText(summedSize(junk.candidates))), QStringLiteral("warning"));
    // Candidates count as Rebuilds, so their card follows the caution filter; the one below
    // follows the review filter.
    candidates_.setShown(!junk.candidates.empty() && isVisible(filter_, JunkTier::caution));
    worthALook_.setHeader(QStringLiteral("Worth a look"), QString::fromUtf8(kReviewCardDetail),
                          model::shownText(common::sizeText(heldSize(junk.reviewItems))),
                          QStringLiteral("textTertiary"));
    worthALook_.setShown(!junk.reviewItems.empty() && isVisible(filter_, JunkTier::review));
    emit shownChanged();
}

void DevJunkScreenState::toggleRow(JunkCard& card, int row)
{
    // The row number comes from QML and the vector access below is unchecked, so the range has to
    // be tested first.
    if (!model_ || row < 0 || row >= card.rows().rowCount())
        return;
    const auto& item = card.rows().rows()[static_cast<std::size_t>(row)];
    if (const auto* f = std::get_if<JunkFinding>(&item)) {
        if (!isTickable(*f))
            return; // a finding that cannot be moved is never ticked
        // The set is changed as a copy and handed back whole. erase returns how many entries it
        // removed: with {a} selected, toggling a leaves {}, while toggling b erases nothing and so
        // inserts it, giving {a, b}.
        auto ids = model_->junk().selected();
        if (!ids.erase(f->id))
            ids.insert(f->id);
        model_->junk().setSelected(std::move(ids));
        return;
    }
    const auto& folder = std::get<NodeModulesFinding>(item);
    if (!isTickable(folder))
        return;
    // Folders are toggled the same way, but are keyed by path and kept in their own set.
    auto paths = model_->junk().selectedNodeModules();
    if (!paths.erase(folder.path))
        paths.insert(folder.path);
    model_->junk().setSelectedNodeModules(std::move(paths));
}

model::TrashOutcomeRecord DevJunkScreenState::receiptOutcome() const
{
    return common::receiptOutcome(model_);
}

bool DevJunkScreenState::removing() const
{
    return common::removalRunning(model_);
}

model::RemovalProgress DevJunkScreenState::removalProgress() const
{
    return common::removalProgressOf(model_);
}

} // namespace corvalinth::screens::cleanup::junk
