/*
 * Turns a folder on disk into the sorted rows of the file chooser's list and serves them to QML.
 * chooserEntries() does the disk work and touches no model, so it can run in the background;
 * setEntries() then swaps in the finished rows on the model's thread. Names stay bytes throughout,
 * and data() decodes them only for the text shown.
 */
#include "app/folder_entries.h"

#include "platform/folder_listing.h"
#include "platform/path_text.h"

#include <algorithm>
#include <sys/stat.h>

namespace corvalinth::app {

namespace {
// Only ASCII letters change, whatever the locale, so the bytes of multibyte UTF-8 characters stay
// intact.
char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isPlainTextName(const std::string& name)
{
    static const std::string extension = ".txt";
    // Something must precede the extension: ".txt" alone is refused, while "a.TXT" has five bytes
    // and its last four match once lowered.
    if (name.size() <= extension.size())
        return false;
    return std::equal(extension.begin(), extension.end(), name.end() - static_cast<long>(extension.size()),
                      [](char a, char b) { return a == lowered(b); });
}

bool listedBefore(const FolderEntry& a, const FolderEntry& b)
{
    if (a.folder != b.folder)
        return a.folder;
    const bool less = std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                                   [](char x, char y) { return lowered(x) < lowered(y); });
    const bool more = std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                                   [](char x, char y) { return lowered(x) < lowered(y); });
    // "A" and "a" tie when case is ignored, so their bytes decide and "A" (65) comes before "a"
    // (97). Without this step their order after std::sort would be unspecified.
    return less || (!more && a.name < b.name);
}
} // namespace

std::optional<std::vector<FolderEntry>> chooserEntries(const std::string& folder, ChooserListing listing)
{
    auto names = platform::listFolder(folder);
    // None means the folder could not be read; a folder with nothing to list gives an empty vector
    // instead.
    if (!names)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    for (std::string& name : *names) {
        if (name.empty() || name.front() == '.')
            continue;
        // An entry that can't be looked at, such as a dangling link or a file removed since the
        // listing, is skipped without failing the whole folder.
        struct stat info {};
        // Followed: a link to a folder is gone into like the folder.
        if (::stat(platform::childPath(folder, name).c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            entries.push_back({std::move(name), true});
        else if (listing == ChooserListing::foldersAndText && S_ISREG(info.st_mode) && isPlainTextName(name))
            entries.push_back({std::move(name), false});
    }
    std::sort(entries.begin(), entries.end(), listedBefore);
    return entries;
}

void FolderEntries::setEntries(std::vector<FolderEntry> entries)
{
    // Taken before the rows are replaced, so countChanged is sent only for a real change, and
    // after the reset, when handlers can read the new rows.
    const int before = count();
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int FolderEntries::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant FolderEntries::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const FolderEntry& entry = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case NameRole: return QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size()));
    case NameBytesRole: return QByteArray::fromStdString(entry.name);
    case IsFolderRole: return entry.folder;
    default: return {};
    }
}

QHash<int, QByteArray> FolderEntries::roleNames() const
{
    return {{NameRole, "name"}, {NameBytesRole, "nameBytes"}, {IsFolderRole, "isFolder"}};
}

} // namespace corvalinth::app
