/*
 * Keeps a file chooser's state and does its disk work in the background. Moves to another folder
 * end in show(), which resets the pick and the problem at once, then lists the folder and queues
 * the rows back to the GUI thread. Accepting goes through save() or chooseFolder(), which look at
 * the disk the same way and end in chosen, a problem or a move into the named folder. Background
 * jobs work on copied values and touch the chooser only in the queued step. That step compares the
 * counter value it was started with to the current one, so a later change makes an older answer
 * void without stopping its job.
 */
#include "app/file_chooser.h"

#include "app/save_target.h"
#include "model/background.h"
#include "platform/path_text.h"
#include "platform/xdg_paths.h"

#include <QPointer>

#include <sys/stat.h>

namespace corvalinth::app {

namespace {
// For display only: invalid UTF-8 is replaced here, so the result can't be turned back into the
// path's bytes.
QString shown(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Links are followed, and a failing stat, whether the path is missing or out of reach, counts as
// no folder.
bool isFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

FileChooser::FileChooser(QObject* parent) : QObject(parent), entries_(this) {}

FileChooser::~FileChooser() = default;

void FileChooser::setFoldersOnly(bool foldersOnly)
{
    const ChooserListing listing = foldersOnly ? ChooserListing::foldersOnly : ChooserListing::foldersAndText;
    if (listing_ == listing)
        return;
    listing_ = listing;
    emit foldersOnlyChanged();
    emit canAcceptChanged();
    // A folder already shown is listed again the new way.
    if (opened_)
        show(folder_);
}

QString FileChooser::folderText() const
{
    return shown(platform::homeAbbreviated(folder_, platform::homeFolder()));
}

QString FileChooser::emptyText() const
{
    if (reading_ || entries_.count() > 0)
        return {};
    // An unreadable folder has no rows either, so this is tested before the texts for an empty
    // one.
    if (unreadable_)
        return QStringLiteral("This folder can\u2019t be read.");
    return foldersOnly() ? QStringLiteral("No folders here.") : QStringLiteral("No folders or text files here.");
}

QString FileChooser::listName() const
{
    return (foldersOnly() ? QStringLiteral("Folders in %1") : QStringLiteral("Files in %1")).arg(folderText());
}

void FileChooser::setName(const QString& name)
{
    if (name_ == name)
        return;
    name_ = name;
    // An Accept still under way was for the old name; moving the counter on drops its answer.
    ++acceptRound_;
    setProblem({});
    emit nameChanged();
    emit canAcceptChanged();
}

std::string FileChooser::choice() const
{
    const auto& list = entries_.entries();
    // The pick is an index into the current rows, so it is checked against their number before
    // use; -1 falls through to the folder shown.
    if (pickedFolder_ >= 0 && pickedFolder_ < static_cast<int>(list.size()))
        return platform::childPath(folder_, list[static_cast<std::size_t>(pickedFolder_)].name);
    return folder_;
}

QString FileChooser::choiceText() const
{
    return shown(platform::homeAbbreviated(choice(), platform::homeFolder()));
}

bool FileChooser::canAccept() const
{
    // While a folder is being read unreadable_ is false, so it can already be accepted;
    // chooseFolder() looks at the disk itself.
    if (foldersOnly())
        return pickedFolder_ >= 0 || !unreadable_;
    return !name_.trimmed().isEmpty();
}

std::string FileChooser::nameBytes() const
{
    // A file name holding the lone byte FF is shown with U+FFFD, which would encode back as EF BF
    // BD and name another file. The bytes on disk are therefore used as long as the text is
    // unchanged.
    if (!pickedShown_.isEmpty() && name_ == pickedShown_)
        return pickedBytes_;
    return name_.toStdString();
}

void FileChooser::setProblem(const QString& problem)
{
    if (problem_ == problem)
        return;
    problem_ = problem;
    emit problemChanged();
}

void FileChooser::open(const QByteArray& folder, const QString& name)
{
    // Cleared before the name is set, or a proposed name that looks like an earlier picked file
    // would take that file's bytes.
    pickedShown_.clear();
    pickedBytes_.clear();
    proposed_ = name;
    setName(name);
    show(folder.toStdString());
}

void FileChooser::enter(const QByteArray& folder)
{
    show(folder.toStdString());
}

void FileChooser::goUp()
{
    show(platform::parentFolder(folder_));
}

void FileChooser::goHome()
{
    show(platform::homeFolder());
}

void FileChooser::enterRow(int row)
{
    const auto& list = entries_.entries();
    if (row < 0 || row >= static_cast<int>(list.size()))
        return;
    if (list[static_cast<std::size_t>(row)].folder) {
        show(platform::childPath(folder_, list[static_cast<std::size_t>(row)].name));
        return;
    }
    // Picking sets the name at once, so save() already reads the picked file's bytes.
    pickRow(row);
    save();
}

void FileChooser::pickRow(int row)
{
    const auto& list = entries_.entries();
    const bool inList = row >= 0 && row < static_cast<int>(list.size());
    if (foldersOnly()) {
        setPicked(inList && list[static_cast<std::size_t>(row)].folder ? row : -1);
        return;
    }
    // While saving, a folder row or a row out of range leaves the typed name alone.
    if (!inList || list[static_cast<std::size_t>(row)].folder)
        return;
    // Bytes and shown text are stored before setName() signals, so a handler that calls
    // nameBytes() gets the file's own bytes.
    pickedBytes_ = list[static_cast<std::size_t>(row)].name;
    pickedShown_ = shown(pickedBytes_);
    setName(pickedShown_);
}

void FileChooser::setPicked(int row)
{
    if (pickedFolder_ == row)
        return;
    pickedFolder_ = row;
    ++acceptRound_;
    setProblem({});
    emit choiceChanged();
    emit canAcceptChanged();
}

void FileChooser::show(std::string folder)
{
    // Makes the path absolute: "" becomes "/" and "srv" becomes "/srv".
    if (folder.empty() || folder.front() != '/')
        folder = "/" + folder;
    folder = platform::lexicallyNormal(folder);
    opened_ = true;
    const quint64 round = ++listingRound_;
    ++acceptRound_;
    setProblem({});
    // A new listing starts with no row picked: the folder shown is the choice.
    pickedFolder_ = -1;
    // Rows are joined to folder_ to form paths, so the old folder's rows must go as soon as
    // folder_ changes. When the same folder is listed again, its rows stay until the new ones
    // arrive.
    if (folder != folder_) {
        folder_ = folder;
        entries_.setEntries({});
        emit folderChanged();
    }
    reading_ = true;
    unreadable_ = false;
    emit listingChanged();
    emit choiceChanged();
    emit canAcceptChanged();
    // The chooser may be destroyed before the answer comes; the pointer is then null, and it is
    // tested on the GUI thread.
    QPointer<FileChooser> self(this);
    model::runInBackground([self, round, folder, listing = listing_] {
        auto read = chooserEntries(folder, listing);
        model::queueOnGuiThread([self, round, read = std::move(read)]() mutable {
            // If one folder is asked for in round 5 and another in round 6, the first answer still
            // carries 5 and is dropped, however late it comes.
            if (!self || self->listingRound_ != round)
                return;
            self->reading_ = false;
            self->unreadable_ = !read;
            self->entries_.setEntries(read ? std::move(*read) : std::vector<FolderEntry>{});
            emit self->listingChanged();
            emit self->canAcceptChanged();
        });
    });
}

void FileChooser::accept()
{
    if (!canAccept())
        return;
    if (foldersOnly())
        chooseFolder();
    else
        save();
}

void FileChooser::save()
{
    // Tested again because enterRow() gets here without going through accept().
    if (!canAccept())
        return;
    // A second Accept outdates one still under way, so two quick presses don't both answer.
    const quint64 round = ++acceptRound_;
    setProblem({});
    QPointer<FileChooser> self(this);
    model::runInBackground([self, round, folder = folder_, typed = nameBytes(), home = platform::homeFolder()] {
        SaveTarget target = saveTarget(folder, typed, home, isFolder);
        model::queueOnGuiThread([self, round, target = std::move(target)] {
            if (!self || self->acceptRound_ != round)
                return;
            switch (target.kind) {
            case SaveTarget::Kind::none: self->setProblem(shown(target.problem)); break;
            case SaveTarget::Kind::folder:
                // The typed text has served as the way to a folder, so the proposed file name
                // returns before that folder is shown.
                self->setName(self->proposed_);
                self->show(target.path);
                break;
            case SaveTarget::Kind::file: emit self->chosen(QByteArray::fromStdString(target.path)); break;
            }
        });
    });
}

void FileChooser::chooseFolder()
{
    const quint64 round = ++acceptRound_;
    setProblem({});
    QPointer<FileChooser> self(this);
    // Listed a moment ago, but it may have gone since.
    model::runInBackground([self, round, path = choice(), home = platform::homeFolder()] {
        const bool there = isFolder(path);
        model::queueOnGuiThread([self, round, path, home, there] {
            if (!self || self->acceptRound_ != round)
                return;
            if (there)
                emit self->chosen(QByteArray::fromStdString(path));
            else
                self->setProblem(shown(noFolderText(path, home)));
        });
    });
}

} // namespace corvalinth::app
