#include "model/duplicates/duplicates_state.h"

#include "model/jobs/job_selections.h"
#include "model/property_store.h"
#include "model/reclaim/reclaimable.h"

namespace corvalinth {

DuplicatesState::DuplicatesState(QObject* parent) : QObject(parent)
{
    connect(this, &DuplicatesState::groupsChanged, this, &DuplicatesState::reclaimableBytesChanged);
    connect(this, &DuplicatesState::groupsChanged, this, &DuplicatesState::safeBytesChanged);
}

void DuplicatesState::setGroups(std::vector<DuplicateGroup> value)
{
    storeAlways(this, groups_, std::move(value), &DuplicatesState::groupsChanged);
}

void DuplicatesState::setState(ScanState value)
{
    storeOnChange(this, state_, std::move(value), &DuplicatesState::stateChanged);
}

void DuplicatesState::setProgress(DuplicateProgress value)
{
    storeAlways(this, progress_, std::move(value), &DuplicatesState::progressChanged);
}

void DuplicatesState::setSelected(std::set<std::string> value)
{
    storeOnChange(this, selected_, std::move(value), &DuplicatesState::selectedChanged);
}

void DuplicatesState::setGeneration(quint64 value)
{
    storeOnChange(this, generation_, value, &DuplicatesState::generationChanged);
}

quint64 DuplicatesState::advanceGeneration()
{
    return advanceCounter(this, generation_, &DuplicatesState::generationChanged);
}

void DuplicatesState::setFinder(std::shared_ptr<DuplicateFinder> value)
{
    replaceEngine(finder_, std::move(value));
}

void DuplicatesState::selectSafe()
{
    setSelected(safeDuplicateSelection(groups_));
}

qint64 DuplicatesState::reclaimableBytes() const
{
    return duplicateReclaimableBytes(groups_);
}

qint64 DuplicatesState::safeBytes() const
{
    return duplicateSafeBytes(groups_);
}

} // namespace corvalinth
