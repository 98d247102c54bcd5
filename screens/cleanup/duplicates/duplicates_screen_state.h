/*
 * Declares the object the Duplicates pane binds to in QML. Its properties are sorted by notify
 * signal: results, progress, selection and receipt, with fixed texts and the group list marked
 * constant. QML reads a bound property again only when its signal is sent, so a getter that starts
 * to depend on new data also needs that data's change tied to its signal. The invokable methods
 * carry the user's actions, and the two private methods bring the stored group list and selection
 * values up to date.
 */
#pragma once

#include "screens/cleanup/duplicates/duplicate_groups_model.h"

#include "model/job_records.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::model {
// A declaration is enough here because the header only names the type inside QPointer; the source
// file includes the full class.
class AppModel;
}

namespace corvalinth::screens::cleanup::duplicates {

// The Duplicates pane's view state (expanded groups) and everything it
// shows of the model's comparison, as ready texts, flags and the group
// list. Ticks, the size floor and removals go to the model.
class DuplicatesScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool hasScan READ hasScan NOTIFY resultsChanged)
    Q_PROPERTY(QString introMessage READ introMessage NOTIFY resultsChanged)
    Q_PROPERTY(QVariantList floorChips READ floorChips NOTIFY resultsChanged)

    Q_PROPERTY(QString progressTitle READ progressTitle NOTIFY progressChanged)
    Q_PROPERTY(QVariant progressFraction READ progressFraction NOTIFY progressChanged)
    Q_PROPERTY(bool showsReadout READ showsReadout NOTIFY progressChanged)
    Q_PROPERTY(QString comparedText READ comparedText NOTIFY progressChanged)
    Q_PROPERTY(QString readText READ readText NOTIFY progressChanged)

    Q_PROPERTY(QString safeText READ safeText NOTIFY resultsChanged)
    Q_PROPERTY(QString headerLine READ headerLine NOTIFY resultsChanged)
    Q_PROPERTY(QString selectAllHelp READ selectAllHelp NOTIFY resultsChanged)
    Q_PROPERTY(int groupCount READ groupCount NOTIFY resultsChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY resultsChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY resultsChanged)
    Q_PROPERTY(QVariantList notices READ notices NOTIFY resultsChanged)
    Q_PROPERTY(QAbstractListModel* groups READ groupsModel CONSTANT)

    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(double selectedBytes READ selectedBytes NOTIFY selectionChanged)
    Q_PROPERTY(bool showsSelected READ showsSelected NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedLine READ selectedLine NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionNote READ selectionNote NOTIFY selectionChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString confirmMessage READ confirmMessage CONSTANT)

    Q_PROPERTY(bool showsReceipt READ showsReceipt NOTIFY receiptChanged)
    Q_PROPERTY(bool removing READ removing NOTIFY receiptChanged)
    // The running removal's progress, or an empty one.
    Q_PROPERTY(corvalinth::model::RemovalProgress removalProgress READ removalProgress NOTIFY receiptChanged)
    // The last outcome, or an empty one: always a value for the receipt to show.
    Q_PROPERTY(corvalinth::model::TrashOutcomeRecord receiptOutcome READ receiptOutcome NOTIFY receiptChanged)
    Q_PROPERTY(QStringList movedLines READ movedLines NOTIFY receiptChanged)

    // Fixed texts of the pane.
    Q_PROPERTY(QString reclaimHelp READ reclaimHelp CONSTANT)
    Q_PROPERTY(QString sharedBlocksPill READ sharedBlocksPill CONSTANT)
    Q_PROPERTY(QString sharedBlocksHelp READ sharedBlocksHelp CONSTANT)
    Q_PROPERTY(QString keeperHelp READ keeperHelp CONSTANT)

public:
    explicit DuplicatesScreenState(QObject* parent = nullptr);

    bool hasScan() const;
    QString introMessage() const;
    QVariantList floorChips() const;
    QString progressTitle() const;
    // Returned as a QVariant so that "not known yet" can be told apart from 0, which a plain
    // double could not do.
    QVariant progressFraction() const;
    bool showsReadout() const;
    QString comparedText() const;
    QString readText() const;
    QString safeText() const;
    QString headerLine() const;
    QString selectAllHelp() const;
    // Changes only when reloadGroups refills the list, and that method sends resultsChanged
    // afterwards.
    int groupCount() const { return groups_.rowCount(); }
    QString emptyTitle() const;
    QString emptyMessage() const;
    QVariantList notices() const;
    // Hands out the address of a member, so the list lives exactly as long as this object and
    // callers must not delete it. The property can be constant because the pointer stays the same
    // while the rows change.
    QAbstractListModel* groupsModel() { return &groups_; }
    const DuplicateGroupsModel& groups() const { return groups_; }
    int selectedCount() const;
    // A double because JavaScript numbers are doubles; whole bytes stay exact up to 2 to the power
    // of 53.
    double selectedBytes() const { return static_cast<double>(selectedBytes_); }
    // Depends on the bytes freed, not on the number of ticks: if the ticked copies would free
    // nothing, this is false although selectedCount is above zero.
    bool showsSelected() const { return selectedBytes_ >= 1; }
    QString selectedLine() const;
    QString selectionNote() const { return selectionNote_; }
    QString confirmTitle() const;
    QString confirmMessage() const;
    bool showsReceipt() const;
    bool removing() const;
    model::RemovalProgress removalProgress() const;
    model::TrashOutcomeRecord receiptOutcome() const;
    QStringList movedLines() const;
    QString reclaimHelp() const;
    QString sharedBlocksPill() const;
    QString sharedBlocksHelp() const;
    QString keeperHelp() const;

    // Takes the "bytes" value of a chip from floorChips and turns it back into an integer for the
    // setting.
    Q_INVOKABLE void chooseFloor(double bytes);
    Q_INVOKABLE void findDuplicates();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void scanHomeFolder();
    Q_INVOKABLE void selectAllButKeepers();
    // Both indexes start at 0, and the file index counts through all files of the group, not just
    // the rows visible in a collapsed card. Values out of range are ignored.
    Q_INVOKABLE void toggleFile(int groupRow, int fileIndex);
    Q_INVOKABLE void toggleExpanded(int groupRow);
    Q_INVOKABLE void deselect();
    Q_INVOKABLE void moveSelectionToTrash();
    Q_INVOKABLE void dismissReceipt();

signals:
    // Also sent after every progressChanged, so getters bound to it run often during a comparison
    // and should stay cheap.
    void resultsChanged();
    void progressChanged();
    void selectionChanged();
    void receiptChanged();

private:
    // Refills the list, then calls refreshSelection, so it covers a change of groups and of ticks
    // in one go.
    void reloadGroups();
    void refreshSelection();

    // Becomes null by itself when the model is destroyed, which is why the methods test it on each
    // use and not just in the constructor.
    QPointer<model::AppModel> model_;
    DuplicateGroupsModel groups_;
    // Bytes that moving the ticked copies would free, stored so that the getters need not walk the
    // groups on each read. Only refreshSelection writes it.
    std::int64_t selectedBytes_ = 0;
    QString selectionNote_;
};

} // namespace corvalinth::screens::cleanup::duplicates
