// A QML snippet loaded into a real offscreen window, for component tests.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace corvalinth::testing {

class KitScene {
public:
    // Loads `qml` (a document whose root is an Item) into a window of `size`.
    explicit KitScene(const QByteArray& qml, QSize size = {480, 320});
    ~KitScene();

    bool loaded() const { return root_ != nullptr; }
    QQuickItem* root() const { return root_; }
    // The item with this objectName below the root (the root itself included).
    QQuickItem* item(const char* objectName) const;
    QQuickWindow& window() { return window_; }
    QQmlEngine& engine() { return engine_; }
    // Lets pending polish and bindings settle, then renders the window.
    QImage grab();
    void settle();

private:
    QQmlEngine engine_;
    QQuickWindow window_;
    QQuickItem* root_ = nullptr;
};

// The colour of a pixel, ignoring premultiplication.
QColor pixelAt(const QImage& image, int x, int y);

} // namespace corvalinth::testing
