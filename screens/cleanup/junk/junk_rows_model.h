#pragma once

#include "cleanup/junk/junk_finding.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

namespace corvalinth::screens::cleanup::junk {

// The rows of one Developer Junk card: catalogue findings, discovered
// caches, node_modules folders or review items, each with the texts,
// colours and tick state its row shows.
class JunkRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // a finding's id or a folder's path, as shown: the row's object name
        TitleRole,
        ToolRole,
        ToolSymbolRole,
        ToolTintRole,
        PathRole, // the path's bytes: what Show in Folder, the menu and the hover act on
        SizeRole,
        AgeTextRole,
        AgeAccentRole,
        ConsequenceRole,
        LicencePillRole,
        EvidencePillRole,
        RemovableRole,
        NotRemovableReasonRole,
        CheckedRole,
        CheckNameRole,
        DetailTextRole,
        IdleRole,
        SharedNoteRole, // what the row's hard links to other folders mean for the space it frees
    };
    using Row = std::variant<JunkFinding, NodeModulesFinding>;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }
    // Ticks follow the selection sets: finding ids and node_modules paths.
    void setTicks(const std::set<std::string>& findingIDs, const std::set<std::string>& nodeModulePaths);
    bool isChecked(int row) const;

private:
    bool tickOf(const Row& row, const std::set<std::string>& ids, const std::set<std::string>& paths) const;
    std::vector<Row> rows_;
    std::vector<bool> checked_;
};

} // namespace corvalinth::screens::cleanup::junk
