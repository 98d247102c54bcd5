/*
 * Presents the fixed sidebar rows to a QML view as a flat, read-only model. The rows are built
 * once, on first use, by joining two lists of raw pane names and turning each name into its index
 * in the pane table. A view asks for a row and a role, and the row's index leads to the texts in
 * that table.
 */
#include "app/sidebar_pane_list.h"

#include "app/pane_catalogue.h"

#include <string_view>
#include <vector>

namespace corvalinth::app {

namespace {

struct Row {
    int pane = 0;
    std::string_view section;
};

int paneNumber(std::string_view raw)
{
    // The index doubles as the pane's number. Each name in the two section lists must be found,
    // because data() indexes the table with the result unchecked.
    for (std::size_t i = 0; i < kPanes.size(); ++i)
        if (kPanes[i].raw == raw)
            return int(i);
    return -1;
}

const std::vector<Row>& rows()
{
    static const std::vector<Row> all = [] {
        std::vector<Row> list;
        for (std::string_view raw : kUnderstandPanes)
            list.push_back({paneNumber(raw), "Understand"});
        for (std::string_view raw : kCleanUpPanes)
            list.push_back({paneNumber(raw), "Clean up"});
        return list;
    }();
    return all;
}

QString text(std::string_view view)
{
    return QString::fromUtf8(view.data(), qsizetype(view.size()));
}

} // namespace

SidebarPaneList::SidebarPaneList(QObject* parent) : QAbstractListModel(parent) {}

int SidebarPaneList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows().size());
}

QVariant SidebarPaneList::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = rows()[std::size_t(index.row())];
    const PaneEntry& pane = kPanes[std::size_t(row.pane)];
    switch (role) {
    case RawRole: return text(pane.raw);
    case TitleRole:
    case Qt::DisplayRole: return text(pane.title);
    case SymbolRole: return text(pane.symbol);
    case ValueRole: return row.pane;
    case SectionRole: return text(row.section);
    default: return {};
    }
}

QHash<int, QByteArray> SidebarPaneList::roleNames() const
{
    return {
        {RawRole, "raw"}, {TitleRole, "title"}, {SymbolRole, "symbol"}, {ValueRole, "value"}, {SectionRole, "section"}};
}

int SidebarPaneList::rowOf(int pane) const
{
    // With panes 0 and 2 in the first section and 1 in the second, pane 1 stands in row 2.
    const auto& all = rows();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].pane == pane)
            return int(i);
    return -1;
}

QString SidebarPaneList::firstSection() const
{
    // front() needs at least one row.
    return text(rows().front().section);
}

} // namespace corvalinth::app
