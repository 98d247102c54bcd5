// The model's removal flows and the selections of the apps screen. Every
// flow gathers what is ticked on the GUI thread, prepares on a worker (file
// checks, running programs), and then refuses, does nothing, or runs the
// moves through the removal runner.
#include "model/app_model.h"

#include "model/removal/app_removal.h"
#include "model/removal/duplicate_removal.h"
#include "model/removal/junk_removal.h"
#include "model/removal/removal_runner.h"
#include "platform/xdg_paths.h"

namespace corvalinth {

// ---- Removals -------------------------------------------------------------------

// Whether any of `paths` is ticked: a flow with nothing ticked does nothing
// at all, without even a moment of being busy.
template <typename List, typename Key>
bool anyTicked(const List& items, const std::set<std::string>& ticked, Key key)
{
    for (const auto& item : items)
        if (ticked.count(key(item)))
            return true;
    return false;
}

void AppModel::trashSelectedDuplicates()
{
    if (isRemoving() || duplicates_->selected().empty())
        return;
    removals_->submit([groups = duplicates_->groups(),
                       selection = duplicates_->selected()] { return prepareDuplicateRemoval(groups, selection); },
                      [this](const MovedPaths& moved) {
                          auto groups = duplicates_->groups();
                          auto selection = duplicates_->selected();
                          pruneDuplicateGroups(groups, selection, moved);
                          duplicates_->setGroups(std::move(groups));
                          duplicates_->setSelected(std::move(selection));
                      });
}

void AppModel::trashSelectedJunk()
{
    auto id = [](const JunkFinding& f) { return f.removable ? f.id : std::string(); };
    const auto& results = junk_->results();
    const auto& ticked = junk_->selected();
    if (isRemoving()
        || !(anyTicked(results.findings, ticked, id) || anyTicked(results.candidates, ticked, id)
             || anyTicked(results.nodeModules, junk_->selectedNodeModules(),
                          [](const NodeModulesFinding& n) { return n.path; })))
        return;
    JunkRemovalRequest request{results, ticked, junk_->selectedNodeModules(), platform::homeFolder(),
                               runningApplications_};
    removals_->submit([request = std::move(request)] { return prepareJunkRemoval(request); },
                      [this](const MovedPaths& moved) {
                          auto results = junk_->results();
                          auto ids = junk_->selected();
                          auto folders = junk_->selectedNodeModules();
                          pruneJunk(results, ids, folders, moved);
                          junk_->setResults(std::move(results));
                          junk_->setSelected(std::move(ids));
                          junk_->setSelectedNodeModules(std::move(folders));
                      });
}

void AppModel::trashSelectedLeftovers()
{
    if (isRemoving() || !anyTicked(leftovers_, selectedLeftovers_, [](const Leftover& l) { return l.path; }))
        return;
    removals_->submit(
        [items = leftovers_, selected = selectedLeftovers_, home = platform::homeFolder()] {
            return prepareLeftoverRemoval(items, selected, home, AppInventory::defaultResolver);
        },
        [this](const MovedPaths& moved) {
            auto items = leftovers_;
            auto selected = selectedLeftovers_;
            pruneLeftovers(items, selected, moved);
            setLeftovers(std::move(items));
            setSelectedLeftovers(std::move(selected));
        });
}

void AppModel::trashSelectedUnclaimed()
{
    if (isRemoving() || !anyTicked(unclaimed_, selectedUnclaimed_, [](const Leftover& l) { return l.path; }))
        return;
    removals_->submit([items = unclaimed_, selected = selectedUnclaimed_,
                       home = platform::homeFolder()] { return prepareUnclaimedRemoval(items, selected, home); },
                      [this](const MovedPaths& moved) {
                          auto items = unclaimed_;
                          auto selected = selectedUnclaimed_;
                          pruneLeftovers(items, selected, moved);
                          setUnclaimed(std::move(items));
                          setSelectedUnclaimed(std::move(selected));
                      });
}

void AppModel::clearSupportData(const InstalledApp& app)
{
    if (isRemoving() || app.isSelf || corvalinth::selectedSupportItems(app, selectedSupportItems_).empty())
        return;
    removals_->submit(
        [app, selected = selectedSupportItems_, home = platform::homeFolder(), running = runningApplications_] {
            return prepareSupportDataRemoval(app, selected, home, running);
        },
        [this, desktopID = app.desktopID](const MovedPaths& moved) {
            auto apps = apps_;
            auto selected = selectedSupportItems_;
            pruneSupportItems(apps, desktopID, selected, moved);
            setApps(std::move(apps));
            setSelectedSupportItems(std::move(selected));
        });
}

void AppModel::uninstall(const InstalledApp& app)
{
    if (isRemoving())
        return;
    removals_->submit([app, home = platform::homeFolder(),
                       entries = platform::joinPath(platform::dataHome(), "applications"),
                       running = runningApplications_] { return prepareUninstall(app, home, entries, running); },
                      [this, app](const MovedPaths& moved) {
                          auto apps = apps_;
                          auto selected = selectedSupportItems_;
                          const bool gone = pruneUninstalled(apps, app, selected, moved);
                          setSelectedSupportItems(std::move(selected));
                          if (!gone)
                              return;
                          setApps(std::move(apps));
                          auto icons = appIcons_;
                          icons.erase(app.desktopID);
                          setAppIcons(std::move(icons));
                      });
}

void AppModel::clearSupportData(const std::string& desktopID)
{
    if (const InstalledApp* app = findApp(desktopID))
        clearSupportData(*app);
}

void AppModel::uninstall(const std::string& desktopID)
{
    if (const InstalledApp* app = findApp(desktopID))
        uninstall(*app);
}

void AppModel::emptyTrash()
{
    removals_->emptyTrash();
}

void AppModel::setRemovalIsPreparing(bool value)
{
    storeOnChange(removalIsPreparing_, value, &AppModel::removalIsPreparingChanged);
}

// ---- Application selections --------------------------------------------------------

const InstalledApp* AppModel::findApp(const std::string& desktopID) const
{
    for (const auto& app : apps_)
        if (app.desktopID == desktopID)
            return &app;
    return nullptr;
}

qint64 AppModel::safeAppSupportBytes() const
{
    return corvalinth::safeAppSupportBytes(apps_);
}

void AppModel::preselectSafeSupportItems(const InstalledApp& app)
{
    if (!settings_->preselectSafeJunk())
        return;
    auto selected = selectedSupportItems_;
    for (const auto& item : app.preselectedSupportItems())
        selected.insert(item.path);
    setSelectedSupportItems(std::move(selected));
}

void AppModel::toggleSupportItem(const std::string& path)
{
    auto selected = selectedSupportItems_;
    if (!selected.erase(path))
        selected.insert(path);
    setSelectedSupportItems(std::move(selected));
}

std::vector<SupportItem> AppModel::selectedSupportItems(const InstalledApp& app) const
{
    return corvalinth::selectedSupportItems(app, selectedSupportItems_);
}

qint64 AppModel::selectedSupportBytes(const InstalledApp& app) const
{
    return corvalinth::selectedSupportBytes(app, selectedSupportItems_);
}

bool AppModel::selectionIsAllSafe(const InstalledApp& app) const
{
    return corvalinth::selectionIsAllSafe(app, selectedSupportItems_);
}

std::vector<std::string> AppModel::selectedLeftoverLicences() const
{
    return selectedLicences(leftovers_, selectedLeftovers_, true);
}

std::vector<std::string> AppModel::selectedUnclaimedLicences() const
{
    return selectedLicences(unclaimed_, selectedUnclaimed_, false);
}

qint64 AppModel::selectedLeftoverBytes() const
{
    return corvalinth::selectedLeftoverBytes(leftovers_, selectedLeftovers_, true);
}
qint64 AppModel::selectedUnclaimedBytes() const
{
    return corvalinth::selectedLeftoverBytes(unclaimed_, selectedUnclaimed_, false);
}

QStringList AppModel::qmlSelectedLeftoverLicences() const
{
    return shownTexts(selectedLeftoverLicences());
}
QStringList AppModel::qmlSelectedUnclaimedLicences() const
{
    return shownTexts(selectedUnclaimedLicences());
}

void AppModel::preselectSafeSupportItems(const std::string& desktopID)
{
    if (const InstalledApp* app = findApp(desktopID))
        preselectSafeSupportItems(*app);
}

// ---- Derived values and their inputs ------------------------------------------------------

void AppModel::wireCleanupSignals()
{
    auto wire = [this](std::initializer_list<void (AppModel::*)()> sources, void (AppModel::*target)()) {
        for (auto source : sources)
            connect(this, source, this, target);
    };
    const DuplicatesState* duplicates = duplicates_;
    const JunkState* junk = junk_;
    connect(junk, &JunkState::stateChanged, this, &AppModel::isMeasuringAnythingChanged);
    wire({&AppModel::appsStateChanged}, &AppModel::isMeasuringAnythingChanged);
    connect(duplicates, &DuplicatesState::stateChanged, this, &AppModel::isMeasuringAnythingChanged);
    wire({&AppModel::rootChanged}, &AppModel::canFindDuplicatesChanged);
    connect(duplicates, &DuplicatesState::stateChanged, this, &AppModel::canFindDuplicatesChanged);
    wire({&AppModel::appsChanged}, &AppModel::safeAppSupportBytesChanged);
    for (auto target : {&AppModel::selectedLeftoverBytesChanged, &AppModel::selectedLeftoverLicencesChanged})
        wire({&AppModel::leftoversChanged, &AppModel::selectedLeftoversChanged}, target);
    for (auto target : {&AppModel::selectedUnclaimedBytesChanged, &AppModel::selectedUnclaimedLicencesChanged})
        wire({&AppModel::unclaimedChanged, &AppModel::selectedUnclaimedChanged}, target);
    for (auto source : {&JunkState::resultsChanged, &JunkState::stateChanged, &JunkState::measuredOnceChanged})
        connect(junk, source, this, &AppModel::reclaimableChanged);
    wire({&AppModel::leftoversChanged, &AppModel::appsStateChanged, &AppModel::appsMeasuredOnceChanged,
          &AppModel::trashChanged},
         &AppModel::reclaimableChanged);
    for (auto source : {&DuplicatesState::groupsChanged, &DuplicatesState::stateChanged})
        connect(duplicates, source, this, &AppModel::reclaimableChanged);
    wire({&AppModel::reclaimableChanged, &AppModel::diskChanged}, &AppModel::diskBandsChanged);
}

} // namespace corvalinth
