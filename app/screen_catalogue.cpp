/*
 * Finds a screen by its pane's raw name in the pane table, or a type by its module and type name,
 * and returns it as a QML component. Both routes end in the overload that takes inputs, which
 * compiles on first request and keeps the result in one table. A failed load is stored there as
 * null, so it is neither compiled nor reported a second time.
 */
#include "app/screen_catalogue.h"

#include "app/pane_catalogue.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>

namespace corvalinth::shell {

namespace {
QString text(std::string_view view) { return QString::fromUtf8(view.data(), qsizetype(view.size())); }
} // namespace

ScreenCatalogue::ScreenCatalogue(QQmlEngine* engine) : QObject(engine), engine_(engine) {}

ScreenCatalogue* ScreenCatalogue::create(QQmlEngine* engine, QJSEngine*)
{
    auto* catalogue = new ScreenCatalogue(engine);
    // The engine is the parent and deletes it; the QML garbage collector must not.
    QJSEngine::setObjectOwnership(catalogue, QJSEngine::CppOwnership);
    return catalogue;
}

QQmlComponent* ScreenCatalogue::screen(const QString& pane)
{
    for (const PaneEntry& entry : kPanes)
        if (text(entry.raw) == pane)
            return component(text(entry.screenModule), text(entry.screenType), text(entry.screenInputs));
    return nullptr;
}

QQmlComponent* ScreenCatalogue::component(const QString& module, const QString& type)
{
    return component(module, type, {});
}

QQmlComponent* ScreenCatalogue::component(const QString& module, const QString& type, const QString& inputs)
{
    const QString key = module + QLatin1Char('/') + type;
    if (auto found = components_.find(key); found != components_.end())
        return found.value();
    // Compiled once, from a document that only names the type.
    auto* made = new QQmlComponent(engine_, this);
    // The text is given directly, not read from the URL, which names the document in error
    // messages and is the base for relative links.
    made->setData(("import Corvalinth.App\nimport Corvalinth.Model\nimport " + module + "\n" + type + " { " + inputs +
                   " }\n")
                      .toUtf8(),
                  QUrl(QStringLiteral("qrc:/qt/qml/Corvalinth/App/") + type + QStringLiteral("Slot.qml")));
    if (made->status() != QQmlComponent::Ready) {
        // Every screen is part of the program: one that fails to load is a
        // fault to report, not a screen to leave out quietly.
        qWarning().noquote() << "The screen" << key << "could not be loaded:" << made->errorString();
        delete made;
        made = nullptr;
    } else {
        // The table keeps this pointer, so the collector must not free it once QML lets go.
        QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    }
    components_.insert(key, made);
    return made;
}

} // namespace corvalinth::shell
