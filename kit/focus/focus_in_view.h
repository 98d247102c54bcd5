#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;

namespace corvalinth::kit {

// `FocusInView.floating: true` marks an item that floats over the top or
// the foot of scrolling views, a bar of actions say: focus is kept clear of
// it while it shows.
class FocusInViewAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool floating READ floating WRITE setFloating NOTIFY floatingChanged)

public:
    explicit FocusInViewAttached(QObject* parent);
    ~FocusInViewAttached() override;

    bool floating() const { return floating_; }
    void setFloating(bool floating);

    // The items marked floating, in every window.
    static QList<QQuickItem*> floatingItems();

signals:
    void floatingChanged();

private:
    bool floating_ = false;
};

// Keeps what has keyboard focus in sight. Placed once anywhere in a window,
// it watches that window's focus: whenever focus moves after a
// key (Tab, Shift+Tab, an arrow, a shortcut), every scrolling view around
// the focused control scrolls, as little as it can, so the control and its
// focus ring show whole. Focus moved by the pointer, or coming back with the
// window, leaves the page where it is: it never jumps under the pointer.
// Tab and Shift+Tab walk the rows of lists and grids in their order, rows
// not made yet included (see view_tab_order.h).
class FocusInView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(corvalinth::kit::FocusInViewAttached)

public:
    explicit FocusInView(QQuickItem* parent = nullptr);
    static FocusInViewAttached* qmlAttachedProperties(QObject* object) { return new FocusInViewAttached(object); }

    // Scrolls every view around `item` so that it shows whole (its top
    // first when it is taller than a view), clear of floating items. Does
    // nothing for an item outside any scrolling view.
    Q_INVOKABLE static void reveal(QQuickItem* item);

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);
    void focusMoved();
    bool tabThroughViews(QKeyEvent* key);

    QPointer<QQuickWindow> window_;
    QMetaObject::Connection focusConnection_;
    bool holdStill_ = false;
};

} // namespace corvalinth::kit
