#include "model/junk/junk_state.h"

#include "model/jobs/job_selections.h"
#include "model/property_store.h"
#include "model/record_text.h"

namespace corvalinth {

JunkState::JunkState(QObject* parent) : QObject(parent)
{
    for (auto source : {&JunkState::stateChanged, &JunkState::resultsChanged})
        connect(this, source, this, &JunkState::canRescanChanged);
    for (auto source :
         {&JunkState::resultsChanged, &JunkState::selectedChanged, &JunkState::selectedNodeModulesChanged})
        connect(this, source, this, &JunkState::selectedBytesChanged);
}

void JunkState::setResults(DevJunkScanner::Results value)
{
    storeAlways(this, results_, std::move(value), &JunkState::resultsChanged);
}

void JunkState::setState(ScanState value)
{
    storeOnChange(this, state_, std::move(value), &JunkState::stateChanged);
}

void JunkState::setStatus(std::string value)
{
    storeOnChange(this, status_, std::move(value), &JunkState::statusChanged);
}

void JunkState::setSelected(std::set<std::string> value)
{
    storeOnChange(this, selected_, std::move(value), &JunkState::selectedChanged);
}

void JunkState::setSelectedNodeModules(std::set<std::string> value)
{
    storeOnChange(this, selectedNodeModules_, std::move(value), &JunkState::selectedNodeModulesChanged);
}

void JunkState::setGeneration(quint64 value)
{
    storeOnChange(this, generation_, value, &JunkState::generationChanged);
}

quint64 JunkState::advanceGeneration()
{
    return advanceCounter(this, generation_, &JunkState::generationChanged);
}

void JunkState::setMeasuredOnce(bool value)
{
    storeOnChange(this, measuredOnce_, value, &JunkState::measuredOnceChanged);
}

void JunkState::setScanIsDeep(bool value)
{
    storeOnChange(this, scanIsDeep_, value, &JunkState::scanIsDeepChanged);
}

void JunkState::setScanner(std::shared_ptr<DevJunkScanner> value)
{
    replaceEngine(scanner_, std::move(value));
}

bool JunkState::canRescan() const
{
    return canRescanJunk(state_.isScanning(), state_.isDone(), results_);
}

qint64 JunkState::selectedBytes() const
{
    return selectedJunkBytes(results_, selected_, selectedNodeModules_);
}

QString JunkState::qmlStatus() const
{
    return shownText(status_);
}

} // namespace corvalinth
