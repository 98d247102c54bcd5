/*
 * Gives the QML window one object for what lies outside the model: release texts, the home folder,
 * the diagnostic report, the start-up steps and quitting. The constructor registers the instance
 * that create() later hands to QML. Slow work follows one pattern: the call starts on the GUI
 * thread, a worker does the disk or desktop part with copies of what it needs, and the result is
 * queued back to the GUI thread, where members change and signals go out. A weak pointer travels
 * along, because its target may be gone by then.
 */
#include "app/shell.h"

#include "app/file_links.h"
#include "app/opened_folders.h"
#include "app/report_saving.h"
#include "cleanup/report/diagnostic_report.h"
#include "model/app_model.h"
#include "model/background.h"
#include "model/monitor/system_monitor.h"
#include "storage/trash/owner_check.h"
#include "storage/format/size_format.h"
#include "platform/desktop_launch.h"
#include "platform/path_text.h"
#include "platform/xdg_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QJSEngine>
#include <QQmlEngine>
#include <QMetaObject>
#include <QPointer>
#include <QKeySequence>

namespace corvalinth::app {

namespace {
// Set by the constructor and cleared by the destructor; it does not own the shell.
Shell* theShell = nullptr;

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

Shell::Shell(ReleaseInfo release, model::AppModel& model, std::string openedFolder, QObject* parent)
    : QObject(parent), release_(std::move(release)), model_(model), monitor_(std::make_unique<model::SystemMonitor>()),
      openedFolder_(std::move(openedFolder))
{
    theShell = this;
}

Shell::~Shell()
{
    // With two shells the later one holds the pointer, so the end of the earlier one must leave it
    // alone.
    if (theShell == this)
        theShell = nullptr;
}

Shell* Shell::create(QQmlEngine* engine, QJSEngine*)
{
    // A tool that loads the window's QML without main() (a screenshot tool,
    // say) gets a shell of its own with the build's placeholder release facts.
    if (!theShell && model::AppModel::instance())
        new Shell(ReleaseInfo(ReleaseSettings{}), *model::AppModel::instance(), std::string(), engine);
    // The QML engine could otherwise take the singleton for its own and delete it, though C++ code
    // owns it.
    if (theShell)
        QJSEngine::setObjectOwnership(theShell, QJSEngine::CppOwnership);
    return theShell;
}

QString Shell::shortVersion() const
{
    return fromStd(release_.shortVersion());
}

QString Shell::versionText() const
{
    return fromStd(release_.shortVersion() + " (" + release_.buildNumber() + ")");
}

QString Shell::aboutCredits() const
{
    return fromStd(release_.aboutCredits());
}

QByteArray Shell::homeFolder() const
{
    return QByteArray::fromStdString(platform::homeFolder());
}

QString Shell::shortcutText(const QVariant& sequence) const
{
    // Text can convert to a key sequence too, so the exact type is tested; anything else is parsed
    // from its text form.
    if (sequence.canConvert<QKeySequence>() && sequence.metaType().id() == QMetaType::QKeySequence)
        return sequence.value<QKeySequence>().toString(QKeySequence::NativeText);
    return QKeySequence(sequence.toString()).toString(QKeySequence::NativeText);
}

QString Shell::bytesText(qint64 bytes) const
{
    return fromStd(formatBytes(bytes));
}

QByteArray Shell::defaultScanPath() const
{
    // Read at each call, so a changed setting counts for the next scan.
    return model_.settings().wholeDiskByDefault() ? QByteArrayLiteral("/") : homeFolder();
}

void Shell::scanDefaultLocation()
{
    model_.startScan(defaultScanPath().toStdString());
}

QString Shell::checkForNewerVersion()
{
    // Recorded before the signal, so a binding that rereads the credits gets text made after the
    // look.
    release_.recordUpdateCheck();
    emit aboutCreditsChanged();
    return fromStd(release_.releasesURL().text);
}

void Shell::reportProblem(const QString& place)
{
    // Sent before the work is queued, so it cannot wipe out a later answer.
    emit problemReportNotice(QString(), place);
    QPointer<Shell> self(this);
    // Listing crash reports, making their folder and handing links to the
    // desktop read the disk and wait on the session bus and the openers.
    model::runInBackground([self, place, release = release_] {
        const ProblemReportOpened opened = release.reportProblem();
        const std::string folder = platform::homeAbbreviated(crashReportsFolder(), platform::homeFolder());
        const QString text = fromStd(problemReportNotOpenedText(opened, folder, release.supportEmail()));
        // The blank notice already went out, so with nothing to say no second one follows.
        if (text.isEmpty())
            return;
        model::queueOnGuiThread([self, text, place] {
            if (self)
                emit self->problemReportNotice(text, place);
        });
    });
}

QString Shell::privacyLink() const
{
    return fromStd(release_.privacyURL().text);
}

bool Shell::scanFirstFolder(const QVariantList& urls)
{
    std::vector<std::string> paths;
    for (const QVariant& value : urls) {
        std::string path = pathBytesOf(value.toUrl());
        // Links that give no path are dropped; the others keep their order.
        if (!path.empty())
            paths.push_back(std::move(path));
    }
    const auto folder = app::firstFolder(paths);
    if (!folder)
        return false;
    model_.startScan(*folder);
    return true;
}

void Shell::prepareReport()
{
    // One report at a time: a second request is dropped, and the signal of the first serves both.
    if (preparingReport_)
        return;
    preparingReport_ = true;
    emit preparingReportChanged();
    QPointer<Shell> self(this);
    DiagnosticReport::text(release_, [self](std::string text) {
        // Looked up at each save, here off the GUI thread (it reads the
        // disk): the desktop folder may have been made since.
        std::string folder = reportStartFolder(platform::homeFolder(), platform::userFolder("DESKTOP"));
        // Through the workers' gate: a report finished as the program ends
        // is dropped rather than posted into a loop being taken apart.
        model::queueOnGuiThread([self, text = std::move(text), folder = std::move(folder)] {
            if (!self)
                return;
            self->preparingReport_ = false;
            emit self->preparingReportChanged();
            emit self->reportReady(fromStd(text), QByteArray::fromStdString(folder));
        });
    });
}

void Shell::saveReport(const QByteArray& path, const QString& text, bool replace)
{
    // Lowered again by one of the two GUI-thread callbacks below, the question or the outcome.
    // After a question this save is over; a yes has to come back as a new call with replace set.
    savingReport_ = true;
    emit savingReportChanged();
    QPointer<Shell> self(this);
    model::runInBackground([self, path = path.toStdString(), text = text.toStdString(), replace] {
        // Asked before anything is written; the look and the write follow
        // each other here, so nothing comes between them.
        if (!replace) {
            if (auto question = replaceQuestion(path)) {
                model::queueOnGuiThread([self, path, question = std::move(*question)] {
                    if (!self)
                        return;
                    self->savingReport_ = false;
                    emit self->savingReportChanged();
                    emit self->reportReplaceAsked(QByteArray::fromStdString(path), fromStd(question.title),
                                                  fromStd(question.message));
                });
                return;
            }
        }
        std::optional<SaveFailure> failure;
        // Only absolute paths are written: an empty path or "notes/a.txt" fails here, while
        // "/tmp/a.txt" goes on to the write.
        if (path.empty() || path.front() != '/')
            failure = SaveFailure{"The report couldn\u2019t be saved.", "Choose a folder on this computer."};
        else
            failure = app::saveReport(path, text);
        model::queueOnGuiThread([self, path, failure] {
            if (!self)
                return;
            // The flag drops before the outcome is told, and the failure texts are stored before
            // their signals, so handlers read settled values.
            self->savingReport_ = false;
            emit self->savingReportChanged();
            if (failure) {
                self->saveFailureTitle_ = fromStd(failure->title);
                self->saveFailureExplanation_ = fromStd(failure->explanation);
                emit self->saveFailureChanged();
                emit self->reportSaveFailed();
            } else {
                emit self->reportSaved(QByteArray::fromStdString(path));
            }
        });
        // Asking the file manager may wait on the session bus.
        if (!failure)
            platform::showItemInFileManager(path);
    });
}

void Shell::startUp()
{
    if (startedUp_)
        return;
    // Set before the work, so showing the window again cannot repeat any of it.
    startedUp_ = true;
    model_.disk().refresh();
    model_.disk().startMonitor();
    // Opening protected folders may wait on the disk: never on this thread.
    QPointer<model::AppModel> model(&model_);
    model::runInBackground([model] {
        // The capture's initialiser runs while the lambda is built, so the folders are probed on
        // the worker and only the finished list crosses to the GUI thread.
        model::applyOnGuiThread(model,
                                [blocked = OwnerCheck::unreadableProtectedFolders()](model::AppModel& m) mutable {
                                    m.disk().setBlockedLocations(std::move(blocked));
                                });
    });
    model_.restoreLastScanIfNeeded();
    // In any state but idle, the cache measurement is left as it stands.
    if (model_.junk().state().isIdle())
        model_.measureJunk(false);
    // Comes last, so the folder named at launch is requested after the restore.
    if (!openedFolder_.empty())
        model_.startScan(openedFolder_);
}

void Shell::clearLenses()
{
    model_.setMapFilters({});
}

void Shell::runToolbarAction(const QString& kind)
{
    // An unknown kind matches no branch and does nothing.
    if (kind == QLatin1String("compareAgain"))
        model_.findDuplicates();
    else if (kind == QLatin1String("stopApps"))
        model_.cancelAppScan();
    else if (kind == QLatin1String("rescanApps"))
        model_.scanApps();
    else if (kind == QLatin1String("rescanJunk")) // the deep pass with cache discovery
        model_.measureJunk(true);
}

bool Shell::mayQuit() const
{
    return !model_.isRemoving();
}

void Shell::quit()
{
    // Listeners are told before the event loop is asked to stop. Nothing here checks mayQuit(), so
    // the caller has to ask first.
    emit quitting();
    QCoreApplication::exit(0);
}

} // namespace corvalinth::app
