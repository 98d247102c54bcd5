#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::app {

// The sidebar's pane list: the "Understand" panes, then the "Clean up" ones,
// one row per pane. The rows never change; the list is a model so that the
// view keeps its keyboard cursor and focus while the window lives.
// Roles: raw, title, symbol, value (the pane's number, 0 = overview),
// section (the heading it stands under).
class SidebarPaneList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int count READ count CONSTANT)
    // The heading of the first section (no gap above it).
    Q_PROPERTY(QString firstSection READ firstSection CONSTANT)

public:
    enum Role { RawRole = Qt::UserRole + 1, TitleRole, SymbolRole, ValueRole, SectionRole };

    explicit SidebarPaneList(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }
    QString firstSection() const;
    // The row of a pane (its number), -1 for none.
    Q_INVOKABLE int rowOf(int pane) const;
};

} // namespace corvalinth::app
