/*
 * Keeps a list of filter chips in step with a new list through small row changes instead of a
 * model reset, so views can keep the items of chips that stay. setChips first removes, then
 * inserts or updates, and data and roleNames serve the result to QML.
 */
#include "screens/understand/search/search_chips_model.h"

#include <QString>

#include <algorithm>

namespace corvalinth::screens::understand::search {
namespace {

bool holds(const std::vector<SearchChip>& chips, ChipId id)
{
    return std::any_of(chips.begin(), chips.end(), [id](const SearchChip& c) { return c.id == id; });
}

} // namespace

int SearchChipsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : static_cast<int>(chips_.size());
}

QVariant SearchChipsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const SearchChip& chip = chips_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case ChipIdRole: return static_cast<int>(chip.id);
    case LabelRole: return QString::fromStdString(chip.label);
    case SymbolRole: return QString::fromStdString(chip.symbol);
    case IsOnRole: return chip.isOn;
    default: return {};
    }
}

QHash<int, QByteArray> SearchChipsModel::roleNames() const
{
    return {{ChipIdRole, "chipId"}, {LabelRole, "label"}, {SymbolRole, "symbol"}, {IsOnRole, "isOn"}};
}

void SearchChipsModel::setChips(std::vector<SearchChip> chips)
{
    // Runs from the last row up, so that erasing a row does not shift the ones still to be
    // checked.
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (holds(chips, chips_[static_cast<std::size_t>(row)].id))
            continue;
        beginRemoveRows({}, row, row);
        chips_.erase(chips_.begin() + row);
        endRemoveRows();
    }
    // The chips keep one order, so what stays is in the new order already.
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const int row = static_cast<int>(i);
        // After the removals a mismatch can only mean a new chip. Rows A, C against A, B, C insert
        // B at 1, and C then matches at 2.
        if (i >= chips_.size() || chips_[i].id != chips[i].id) {
            beginInsertRows({}, row, row);
            chips_.insert(chips_.begin() + row, chips[i]);
            endInsertRows();
            continue;
        }
        QList<int> changed;
        if (chips_[i].label != chips[i].label)
            changed << LabelRole;
        if (chips_[i].symbol != chips[i].symbol)
            changed << SymbolRole;
        if (chips_[i].isOn != chips[i].isOn)
            changed << IsOnRole;
        // Stored before the signal, since views read data() when they receive it.
        chips_[i] = chips[i];
        if (!changed.isEmpty())
            emit dataChanged(index(row), index(row), changed);
    }
}

} // namespace corvalinth::screens::understand::search
