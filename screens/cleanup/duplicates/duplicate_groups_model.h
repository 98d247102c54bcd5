#pragma once

#include "cleanup/duplicates/duplicate_group.h"

#include <QAbstractListModel>
#include <QLocale>
#include <QtQml/qqmlregistration.h>

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace corvalinth::screens::cleanup::duplicates {

// One row per group of identical files: the card's header texts and its
// visible file rows with their ticks. Ticks and expansion change only the
// rows they touch, so thousands of groups scroll and toggle smoothly.
class DuplicateGroupsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        GroupIDRole = Qt::UserRole + 1,
        HeadlineRole,
        EachTextRole,
        BadgeRole,
        ExplanationRole,
        SharedBlocksRole,
        ReclaimTextRole,
        ReclaimAccentRole,
        FileCountRole,
        ExpandedRole,
        MoreLabelRole,
        FilesRole, // the visible files: {index, name, path (bytes), dateText, keeper, checked, checkName, sharedNote}
    };
    explicit DuplicateGroupsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // New results: the groups, the ticks and the home folder for short paths.
    void setGroups(std::vector<DuplicateGroup> groups, const std::set<std::string>& selected, std::string home);
    const std::vector<DuplicateGroup>& groups() const { return groups_; }
    // The ticks changed: only groups holding a path that changed redraw.
    void setSelected(const std::set<std::string>& selected);
    const std::set<std::string>& selected() const { return selected_; }
    bool isExpanded(int row) const;
    void toggleExpanded(int row);
    // The group row holding a path, or -1.
    int rowOf(const std::string& path) const;

private:
    QVariantList filesOf(int row) const;

    std::vector<DuplicateGroup> groups_;
    std::set<std::string> selected_;
    std::set<std::string> expanded_;
    std::unordered_map<std::string, int> rowOfPath_;
    std::string home_;
    QLocale locale_;
    QString dateFormat_; // worked out once: every row shows a date
};

} // namespace corvalinth::screens::cleanup::duplicates
