#include "model/apps/apps_state.h"

#include "model/job_records.h"
#include "model/property_store.h"
#include "model/removal/app_removal.h"

namespace corvalinth {

AppsState::AppsState(QObject* parent) : QObject(parent)
{
    connect(this, &AppsState::installedChanged, this, &AppsState::safeSupportBytesChanged);
    for (auto target : {&AppsState::selectedLeftoverBytesChanged, &AppsState::selectedLeftoverLicencesChanged})
        for (auto source : {&AppsState::leftoversChanged, &AppsState::selectedLeftoversChanged})
            connect(this, source, this, target);
    for (auto target : {&AppsState::selectedUnclaimedBytesChanged, &AppsState::selectedUnclaimedLicencesChanged})
        for (auto source : {&AppsState::unclaimedChanged, &AppsState::selectedUnclaimedChanged})
            connect(this, source, this, target);
}

void AppsState::setInstalled(std::vector<InstalledApp> value)
{
    storeAlways(this, installed_, std::move(value), &AppsState::installedChanged);
}

void AppsState::setLeftovers(std::vector<Leftover> value)
{
    storeAlways(this, leftovers_, std::move(value), &AppsState::leftoversChanged);
}

void AppsState::setUnclaimed(std::vector<Leftover> value)
{
    storeAlways(this, unclaimed_, std::move(value), &AppsState::unclaimedChanged);
}

void AppsState::setSearchWasComplete(bool value)
{
    storeOnChange(this, searchWasComplete_, value, &AppsState::searchWasCompleteChanged);
}

void AppsState::setIcons(std::map<std::string, std::string> value)
{
    storeOnChange(this, icons_, std::move(value), &AppsState::iconsChanged);
}

void AppsState::setState(ScanState value)
{
    storeOnChange(this, state_, std::move(value), &AppsState::stateChanged);
}

void AppsState::setProgress(AppScanProgress value)
{
    storeOnChange(this, progress_, std::move(value), &AppsState::progressChanged);
}

void AppsState::setSelectedLeftovers(std::set<std::string> value)
{
    storeOnChange(this, selectedLeftovers_, std::move(value), &AppsState::selectedLeftoversChanged);
}

void AppsState::setSelectedUnclaimed(std::set<std::string> value)
{
    storeOnChange(this, selectedUnclaimed_, std::move(value), &AppsState::selectedUnclaimedChanged);
}

void AppsState::setSelectedSupportItems(std::set<std::string> value)
{
    storeOnChange(this, selectedSupportItems_, std::move(value), &AppsState::selectedSupportItemsChanged);
}

void AppsState::setGeneration(quint64 value)
{
    storeOnChange(this, generation_, value, &AppsState::generationChanged);
}

quint64 AppsState::advanceGeneration()
{
    return advanceCounter(this, generation_, &AppsState::generationChanged);
}

void AppsState::setMeasuredOnce(bool value)
{
    storeOnChange(this, measuredOnce_, value, &AppsState::measuredOnceChanged);
}

void AppsState::setInventory(std::shared_ptr<AppInventory> value)
{
    replaceEngine(inventory_, std::move(value));
}

const InstalledApp* AppsState::findApp(const std::string& desktopID) const
{
    for (const auto& app : installed_)
        if (app.desktopID == desktopID)
            return &app;
    return nullptr;
}

void AppsState::toggleSupportItem(const std::string& path)
{
    auto selected = selectedSupportItems_;
    if (!selected.erase(path))
        selected.insert(path);
    setSelectedSupportItems(std::move(selected));
}

std::vector<SupportItem> AppsState::selectedSupportItems(const InstalledApp& app) const
{
    return corvalinth::selectedSupportItems(app, selectedSupportItems_);
}

qint64 AppsState::selectedSupportBytes(const InstalledApp& app) const
{
    return corvalinth::selectedSupportBytes(app, selectedSupportItems_);
}

bool AppsState::selectionIsAllSafe(const InstalledApp& app) const
{
    return corvalinth::selectionIsAllSafe(app, selectedSupportItems_);
}

qint64 AppsState::safeSupportBytes() const
{
    return safeAppSupportBytes(installed_);
}

qint64 AppsState::selectedLeftoverBytes() const
{
    return corvalinth::selectedLeftoverBytes(leftovers_, selectedLeftovers_, true);
}

qint64 AppsState::selectedUnclaimedBytes() const
{
    return corvalinth::selectedLeftoverBytes(unclaimed_, selectedUnclaimed_, false);
}

std::vector<std::string> AppsState::selectedLeftoverLicences() const
{
    return selectedLicences(leftovers_, selectedLeftovers_, true);
}

std::vector<std::string> AppsState::selectedUnclaimedLicences() const
{
    return selectedLicences(unclaimed_, selectedUnclaimed_, false);
}

AppScanProgressRecord AppsState::qmlProgress() const
{
    return AppScanProgressRecord(progress_);
}

} // namespace corvalinth
