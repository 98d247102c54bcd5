#pragma once

#include "screens/cleanup/junk/junk_rows_model.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::screens::cleanup::junk {

// One card of the Developer Junk results: its header texts, stripe colour,
// whether it shows, and its rows.
class JunkCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by DevJunkScreenState")

    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString stripe READ stripe NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // "finding", "nodeModules" or "review": which row the card draws.
    Q_PROPERTY(QString rowKind READ rowKind CONSTANT)
    Q_PROPERTY(QAbstractListModel* rows READ rowsModel CONSTANT)

public:
    JunkCard(QString rowKind, QObject* parent);

    QString title() const { return title_; }
    QString detail() const { return detail_; }
    QString totalText() const { return totalText_; }
    QString stripe() const { return stripe_; }
    bool shown() const { return shown_; }
    QString rowKind() const { return rowKind_; }
    QAbstractListModel* rowsModel() { return &rows_; }
    JunkRowsModel& rows() { return rows_; }
    const JunkRowsModel& rows() const { return rows_; }

    void setHeader(QString title, QString detail, QString totalText, QString stripe);
    void setShown(bool shown);

    // Ticks or unticks the row's item in the model's selection.
    Q_INVOKABLE void toggle(int row);

signals:
    void changed();
    void toggleRequested(int row);

private:
    QString rowKind_;
    QString title_;
    QString detail_;
    QString totalText_;
    QString stripe_;
    bool shown_ = false;
    JunkRowsModel rows_;
};

} // namespace corvalinth::screens::cleanup::junk
