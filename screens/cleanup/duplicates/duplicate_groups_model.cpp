/*
 * Serves groups of duplicate files to a view, one row per group, with the visible files nested
 * under FilesRole. setGroups replaces everything in a model reset and builds rowOfPath_, which
 * setSelected then uses to find the rows a tick touches. Ticks are stored by path and expansion by
 * group id, so both outlive a change of row numbers. Texts are worked out on each read, so a
 * change of state must be followed by dataChanged naming the roles that depend on it.
 */
#include "screens/cleanup/duplicates/duplicate_groups_model.h"

#include "model/record_text.h"
#include "screens/cleanup/duplicates/duplicate_rules.h"

#include <QVariantMap>

#include <algorithm>

namespace corvalinth::screens::cleanup::duplicates {

// dateFormat_ is computed from locale_, which works because the class declares locale_ first;
// members are built in that order.
DuplicateGroupsModel::DuplicateGroupsModel(QObject* parent)
    : QAbstractListModel(parent), dateFormat_(shortDateFormat(locale_))
{
}

int DuplicateGroupsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(groups_.size());
}

QVariant DuplicateGroupsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const DuplicateGroup& g = groups_[static_cast<std::size_t>(row)];
    const int count = static_cast<int>(g.files.size());
    switch (role) {
    case GroupIDRole: return model::shownText(g.id);
    case HeadlineRole: return model::shownText(copiesHeadline(count));
    case EachTextRole: return model::shownText(eachText(g.size));
    // A risk without a badge gives an empty text, not an invalid value; the explanation works the
    // same way.
    case BadgeRole: return model::shownText(badge(g.risk).value_or(""));
    case ExplanationRole: return model::shownText(explanation(g.risk).value_or(""));
    case SharedBlocksRole: return g.isAllClones();
    case ReclaimTextRole: return model::shownText(reclaimText(g));
    case ReclaimAccentRole: return g.risk == DuplicateRisk::none;
    case FileCountRole: return count;
    case ExpandedRole: return isExpanded(row);
    case MoreLabelRole: return model::shownText(showMoreLabel(count, isExpanded(row)).value_or(""));
    // The list is built anew on each read, so every dataChanged naming FilesRole can cost the view
    // a rebuild of that group's files.
    case FilesRole: return filesOf(row);
    }
    return {};
}

QHash<int, QByteArray> DuplicateGroupsModel::roleNames() const
{
    return {
        {GroupIDRole, "groupID"},         {HeadlineRole, "headline"},
        {EachTextRole, "eachText"},       {BadgeRole, "badge"},
        {ExplanationRole, "explanation"}, {SharedBlocksRole, "sharedBlocks"},
        {ReclaimTextRole, "reclaimText"}, {ReclaimAccentRole, "reclaimAccent"},
        {FileCountRole, "fileCount"},     {ExpandedRole, "expanded"},
        {MoreLabelRole, "moreLabel"},     {FilesRole, "files"},
    };
}

QVariantList DuplicateGroupsModel::filesOf(int row) const
{
    const DuplicateGroup& g = groups_[static_cast<std::size_t>(row)];
    // MoreLabelRole is worked out from the same file count and expansion, so the label and the
    // number of files shown change together.
    const int shown = visibleFileCount(static_cast<int>(g.files.size()), isExpanded(row));
    QVariantList out;
    out.reserve(shown);
    for (int i = 0; i < shown; ++i) {
        const DuplicateFile& f = g.files[static_cast<std::size_t>(i)];
        // The shown files are the first ones of the group, so index is also the position in
        // g.files. The path goes out as bytes because a Linux path need not be valid UTF-8 and
        // could be damaged as a QString.
        out.push_back(QVariantMap{
            {"index", i},
            {"name", model::shownText(f.name)},
            {"path", QByteArray::fromStdString(f.path)},
            {"dateText", model::shownText(dateText(f.modified, locale_, dateFormat_))},
            {"keeper", f.isKeeper},
            {"checked", selected_.count(f.path) > 0},
            {"checkName", model::shownText(checkName(f, g.risk, home_))},
            {"sharedNote", model::shownText(sharedDataNote(f).value_or(""))},
        });
    }
    return out;
}

void DuplicateGroupsModel::setGroups(std::vector<DuplicateGroup> groups, const std::set<std::string>& selected,
                                     std::string home)
{
    // The path map and expansion are rebuilt inside the reset too, so a view that reads again at
    // its end finds them matching the new groups.
    beginResetModel();
    groups_ = std::move(groups);
    selected_ = selected;
    home_ = std::move(home);
    rowOfPath_.clear();
    // emplace keeps an existing entry, so a path found in two groups maps to the first.
    for (std::size_t r = 0; r < groups_.size(); ++r)
        for (const auto& f : groups_[r].files)
            rowOfPath_.emplace(f.path, static_cast<int>(r));
    // An id of a group that no longer exists is dropped with its group.
    std::set<std::string> stillThere;
    for (const auto& g : groups_)
        if (expanded_.count(g.id))
            stillThere.insert(g.id);
    expanded_ = std::move(stillThere);
    endResetModel();
}

void DuplicateGroupsModel::setSelected(const std::set<std::string>& selected)
{
    std::vector<std::string> changed;
    // Must run before selected_ is replaced. It yields the paths in exactly one of the two sets,
    // ticked or unticked: from {a, b} to {b, c} it gives a and c. Both inputs must be sorted,
    // which std::set ensures.
    std::set_symmetric_difference(selected_.begin(), selected_.end(), selected.begin(), selected.end(),
                                  std::back_inserter(changed));
    selected_ = selected;
    if (changed.empty())
        return;
    // Starts as an empty span; last stays -1 when no changed path belongs to a group.
    int first = rowCount();
    int last = -1;
    std::vector<int> rows;
    for (const auto& path : changed) {
        const int r = rowOf(path);
        if (r < 0)
            continue;
        rows.push_back(r);
        first = std::min(first, r);
        last = std::max(last, r);
    }
    if (last < 0)
        return;
    // A few rows: each on its own; many: one signal over their span.
    if (rows.size() <= 8) {
        // rows has one entry per changed path, so the limit of 8 counts paths, not groups. Two
        // ticks in one group give the same row twice; sorting puts them side by side so that
        // unique can drop one.
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (int r : rows)
            emit dataChanged(index(r), index(r), {FilesRole});
    } else {
        // The span may include rows that did not change; they are announced as well.
        emit dataChanged(index(first), index(last), {FilesRole});
    }
}

bool DuplicateGroupsModel::isExpanded(int row) const
{
    // Checks the range itself, so a -1 from rowOf simply counts as not expanded.
    return row >= 0 && row < rowCount() && expanded_.count(groups_[static_cast<std::size_t>(row)].id) > 0;
}

void DuplicateGroupsModel::toggleExpanded(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const std::string& id = groups_[static_cast<std::size_t>(row)].id;
    // erase returns 0 when the id was not in the set, meaning the group was closed and now opens.
    // id refers into groups_, so erasing from expanded_ leaves it valid.
    if (!expanded_.erase(id))
        expanded_.insert(id);
    emit dataChanged(index(row), index(row), {ExpandedRole, MoreLabelRole, FilesRole});
}

int DuplicateGroupsModel::rowOf(const std::string& path) const
{
    const auto it = rowOfPath_.find(path);
    return it == rowOfPath_.end() ? -1 : it->second;
}

} // namespace corvalinth::screens::cleanup::duplicates
