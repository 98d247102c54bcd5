#pragma once

#include "model/app_model.h"
#include "model/node_ref.h"

#include <QAbstractListModel>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace corvalinth::screens::understand::map {

// The ranked files of the map's list mode, one row per file. A row's path
// role is its bytes; the row under the pointer is told by one dataChanged.
class MapListRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { NodeRole = Qt::UserRole + 1, RankRole, NameRole, PathRole, SizeRole, KindRole, HoveredRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(std::vector<model::NodeRef> rows);
    const std::vector<model::NodeRef>& rows() const { return rows_; }
    void setHovered(const QByteArray& path);

private:
    void hoverChanged(const QByteArray& path);

    std::vector<model::NodeRef> rows_;
    QByteArray hovered_;
};

// The storage map screen's own view state (what the model does not keep)
// and its rules: which node the inspector describes, the list rows, the
// header's texts and the inspector's width.
class MapScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(
        corvalinth::model::NodeRef currentFolder READ currentFolder WRITE setCurrentFolder NOTIFY currentFolderChanged)
    Q_PROPERTY(QStringList lenses READ lenses WRITE setLenses NOTIFY lensesChanged)
    Q_PROPERTY(corvalinth::model::NodeRef pinned READ pinned WRITE setPinned NOTIFY inspectedNodeChanged)
    Q_PROPERTY(corvalinth::model::NodeRef hovered READ hovered WRITE setHovered NOTIFY inspectedNodeChanged)
    Q_PROPERTY(corvalinth::model::NodeRef inspectedNode READ inspectedNode NOTIFY inspectedNodeChanged)
    Q_PROPERTY(bool showsList READ showsList WRITE setShowsList NOTIFY showsListChanged)
    Q_PROPERTY(QByteArray listHovered READ listHovered NOTIFY listHoveredChanged)
    Q_PROPERTY(QAbstractListModel* listRows READ listRows CONSTANT)
    Q_PROPERTY(int listRowCount READ listRowCount NOTIFY listRowsChanged)
    Q_PROPERTY(QString headerHint READ headerHint NOTIFY showsListChanged)

public:
    explicit MapScreenState(QObject* parent = nullptr);

    model::NodeRef currentFolder() const { return currentFolder_; }
    void setCurrentFolder(const model::NodeRef& folder);
    QStringList lenses() const { return lenses_; }
    void setLenses(const QStringList& lenses);
    model::NodeRef pinned() const { return pinned_; }
    void setPinned(const model::NodeRef& node);
    model::NodeRef hovered() const { return hovered_; }
    void setHovered(const model::NodeRef& node);
    // The pinned node, else the hovered one, else the folder on display.
    model::NodeRef inspectedNode() const;
    bool showsList() const { return showsList_; }
    void setShowsList(bool list);
    QByteArray listHovered() const { return listHovered_; }
    QAbstractListModel* listRows() { return &rows_; }
    const MapListRowsModel& rows() const { return rows_; }
    int listRowCount() const { return rows_.rowCount(); }
    QString headerHint() const;

    // The 200 biggest files below the folder on display that pass the lenses.
    Q_INVOKABLE void recomputeListRows();
    Q_INVOKABLE void enterListRow(const QByteArray& path);
    Q_INVOKABLE void leaveListRow(const QByteArray& path);

    // Rules the QML reads.
    Q_INVOKABLE static double inspectorWidth(double bodyWidth);
    Q_INVOKABLE static QString depthHelp(int depth);
    Q_INVOKABLE static QString compactBytes(double bytes);
    Q_INVOKABLE static QString rootCrumbTitle(const QString& scanRootPath);
    Q_INVOKABLE static QString canvasLabel(const corvalinth::model::NodeRef& folder);
    // A click on a child of "Largest inside": a folder with children is
    // opened (the inspected node first, when the map does not show it yet);
    // anything else is pinned.
    Q_INVOKABLE static void openLargestChild(corvalinth::model::AppModel* model,
                                             const corvalinth::model::NodeRef& inspected,
                                             const corvalinth::model::NodeRef& child);

signals:
    void currentFolderChanged();
    void lensesChanged();
    void inspectedNodeChanged();
    void showsListChanged();
    void listHoveredChanged();
    void listRowsChanged();

private:
    model::NodeRef currentFolder_;
    bool folderSet_ = false; // the first folder handed in is the initial value, not a change
    QStringList lenses_;
    model::NodeRef pinned_;
    model::NodeRef hovered_;
    bool showsList_ = false;
    QByteArray listHovered_;
    MapListRowsModel rows_;
};

} // namespace corvalinth::screens::understand::map
