#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::kit {

// Rows for a list view, each a map with a stable key (its path, its id): when
// the rows are replaced, a row whose key stays is kept (changed in place, or
// moved), a row whose key is gone is removed and a new key is inserted, so a
// view keeps its delegates, their focus and hover, and can animate what
// leaves. Roles: `row` (the whole map) and `key`.
class KeyedRows : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen states")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { RowRole = Qt::UserRole + 1, KeyRole };

    // `keyField` names the map entry that identifies a row.
    explicit KeyedRows(QString keyField, QObject* parent = nullptr);

    // Replaces the rows with the fewest changes; rows with a key seen earlier
    // in the list are left out (a key names one row).
    void setRows(const QVariantList& rows);
    const QVariantList& rows() const { return rows_; }
    int count() const { return static_cast<int>(rows_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QString keyOf(const QVariant& row) const;
    int indexOfKey(const QString& key, int from) const;

    QString keyField_;
    QVariantList rows_;
};

} // namespace corvalinth::kit
