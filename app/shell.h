#pragma once

#include "cleanup/report/release_info.h"
#include "model/monitor/system_monitor.h"

#include <QByteArray>
#include <QObject>
#include <memory>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace corvalinth::model {
class AppModel;
}

namespace corvalinth::app {

// What the window needs of the program beyond the model: its release facts,
// the desktop (browser, file
// manager, Trash), the diagnostic report and the folder it was opened with.
// One instance, made by main() before any QML loads.
class Shell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString productName READ productName CONSTANT)
    Q_PROPERTY(QString shortVersion READ shortVersion CONSTANT)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QString aboutCredits READ aboutCredits NOTIFY aboutCreditsChanged)
    Q_PROPERTY(QString privacyLink READ privacyLink CONSTANT)
    Q_PROPERTY(QByteArray homeFolder READ homeFolder CONSTANT)
    Q_PROPERTY(QString reportFileName READ reportFileName CONSTANT)
    Q_PROPERTY(bool preparingReport READ preparingReport NOTIFY preparingReportChanged)
    Q_PROPERTY(bool savingReport READ savingReport NOTIFY savingReportChanged)
    Q_PROPERTY(QByteArray openedFolder READ openedFolder CONSTANT)
    Q_PROPERTY(QString saveFailureTitle READ saveFailureTitle NOTIFY saveFailureChanged)
    Q_PROPERTY(QString saveFailureExplanation READ saveFailureExplanation NOTIFY saveFailureChanged)
    Q_PROPERTY(corvalinth::model::SystemMonitor* monitor READ monitor CONSTANT)

public:
    // `openedFolder` is the folder named on the command line, as its bytes.
    Shell(ReleaseInfo release, model::AppModel& model, std::string openedFolder, QObject* parent = nullptr);
    ~Shell() override;

    // The instance main() made; QML gets this one.
    static Shell* create(QQmlEngine*, QJSEngine*);

    QString productName() const { return QStringLiteral("Corvalinth"); }
    QString shortVersion() const;
    QString versionText() const; // "2.1 (57)"
    QString aboutCredits() const;
    // The home folder as its bytes (what a scan of it is given, and where
    // the folder chooser starts).
    QByteArray homeFolder() const;
    QString reportFileName() const { return QStringLiteral("Corvalinth diagnostic report.txt"); }
    QByteArray openedFolder() const { return QByteArray::fromStdString(openedFolder_); }
    // The system monitor the System Monitor pane shows; it samples only while
    // that pane is on screen.
    model::SystemMonitor* monitor() const { return monitor_.get(); }

    // What "Scan Default Location" measures right now: "/" or the home
    // folder, as bytes; and that scan started.
    QByteArray defaultScanPath() const;
    Q_INVOKABLE void scanDefaultLocation();

    // Notes now as the last look for a newer version and answers the
    // release-notes link, which the caller opens (Desktop.openLink, which
    // says so when no program takes it).
    Q_INVOKABLE QString checkForNewerVersion();
    // Report a Problem (ReleaseInfo::reportProblem) off this thread: the
    // crash reports and the prefilled e-mail handed to the desktop.
    // problemReportNotice follows twice: "" at once (the action starts
    // afresh), then what to say of the parts no program took ("" when both
    // were taken), at `place` as Desktop.openLink takes it ("settings" for
    // the settings window, "" for the main window).
    Q_INVOKABLE void reportProblem(const QString& place = QString());
    // The privacy statement's link, opened as the release notes are.
    QString privacyLink() const;

    // A size as every screen writes it ("10 MB").
    Q_INVOKABLE QString bytesText(qint64 bytes) const;

    // A shortcut as the menus show it ("Ctrl+Shift+D").
    Q_INVOKABLE QString shortcutText(const QVariant& sequence) const;

    // Scans the first dropped item that is a folder on disk; false when
    // there is none. The path goes from the link's bytes to the scan, so any
    // name is scanned as it is on disk.
    Q_INVOKABLE bool scanFirstFolder(const QVariantList& urls);

    // Builds the report off the GUI thread; reportReady follows with the
    // text and the folder its save chooser starts in (the desktop folder,
    // else the home folder, as bytes).
    bool preparingReport() const { return preparingReport_; }
    Q_INVOKABLE void prepareReport();
    // Writes the text to `path` whole or not at all, off the GUI thread.
    // Unless `replace`, something already there is asked about first:
    // reportReplaceAsked follows and nothing is written. Otherwise
    // reportSaved follows (and the file is shown in the file manager), or
    // reportSaveFailed with the reason in the two save-failure texts.
    bool savingReport() const { return savingReport_; }
    Q_INVOKABLE void saveReport(const QByteArray& path, const QString& text, bool replace);
    QString saveFailureTitle() const { return saveFailureTitle_; }
    QString saveFailureExplanation() const { return saveFailureExplanation_; }

    // The main window's start-up, once when it is first shown: the disk
    // facts, the disk watch, the protected-folder probe (off this thread),
    // the restore of the last scan and the quick cache measurement; then the
    // folder the program was opened with is scanned.
    Q_INVOKABLE void startUp();

    // Turns every storage-map lens off at once.
    Q_INVOKABLE void clearLenses();

    // The toolbar's pane action ("compareAgain", "stopApps", "rescanApps",
    // "rescanJunk") on the model.
    Q_INVOKABLE void runToolbarAction(const QString& kind);

    // Quit and closing the main window: true when the program may end now
    // (no removal or Trash emptying runs); the window then calls quit().
    Q_INVOKABLE bool mayQuit() const;
    // Ends the program with status 0.
    Q_INVOKABLE void quit();

signals:
    void saveFailureChanged();
    void aboutCreditsChanged();
    void preparingReportChanged();
    void reportReady(const QString& text, const QByteArray& folder);
    void savingReportChanged();
    void reportReplaceAsked(const QByteArray& path, const QString& title, const QString& message);
    void reportSaved(const QByteArray& path);
    void reportSaveFailed();
    // The program is about to end (Quit, or the main window closed).
    void quitting();
    // What Report a Problem has to say, and where (see reportProblem).
    void problemReportNotice(const QString& text, const QString& place);

private:
    ReleaseInfo release_;
    model::AppModel& model_;
    std::unique_ptr<model::SystemMonitor> monitor_;
    bool startedUp_ = false;
    std::string openedFolder_;
    bool preparingReport_ = false;
    bool savingReport_ = false;
    QString saveFailureTitle_;
    QString saveFailureExplanation_;
};

} // namespace corvalinth::app
