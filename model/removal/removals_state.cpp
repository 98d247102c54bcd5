#include "model/removal/removals_state.h"

#include "model/app_model.h"
#include "model/list_conversion.h"
#include "model/property_store.h"
#include "model/removal/removal_runner.h"

namespace corvalinth {

RemovalsState::RemovalsState(AppModel& model) : QObject(&model), runner_(std::make_unique<RemovalRunner>(model)) {}

RemovalsState::~RemovalsState() = default;

void RemovalsState::setLastOutcome(std::optional<Trash::Outcome> value)
{
    storeAlways(this, lastOutcome_, std::move(value), &RemovalsState::lastOutcomeChanged);
}

void RemovalsState::setRemovingDesktopID(std::optional<std::string> value)
{
    storeOnChange(this, removingDesktopID_, std::move(value), &RemovalsState::removingDesktopIDChanged);
}

void RemovalsState::setProgress(std::optional<RemovalProgress> value)
{
    storeAlways(this, progress_, std::move(value), &RemovalsState::progressChanged);
}

void RemovalsState::setGeneration(quint64 value)
{
    storeOnChange(this, generation_, value, &RemovalsState::generationChanged);
}

quint64 RemovalsState::advanceGeneration()
{
    return advanceCounter(this, generation_, &RemovalsState::generationChanged);
}

void RemovalsState::setIsPreparing(bool value)
{
    storeOnChange(this, isPreparing_, value, &RemovalsState::isPreparingChanged);
}

void RemovalsState::clearLastOutcome()
{
    setLastOutcome(std::nullopt);
}

QVariant RemovalsState::qmlLastOutcome() const
{
    return optionalRecord<TrashOutcomeRecord>(lastOutcome_);
}

QVariant RemovalsState::qmlProgress() const
{
    return progress_ ? QVariant::fromValue(*progress_) : QVariant();
}

} // namespace corvalinth
