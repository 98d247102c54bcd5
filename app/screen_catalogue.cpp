#include "app/screen_catalogue.h"

#include "app/pane_catalogue.h"

#include <QQmlEngine>

namespace corvalinth::shell {

ScreenCatalogue::ScreenCatalogue(QQmlEngine* engine) : QObject(engine), engine_(engine) {}

ScreenCatalogue* ScreenCatalogue::create(QQmlEngine* engine, QJSEngine*)
{
    auto* catalogue = new ScreenCatalogue(engine);
    QJSEngine::setObjectOwnership(catalogue, QJSEngine::CppOwnership);
    return catalogue;
}

QQmlComponent* ScreenCatalogue::screen(const QString& pane)
{
    if (auto found = components_.value(pane))
        return found;
    if (missing_.value(pane))
        return nullptr;
    for (const PaneEntry& entry : kPanes) {
        if (QString::fromUtf8(entry.raw.data(), qsizetype(entry.raw.size())) != pane)
            continue;
        // Compiled once: asking the module for the type tells whether the
        // screen exists without a warning when it does not.
        const QByteArray source = "import " + QByteArray(entry.screenModule.data(), qsizetype(entry.screenModule.size())) +
                                  "\n" + QByteArray(entry.screenType.data(), qsizetype(entry.screenType.size())) + " {}\n";
        auto* component = new QQmlComponent(engine_, this);
        component->setData(source, QUrl(QStringLiteral("qrc:/qt/qml/Corvalinth/App/screen-") + pane + ".qml"));
        if (component->isError()) {
            delete component;
            missing_.insert(pane, true);
            return nullptr;
        }
        QQmlEngine::setObjectOwnership(component, QQmlEngine::CppOwnership);
        components_.insert(pane, component);
        return component;
    }
    missing_.insert(pane, true);
    return nullptr;
}

} // namespace corvalinth::shell
