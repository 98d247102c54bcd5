// corvalinth-shot: renders one QML type offscreen into a PNG.
//
//   corvalinth-shot --type Corvalinth.Gallery/KitGallery [--size 1160x780]
//                   [--look light|dark|high-contrast-light|high-contrast-dark]
//                   [--set name=value ...] --out shot.png
//
// The type fills a window of the given size on the window background. Any
// Qt or QML warning makes the run fail (exit 1) after the picture is saved,
// so a test that takes screenshots also catches broken QML.
#include "kit/install_kit.h"
#include "kit/theme/theme.h"
#include "model/app_model.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>

// A statically linked QML module is kept and registered only if something refers to its plugin,
// which these macros do. The modules behind the two switches are imported only in builds that
// define them.
Q_IMPORT_QML_PLUGIN(Corvalinth_KitPlugin)
Q_IMPORT_QML_PLUGIN(Corvalinth_ModelPlugin)
#ifdef CORVALINTH_SHOT_WITH_UNDERSTAND
Q_IMPORT_QML_PLUGIN(Corvalinth_UnderstandPlugin)
#endif
#ifdef CORVALINTH_SHOT_WITH_CLEANUP_SCREENS
Q_IMPORT_QML_PLUGIN(Corvalinth_CleanupPlugin)
#endif

namespace {

// Raised by countWarnings and read once at the end of main to choose between exit codes 0 and 1.
int warnings = 0;

// Debug and info messages are dropped without a trace; every other type is counted. An installed
// handler replaces Qt's own output, so the text has to be printed here or it would be lost.
void countWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    ++warnings;
    std::fprintf(stderr, "corvalinth-shot: %s\n", qPrintable(message));
}

// Gives main its exit code 2, which keeps a run stopped by an error apart from one that saved its
// picture but met warnings (1).
int fail(const QString& message)
{
    std::fprintf(stderr, "corvalinth-shot: %s\n", qPrintable(message));
    return 2;
}

// Stands in for the event loop, as main never calls exec(). Outside a running loop processEvents
// leaves deferred deletions waiting, so they are sent by hand. Each round also sleeps 10 ms, so 30
// rounds give timers at least 300 ms.
void settle(int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(10);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Has to happen before QGuiApplication is constructed, which is when Qt picks its platform
    // plugin. A platform set by the caller wins.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt wants a private runtime folder; a test run may have none.
    QTemporaryDir runtimeFolder;
    // The temporary folder belongs to main, so it lasts as long as the application object and is
    // removed on return.
    if (!std::getenv("XDG_RUNTIME_DIR") && runtimeFolder.isValid()) {
        QFile::setPermissions(runtimeFolder.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        setenv("XDG_RUNTIME_DIR", qPrintable(runtimeFolder.path()), 1);
    }
    // Qt accepts the choice of renderer only before the first QQuickWindow exists. The software
    // renderer needs no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("corvalinth-shot"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders a QML component or screen into a PNG."));
    parser.addHelpOption();
    const QCommandLineOption typeOption(QStringLiteral("type"), QStringLiteral("Module/Type to render."),
                                        QStringLiteral("module/type"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Window size WxH."),
                                        QStringLiteral("size"), QStringLiteral("1160x780"));
    const QCommandLineOption lookOption(QStringLiteral("look"),
                                        QStringLiteral("light, dark, high-contrast-light or high-contrast-dark."),
                                        QStringLiteral("look"), QStringLiteral("light"));
    const QCommandLineOption setOption(QStringLiteral("set"), QStringLiteral("A property of the type, name=value."),
                                       QStringLiteral("name=value"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("The PNG to write."),
                                       QStringLiteral("file"));
    parser.addOptions({typeOption, sizeOption, lookOption, setOption, outOption});
    // Handles --help and unknown options by itself and ends the program there, so the code below
    // sees only options that parsed.
    parser.process(app);
    // Screens and status views read the one model, idle and empty here.
    const auto model = corvalinth::model::AppModel::make();

    const QStringList typeParts = parser.value(typeOption).split(QLatin1Char('/'));
    if (typeParts.size() != 2 || typeParts[0].isEmpty() || typeParts[1].isEmpty())
        return fail(QStringLiteral("--type must be Module/Type, like Corvalinth.Gallery/KitGallery"));
    // Both names are pasted into QML source further down, so a name with a space, quote or brace
    // is refused before it can change that document.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    if (!identifier.match(typeParts[0]).hasMatch() || !identifier.match(typeParts[1]).hasMatch())
        return fail(QStringLiteral("--type names a module and a type: letters, digits, '.' and '_' only"));
    const QStringList sizeParts = parser.value(sizeOption).split(QLatin1Char('x'));
    // toInt gives 0 for text that is no number, so "1160xabc" becomes 1160 by 0 and fails the
    // range check. A wrong number of parts gives an invalid QSize, which fails it too.
    const QSize size = sizeParts.size() == 2 ? QSize(sizeParts[0].toInt(), sizeParts[1].toInt()) : QSize();
    if (size.width() <= 0 || size.height() <= 0 || size.width() > 8000 || size.height() > 8000)
        return fail(QStringLiteral("--size must be WxH, like 1160x780"));
    const auto look = corvalinth::kit::Appearance::lookFromName(parser.value(lookOption));
    if (!look)
        return fail(QStringLiteral("--look must be light, dark, high-contrast-light or high-contrast-dark"));
    const QString out = parser.value(outOption);
    if (out.isEmpty())
        return fail(QStringLiteral("--out names the PNG to write"));

    // Installed before the engine exists, so loading, setting properties and rendering all count
    // towards the exit code. Messages from before this point do not.
    qInstallMessageHandler(countWarnings);
    corvalinth::kit::Theme* theme = corvalinth::kit::Theme::instance();
    // Forced before any QML is created, so the subject is built with this look from the start.
    theme->appearance().forceLook(*look);
    theme->appearance().forceReduceMotion(true);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    corvalinth::kit::installKit(engine);
    // For Corvalinth.Gallery/KitGallery this yields "import Corvalinth.Gallery" and a KitGallery
    // filling the rectangle. The object name is how the subject is found again below.
    const QByteArray document =
        QStringLiteral(
            "import QtQuick\nimport Corvalinth.Kit\nimport %1\n"
            "Rectangle { color: Theme.windowBackground\n  %2 { objectName: \"subject\"; anchors.fill: parent }\n}\n")
            .arg(typeParts[0], typeParts[1])
            .toUtf8();
    QQmlComponent component(&engine);
    component.setData(document, QUrl(QStringLiteral("qrc:/corvalinth-shot/Shot.qml")));
    std::unique_ptr<QObject> created(component.create());
    // Null if the document did not compile and also if its root is not a visual item, so one check
    // covers both.
    auto* root = qobject_cast<QQuickItem*>(created.get());
    if (!root)
        return fail(QStringLiteral("could not load %1: %2").arg(parser.value(typeOption), component.errorString()));
    QObject* subject = root->findChild<QObject*>(QStringLiteral("subject"));
    // Splits at the first '=', so "title=a=b" sets title to "a=b", while "title" and "=a" are
    // refused. Values go in as strings, and setProperty returns false for a property the type does
    // not declare. The subject is already complete by now, so its onCompleted handlers ran with
    // the default values.
    for (const QString& assignment : parser.values(setOption)) {
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        if (equals <= 0 || !subject
            || !subject->setProperty(qPrintable(assignment.left(equals)), assignment.mid(equals + 1)))
            return fail(QStringLiteral("cannot set %1").arg(assignment));
    }

    QQuickWindow window;
    window.resize(size);
    // This sets only the visual parent. The unique_ptr still owns the item, and the window,
    // declared later, is destroyed first.
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(size));
    window.show();
    settle(30);
    const QImage image = window.grabWindow();
    if (image.isNull())
        return fail(QStringLiteral("the window could not be rendered"));
    QDir().mkpath(QFileInfo(out).absolutePath());
    if (!image.save(out, "PNG"))
        return fail(QStringLiteral("could not write %1").arg(out));
    // The saved path goes to stdout and complaints go to stderr, so a caller can read the path
    // without filtering.
    std::printf("%s\n", qPrintable(QFileInfo(out).absoluteFilePath()));
    return warnings > 0 ? 1 : 0;
}
