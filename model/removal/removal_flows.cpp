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

namespace corvalinth::model {

// ---- Removals -------------------------------------------------------------------

// Whether any of `paths` is ticked: a flow with nothing ticked does nothing
// at all, without even a moment of being busy.
template <typename List, typename Key>
bool anyTicked(const List& items, const std::set<std::string>& ticked, Key key)
{
    // Looking up the listed items rather than testing `ticked` for emptiness leaves out stale
    // ticks: with items a and b and only c ticked, the answer is false.
    for (const auto& item : items)
        if (ticked.count(key(item)))
            return true;
    return false;
}

void AppModel::trashSelectedDuplicates()
{
    // Returning here keeps the runner from going busy for an empty selection. The runner tests for
    // a running removal again itself.
    if (isRemoving() || duplicates_->selected().empty())
        return;
    // The captures copy the groups and ticks while still on the GUI thread, so the worker never
    // reads the model's lists.
    removals_->runner().submit(
        [groups = duplicates_->groups(), selection = duplicates_->selected()] {
            return prepareDuplicateRemoval(groups, selection);
        },
        [this](const MovedPaths& moved) {
            // Runs on the GUI thread after the run, and only if something moved. The lists are
            // read again rather than captured, because they may have changed while the worker was
            // busy and older copies would overwrite that.
            auto groups = duplicates_->groups();
            auto selection = duplicates_->selected();
            pruneDuplicateGroups(groups, selection, moved);
            duplicates_->setGroups(std::move(groups));
            duplicates_->setSelected(std::move(selection));
        });
}

void AppModel::trashSelectedJunk()
{
    // A finding that is not removable is looked up under an empty string instead of its id, so its
    // own tick does not start a flow.
    auto id = [](const JunkFinding& f) { return f.removable ? f.id : std::string(); };
    const auto& results = junk_->results();
    const auto& ticked = junk_->selected();
    // Findings and candidates share one set of ticked ids, while node_modules folders are matched
    // by path in a set of their own. One match in any of the three lists is enough to go on.
    if (isRemoving()
        || !(anyTicked(results.findings, ticked, id) || anyTicked(results.candidates, ticked, id)
             || anyTicked(results.nodeModules, junk_->selectedNodeModules(),
                          [](const NodeModulesFinding& n) { return n.path; })))
        return;
    // `results` and `ticked` are references into the model, so the request takes copies before it
    // leaves the GUI thread. The provider of running programs is only handed over here and not
    // called.
    JunkRemovalRequest request{results, ticked, junk_->selectedNodeModules(), platform::homeFolder(),
                               runningApplications_};
    removals_->runner().submit([request = std::move(request)] { return prepareJunkRemoval(request); },
                               [this](const MovedPaths& moved) {
                                   // Pruning drops every tick, not just those of moved items, so
                                   // both tick sets are written back along with the results.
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
    // Ticks are paths here, and one whose leftover is no longer listed does not count.
    if (isRemoving()
        || !anyTicked(apps_->leftovers(), apps_->selectedLeftovers(), [](const Leftover& l) { return l.path; }))
        return;
    removals_->runner().submit(
        [items = apps_->leftovers(), selected = apps_->selectedLeftovers(), home = platform::homeFolder()] {
            return prepareLeftoverRemoval(items, selected, home, AppInventory::defaultResolver);
        },
        [this](const MovedPaths& moved) {
            // Leftovers and ticks are pruned together as fresh copies and then both stored, so no
            // tick stays behind for a row that moved.
            auto items = apps_->leftovers();
            auto selected = apps_->selectedLeftovers();
            pruneLeftovers(items, selected, moved);
            apps_->setLeftovers(std::move(items));
            apps_->setSelectedLeftovers(std::move(selected));
        });
}

void AppModel::trashSelectedUnclaimed()
{
    if (isRemoving()
        || !anyTicked(apps_->unclaimed(), apps_->selectedUnclaimed(), [](const Leftover& l) { return l.path; }))
        return;
    // Unclaimed items have the same type as leftovers and share their pruning, but they keep their
    // own list and ticks and are prepared without a resolver.
    removals_->runner().submit(
        [items = apps_->unclaimed(), selected = apps_->selectedUnclaimed(), home = platform::homeFolder()] {
            return prepareUnclaimedRemoval(items, selected, home);
        },
        [this](const MovedPaths& moved) {
            auto items = apps_->unclaimed();
            auto selected = apps_->selectedUnclaimed();
            pruneLeftovers(items, selected, moved);
            apps_->setUnclaimed(std::move(items));
            apps_->setSelectedUnclaimed(std::move(selected));
        });
}

void AppModel::clearSupportData(const InstalledApp& app)
{
    // The program's own entry is turned away here, before anything is prepared. The ticks are
    // asked for this one application, so ticks on other applications' data do not start a flow.
    if (isRemoving() || app.isSelf || apps_->selectedSupportItems(app).empty())
        return;
    // `app` is captured by value because the reference may point into the installed list, which
    // can be replaced while the worker runs. The full tick set goes along, with `app` telling the
    // preparation whose data is meant.
    removals_->runner().submit(
        [app, selected = apps_->selectedSupportItems(), home = platform::homeFolder(), running = runningApplications_] {
            return prepareSupportDataRemoval(app, selected, home, running);
        },
        [this, desktopID = app.desktopID](const MovedPaths& moved) {
            // Only the desktop id is kept for this step, so the pruning works on the application's
            // present entry in the list and not on the copy taken at the start.
            auto apps = apps_->installed();
            auto selected = apps_->selectedSupportItems();
            pruneSupportItems(apps, desktopID, selected, moved);
            apps_->setInstalled(std::move(apps));
            apps_->setSelectedSupportItems(std::move(selected));
        });
}

void AppModel::uninstall(const InstalledApp& app)
{
    // Unlike the other flows, this one needs no ticks, since the application itself is what is to
    // be removed.
    if (isRemoving())
        return;
    removals_->runner().submit(
        [app, home = platform::homeFolder(), entries = platform::joinPath(platform::dataHome(), "applications"),
         running = runningApplications_] { return prepareUninstall(app, home, entries, running); },
        [this, app](const MovedPaths& moved) {
            auto apps = apps_->installed();
            auto selected = apps_->selectedSupportItems();
            // Something moved, but that need not include the application itself, so the pruning
            // reports whether it is gone.
            const bool gone = pruneUninstalled(apps, app, selected, moved);
            // Stored before the early return, because ticked data may have moved even when the
            // application stays. In that case the edited copy of the installed list is dropped.
            apps_->setSelectedSupportItems(std::move(selected));
            if (!gone)
                return;
            apps_->setInstalled(std::move(apps));
            auto icons = apps_->icons();
            // Icons are kept by desktop id apart from the list, so the entry has to be erased
            // separately or it would outlive its application.
            icons.erase(app.desktopID);
            apps_->setIcons(std::move(icons));
        });
}

void AppModel::clearSupportData(const std::string& desktopID)
{
    // An id that is no longer installed does nothing. The found pointer is used at once, and the
    // overload copies the application before any work leaves this thread.
    if (const InstalledApp* app = apps_->findApp(desktopID))
        clearSupportData(*app);
}

void AppModel::uninstall(const std::string& desktopID)
{
    if (const InstalledApp* app = apps_->findApp(desktopID))
        uninstall(*app);
}

void AppModel::emptyTrash()
{
    // The runner has its own busy check, so a call during a removal has no effect.
    removals_->runner().emptyTrash();
}

// ---- Application selections --------------------------------------------------------

void AppModel::preselectSafeSupportItems(const InstalledApp& app)
{
    if (!settings_->preselectSafeJunk())
        return;
    // Adds to the ticks already there and never clears one; an item ticked before stays in the set
    // once. Storing once after the loop publishes the whole selection together.
    auto selected = apps_->selectedSupportItems();
    for (const auto& item : app.preselectedSupportItems())
        selected.insert(item.path);
    apps_->setSelectedSupportItems(std::move(selected));
}

void AppModel::preselectSafeSupportItems(const std::string& desktopID)
{
    if (const InstalledApp* app = apps_->findApp(desktopID))
        preselectSafeSupportItems(*app);
}

} // namespace corvalinth::model
