/*
 * Runs a save dialog's state on the GUI thread while the disk is read in the background. Each
 * change of folder goes through show, and save works out what the typed name means; both copy what
 * they need into a task and queue the answer back. The counters listing_ and saving_ number the
 * requests, and an answer with an outdated number is dropped. The QPointer covers a chooser
 * destroyed in the meantime.
 */
#include "app/save_chooser.h"

#include "app/save_target.h"
#include "model/background.h"
#include "platform/path_text.h"
#include "platform/xdg_paths.h"

#include <QPointer>

#include <sys/stat.h>

namespace corvalinth::app {

namespace {
QString shown(const std::string& bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

SaveChooser::SaveChooser(QObject* parent) : QObject(parent), entries_(this) {}

SaveChooser::~SaveChooser() = default;

QString SaveChooser::folderText() const
{
    return shown(platform::homeAbbreviated(folder_, platform::homeFolder()));
}

void SaveChooser::setName(const QString& name)
{
    if (name_ == name)
        return;
    name_ = name;
    // Drops the answer of a Save still under way, because it was worked out for the old name.
    ++saving_;
    setProblem({});
    emit nameChanged();
}

bool SaveChooser::canSave() const
{
    return !name_.trimmed().isEmpty();
}

std::string SaveChooser::nameBytes() const
{
    // Text made from bytes that are not UTF-8 cannot be turned back into them, so the picked
    // file's own bytes are used as long as the text is unchanged.
    if (!pickedShown_.isEmpty() && name_ == pickedShown_)
        return pickedBytes_;
    return name_.toStdString();
}

void SaveChooser::setProblem(const QString& problem)
{
    if (problem_ == problem)
        return;
    problem_ = problem;
    emit problemChanged();
}

void SaveChooser::open(const QByteArray& folder, const QString& name)
{
    // The earlier pick is forgotten first; otherwise a proposed name equal to its shown text would
    // be saved under the old file's bytes.
    pickedShown_.clear();
    pickedBytes_.clear();
    proposed_ = name;
    setName(name);
    show(folder.toStdString());
}

void SaveChooser::enter(const QByteArray& folder)
{
    show(folder.toStdString());
}

void SaveChooser::goUp()
{
    show(platform::parentFolder(folder_));
}

void SaveChooser::goHome()
{
    show(platform::homeFolder());
}

void SaveChooser::enterRow(int row)
{
    const auto& list = entries_.entries();
    if (row < 0 || row >= static_cast<int>(list.size()))
        return;
    if (list[static_cast<std::size_t>(row)].folder) {
        show(platform::childPath(folder_, list[static_cast<std::size_t>(row)].name));
        return;
    }
    // The pick must come first, since save takes its name from it.
    pickRow(row);
    save();
}

void SaveChooser::pickRow(int row)
{
    const auto& list = entries_.entries();
    if (row < 0 || row >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(row)].folder)
        return;
    pickedBytes_ = list[static_cast<std::size_t>(row)].name;
    pickedShown_ = shown(pickedBytes_);
    setName(pickedShown_);
}

void SaveChooser::show(std::string folder)
{
    // An empty folder becomes "/" and "tmp" becomes "/tmp", so folder_ stays absolute.
    if (folder.empty() || folder.front() != '/')
        folder = "/" + folder;
    folder = lexicallyNormal(folder);
    const quint64 generation = ++listing_;
    ++saving_;
    setProblem({});
    if (folder != folder_) {
        folder_ = folder;
        // Old rows go at once, since enterRow would join their names to the new folder. Asking for
        // the same folder again keeps its rows until the new reading arrives.
        entries_.setEntries({});
        emit folderChanged();
    }
    reading_ = true;
    unreadable_ = false;
    emit listingChanged();
    QPointer<SaveChooser> self(this);
    model::runInBackground([self, generation, folder] {
        auto read = saveChooserEntries(folder);
        model::queueOnGuiThread([self, generation, read = std::move(read)]() mutable {
            if (!self || self->listing_ != generation)
                return;
            self->reading_ = false;
            self->unreadable_ = !read;
            self->entries_.setEntries(read ? std::move(*read) : std::vector<FolderEntry>{});
            emit self->listingChanged();
        });
    });
}

void SaveChooser::save()
{
    if (!canSave())
        return;
    const quint64 generation = ++saving_;
    setProblem({});
    QPointer<SaveChooser> self(this);
    model::runInBackground([self, generation, folder = folder_, typed = nameBytes(), home = platform::homeFolder()] {
        SaveTarget target = saveTarget(folder, typed, home, isFolder);
        model::queueOnGuiThread([self, generation, target = std::move(target)] {
            if (!self || self->saving_ != generation)
                return;
            switch (target.kind) {
            case SaveTarget::Kind::none: self->setProblem(shown(target.problem)); break;
            case SaveTarget::Kind::folder:
                self->setName(self->proposed_);
                self->show(target.path);
                break;
            // Nothing is written here; the listener of `chosen` gets the path and does the rest.
            case SaveTarget::Kind::file: emit self->chosen(QByteArray::fromStdString(target.path)); break;
            }
        });
    });
}

} // namespace corvalinth::app
