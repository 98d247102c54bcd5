// A bare Qt Quick window (a label and a button, the Basic style the program
// uses), reporting its first frame the way the program does, so that
// bench/startup.sh can start both side by side.
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(startupLog, "corvalinth.startup", QtWarningMsg)

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls.Basic

ApplicationWindow {
    width: 1160
    height: 780
    visible: true
    title: "Bare window"
    Column {
        anchors.centerIn: parent
        spacing: 12
        Label { text: "A label" }
        Button { text: "A button" }
    }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    bool first = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&first] {
        if (!first) {
            first = true;
            qCInfo(startupLog, "first frame");
        }
    });
    return app.exec();
}
