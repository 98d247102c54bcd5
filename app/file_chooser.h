#pragma once

#include "app/folder_entries.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <string>

namespace corvalinth::app {

// The state of a file chooser: the folder shown (as bytes) and its entries,
// in one of two forms. Saving lists folders and text files and keeps the
// file name, which stays what the person typed while they move between
// folders. Folders only lists folders and chooses one: the row picked, else
// the folder shown. The disk is read off the GUI thread: the listing of a
// folder and the look at what Accept names arrive later, and only for the
// folder, name and choice still shown.
class FileChooser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set before open(): the folders-only form.
    Q_PROPERTY(bool foldersOnly READ foldersOnly WRITE setFoldersOnly NOTIFY foldersOnlyChanged)
    Q_PROPERTY(QByteArray folder READ folder NOTIFY folderChanged)
    // The folder as shown: "~/Desktop" in the home folder.
    Q_PROPERTY(QString folderText READ folderText NOTIFY folderChanged)
    Q_PROPERTY(bool atRoot READ atRoot NOTIFY folderChanged)
    Q_PROPERTY(corvalinth::app::FolderEntries* entries READ entries CONSTANT)
    // While the folder is being read; then `unreadable` when it could not be.
    Q_PROPERTY(bool reading READ reading NOTIFY listingChanged)
    Q_PROPERTY(bool unreadable READ unreadable NOTIFY listingChanged)
    // What the list's place shows when it has no row ("" while it has rows
    // or is being read), and the list's name for assistive technology.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listingChanged)
    Q_PROPERTY(QString listName READ listName NOTIFY listingChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // Folders only: the folder Accept takes, as shown.
    Q_PROPERTY(QString choiceText READ choiceText NOTIFY choiceChanged)
    // Whether Accept has something to act on: a name that is not all
    // blanks; folders only, a folder picked or one shown that could be read.
    Q_PROPERTY(bool canAccept READ canAccept NOTIFY canAcceptChanged)
    // Why the last Accept did nothing ("There is no folder …"); cleared by
    // the next change.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    explicit FileChooser(QObject* parent = nullptr);
    ~FileChooser() override;

    bool foldersOnly() const { return listing_ == ChooserListing::foldersOnly; }
    void setFoldersOnly(bool foldersOnly);
    QByteArray folder() const { return QByteArray::fromStdString(folder_); }
    QString folderText() const;
    bool atRoot() const { return folder_ == "/"; }
    FolderEntries* entries() { return &entries_; }
    bool reading() const { return reading_; }
    bool unreadable() const { return unreadable_; }
    QString emptyText() const;
    QString listName() const;
    QString name() const { return name_; }
    void setName(const QString& name);
    QString choiceText() const;
    bool canAccept() const;
    QString problem() const { return problem_; }

    // Starts over in `folder` with `name` proposed (none when folders only).
    Q_INVOKABLE void open(const QByteArray& folder, const QString& name);
    // Shows another folder; the name stays.
    Q_INVOKABLE void enter(const QByteArray& folder);
    Q_INVOKABLE void goUp();
    Q_INVOKABLE void goHome();
    // A row of the list opened (Return, a double click): a folder is
    // entered, a file is picked and saved over (its replace question first).
    Q_INVOKABLE void enterRow(int row);
    // A row chosen. Saving: a file's name becomes the name (its own bytes
    // are kept while the name is left as shown). Folders only: that folder
    // is the choice; -1 leaves the folder shown as the choice.
    Q_INVOKABLE void pickRow(int row);
    // Save or Scan. Saving: a name that names a folder shows that folder
    // (the name goes back to the one proposed); a file name answers
    // `chosen` with the file's path; anything else sets `problem`. Folders
    // only: the choice answers `chosen` while it is still a folder.
    Q_INVOKABLE void accept();

    // The name's bytes: the picked file's own when the name is still its
    // shown text, else the typed text as UTF-8.
    std::string nameBytes() const;
    // Folders only: the path Accept takes.
    std::string choice() const;

signals:
    void foldersOnlyChanged();
    void folderChanged();
    void listingChanged();
    void nameChanged();
    void choiceChanged();
    void canAcceptChanged();
    void problemChanged();
    void chosen(const QByteArray& path);

private:
    void show(std::string folder);
    void setProblem(const QString& problem);
    void setPicked(int row);
    void save();
    void chooseFolder();

    ChooserListing listing_ = ChooserListing::foldersAndText;
    FolderEntries entries_;
    std::string folder_ = "/";
    bool opened_ = false;
    bool reading_ = false;
    bool unreadable_ = false;
    QString name_;
    QString pickedShown_;
    std::string pickedBytes_;
    // Folders only: the row picked, or -1 for the folder shown.
    int pickedFolder_ = -1;
    QString problem_;
    QString proposed_;
    // An answer from the disk is dropped when it is no longer for what is
    // shown: a listing once another folder is asked for, an Accept's answer
    // once the folder, the name or the choice changed.
    quint64 listingRound_ = 0;
    quint64 acceptRound_ = 0;
};

} // namespace corvalinth::app
