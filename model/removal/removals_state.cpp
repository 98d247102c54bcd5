/*
 * Keeps the state of removals in bindable properties, which the runner writes as a run is
 * prepared, started, reported and finished.
 */
#include "model/removal/removals_state.h"

#include "model/app_model.h"
#include "model/list_conversion.h"
#include "model/property_store.h"
#include "model/removal/removal_runner.h"

namespace corvalinth::model {

RemovalsState::RemovalsState(AppModel& model) : QObject(&model), runner_(std::make_unique<RemovalRunner>(model)) {}

// Defined here, where RemovalRunner is a complete type, because the header only declares it and
// the unique_ptr needs the full type to delete it.
RemovalsState::~RemovalsState() = default;

void RemovalsState::setLastOutcome(std::optional<Trash::Outcome> value)
{
    storeAlways(lastOutcome_, std::move(value));
}

void RemovalsState::setRemovingDesktopID(std::optional<std::string> value)
{
    // A bindable property ignores a value equal to its present one, so the change signal fires
    // only on a real change.
    removingDesktopID_.setValue(std::move(value));
}

void RemovalsState::setProgress(std::optional<RemovalProgress> value)
{
    storeAlways(progress_, std::move(value));
}

void RemovalsState::setGeneration(quint64 value)
{
    generation_.setValue(value);
}

quint64 RemovalsState::advanceGeneration()
{
    return advanceCounter(generation_);
}

void RemovalsState::setIsPreparing(bool value)
{
    isPreparing_.setValue(value);
}

void RemovalsState::clearLastOutcome()
{
    setLastOutcome(std::nullopt);
}

QVariant RemovalsState::qmlLastOutcome() const
{
    return optionalRecord<TrashOutcomeRecord>(lastOutcome_.value());
}

QVariant RemovalsState::qmlProgress() const
{
    // With no run in progress QML gets an invalid QVariant, which it reads as undefined.
    return progress_.value() ? QVariant::fromValue(*progress_.value()) : QVariant();
}

} // namespace corvalinth::model
