// The search screen's filter chips as a list model keyed by chip: a click
// changes the one chip's row in place, so the chip under the keyboard focus
// stays the same item and keeps the focus.
#pragma once

#include "screens/understand/search/search_rules.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace corvalinth::screens::understand::search {

class SearchChipsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { ChipIdRole = Qt::UserRole + 1, LabelRole, SymbolRole, IsOnRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Chips gone are removed, new ones inserted at their place, and a chip
    // whose label, symbol or state changed gets one dataChanged.
    void setChips(std::vector<SearchChip> chips);
    const std::vector<SearchChip>& chips() const { return chips_; }

private:
    std::vector<SearchChip> chips_;
};

} // namespace corvalinth::screens::understand::search
