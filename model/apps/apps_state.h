#pragma once

#include "cleanup/apps/app_inventory.h"
#include "cleanup/apps/app_records.h"
#include "model/job_records.h"
#include "model/scan_state.h"

#include <QObject>
#include <QProperty>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace corvalinth::model {

// The installed applications and what they left behind: the last
// measurement's lists, its state and progress, the ticked leftovers,
// unclaimed folders and support items, the generation its results are
// applied under and the running inventory. Owned by the model; the model's
// jobs fill it. Applications are named by their desktop id (two entries may
// run one program), support items and folders by their path's bytes.
class AppsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppModel")

    Q_PROPERTY(corvalinth::model::ScanState state READ state NOTIFY stateChanged)
    Q_PROPERTY(corvalinth::model::AppScanProgressRecord progress READ qmlProgress NOTIFY progressChanged)
    Q_PROPERTY(bool searchWasComplete READ searchWasComplete NOTIFY searchWasCompleteChanged)

public:
    explicit AppsState(QObject* parent = nullptr);

    const std::vector<InstalledApp>& installed() const { return installed_; }
    void setInstalled(std::vector<InstalledApp> value);
    const std::vector<Leftover>& leftovers() const { return leftovers_; }
    void setLeftovers(std::vector<Leftover> value);
    const std::vector<Leftover>& unclaimed() const { return unclaimed_; }
    void setUnclaimed(std::vector<Leftover> value);
    // Whether every place leftovers may hide in was searched (true before
    // the first measurement).
    bool searchWasComplete() const { return searchWasComplete_; }
    void setSearchWasComplete(bool value);
    // Icon names by desktop id.
    using IconNames = std::map<std::string, std::string>;
    const IconNames& icons() const { return icons_; }
    void setIcons(std::map<std::string, std::string> value);
    const ScanState& state() const { return state_; }
    void setState(ScanState value);
    const AppScanProgress& progress() const { return progress_; }
    void setProgress(AppScanProgress value);
    const std::set<std::string>& selectedLeftovers() const { return selectedLeftovers_; }
    void setSelectedLeftovers(std::set<std::string> value);
    const std::set<std::string>& selectedUnclaimed() const { return selectedUnclaimed_; }
    void setSelectedUnclaimed(std::set<std::string> value);
    const std::set<std::string>& selectedSupportItems() const { return selectedSupportItems_; }
    void setSelectedSupportItems(std::set<std::string> value);
    quint64 generation() const { return generation_; }
    void setGeneration(quint64 value);
    // Grows the generation by one and returns it: results of jobs started
    // under an older one are dropped.
    quint64 advanceGeneration();
    // Whether a measurement has ever finished.
    bool measuredOnce() const { return measuredOnce_; }
    void setMeasuredOnce(bool value);

    const InstalledApp* findApp(const std::string& desktopID) const;
    void toggleSupportItem(const std::string& path);
    // The ticked support items of one application, their bytes, and
    // whether all of them are safe to clear.
    std::vector<SupportItem> selectedSupportItems(const InstalledApp& app) const;
    qint64 selectedSupportBytes(const InstalledApp& app) const;
    bool selectionIsAllSafe(const InstalledApp& app) const;

    // Derived figures, bound to the lists and ticks they are made from.
    qint64 safeSupportBytes() const { return safeSupportBytes_; }
    qint64 selectedLeftoverBytes() const { return selectedLeftoverBytes_; }
    qint64 selectedUnclaimedBytes() const { return selectedUnclaimedBytes_; }
    const std::vector<std::string>& selectedLeftoverLicences() const { return selectedLeftoverLicences_; }
    const std::vector<std::string>& selectedUnclaimedLicences() const { return selectedUnclaimedLicences_; }

    corvalinth::model::AppScanProgressRecord qmlProgress() const;

signals:
    void installedChanged();
    void leftoversChanged();
    void unclaimedChanged();
    void searchWasCompleteChanged();
    void iconsChanged();
    void stateChanged();
    void progressChanged();
    void selectedLeftoversChanged();
    void selectedUnclaimedChanged();
    void selectedSupportItemsChanged();
    void generationChanged();
    void measuredOnceChanged();
    void safeSupportBytesChanged();
    void selectedLeftoverBytesChanged();
    void selectedUnclaimedBytesChanged();
    void selectedLeftoverLicencesChanged();
    void selectedUnclaimedLicencesChanged();

private:
    // The model's jobs start, stop and let go of the inventory.
    friend class AppModel;
    const std::shared_ptr<AppInventory>& inventory() const { return inventory_; }
    void setInventory(std::shared_ptr<AppInventory> value);

    Q_OBJECT_BINDABLE_PROPERTY(AppsState, std::vector<InstalledApp>, installed_, &AppsState::installedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppsState, std::vector<Leftover>, leftovers_, &AppsState::leftoversChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppsState, std::vector<Leftover>, unclaimed_, &AppsState::unclaimedChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppsState, bool, searchWasComplete_, true,
                                         &AppsState::searchWasCompleteChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppsState, IconNames, icons_, &AppsState::iconsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppsState, ScanState, state_, &AppsState::stateChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppsState, AppScanProgress, progress_, &AppsState::progressChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppsState, std::set<std::string>, selectedLeftovers_,
                               &AppsState::selectedLeftoversChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppsState, std::set<std::string>, selectedUnclaimed_,
                               &AppsState::selectedUnclaimedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppsState, std::set<std::string>, selectedSupportItems_,
                               &AppsState::selectedSupportItemsChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppsState, quint64, generation_, 0, &AppsState::generationChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(AppsState, bool, measuredOnce_, false, &AppsState::measuredOnceChanged)
    // Derived: bound to the values above.
    Q_OBJECT_BINDABLE_PROPERTY(AppsState, qint64, safeSupportBytes_, &AppsState::safeSupportBytesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppsState, qint64, selectedLeftoverBytes_, &AppsState::selectedLeftoverBytesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppsState, qint64, selectedUnclaimedBytes_, &AppsState::selectedUnclaimedBytesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppsState, std::vector<std::string>, selectedLeftoverLicences_,
                               &AppsState::selectedLeftoverLicencesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(AppsState, std::vector<std::string>, selectedUnclaimedLicences_,
                               &AppsState::selectedUnclaimedLicencesChanged)
    std::shared_ptr<AppInventory> inventory_;
};

} // namespace corvalinth::model
