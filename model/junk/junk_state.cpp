/*
 * Keeps the developer-cache state in Qt bindable properties, which emit their change signals
 * themselves, so the setters emit nothing by hand. The constructor binds two derived values to the
 * state, results and ticks, and they follow whatever the setters store.
 */
#include "model/junk/junk_state.h"

#include "model/jobs/job_selections.h"
#include "model/property_store.h"
#include "model/record_text.h"

namespace corvalinth::model {

JunkState::JunkState(QObject* parent) : QObject(parent)
{
    // Each value() read inside a binding registers a dependency, so a change to one of them
    // re-evaluates it. Calling setValue on a derived property would remove its binding.
    canRescan_.setBinding(
        [this] { return canRescanJunk(state_.value().isScanning(), state_.value().isDone(), results_.value()); });
    selectedBytes_.setBinding([this]() -> qint64 {
        return selectedJunkBytes(results_.value(), selected_.value(), selectedNodeModules_.value());
    });
}

void JunkState::setResults(DevJunkScanner::Results value)
{
    storeAlways(results_, std::move(value));
}

void JunkState::setState(ScanState value)
{
    state_.setValue(std::move(value));
}

void JunkState::setStatus(std::string value)
{
    status_.setValue(std::move(value));
}

void JunkState::setSelected(std::set<std::string> value)
{
    selected_.setValue(std::move(value));
}

void JunkState::setSelectedNodeModules(std::set<std::string> value)
{
    selectedNodeModules_.setValue(std::move(value));
}

void JunkState::setGeneration(quint64 value)
{
    generation_.setValue(value);
}

quint64 JunkState::advanceGeneration()
{
    return advanceCounter(generation_);
}

void JunkState::setMeasuredOnce(bool value)
{
    measuredOnce_.setValue(value);
}

void JunkState::setScanIsDeep(bool value)
{
    scanIsDeep_.setValue(value);
}

void JunkState::setScanner(std::shared_ptr<DevJunkScanner> value)
{
    // scanner_ is a plain pointer rather than a bindable property, so swapping it emits no signal.
    replaceEngine(scanner_, std::move(value));
}

QString JunkState::qmlStatus() const
{
    return shownText(status_.value());
}

} // namespace corvalinth::model
