#pragma once

#include "cleanup/duplicates/duplicate_finder.h"
#include "cleanup/duplicates/duplicate_group.h"
#include "model/scan_state.h"
#include "model/settings_store.h"

#include <QObject>
#include <QProperty>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace corvalinth::model {

class AppModel;

// The duplicate comparison: its groups, state, progress and the ticked
// copies, the generation its results are applied under and the running
// finder. Owned by the model; the model's jobs fill it.
class DuplicatesState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppModel")

    Q_PROPERTY(corvalinth::model::ScanState state READ state NOTIFY stateChanged)

public:
    explicit DuplicatesState(QObject* parent = nullptr);

    const std::vector<DuplicateGroup>& groups() const { return groups_; }
    void setGroups(std::vector<DuplicateGroup> value);
    const ScanState& state() const { return state_; }
    void setState(ScanState value);
    const DuplicateProgress& progress() const { return progress_; }
    void setProgress(DuplicateProgress value);
    // Paths of the ticked copies, as bytes.
    const std::set<std::string>& selected() const { return selected_; }
    void setSelected(std::set<std::string> value);
    // The smallest file size the comparison in hand took up (the default
    // floor before any ran). The result's texts name it: the setting may
    // have changed since, and counts only from the next comparison.
    qint64 minimumSize() const { return minimumSize_; }
    void setMinimumSize(qint64 value);
    quint64 generation() const { return generation_; }
    void setGeneration(quint64 value);
    // Grows the generation by one and returns it: results of jobs started
    // under an older one are dropped.
    quint64 advanceGeneration();

    // "Select All but Keepers": every copy but the keeper in groups without a risk.
    void selectSafe();
    // What the groups would free: every copy but one, and the part of it in
    // groups without a risk.
    qint64 reclaimableBytes() const { return reclaimableBytes_; }
    qint64 safeBytes() const { return safeBytes_; }

signals:
    void groupsChanged();
    void stateChanged();
    void progressChanged();
    void selectedChanged();
    void minimumSizeChanged();
    void generationChanged();
    void reclaimableBytesChanged();
    void safeBytesChanged();

private:
    // The model's jobs start, stop and let go of the finder.
    friend class AppModel;
    const std::shared_ptr<DuplicateFinder>& finder() const { return finder_; }
    void setFinder(std::shared_ptr<DuplicateFinder> value);

    Q_OBJECT_BINDABLE_PROPERTY(DuplicatesState, std::vector<DuplicateGroup>, groups_, &DuplicatesState::groupsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DuplicatesState, ScanState, state_, &DuplicatesState::stateChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DuplicatesState, DuplicateProgress, progress_, &DuplicatesState::progressChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DuplicatesState, std::set<std::string>, selected_, &DuplicatesState::selectedChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(DuplicatesState, qint64, minimumSize_,
                                         SettingsStore::kDefaultDuplicateMinimumSize,
                                         &DuplicatesState::minimumSizeChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(DuplicatesState, quint64, generation_, 0, &DuplicatesState::generationChanged)
    // Derived: bound to the groups.
    Q_OBJECT_BINDABLE_PROPERTY(DuplicatesState, qint64, reclaimableBytes_, &DuplicatesState::reclaimableBytesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(DuplicatesState, qint64, safeBytes_, &DuplicatesState::safeBytesChanged)
    std::shared_ptr<DuplicateFinder> finder_;
};

} // namespace corvalinth::model
