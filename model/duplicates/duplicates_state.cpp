/*
 * Stores the values of a duplicate comparison as bindable properties. The two byte totals are
 * bindings over the groups, so storing groups is what changes them and they have no setters. The
 * ticked paths are not derived: `setGroups` leaves them alone.
 */
#include "model/duplicates/duplicates_state.h"

#include "model/jobs/job_selections.h"
#include "model/property_store.h"
#include "model/reclaim/reclaimable.h"

namespace corvalinth::model {

DuplicatesState::DuplicatesState(QObject* parent) : QObject(parent)
{
    // Reading `groups_` through `value()` registers it as a dependency of the binding.
    reclaimableBytes_.setBinding([this]() -> qint64 { return duplicateReclaimableBytes(groups_.value()); });
    safeBytes_.setBinding([this]() -> qint64 { return duplicateSafeBytes(groups_.value()); });
}

void DuplicatesState::setGroups(std::vector<DuplicateGroup> value)
{
    storeAlways(groups_, std::move(value));
}

void DuplicatesState::setState(ScanState value)
{
    state_.setValue(std::move(value));
}

void DuplicatesState::setProgress(DuplicateProgress value)
{
    storeAlways(progress_, std::move(value));
}

void DuplicatesState::setSelected(std::set<std::string> value)
{
    selected_.setValue(std::move(value));
}

void DuplicatesState::setMinimumSize(qint64 value)
{
    minimumSize_.setValue(value);
}

void DuplicatesState::setGeneration(quint64 value)
{
    generation_.setValue(value);
}

quint64 DuplicatesState::advanceGeneration()
{
    return advanceCounter(generation_);
}

void DuplicatesState::setFinder(std::shared_ptr<DuplicateFinder> value)
{
    replaceEngine(finder_, std::move(value));
}

void DuplicatesState::selectSafe()
{
    // Replaces the whole selection, so copies ticked by hand before are not kept.
    setSelected(safeDuplicateSelection(groups_.value()));
}

} // namespace corvalinth::model
