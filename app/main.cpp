#include "app/command_line.h"
#include "app/opened_folders.h"
#include "app/release_settings_values.h"
#include "app/running_instance.h"
#include "app/shell.h"
#include "app/startup_trace.h"
#include "app/termination_watch.h"
#include "app/theme_palette.h"
#include "kit/install_kit.h"
#include "model/app_model.h"
#include "platform/open_file_limit.h"
#include "platform/xdg_paths.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdlib>
#include <memory>

#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(Corvalinth_AppPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_KitPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_UnderstandPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_CleanupPlugin)

namespace {
// The release values this executable was built with (app/CMakeLists.txt).
corvalinth::ReleaseSettings buildReleaseSettings()
{
    corvalinth::ReleaseSettings settings;
    settings.shortVersion = CORVALINTH_SHORT_VERSION;
    settings.buildNumber = CORVALINTH_BUILD_NUMBER_TEXT;
    settings.releasesURL = CORVALINTH_RELEASES_URL_TEXT;
    settings.privacyURL = CORVALINTH_PRIVACY_URL_TEXT;
    settings.supportEmail = CORVALINTH_SUPPORT_EMAIL_TEXT;
    settings.applicationId = CORVALINTH_APPLICATION_ID_TEXT;
    return settings;
}

// The first argument after the program's path that names a folder on disk.
std::string folderFromArguments(const std::vector<std::string>& arguments)
{
    std::vector<std::string> candidates(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    return corvalinth::app::firstFolder(candidates).value_or(std::string());
}
} // namespace

int main(int argc, char** argv)
{
    corvalinth::platform::raiseOpenFileLimit();

    // Options first: a command-line run creates no application object,
    // registers no setting and opens no window, so it needs no display.
    std::vector<std::string> arguments(argv, argv + argc);
    const corvalinth::ReleaseInfo release(buildReleaseSettings());
    if (auto option = corvalinth::app::findCommandLineOption(arguments))
        return corvalinth::app::runCommandLineOption(*option, release);
    const auto missingDisplay = corvalinth::app::missingDisplayMessage([](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
    if (missingDisplay) {
        corvalinth::app::writeToStandardError(*missingDisplay);
        return 1;
    }

    QGuiApplication::setOrganizationName(corvalinth::platform::kOrganisation);
    QGuiApplication::setApplicationName(corvalinth::platform::kApplication);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Corvalinth"));
    QGuiApplication::setDesktopFileName(corvalinth::platform::kApplicationId);
    QGuiApplication::setApplicationVersion(QString::fromStdString(release.shortVersion()));
    QGuiApplication app(argc, argv);

    // A later start hands its folders to the window already open and ends.
    const QString applicationId = release.applicationId().empty()
                                      ? QString::fromLatin1(corvalinth::platform::kApplicationId)
                                      : QString::fromStdString(release.applicationId());
    corvalinth::app::RunningInstance instance(QDBusConnection::sessionBus(), applicationId);
    const std::vector<std::string> handedArguments(arguments.begin() + 1, arguments.end());
    if (instance.claimOrHandOver(handedArguments) == corvalinth::app::RunningInstance::Start::handedOver)
        return 0;

    app.setProperty("buildNumber", QString::fromStdString(release.buildNumber()));
    // The kit restyles the Basic controls; no platform style decides a colour.
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // The settings' registered defaults are answered on read by the settings
    // store and never written. The model exists before any QML loads, and
    // reads the map depth and the comparison floor once, here.
    std::unique_ptr<corvalinth::model::AppModel> model = corvalinth::model::AppModel::make();
    // SIGTERM, SIGINT and SIGHUP end the program once no item is in the
    // middle of a move to the Trash.
    corvalinth::app::TerminationWatch termination(*model);
    corvalinth::app::Shell shell(release, *model, folderFromArguments(arguments));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    corvalinth::kit::installKit(engine);
    corvalinth::app::followThemeWithPalette();
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Corvalinth/App/MainWindow.qml")));
    if (!engine.rootObjects().isEmpty())
        if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst())) {
            corvalinth::app::traceStartUp(*window);
            // The icon is drawn from its SVG at every size the window
            // offers: after the first frame, not before the window shows.
            auto iconOnce = std::make_shared<QMetaObject::Connection>();
            *iconOnce = QObject::connect(
                window, &QQuickWindow::frameSwapped, &app,
                [iconOnce] {
                    QObject::disconnect(*iconOnce);
                    QGuiApplication::setWindowIcon(
                        QIcon(QStringLiteral(":/qt/qml/Corvalinth/App/icons/com.vestrami.orbit.svg")));
                },
                Qt::QueuedConnection);
            QObject::connect(&instance, &corvalinth::app::RunningInstance::folderOpened, model.get(),
                             [&model](const QByteArray& path) { model->startScan(path.toStdString()); });
            QObject::connect(&instance, &corvalinth::app::RunningInstance::activationRequested, window,
                             [window] { corvalinth::app::bringToFront(*window); });
        }
    return app.exec();
}
