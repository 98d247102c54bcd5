#pragma once

#include "screens/cleanup/junk/junk_card.h"
#include "screens/cleanup/junk/junk_rules.h"

#include "kit/rows/keyed_rows.h"
#include "model/job_records.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::model {
class AppModel;
}

namespace corvalinth::screens::cleanup::junk {

// The Developer Junk pane's view state (the tier filter) and everything it
// shows of the model's developer-cache results, as ready texts, flags and
// card models. Ticks and removals go to the model.
class DevJunkScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // -1: every tier; else the tier's raw value (0 safe, 1 caution, 2 review).
    Q_PROPERTY(int tierFilter READ tierFilter WRITE setTierFilter NOTIFY tierFilterChanged)
    // The legend's chips, changed in place so a focused chip keeps its focus.
    Q_PROPERTY(corvalinth::kit::KeyedRows* legendRows READ legendRows CONSTANT)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY shownChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY shownChanged)
    Q_PROPERTY(bool nothingFound READ nothingFound NOTIFY shownChanged)
    Q_PROPERTY(QString nothingFoundMessage READ nothingFoundMessage NOTIFY shownChanged)
    Q_PROPERTY(bool showsIncompleteNotice READ showsIncompleteNotice NOTIFY shownChanged)
    Q_PROPERTY(QString incompleteNotice READ incompleteNotice CONSTANT)
    Q_PROPERTY(corvalinth::screens::cleanup::junk::JunkCard* safeCard READ safeCard CONSTANT)
    Q_PROPERTY(corvalinth::screens::cleanup::junk::JunkCard* cautionCard READ cautionCard CONSTANT)
    Q_PROPERTY(corvalinth::screens::cleanup::junk::JunkCard* reviewCard READ reviewCard CONSTANT)
    Q_PROPERTY(corvalinth::screens::cleanup::junk::JunkCard* nodeModulesCard READ nodeModulesCard CONSTANT)
    Q_PROPERTY(corvalinth::screens::cleanup::junk::JunkCard* candidatesCard READ candidatesCard CONSTANT)
    Q_PROPERTY(corvalinth::screens::cleanup::junk::JunkCard* worthALookCard READ worthALookCard CONSTANT)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY shownChanged)
    Q_PROPERTY(double selectedBytes READ selectedBytes NOTIFY shownChanged)
    Q_PROPERTY(QString licenceNote READ licenceNote NOTIFY shownChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY shownChanged)
    Q_PROPERTY(QString confirmMessage READ confirmMessage CONSTANT)
    Q_PROPERTY(bool showsReceipt READ showsReceipt NOTIFY shownChanged)
    Q_PROPERTY(bool removing READ removing NOTIFY shownChanged)
    // The running removal's progress, or an empty one.
    Q_PROPERTY(corvalinth::model::RemovalProgress removalProgress READ removalProgress NOTIFY shownChanged)
    // The last outcome, or an empty one: always a value for the receipt to show.
    Q_PROPERTY(corvalinth::model::TrashOutcomeRecord receiptOutcome READ receiptOutcome NOTIFY shownChanged)
    Q_PROPERTY(QStringList movedLines READ movedLines NOTIFY shownChanged)
    Q_PROPERTY(QString idleTitle READ idleTitle CONSTANT)
    Q_PROPERTY(QString idleMessage READ idleMessage CONSTANT)

public:
    explicit DevJunkScreenState(QObject* parent = nullptr);

    int tierFilter() const { return filter_ ? static_cast<int>(*filter_) : -1; }
    void setTierFilter(int tier);
    QVariantList legend() const;
    kit::KeyedRows* legendRows() { return &legendRows_; }
    QString selectedText() const;
    QString totalText() const;
    bool nothingFound() const;
    QString nothingFoundMessage() const;
    bool showsIncompleteNotice() const;
    QString incompleteNotice() const { return QString::fromUtf8(kIncompleteSearchNotice); }
    JunkCard* safeCard() { return &safe_; }
    JunkCard* cautionCard() { return &caution_; }
    JunkCard* reviewCard() { return &review_; }
    JunkCard* nodeModulesCard() { return &nodeModules_; }
    JunkCard* candidatesCard() { return &candidates_; }
    JunkCard* worthALookCard() { return &worthALook_; }
    int selectedCount() const;
    double selectedBytes() const;
    QString licenceNote() const;
    QString confirmTitle() const;
    QString confirmMessage() const { return QString::fromUtf8(kConfirmMessage); }
    bool showsReceipt() const;
    bool removing() const;
    model::RemovalProgress removalProgress() const;
    model::TrashOutcomeRecord receiptOutcome() const;
    // What the last removal moved, by name where this screen knew it.
    QStringList movedLines() const;
    QString idleTitle() const { return QString::fromUtf8(kIdleTitle); }
    QString idleMessage() const { return QString::fromUtf8(kIdleMessage); }

    // A legend chip was clicked.
    Q_INVOKABLE void toggleFilter(int tier);
    Q_INVOKABLE void deselect();
    Q_INVOKABLE void moveSelectionToTrash();
    Q_INVOKABLE void dismissReceipt();
    Q_INVOKABLE void startMeasuring();
    Q_INVOKABLE void stopMeasuring();

signals:
    void tierFilterChanged();
    void shownChanged();

private:
    void rebuildRows();
    void refreshTicks();
    void refreshCards();
    void toggleRow(JunkCard& card, int row);

    QPointer<model::AppModel> model_;
    TierFilter filter_;
    std::map<std::string, std::string> names_; // every item shown, by path, for the receipt
    JunkCard safe_{QStringLiteral("finding"), this};
    JunkCard caution_{QStringLiteral("finding"), this};
    JunkCard review_{QStringLiteral("finding"), this};
    JunkCard nodeModules_{QStringLiteral("nodeModules"), this};
    JunkCard candidates_{QStringLiteral("finding"), this};
    JunkCard worthALook_{QStringLiteral("review"), this};
    kit::KeyedRows legendRows_{QStringLiteral("tier"), this};
};

} // namespace corvalinth::screens::cleanup::junk
