/*
 * Turns a full replacement list into the smallest set of row signals by matching rows on their
 * key. setRows works in passes: it drops repeated keys, removes rows whose key is gone, then walks
 * the new list and puts each row at its index. A row's values lie in the same order as roles_, and
 * a role number is a position plus a fixed offset, so data, roleNames, roleOf and setValue must
 * share that arithmetic.
 */
#include "keyed_rows_model.h"

#include <set>

namespace corvalinth::screens::cleanup::apps {

namespace {
// The key takes this role and the value at position n takes kKeyRole + 1 + n, so the first value
// is Qt::UserRole + 2.
constexpr int kKeyRole = Qt::UserRole + 1;
}

KeyedRowsModel::KeyedRowsModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles))
{
}

int KeyedRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant KeyedRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    if (role == kKeyRole)
        return row.key;
    const int at = role - kKeyRole - 1;
    // Built-in roles such as Qt::DisplayRole give a negative position, and a row may hold fewer
    // values than there are names; both read as an invalid QVariant.
    return at >= 0 && at < row.values.size() ? row.values[at] : QVariant();
}

QHash<int, QByteArray> KeyedRowsModel::roleNames() const
{
    QHash<int, QByteArray> names{{kKeyRole, "key"}};
    for (int i = 0; i < roles_.size(); ++i)
        names.insert(kKeyRole + 1 + i, roles_[i]);
    return names;
}

int KeyedRowsModel::indexOf(const QByteArray& key) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].key == key)
            return static_cast<int>(i);
    return -1;
}

int KeyedRowsModel::roleOf(const QByteArray& name) const
{
    if (name == "key")
        return kKeyRole;
    const int at = static_cast<int>(roles_.indexOf(name));
    return at < 0 ? -1 : kKeyRole + 1 + at;
}

QVariant KeyedRowsModel::value(const QByteArray& key, const QByteArray& role) const
{
    const int row = indexOf(key);
    const int r = roleOf(role);
    return row < 0 || r < 0 ? QVariant() : data(index(row), r);
}

void KeyedRowsModel::setValue(const QByteArray& key, const QByteArray& role, const QVariant& value)
{
    const int row = indexOf(key);
    const int r = roleOf(role);
    // Negative for an unknown role and also for "key" itself, where it is -1, so a row's key
    // cannot be changed here.
    const int at = r - kKeyRole - 1;
    if (row < 0 || at < 0)
        return;
    QVariantList& values = rows_[static_cast<std::size_t>(row)].values;
    if (at >= values.size() || values[at] == value)
        return;
    values[at] = value;
    emit dataChanged(index(row), index(row), {r});
}

void KeyedRowsModel::setRows(std::vector<Row> next)
{
    {
        // One row per key: the first wins.
        std::set<QByteArray> seen;
        std::erase_if(next, [&](const Row& r) { return !seen.insert(r.key).second; });
    }
    const int before = count();
    std::set<QByteArray> wanted;
    for (const auto& r : next)
        wanted.insert(r.key);
    // Going from the back keeps the indexes still to visit valid after an erase. Afterwards each
    // row left has its key in next.
    for (int i = count() - 1; i >= 0; --i) {
        if (wanted.count(rows_[static_cast<std::size_t>(i)].key))
            continue;
        beginRemoveRows({}, i, i);
        rows_.erase(rows_.begin() + i);
        endRemoveRows();
    }
    // Rows before i already match next, so the search starts at i. From A B C to C A D: B was
    // removed above, C moves from 1 to 0, A is already at 1, and D is inserted at 2.
    for (int i = 0; i < static_cast<int>(next.size()); ++i) {
        Row& incoming = next[static_cast<std::size_t>(i)];
        int found = -1;
        for (int j = i; j < count(); ++j)
            if (rows_[static_cast<std::size_t>(j)].key == incoming.key) {
                found = j;
                break;
            }
        if (found < 0) {
            beginInsertRows({}, i, i);
            rows_.insert(rows_.begin() + i, std::move(incoming));
            endInsertRows();
            continue;
        }
        if (found != i) {
            // found is greater than i here, so the row moves up and i is a valid destination for
            // Qt, which rejects a move onto the row's own place.
            beginMoveRows({}, found, found, {}, i);
            Row moved = std::move(rows_[static_cast<std::size_t>(found)]);
            rows_.erase(rows_.begin() + found);
            rows_.insert(rows_.begin() + i, std::move(moved));
            endMoveRows();
        }
        Row& current = rows_[static_cast<std::size_t>(i)];
        QList<int> changed;
        for (int v = 0; v < roles_.size(); ++v) {
            const QVariant was = v < current.values.size() ? current.values[v] : QVariant();
            const QVariant now = v < incoming.values.size() ? incoming.values[v] : QVariant();
            if (was != now)
                changed << kKeyRole + 1 + v;
        }
        if (changed.isEmpty())
            continue;
        current.values = std::move(incoming.values);
        emit dataChanged(index(i), index(i), changed);
    }
    // Moves, or as many removals as insertions, leave the count as it was and send no
    // countChanged.
    if (count() != before)
        emit countChanged();
}

} // namespace corvalinth::screens::cleanup::apps
