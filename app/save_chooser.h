#pragma once

#include "app/folder_entries.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <string>

namespace corvalinth::app {

// The state of a save chooser: the folder shown (as bytes), its entries and
// the file name, which stays what the person typed while they move between
// folders. The disk is read off the GUI thread: the listing of a folder and
// the look at what Save names arrive later, and only for the folder and the
// name still shown.
class SaveChooser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray folder READ folder NOTIFY folderChanged)
    // The folder as shown: "~/Desktop" in the home folder.
    Q_PROPERTY(QString folderText READ folderText NOTIFY folderChanged)
    Q_PROPERTY(bool atRoot READ atRoot NOTIFY folderChanged)
    Q_PROPERTY(corvalinth::app::FolderEntries* entries READ entries CONSTANT)
    // While the folder is being read; then `unreadable` when it could not be.
    Q_PROPERTY(bool reading READ reading NOTIFY listingChanged)
    Q_PROPERTY(bool unreadable READ unreadable NOTIFY listingChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // Whether Save has something to act on: a name that is not all blanks.
    Q_PROPERTY(bool canSave READ canSave NOTIFY nameChanged)
    // Why the last Save did nothing ("There is no folder …"); cleared by the
    // next change.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    explicit SaveChooser(QObject* parent = nullptr);
    ~SaveChooser() override;

    QByteArray folder() const { return QByteArray::fromStdString(folder_); }
    QString folderText() const;
    bool atRoot() const { return folder_ == "/"; }
    FolderEntries* entries() { return &entries_; }
    bool reading() const { return reading_; }
    bool unreadable() const { return unreadable_; }
    QString name() const { return name_; }
    void setName(const QString& name);
    bool canSave() const;
    QString problem() const { return problem_; }

    // Starts over in `folder` with `name` proposed.
    Q_INVOKABLE void open(const QByteArray& folder, const QString& name);
    // Shows another folder; the name stays.
    Q_INVOKABLE void enter(const QByteArray& folder);
    Q_INVOKABLE void goUp();
    Q_INVOKABLE void goHome();
    // A row of the list opened (Return, a double click): a folder is
    // entered, a file is picked and saved over (its replace question first).
    Q_INVOKABLE void enterRow(int row);
    // A file's row chosen: its name becomes the name (its own bytes are kept
    // while the name is left as shown).
    Q_INVOKABLE void pickRow(int row);
    // Save: a name that names a folder shows that folder (the name goes back
    // to the one proposed); a file name answers `chosen` with the file's
    // path; anything else sets `problem`.
    Q_INVOKABLE void save();

    // The name's bytes: the picked file's own when the name is still its
    // shown text, else the typed text as UTF-8.
    std::string nameBytes() const;

signals:
    void folderChanged();
    void listingChanged();
    void nameChanged();
    void problemChanged();
    void chosen(const QByteArray& path);

private:
    void show(std::string folder);
    void setProblem(const QString& problem);

    FolderEntries entries_;
    std::string folder_ = "/";
    bool reading_ = false;
    bool unreadable_ = false;
    QString name_;
    QString pickedShown_;
    std::string pickedBytes_;
    QString problem_;
    QString proposed_;
    // An answer from the disk is dropped when it is no longer for what is
    // shown: a listing once another folder is asked for, a Save's answer
    // once the folder or the name changed.
    quint64 listing_ = 0;
    quint64 saving_ = 0;
};

} // namespace corvalinth::app
