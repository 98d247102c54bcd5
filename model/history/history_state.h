#pragma once

#include "model/node_ref.h"
#include "storage/history/arrival_report.h"
#include "storage/history/arrival_report_rollup.h"
#include "storage/history/growth.h"

#include <QDateTime>
#include <QObject>
#include <QProperty>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace corvalinth::model {

// What the history says about the tree on show: the folders that grew since
// an earlier scan, and the files that arrived lately (from this session's
// scan, or as saved with a restored one).
class HistoryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppModel")

    Q_PROPERTY(QString arrivalWindow READ qmlArrivalWindow WRITE qmlSetArrivalWindow NOTIFY arrivalWindowChanged)

public:
    // The tree whose folders the arrival rollup walks; null when none is loaded.
    using Tree = std::function<NodeRef()>;
    HistoryState(Tree tree, QObject* parent);

    const std::vector<GrowthEntry>& growth() const { return growth_; }
    void setGrowth(std::vector<GrowthEntry> value);
    // When the scan compared with was taken (invalid = nothing to compare with).
    const QDateTime& growthSince() const { return growthSince_; }
    void setGrowthSince(QDateTime value);
    bool growthCoverageDiffers() const { return growthCoverageDiffers_; }
    void setGrowthCoverageDiffers(bool value);

    // The live report of this session's scan; the one it replaces is let go
    // on a worker (it may hold a whole tree).
    const ArrivalReport& arrivals() const { return *arrivals_.value(); }
    void setArrivals(ArrivalReport value);
    const Arrivals& arrivalTotals() const { return arrivalTotals_; }
    void setArrivalTotals(Arrivals value);
    const std::vector<ArrivalRollup::Entry>& arrivalFolders() const { return arrivalFolders_; }
    void setArrivalFolders(std::vector<ArrivalRollup::Entry> value);
    // A different window gathers the arrival folders again.
    ArrivalWindow arrivalWindow() const { return arrivalWindow_; }
    void setArrivalWindow(ArrivalWindow value);
    // When the restored scan's arrivals were taken (invalid = a live scan).
    const QDateTime& arrivalsAsOf() const { return arrivalsAsOf_; }
    void setArrivalsAsOf(QDateTime value);
    const std::vector<ArrivalListing>& restoredArrivalFiles() const { return restoredArrivalFiles_; }
    void setRestoredArrivalFiles(std::vector<ArrivalListing> value);
    const ArrivalCutoffs& restoredArrivalCutoffs() const { return restoredArrivalCutoffs_; }
    void setRestoredArrivalCutoffs(ArrivalCutoffs value);

    // The largest recent files of the chosen window: from the live report
    // after a scan of this session, from the saved list after a restore.
    // Bound to each of its inputs.
    const std::vector<ArrivalListing>& arrivalFiles() const { return arrivalFiles_; }
    void refreshArrivalFolders();
    // Forgets everything: the tree it describes is gone.
    void clear();

    QString qmlArrivalWindow() const;
    void qmlSetArrivalWindow(const QString& v);

signals:
    void growthChanged();
    void growthSinceChanged();
    void growthCoverageDiffersChanged();
    void arrivalsChanged();
    void arrivalTotalsChanged();
    void arrivalFoldersChanged();
    void arrivalWindowChanged();
    void arrivalsAsOfChanged();
    void restoredArrivalFilesChanged();
    void restoredArrivalCutoffsChanged();
    void arrivalFilesChanged();

private:
    std::vector<ArrivalListing> gatherArrivalFiles() const;

    Tree tree_;
    Q_OBJECT_BINDABLE_PROPERTY(HistoryState, std::vector<GrowthEntry>, growth_, &HistoryState::growthChanged)
    Q_OBJECT_BINDABLE_PROPERTY(HistoryState, QDateTime, growthSince_, &HistoryState::growthSinceChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(HistoryState, bool, growthCoverageDiffers_, false,
                                         &HistoryState::growthCoverageDiffersChanged)
    // Shared, so that the report replaced can be let go on a worker.
    using SharedReport = std::shared_ptr<const ArrivalReport>;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(HistoryState, SharedReport, arrivals_, std::make_shared<const ArrivalReport>(),
                                         &HistoryState::arrivalsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(HistoryState, Arrivals, arrivalTotals_, &HistoryState::arrivalTotalsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(HistoryState, std::vector<ArrivalRollup::Entry>, arrivalFolders_,
                               &HistoryState::arrivalFoldersChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(HistoryState, ArrivalWindow, arrivalWindow_, ArrivalWindow::day,
                                         &HistoryState::arrivalWindowChanged)
    Q_OBJECT_BINDABLE_PROPERTY(HistoryState, QDateTime, arrivalsAsOf_, &HistoryState::arrivalsAsOfChanged)
    Q_OBJECT_BINDABLE_PROPERTY(HistoryState, std::vector<ArrivalListing>, restoredArrivalFiles_,
                               &HistoryState::restoredArrivalFilesChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(HistoryState, ArrivalCutoffs, restoredArrivalCutoffs_,
                                         ArrivalCutoffs::current(), &HistoryState::restoredArrivalCutoffsChanged)
    // Derived: bound to the arrival values above.
    Q_OBJECT_BINDABLE_PROPERTY(HistoryState, std::vector<ArrivalListing>, arrivalFiles_,
                               &HistoryState::arrivalFilesChanged)
};

} // namespace corvalinth::model
