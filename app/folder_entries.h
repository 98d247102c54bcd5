#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

// What the file chooser lists of a folder.
namespace corvalinth::app {

struct FolderEntry {
    std::string name; // the entry's bytes
    bool folder = false;
};

// What a chooser lists besides folders: the plain-text files a report is
// saved among, or nothing.
enum class ChooserListing { foldersAndText, foldersOnly };

// The folders (links to folders included) and, unless `foldersOnly`, the
// plain-text files (".txt", any case) of `folder`, hidden ones (".name")
// left out: folders first, then by name ignoring ASCII case, then by bytes.
// None when it can't be read. Reads the disk: never on the GUI thread.
std::optional<std::vector<FolderEntry>> chooserEntries(const std::string& folder, ChooserListing listing);

// The rows of the file chooser's list. Every row is replaced when another
// folder is shown.
class FolderEntries : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the file chooser")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // `name` is the text shown (invalid UTF-8 replaced), `nameBytes` the
    // entry's name on disk.
    enum Role { NameRole = Qt::UserRole + 1, NameBytesRole, IsFolderRole };

    using QAbstractListModel::QAbstractListModel;

    void setEntries(std::vector<FolderEntry> entries);
    const std::vector<FolderEntry>& entries() const { return entries_; }
    int count() const { return static_cast<int>(entries_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<FolderEntry> entries_;
};

} // namespace corvalinth::app
