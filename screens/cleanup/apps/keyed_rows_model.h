#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace corvalinth::screens::cleanup::apps {

// The rows of one list of the apps screen, each known by a stable key (an
// application's desktop id, a folder's path bytes). The screen state hands
// over the whole list whenever what it shows may have changed; the model
// then tells the view only what did: rows removed, moved or inserted, and
// one dataChanged per row whose values changed, naming those roles. So a
// tick, a hover or an opened row never rebuilds a row, and a row that goes
// is removed before anything can read it.
class KeyedRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    struct Row {
        QByteArray key;
        QVariantList values; // one per role name, in their order
    };

    // `roles`: the names of the values after "key", in order.
    explicit KeyedRowsModel(QList<QByteArray> roles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(rows_.size()); }
    // Rows with a key already given are left out.
    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }
    int indexOf(const QByteArray& key) const;
    // The value of a role by its name; invalid for no such row or role.
    QVariant value(const QByteArray& key, const QByteArray& role) const;
    int roleOf(const QByteArray& name) const;
    // Changes one value of one row (nothing for no such row or role).
    void setValue(const QByteArray& key, const QByteArray& role, const QVariant& value);

signals:
    void countChanged();

private:
    QList<QByteArray> roles_;
    std::vector<Row> rows_;
};

} // namespace corvalinth::screens::cleanup::apps
