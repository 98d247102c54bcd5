// The one way to open the in-app preview. Every place that offers "Preview"
// (a row's menu, the storage map's tile menu) calls Preview.show(path); the
// window's one PreviewDialog answers. A dialog of its own inside a menu has
// no window to open in and opens nothing, so no place makes one. A second
// request while the preview is open switches it to the new item.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::kit {

class PreviewRequests : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Preview)
    QML_SINGLETON
    // The item last asked for, as its bytes.
    Q_PROPERTY(QByteArray path READ path NOTIFY requested)

public:
    explicit PreviewRequests(QObject* parent = nullptr);

    QByteArray path() const { return path_; }
    // Asks the window's preview to show `path` (bytes; a screen that holds
    // the path as text hands it over as UTF-8). Warns when no preview
    // answers, so a window that lacks one is caught by the tests that run it.
    Q_INVOKABLE void show(const QByteArray& path);

signals:
    void requested();

private:
    QByteArray path_;
};

} // namespace corvalinth::kit
