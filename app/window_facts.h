#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace corvalinth::model {
class AppModel;
class SystemMonitor;
} // namespace corvalinth::model

namespace corvalinth::app {

// Everything the window frame shows about the model in words and numbers:
// the pane titles, the subtitle, the sidebar's badges, disk card and Trash
// row, the rail's share and the toolbar's action. Recomputed whenever the model
// changes something they read; QML only binds to it.
class WindowFacts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QVariantList panes READ panes CONSTANT)
    Q_PROPERTY(QVariantList understandPanes READ understandPanes CONSTANT)
    Q_PROPERTY(QVariantList cleanUpPanes READ cleanUpPanes CONSTANT)
    Q_PROPERTY(QVariantList lenses READ lenses CONSTANT)

    // The pane has a signal of its own: a screen made when the pane changes
    // may touch the model, and that must not re-run what chose the screen.
    Q_PROPERTY(QString pane READ pane NOTIFY paneChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
    Q_PROPERTY(bool scanning READ scanning NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QVariantMap badges READ badges NOTIFY changed)

    Q_PROPERTY(bool lowOnSpace READ lowOnSpace NOTIFY changed)
    Q_PROPERTY(QString volumeTitle READ volumeTitle NOTIFY changed)
    Q_PROPERTY(QString freeText READ freeText NOTIFY changed)
    Q_PROPERTY(bool volumeKnown READ volumeKnown NOTIFY changed)
    Q_PROPERTY(double diskTotal READ diskTotal NOTIFY changed)
    Q_PROPERTY(double diskUsed READ diskUsed NOTIFY changed)
    Q_PROPERTY(double diskFreeable READ diskFreeable NOTIFY changed)
    Q_PROPERTY(double diskFree READ diskFree NOTIFY changed)
    Q_PROPERTY(double diskReserved READ diskReserved NOTIFY changed)
    Q_PROPERTY(int usedPercent READ usedPercent NOTIFY changed)
    Q_PROPERTY(QString usedText READ usedText NOTIFY changed)
    Q_PROPERTY(QString shareHelp READ shareHelp NOTIFY changed)
    Q_PROPERTY(QString scanningStatus READ scanningStatus NOTIFY changed)

    Q_PROPERTY(QString trashDetail READ trashDetail NOTIFY changed)
    Q_PROPERTY(QString trashHelp READ trashHelp NOTIFY changed)
    Q_PROPERTY(QString trashAccessibleName READ trashAccessibleName NOTIFY changed)
    Q_PROPERTY(bool trashFull READ trashFull NOTIFY changed)
    Q_PROPERTY(bool trashUnreadable READ trashUnreadable NOTIFY changed)

    Q_PROPERTY(QString actionKind READ actionKind NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
    Q_PROPERTY(QString actionSymbol READ actionSymbol NOTIFY changed)
    Q_PROPERTY(QString actionHelp READ actionHelp NOTIFY changed)
    Q_PROPERTY(bool actionEnabled READ actionEnabled NOTIFY changed)

public:
    static WindowFacts* create(QQmlEngine*, QJSEngine*);
    WindowFacts(model::AppModel& model, const model::SystemMonitor* monitor, QObject* parent = nullptr);

    // Each pane as {raw, title, symbol, help}, in the panes' own order, and
    // the sidebar's two sections.
    QVariantList panes() const;
    QVariantList understandPanes() const;
    QVariantList cleanUpPanes() const;
    // The storage map's ten lenses as {raw, label, symbol}, in their order.
    QVariantList lenses() const;
    // The pane's number (0 = overview) for a raw name, -1 for none.
    Q_INVOKABLE int paneValue(const QString& raw) const;
    Q_INVOKABLE QString paneRaw(int value) const;

    QString pane() const;
    QString title() const;
    QString symbol() const;
    bool scanning() const;
    QString subtitle() const;
    QVariantMap badges() const;

    bool lowOnSpace() const;
    QString volumeTitle() const;
    QString freeText() const;
    // Whether the volume's measurement has answered: until then its zeros
    // are no figures, and the bar has no part to draw or name.
    bool volumeKnown() const;
    double diskTotal() const;
    double diskUsed() const;
    double diskFreeable() const;
    double diskFree() const;
    double diskReserved() const;
    int usedPercent() const;
    QString usedText() const;
    QString shareHelp() const;
    QString scanningStatus() const;

    // The sidebar's Trash row.
    QString trashDetail() const;
    QString trashHelp() const;
    QString trashAccessibleName() const;
    bool trashFull() const;
    bool trashUnreadable() const;

    QString actionKind() const;
    QString actionLabel() const;
    QString actionSymbol() const;
    QString actionHelp() const;
    bool actionEnabled() const;
    // The scan menu's help for the stored choice of what "Measure" scans.
    Q_INVOKABLE QString scanMenuHelp(bool wholeDiskByDefault) const;

signals:
    void changed();
    void paneChanged();

private:
    model::AppModel& model_;
    const model::SystemMonitor* monitor_;
};

} // namespace corvalinth::app
