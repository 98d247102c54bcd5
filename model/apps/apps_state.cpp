/*
 * Holds the results of an application measurement beside the user's ticks, and keeps the byte
 * totals and licence lists derived from them. The constructor binds each derived value to what it
 * reads, so calling a setter is enough to bring the totals up to date. Questions about one
 * application are answered on demand from a single set of ticked paths shared by all applications.
 * Replacing a list does not clear its ticks.
 */
#include "model/apps/apps_state.h"

#include "model/job_records.h"
#include "model/property_store.h"
#include "model/removal/app_removal.h"

namespace corvalinth::model {

AppsState::AppsState(QObject* parent) : QObject(parent)
{
    // Properties read while a binding runs become its dependencies, and a change to one runs it
    // again. Calling setValue() on a derived property would remove its binding and freeze the
    // figure.
    safeSupportBytes_.setBinding([this]() -> qint64 { return safeAppSupportBytes(installed_.value()); });
    selectedLeftoverBytes_.setBinding([this]() -> qint64 {
        // The full name is needed: inside the class, the member selectedLeftoverBytes() hides the
        // free function.
        return corvalinth::model::selectedLeftoverBytes(leftovers_.value(), selectedLeftovers_.value(), true);
    });
    selectedUnclaimedBytes_.setBinding([this]() -> qint64 {
        return corvalinth::model::selectedLeftoverBytes(unclaimed_.value(), selectedUnclaimed_.value(), false);
    });
    selectedLeftoverLicences_.setBinding(
        [this] { return selectedLicences(leftovers_.value(), selectedLeftovers_.value(), true); });
    selectedUnclaimedLicences_.setBinding(
        [this] { return selectedLicences(unclaimed_.value(), selectedUnclaimed_.value(), false); });
}

void AppsState::setInstalled(std::vector<InstalledApp> value)
{
    storeAlways(installed_, std::move(value));
}

void AppsState::setLeftovers(std::vector<Leftover> value)
{
    storeAlways(leftovers_, std::move(value));
}

void AppsState::setUnclaimed(std::vector<Leftover> value)
{
    storeAlways(unclaimed_, std::move(value));
}

void AppsState::setSearchWasComplete(bool value)
{
    searchWasComplete_.setValue(value);
}

void AppsState::setIcons(std::map<std::string, std::string> value)
{
    icons_.setValue(std::move(value));
}

void AppsState::setState(ScanState value)
{
    state_.setValue(std::move(value));
}

void AppsState::setProgress(AppScanProgress value)
{
    progress_.setValue(std::move(value));
}

void AppsState::setSelectedLeftovers(std::set<std::string> value)
{
    selectedLeftovers_.setValue(std::move(value));
}

void AppsState::setSelectedUnclaimed(std::set<std::string> value)
{
    selectedUnclaimed_.setValue(std::move(value));
}

void AppsState::setSelectedSupportItems(std::set<std::string> value)
{
    selectedSupportItems_.setValue(std::move(value));
}

void AppsState::setGeneration(quint64 value)
{
    generation_.setValue(value);
}

quint64 AppsState::advanceGeneration()
{
    return advanceCounter(generation_);
}

void AppsState::setMeasuredOnce(bool value)
{
    measuredOnce_.setValue(value);
}

// The inventory is a plain member with no change signal, so bindings cannot follow it.
void AppsState::setInventory(std::shared_ptr<AppInventory> value)
{
    replaceEngine(inventory_, std::move(value));
}

// A linear search where the first match wins. The pointer leads into installed_, so it must not be
// kept across setInstalled().
const InstalledApp* AppsState::findApp(const std::string& desktopID) const
{
    for (const auto& app : installed_.value())
        if (app.desktopID == desktopID)
            return &app;
    return nullptr;
}

void AppsState::toggleSupportItem(const std::string& path)
{
    // Works on a copy so that the change lands as one store. erase() returns 0 when the path was
    // not ticked: with {a, b}, toggling b leaves {a}, and toggling it again gives {a, b}.
    auto selected = selectedSupportItems_.value();
    if (!selected.erase(path))
        selected.insert(path);
    setSelectedSupportItems(std::move(selected));
}

std::vector<SupportItem> AppsState::selectedSupportItems(const InstalledApp& app) const
{
    return corvalinth::model::selectedSupportItems(app, selectedSupportItems_.value());
}

qint64 AppsState::selectedSupportBytes(const InstalledApp& app) const
{
    return corvalinth::model::selectedSupportBytes(app, selectedSupportItems_.value());
}

bool AppsState::selectionIsAllSafe(const InstalledApp& app) const
{
    return corvalinth::model::selectionIsAllSafe(app, selectedSupportItems_.value());
}

AppScanProgressRecord AppsState::qmlProgress() const
{
    return AppScanProgressRecord(progress_.value());
}

} // namespace corvalinth::model
