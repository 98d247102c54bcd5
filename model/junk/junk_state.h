#pragma once

#include "cleanup/junk/dev_junk_scanner.h"
#include "model/scan_state.h"

#include <QObject>
#include <QProperty>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <set>
#include <string>

namespace corvalinth::model {

// The developer caches and build folders: the last measurement's findings,
// its state and status line, the ticked findings and node_modules folders,
// the generation its results are applied under and the running scanner.
// Owned by the model; the model's jobs fill it.
class JunkState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppModel")

    Q_PROPERTY(corvalinth::model::ScanState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QString status READ qmlStatus NOTIFY statusChanged)

public:
    explicit JunkState(QObject* parent = nullptr);

    const DevJunkScanner::Results& results() const { return results_; }
    void setResults(DevJunkScanner::Results value);
    const ScanState& state() const { return state_; }
    void setState(ScanState value);
    // The folder or step the running measurement is at, as bytes.
    const std::string& status() const { return status_; }
    void setStatus(std::string value);
    // Ticked finding and candidate ids.
    const std::set<std::string>& selected() const { return selected_; }
    void setSelected(std::set<std::string> value);
    // Ticked node_modules folders, by their path's bytes.
    const std::set<std::string>& selectedNodeModules() const { return selectedNodeModules_; }
    void setSelectedNodeModules(std::set<std::string> value);
    quint64 generation() const { return generation_; }
    void setGeneration(quint64 value);
    // Grows the generation by one and returns it: results of jobs started
    // under an older one are dropped.
    quint64 advanceGeneration();
    // Whether a measurement has ever finished (its figures stay shown
    // while the next one runs).
    bool measuredOnce() const { return measuredOnce_; }
    void setMeasuredOnce(bool value);
    bool scanIsDeep() const { return scanIsDeep_; }
    void setScanIsDeep(bool value);

    // A quick pass may be followed by a deep one; nothing while one runs.
    bool canRescan() const { return canRescan_; }
    // The ticked caches and folders a removal would really move.
    qint64 selectedBytes() const { return selectedBytes_; }

    QString qmlStatus() const;

signals:
    void resultsChanged();
    void stateChanged();
    void statusChanged();
    void selectedChanged();
    void selectedNodeModulesChanged();
    void generationChanged();
    void measuredOnceChanged();
    void scanIsDeepChanged();
    void canRescanChanged();
    void selectedBytesChanged();

private:
    // The model's jobs start, stop and let go of the scanner.
    friend class AppModel;
    const std::shared_ptr<DevJunkScanner>& scanner() const { return scanner_; }
    void setScanner(std::shared_ptr<DevJunkScanner> value);

    Q_OBJECT_BINDABLE_PROPERTY(JunkState, DevJunkScanner::Results, results_, &JunkState::resultsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(JunkState, ScanState, state_, &JunkState::stateChanged)
    Q_OBJECT_BINDABLE_PROPERTY(JunkState, std::string, status_, &JunkState::statusChanged)
    Q_OBJECT_BINDABLE_PROPERTY(JunkState, std::set<std::string>, selected_, &JunkState::selectedChanged)
    Q_OBJECT_BINDABLE_PROPERTY(JunkState, std::set<std::string>, selectedNodeModules_,
                               &JunkState::selectedNodeModulesChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(JunkState, quint64, generation_, 0, &JunkState::generationChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(JunkState, bool, measuredOnce_, false, &JunkState::measuredOnceChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(JunkState, bool, scanIsDeep_, false, &JunkState::scanIsDeepChanged)
    // Derived: bound to the values above.
    Q_OBJECT_BINDABLE_PROPERTY(JunkState, bool, canRescan_, &JunkState::canRescanChanged)
    Q_OBJECT_BINDABLE_PROPERTY(JunkState, qint64, selectedBytes_, &JunkState::selectedBytesChanged)
    std::shared_ptr<DevJunkScanner> scanner_;
};

} // namespace corvalinth::model
