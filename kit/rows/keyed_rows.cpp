/*
 * Turns a full replacement list into single-row remove, move, insert and change signals of a Qt
 * list model. setRows first drops repeated keys from the given list, then removes rows whose key
 * is gone, then walks the wanted rows in order, so the rows before the current position are
 * already final.
 */
#include "keyed_rows.h"

#include <QSet>

namespace corvalinth::kit {

KeyedRows::KeyedRows(QString keyField, QObject* parent) : QAbstractListModel(parent), keyField_(std::move(keyField)) {}

QString KeyedRows::keyOf(const QVariant& row) const
{
    // A row without the key field gets the empty string as its key, so of several such rows only
    // the first is kept.
    return row.toMap().value(keyField_).toString();
}

int KeyedRows::indexOfKey(const QString& key, int from) const
{
    for (int i = from; i < count(); ++i)
        if (keyOf(rows_[i]) == key)
            return i;
    return -1;
}

void KeyedRows::setRows(const QVariantList& given)
{
    QVariantList wanted;
    QSet<QString> keys;
    for (const QVariant& row : given) {
        const QString key = keyOf(row);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        wanted.push_back(row);
    }
    const int before = count();

    // Rows whose key is gone leave first, from the end so indexes hold.
    for (int i = count() - 1; i >= 0; --i) {
        if (keys.contains(keyOf(rows_[i])))
            continue;
        beginRemoveRows({}, i, i);
        rows_.removeAt(i);
        endRemoveRows();
    }
    // Then each wanted row is brought to its place: kept, moved up or new.
    for (int i = 0; i < wanted.size(); ++i) {
        const QString key = keyOf(wanted[i]);
        if (i < count() && keyOf(rows_[i]) == key) {
            if (rows_[i] != wanted[i]) {
                rows_[i] = wanted[i];
                emit dataChanged(index(i), index(i), {RowRole});
            }
            continue;
        }
        // Slots before i are settled and slot i was just checked. Going from A, B, C to C, A: B is
        // removed, C moves from 1 to 0, and A then matches at 1.
        const int found = indexOfKey(key, i + 1);
        if (found >= 0) {
            // The found row lies below i, so this is a move upwards, where Qt's "insert before"
            // row and the final index are the same number.
            beginMoveRows({}, found, found, {}, i);
            rows_.move(found, i);
            endMoveRows();
            if (rows_[i] != wanted[i]) {
                rows_[i] = wanted[i];
                emit dataChanged(index(i), index(i), {RowRole});
            }
            continue;
        }
        beginInsertRows({}, i, i);
        rows_.insert(i, wanted[i]);
        endInsertRows();
    }
    // As many removals as insertions leave the count unchanged, and then no signal is sent.
    if (count() != before)
        emit countChanged();
}

int KeyedRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant KeyedRows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const QVariant& row = rows_[index.row()];
    if (role == RowRole)
        return row;
    if (role == KeyRole)
        return keyOf(row);
    return {};
}

QHash<int, QByteArray> KeyedRows::roleNames() const
{
    return {{RowRole, "row"}, {KeyRole, "key"}};
}

} // namespace corvalinth::kit
