/*
 * Serves one card's rows to QML as a Qt list model, working out each text and flag from the stored
 * finding or folder when a view asks for it. rows_ and checked_ run in parallel: setRows replaces
 * both and clears the ticks, and setTicks recomputes them from the selection sets. setTicks must
 * therefore follow every setRows, or selected items appear unticked. data answers the tick role
 * itself and hands the others to a helper chosen by the row's type.
 */
#include "screens/cleanup/junk/junk_rows_model.h"

#include "model/record_text.h"
#include "screens/cleanup/junk/junk_rules.h"

namespace corvalinth::screens::cleanup::junk {

namespace {

QVariant findingData(const JunkFinding& f, int role)
{
    using R = JunkRowsModel::Role;
    switch (role) {
    case R::KeyRole: return model::shownText(f.id);
    case R::TitleRole: return model::shownText(f.title);
    case R::ToolRole: return model::shownText(f.tool);
    case R::ToolSymbolRole: return model::shownText(junk::toolStyle(f.tool).symbol);
    case R::ToolTintRole: return model::shownText(junk::toolStyle(f.tool).tint);
    // A path need not be valid UTF-8, so its bytes go out unchanged; a trip through QString could
    // alter them and the path would no longer match the file.
    case R::PathRole: return QByteArray::fromStdString(f.path);
    case R::SizeRole: return static_cast<double>(f.size);
    case R::AgeTextRole: return model::shownText(f.ageText().value_or(""));
    case R::AgeAccentRole: return junk::ageIsAccent(f.daysSinceTouched);
    case R::ConsequenceRole: return model::shownText(f.consequence);
    case R::LicencePillRole: return !f.licences.empty();
    case R::EvidencePillRole:
        switch (f.evidence) {
        // A known location needs no remark, so its pill text is empty.
        case JunkEvidence::known: return QString();
        case JunkEvidence::conventional: return QStringLiteral("Standard cache location");
        case JunkEvidence::unverified: return QStringLiteral("Unverified");
        }
        return QString();
    case R::RemovableRole: return junk::isTickable(f);
    case R::NotRemovableReasonRole: return model::shownText(junk::whyNotTickable(f));
    case R::SharedNoteRole: return model::shownText(junk::sharedFilesNote(f.size, f.linkedOutside).value_or(""));
    case R::CheckNameRole: return model::shownText(junk::findingCheckName(f));
    // Only folders have a detail text and an idle state; findings answer with neutral values of
    // the same type.
    case R::DetailTextRole: return QString();
    case R::IdleRole: return false;
    }
    return {};
}

QVariant folderData(const NodeModulesFinding& n, int role)
{
    using R = JunkRowsModel::Role;
    switch (role) {
    case R::KeyRole: return model::shownText(n.path);
    case R::PathRole: return QByteArray::fromStdString(n.path);
    case R::TitleRole: return model::shownText(n.projectName);
    case R::SizeRole: return static_cast<double>(n.size);
    case R::RemovableRole: return junk::isTickable(n);
    case R::NotRemovableReasonRole: return model::shownText(junk::whyNotTickable(n));
    case R::SharedNoteRole: return model::shownText(junk::sharedFilesNote(n.size, n.linkedOutside).value_or(""));
    case R::CheckNameRole: return model::shownText(junk::nodeModulesCheckName(n));
    case R::DetailTextRole: return model::shownText(n.detailText());
    case R::IdleRole: return n.isIdle();
    // Folders have neither an age accent nor a licence pill, yet both roles must still yield a
    // bool.
    case R::AgeAccentRole:
    case R::LicencePillRole: return false;
    // Covers the roles that only findings fill, such as tool and consequence, so that a text
    // binding gets an empty string and not an undefined value.
    default: return QString();
    }
}

} // namespace

int JunkRowsModel::rowCount(const QModelIndex& parent) const
{
    // In a flat list a row has no children, so a valid parent must report 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant JunkRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // vector<bool> hands out a proxy object, not a bool, so the value is converted before it goes
    // into the QVariant.
    if (role == CheckedRole)
        return bool(checked_[static_cast<std::size_t>(index.row())]);
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    if (const auto* f = std::get_if<JunkFinding>(&row))
        return findingData(*f, role);
    return folderData(std::get<NodeModulesFinding>(row), role);
}

QHash<int, QByteArray> JunkRowsModel::roleNames() const
{
    return {
        {KeyRole, "key"},
        {TitleRole, "title"},
        {ToolRole, "tool"},
        {ToolSymbolRole, "toolSymbol"},
        {ToolTintRole, "toolTint"},
        {PathRole, "path"},
        {SizeRole, "size"},
        {AgeTextRole, "ageText"},
        {AgeAccentRole, "ageAccent"},
        {ConsequenceRole, "consequence"},
        {LicencePillRole, "licencePill"},
        {EvidencePillRole, "evidencePill"},
        {RemovableRole, "removable"},
        {NotRemovableReasonRole, "notRemovableReason"},
        {CheckedRole, "checked"},
        {CheckNameRole, "checkName"},
        {DetailTextRole, "detailText"},
        {IdleRole, "idle"},
        {SharedNoteRole, "sharedNote"},
    };
}

void JunkRowsModel::setRows(std::vector<Row> rows)
{
    // Both vectors must change between the begin and end calls: views read the model again as soon
    // as the reset ends, and rows_ and checked_ must have equal length by then.
    beginResetModel();
    rows_ = std::move(rows);
    checked_.assign(rows_.size(), false);
    endResetModel();
}

bool JunkRowsModel::tickOf(const Row& row, const std::set<std::string>& ids, const std::set<std::string>& paths) const
{
    // Being in the selection is not enough: an item that cannot be moved stays unticked even if
    // its id or path is in the set.
    if (const auto* f = std::get_if<JunkFinding>(&row))
        return junk::isTickable(*f) && ids.count(f->id) > 0;
    const auto& folder = std::get<NodeModulesFinding>(row);
    return junk::isTickable(folder) && paths.count(folder.path) > 0;
}

void JunkRowsModel::setTicks(const std::set<std::string>& findingIDs, const std::set<std::string>& nodeModulePaths)
{
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool tick = tickOf(rows_[i], findingIDs, nodeModulePaths);
        // Unchanged rows are skipped, so ticking one row of 200 sends one dataChanged and leaves
        // the other rows alone.
        if (tick == checked_[i])
            continue;
        // Stored before the signal goes out, because views may call data from within it.
        checked_[i] = tick;
        const QModelIndex at = index(static_cast<int>(i));
        emit dataChanged(at, at, {CheckedRole});
    }
}

bool JunkRowsModel::isChecked(int row) const
{
    // A row out of range counts as unticked, which also keeps the vector access within bounds.
    return row >= 0 && row < rowCount() && checked_[static_cast<std::size_t>(row)];
}

} // namespace corvalinth::screens::cleanup::junk
