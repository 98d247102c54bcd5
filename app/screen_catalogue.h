#pragma once

#include <QHash>
#include <QObject>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace corvalinth::shell {

// The screen component of each pane, looked up by name in its screen module,
// so a screen appears in the window as soon as its module holds it. A pane
// whose screen is not built yet gets no component and the window shows its
// empty state instead.
class ScreenCatalogue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ScreenCatalogue* create(QQmlEngine* engine, QJSEngine*);

    // The screen of the pane (raw name), or null while there is none.
    Q_INVOKABLE QQmlComponent* screen(const QString& pane);
    // Any type of a module by name, or null while the module has none. The
    // type is created without inputs: it must need no required property.
    Q_INVOKABLE QQmlComponent* component(const QString& module, const QString& type);
    // The same, given `inputs` (QML bindings such as "monitor: Shell.monitor").
    QQmlComponent* component(const QString& module, const QString& type, const QString& inputs);

private:
    explicit ScreenCatalogue(QQmlEngine* engine);
    QQmlEngine* engine_;
    QHash<QString, QQmlComponent*> components_; // by "module/type"; null: the module has no such type
};

} // namespace corvalinth::shell
