/*
 * Stands between the application's model and the Duplicates pane. Signals from the model are
 * folded into four notify signals, after which the getters read the model again and word the
 * result with the functions of duplicate_rules. Only the group list, the byte sum of the ticked
 * copies and the held-back note are kept here, and reloadGroups and refreshSelection renew them.
 * User actions go the other way, into the model, and the pane relies on the model's signals to
 * bring the result back; expanding a card is the exception and touches the group list alone. The
 * model pointer can be null, so code that reads through it checks it first.
 */
#include "screens/cleanup/duplicates/duplicates_screen_state.h"

#include "model/app_model.h"
#include "model/record_text.h"
#include "screens/cleanup/common/receipt_state.h"
#include "screens/cleanup/common/cleanup_text.h"
#include "screens/cleanup/duplicates/duplicate_rules.h"
#include "platform/xdg_paths.h"

#include <QVariantMap>

namespace corvalinth::screens::cleanup::duplicates {

namespace {

// Maps an empty notice to an empty optional, because the rule functions ask whether there is a
// notice, not whether it has text. An empty string passed on as a notice would blank the intro and
// the empty message.
std::optional<std::string> restoredNotice(const model::AppModel& model)
{
    const QString notice = model.restoredScanNotice();
    if (notice.isEmpty())
        return std::nullopt;
    return notice.toStdString();
}

} // namespace

DuplicatesScreenState::DuplicatesScreenState(QObject* parent) : QObject(parent), model_(model::AppModel::instance())
{
    // Without a model nothing is connected, and the getters go on returning empty or zero values.
    if (!model_)
        return;
    const model::DuplicatesState* duplicates = &model_->duplicates();
    connect(duplicates, &model::DuplicatesState::groupsChanged, this, &DuplicatesScreenState::reloadGroups);
    connect(duplicates, &model::DuplicatesState::selectedChanged, this, &DuplicatesScreenState::refreshSelection);
    // Both signals are needed: the header line, the empty message and the notices also read the
    // progress record, but they are bound to resultsChanged.
    connect(duplicates, &model::DuplicatesState::progressChanged, this, [this] {
        emit progressChanged();
        emit resultsChanged();
    });
    // The chips follow the setting; the result's texts the minimum it was compared with.
    connect(&model_->settings(), &model::Settings::duplicateMinimumSizeChanged, this,
            &DuplicatesScreenState::resultsChanged);
    connect(duplicates, &model::DuplicatesState::minimumSizeChanged, this, &DuplicatesScreenState::resultsChanged);
    // A braced list like this one compiles only if its signals share one member pointer type, so a
    // signal with other parameters or from another class needs its own connect.
    for (auto signal : {&model::AppModel::rootChanged, &model::AppModel::restoredIsPartialChanged,
                        &model::AppModel::restoredScanNoticeChanged, &model::AppModel::restoredItemCountChanged})
        connect(model_, signal, this, &DuplicatesScreenState::resultsChanged);
    for (auto signal : {&model::DuplicatesState::safeBytesChanged, &model::DuplicatesState::reclaimableBytesChanged})
        connect(duplicates, signal, this, &DuplicatesScreenState::resultsChanged);
    for (auto signal : {&model::RemovalsState::lastOutcomeChanged, &model::RemovalsState::progressChanged})
        connect(&model_->removals(), signal, this, &DuplicatesScreenState::receiptChanged);
    // Loads what the model already holds, since signals sent before this object existed were
    // missed.
    reloadGroups();
}

bool DuplicatesScreenState::hasScan() const
{
    return model_ && !model_->root().isNull();
}

QString DuplicatesScreenState::introMessage() const
{
    if (!model_)
        return {};
    // The namespace prefix is required: inside the class the bare name finds the member function,
    // which takes no arguments. The same holds for the other getters named like their rule.
    return model::shownText(duplicates::introMessage(restoredNotice(*model_), model_->restoredItemCount()));
}

QVariantList DuplicatesScreenState::floorChips() const
{
    QVariantList out;
    // With no model the floor is 0, which equals none of the choices, so no chip is on.
    const std::int64_t floor = model_ ? model_->settings().duplicateMinimumSize() : 0;
    // Sizes go out as double, the number type of JavaScript, which holds these values exactly. The
    // comparison for "on" is made on the integers.
    for (std::int64_t bytes : kFloorChoices)
        out.push_back(QVariantMap{{"bytes", static_cast<double>(bytes)},
                                  {"label", model::shownText(common::sizeText(bytes))},
                                  {"on", bytes == floor}});
    return out;
}

QString DuplicatesScreenState::progressTitle() const
{
    return model_ ? model::shownText(duplicates::progressTitle(model_->duplicates().progress())) : QString();
}

QVariant DuplicatesScreenState::progressFraction() const
{
    if (!model_)
        return {};
    const auto fraction = duplicates::progressFraction(model_->duplicates().progress());
    // An invalid QVariant arrives in QML as undefined, which keeps an unknown extent apart from a
    // fraction of 0.
    return fraction ? QVariant(*fraction) : QVariant();
}

bool DuplicatesScreenState::showsReadout() const
{
    return model_ && duplicates::showsReadout(model_->duplicates().progress());
}

QString DuplicatesScreenState::comparedText() const
{
    return model_ ? model::shownText(comparedReadout(model_->duplicates().progress())) : QString();
}

QString DuplicatesScreenState::readText() const
{
    return model_ ? model::shownText(common::sizeText(model_->duplicates().progress().bytesRead)) : QString();
}

QString DuplicatesScreenState::safeText() const
{
    return model::shownText(common::sizeText(model_ ? model_->duplicates().safeBytes() : 0));
}

QString DuplicatesScreenState::headerLine() const
{
    if (!model_)
        return {};
    // Held back is what remains of all reclaimable bytes once the safe ones are taken off: 5 MB
    // reclaimable with 3 MB safe leaves 2 MB. When the two are equal, the rule drops that part of
    // the line.
    const std::int64_t heldBack = model_->duplicates().reclaimableBytes() - model_->duplicates().safeBytes();
    return model::shownText(
        duplicates::headerLine(heldBack, groups_.rowCount(), model_->duplicates().progress().bytesRead));
}

QString DuplicatesScreenState::selectAllHelp() const
{
    // Counts the groups in the list rather than asking the model, so the tooltip matches the cards
    // shown and also works without a model.
    return model::shownText(duplicates::selectAllHelp(groups_.groups()));
}

QString DuplicatesScreenState::emptyTitle() const
{
    return model::shownText(duplicates::emptyTitle(model_ && model_->restoredIsPartial()));
}

QString DuplicatesScreenState::emptyMessage() const
{
    if (!model_)
        return {};
    return model::shownText(duplicates::emptyMessage(restoredNotice(*model_), model_->duplicates().minimumSize(),
                                                     model_->duplicates().progress().cloudOnlySkipped));
}

QVariantList DuplicatesScreenState::notices() const
{
    QVariantList out;
    if (!model_)
        return out;
    // The held-back notice comes first, then the skipped files. They are gathered in one list so
    // that the conversion to maps, whose keys QML reads by name, is written once.
    std::vector<NoticeText> all;
    if (auto held = heldBackNotice(heldBackGroupCount(groups_.groups())))
        all.push_back(*held);
    for (auto& n : skippedNotices(model_->duplicates().progress()))
        all.push_back(std::move(n));
    for (const auto& n : all)
        out.push_back(QVariantMap{{"symbol", model::shownText(n.symbol)},
                                  {"tint", model::shownText(n.tint)},
                                  {"title", model::shownText(n.title)},
                                  {"detail", model::shownText(n.detail)}});
    return out;
}

int DuplicatesScreenState::selectedCount() const
{
    // Counts ticked paths, including copies that free nothing, so it can be above zero while
    // selectedBytes_ is 0.
    return model_ ? static_cast<int>(model_->duplicates().selected().size()) : 0;
}

QString DuplicatesScreenState::selectedLine() const
{
    return model::shownText(duplicates::selectedLine(selectedBytes_));
}

QString DuplicatesScreenState::confirmTitle() const
{
    return model::shownText(duplicates::confirmTitle(selectedBytes_));
}

QString DuplicatesScreenState::confirmMessage() const
{
    return QString::fromUtf8(kConfirmMessage);
}

bool DuplicatesScreenState::showsReceipt() const
{
    return common::receiptShown(model_);
}

QStringList DuplicatesScreenState::movedLines() const
{
    return common::receiptMovedLines(model_);
}

QString DuplicatesScreenState::reclaimHelp() const
{
    return QString::fromUtf8(kReclaimHelp);
}
QString DuplicatesScreenState::sharedBlocksPill() const
{
    return QString::fromUtf8(kSharedBlocksPill);
}
QString DuplicatesScreenState::sharedBlocksHelp() const
{
    return QString::fromUtf8(kSharedBlocksHelp);
}
QString DuplicatesScreenState::keeperHelp() const
{
    return QString::fromUtf8(kKeeperHelp);
}

void DuplicatesScreenState::chooseFloor(double bytes)
{
    if (model_)
        model_->settings().setDuplicateMinimumSize(static_cast<qint64>(bytes));
}

void DuplicatesScreenState::findDuplicates()
{
    if (model_)
        model_->findDuplicates();
}

void DuplicatesScreenState::stop()
{
    if (model_)
        model_->cancelDuplicates();
}

void DuplicatesScreenState::scanHomeFolder()
{
    if (model_)
        model_->startScan(platform::homeFolder());
}

void DuplicatesScreenState::selectAllButKeepers()
{
    if (model_)
        model_->duplicates().selectSafe();
}

void DuplicatesScreenState::toggleFile(int groupRow, int fileIndex)
{
    // The indexes come from QML and vector access does not check its range, so the row is tested
    // before its group is read and the file index before its path is.
    if (!model_ || groupRow < 0 || groupRow >= groups_.rowCount())
        return;
    const auto& files = groups_.groups()[static_cast<std::size_t>(groupRow)].files;
    if (fileIndex < 0 || fileIndex >= static_cast<int>(files.size()))
        return;
    // This reference points into the group list, which reloadGroups can refill, so it is used up
    // before setSelected sets off any signal.
    const std::string& path = files[static_cast<std::size_t>(fileIndex)].path;
    // A copy of the set is changed and handed back whole, so the model sees one change.
    auto selected = model_->duplicates().selected();
    // erase returns how many entries it removed; 0 means the path was not ticked, so it is added.
    // With a and b ticked, toggling b leaves a, and toggling c gives a, b and c.
    if (!selected.erase(path))
        selected.insert(path);
    model_->duplicates().setSelected(std::move(selected));
}

void DuplicatesScreenState::toggleExpanded(int groupRow)
{
    groups_.toggleExpanded(groupRow);
}

void DuplicatesScreenState::deselect()
{
    if (model_)
        model_->duplicates().setSelected({});
}

void DuplicatesScreenState::moveSelectionToTrash()
{
    // No paths are passed: the model works from its own selection, the same set the ticks are
    // written to.
    if (model_)
        model_->trashSelectedDuplicates();
}

void DuplicatesScreenState::dismissReceipt()
{
    common::dismissReceipt(model_);
}

void DuplicatesScreenState::reloadGroups()
{
    if (!model_)
        return;
    // The groups must be in place before refreshSelection, which adds up the ticked copies by
    // walking this list. With the old list the sum and the note would describe groups no longer
    // shown.
    groups_.setGroups(model_->duplicates().groups(), model_->duplicates().selected(), platform::homeFolder());
    refreshSelection();
    emit resultsChanged();
}

void DuplicatesScreenState::refreshSelection()
{
    if (!model_)
        return;
    const auto& selected = model_->duplicates().selected();
    groups_.setSelected(selected);
    // The sum and the note are stored before selectionChanged is sent, because the getters bound
    // to it return these stored values.
    selectedBytes_ = duplicates::selectedBytes(groups_.groups(), selected);
    // With no held-back group ticked the note becomes an empty string, which also clears an
    // earlier one.
    selectionNote_ = model::shownText(heldBackSelectionNote(groups_.groups(), selected).value_or(""));
    emit selectionChanged();
}

model::TrashOutcomeRecord DuplicatesScreenState::receiptOutcome() const
{
    return common::receiptOutcome(model_);
}

bool DuplicatesScreenState::removing() const
{
    return common::removalRunning(model_);
}

model::RemovalProgress DuplicatesScreenState::removalProgress() const
{
    return common::removalProgressOf(model_);
}

} // namespace corvalinth::screens::cleanup::duplicates
