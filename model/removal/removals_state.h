#pragma once

#include "model/job_records.h"
#include "storage/trash/trash.h"

#include <QObject>
#include <QProperty>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <string>

namespace corvalinth::model {

class AppModel;
class RemovalRunner;

// The removals: the receipt of the last one, the running one's progress and
// the application it works on, whether a flow is still preparing, the
// generation its progress is applied under, and the runner that does them
// one at a time. Owned by the model; the model's flows fill it.
class RemovalsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppModel")

    Q_PROPERTY(QVariant lastOutcome READ qmlLastOutcome NOTIFY lastOutcomeChanged)
    Q_PROPERTY(QVariant progress READ qmlProgress NOTIFY progressChanged)

public:
    // A child of `model`; the runner reaches the model for the Trash flag
    // and the disk refresh.
    explicit RemovalsState(AppModel& model);
    ~RemovalsState() override;

    // The receipt of the last removal (or the refusal of one); none once
    // dismissed.
    const std::optional<Trash::Outcome>& lastOutcome() const { return lastOutcome_; }
    void setLastOutcome(std::optional<Trash::Outcome> value);
    // The desktop id of the application whose data or uninstall is running.
    const std::optional<std::string>& removingDesktopID() const { return removingDesktopID_; }
    void setRemovingDesktopID(std::optional<std::string> value);
    const std::optional<RemovalProgress>& progress() const { return progress_; }
    void setProgress(std::optional<RemovalProgress> value);
    quint64 generation() const { return generation_; }
    void setGeneration(quint64 value);
    // Grows the generation by one and returns it: progress of older runs is
    // dropped.
    quint64 advanceGeneration();
    // A flow's preparation (its file checks, the running programs) is on its
    // way on a worker; counts as removing.
    bool isPreparing() const { return isPreparing_; }
    void setIsPreparing(bool value);

    // A screen dismisses the receipt.
    Q_INVOKABLE void clearLastOutcome();

    // Runs the removals one at a time; its move-to-Trash sound is replaceable
    // (tests count it).
    RemovalRunner& runner() { return *runner_; }

    QVariant qmlLastOutcome() const;
    QVariant qmlProgress() const;

signals:
    void lastOutcomeChanged();
    void removingDesktopIDChanged();
    void progressChanged();
    void generationChanged();
    void isPreparingChanged();

private:
    Q_OBJECT_BINDABLE_PROPERTY(RemovalsState, std::optional<Trash::Outcome>, lastOutcome_,
                               &RemovalsState::lastOutcomeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(RemovalsState, std::optional<std::string>, removingDesktopID_,
                               &RemovalsState::removingDesktopIDChanged)
    Q_OBJECT_BINDABLE_PROPERTY(RemovalsState, std::optional<RemovalProgress>, progress_,
                               &RemovalsState::progressChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(RemovalsState, quint64, generation_, 0, &RemovalsState::generationChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(RemovalsState, bool, isPreparing_, false, &RemovalsState::isPreparingChanged)
    std::unique_ptr<RemovalRunner> runner_;
};

} // namespace corvalinth::model
