/*
 * Keeps the map screen's view state and signals QML when it changes. Setters return early on an
 * equal value, so a binding that writes back the same value raises no further signal. The list
 * rows are derived from the current folder and the lenses, and reach the views through a reset of
 * the row model. List hover travels separately, as a path, and touches at most the row left and
 * the row entered. The inspected node is worked out on each read from the pin, the hover and the
 * folder, which is why their setters share one signal.
 */
#include "screens/understand/map/map_screen_state.h"

#include "model/app_model.h"
#include "screens/understand/map/largest_files.h"
#include "screens/understand/map/map_painter.h"
#include "screens/understand/map/map_texts.h"
#include "storage/format/size_format.h"

#include <algorithm>
#include <utility>

namespace corvalinth::screens::understand::map {

namespace {
// Equal handles name the same node of the same tree.
bool same(const model::NodeRef& a, const model::NodeRef& b)
{
    return a.node() == b.node() && a.tree() == b.tree();
}
} // namespace

int MapListRowsModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: Qt asks for the children of a valid row too, and a row has none.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MapListRowsModel::data(const QModelIndex& index, int role) const
{
    // An index outside the current rows yields an invalid QVariant instead of reading past the
    // vector.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const model::NodeRef& node = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case NodeRole: return QVariant::fromValue(node);
    case RankRole: return index.row() + 1;
    case NameRole: return node.name();
    case PathRole: return node.path();
    case SizeRole: return static_cast<qint64>(node.size());
    case KindRole: return static_cast<int>(draw::displayKind(*node.node()));
    case HoveredRole: return !hovered_.isEmpty() && node.path() == hovered_;
    default: return {};
    }
}

QHash<int, QByteArray> MapListRowsModel::roleNames() const
{
    return {{NodeRole, "node"}, {RankRole, "rank"}, {NameRole, "name"},      {PathRole, "path"},
            {SizeRole, "size"}, {KindRole, "kind"}, {HoveredRole, "hovered"}};
}

void MapListRowsModel::setHovered(const QByteArray& path)
{
    if (path == hovered_)
        return;
    // The new path must be in place before either signal, because views may call data() from
    // inside dataChanged and the old row would still read as hovered.
    const QByteArray before = std::exchange(hovered_, path);
    hoverChanged(before);
    hoverChanged(hovered_);
}

void MapListRowsModel::hoverChanged(const QByteArray& path)
{
    if (path.isEmpty())
        return;
    // The path may be absent from the rows, for instance after a lens change; then no signal is
    // sent.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].path() == path) {
            const QModelIndex at = index(static_cast<int>(i));
            emit dataChanged(at, at, {HoveredRole});
            return;
        }
    }
}

void MapListRowsModel::setRows(std::vector<model::NodeRef> rows)
{
    // hovered_ is left alone by the reset, so a file that is still listed keeps its highlight at
    // its new rank.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

MapScreenState::MapScreenState(QObject* parent) : QObject(parent) {}

void MapScreenState::setCurrentFolder(const model::NodeRef& folder)
{
    if (same(folder, currentFolder_))
        return;
    // The first folder does not fill the list; that waits for a lens change, another folder or a
    // direct call to recomputeListRows(). A null folder handed in first equals the default,
    // returns above and does not count as the first.
    const bool initial = !folderSet_;
    folderSet_ = true;
    currentFolder_ = folder;
    emit currentFolderChanged();
    // The folder is the fallback of inspectedNode(), so its readers must be told too, even if a
    // pin currently hides the change.
    emit inspectedNodeChanged();
    if (!initial)
        recomputeListRows();
}

void MapScreenState::setLenses(const QStringList& lenses)
{
    if (lenses == lenses_)
        return;
    lenses_ = lenses;
    emit lensesChanged();
    recomputeListRows();
}

void MapScreenState::setPinned(const model::NodeRef& node)
{
    if (same(node, pinned_))
        return;
    pinned_ = node;
    emit inspectedNodeChanged();
}

void MapScreenState::setHovered(const model::NodeRef& node)
{
    if (same(node, hovered_))
        return;
    hovered_ = node;
    emit inspectedNodeChanged();
}

model::NodeRef MapScreenState::inspectedNode() const
{
    if (!pinned_.isNull())
        return pinned_;
    if (!hovered_.isNull())
        return hovered_;
    return currentFolder_;
}

void MapScreenState::setShowsList(bool list)
{
    if (list == showsList_)
        return;
    showsList_ = list;
    emit showsListChanged();
}

QString MapScreenState::headerHint() const
{
    return text::headerHint(showsList_);
}

void MapScreenState::recomputeListRows()
{
    MapFilterSet set;
    // A lens whose raw value matches no filter is skipped, and the others still apply.
    for (const QString& raw : lenses_)
        if (auto f = mapFilterFromRawValue(raw.toStdString()))
            set.insert(*f);
    std::vector<model::NodeRef> rows;
    // The ranking yields bare node pointers; sibling() turns each into a handle through the
    // current folder's own handle.
    for (const FileNode* file : mapListRows(currentFolder_.node(), set))
        rows.push_back(currentFolder_.sibling(file));
    // The rows go in before the signal, since listRowCount reads its value from the model.
    rows_.setRows(std::move(rows));
    emit listRowsChanged();
}

void MapScreenState::enterListRow(const QByteArray& path)
{
    if (path == listHovered_)
        return;
    listHovered_ = path;
    rows_.setHovered(listHovered_);
    emit listHoveredChanged();
}

void MapScreenState::leaveListRow(const QByteArray& path)
{
    // When the pointer moves from row A to row B, B's enter may come before A's leave. The late
    // leave then names A while B is hovered, and must not clear B.
    if (listHovered_ != path)
        return;
    listHovered_.clear();
    rows_.setHovered(listHovered_);
    emit listHoveredChanged();
}

double MapScreenState::inspectorWidth(double bodyWidth)
{
    // A body of 800 gives 240, raised to 272; 1000 gives 300; 1200 gives 360, cut to 324.
    return std::min(std::max(0.3 * bodyWidth, 272.0), 324.0);
}

QString MapScreenState::depthHelp(int depth)
{
    return text::depthHelp(depth);
}

QString MapScreenState::compactBytes(double bytes)
{
    return QString::fromStdString(formatBytesCompact(static_cast<std::int64_t>(bytes)));
}

QString MapScreenState::rootCrumbTitle(const QString& scanRootPath)
{
    const std::string name = lastPathComponent(scanRootPath.toStdString());
    // A path without a last component is shown whole.
    return QString::fromStdString(name.empty() ? scanRootPath.toStdString() : name);
}

QString MapScreenState::canvasLabel(const model::NodeRef& folder)
{
    return text::canvasLabel(folder.node());
}

void MapScreenState::openLargestChild(model::AppModel* model, const model::NodeRef& inspected,
                                      const model::NodeRef& child)
{
    if (!model || child.isNull())
        return;
    // An empty folder is treated like a file and selected, as opening it would show no tiles.
    if (child->isDirectory() && !child->children().empty()) {
        // The inspector may describe a folder that is only hovered or pinned. If the map shows A
        // and the click is on C inside B, the model drills into B and then C, so the level between
        // is not skipped.
        if (model->currentFolder().node() != inspected.node())
            model->drill(inspected);
        model->setSelectedNode(model::NodeRef());
        model->drill(child);
    } else {
        model->setSelectedNode(child);
    }
}

} // namespace corvalinth::screens::understand::map
