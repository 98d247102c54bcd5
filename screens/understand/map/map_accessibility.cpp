/*
 * Presents the map canvas to assistive technology as one element with a button for each listed
 * tile. Qt calls the factory for a canvas object, and the resulting interface creates its tile
 * interfaces on first request and keeps their ids. A tile stores only its index and asks the
 * canvas for node, text and position on every call, so it follows a folder change without being
 * rebuilt. Actions go back to the canvas, which turns them into signals.
 */
#include "screens/understand/map/map_accessibility.h"

#include "screens/understand/map/map_canvas.h"
#include "screens/understand/map/map_texts.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickWindow>

#include <map>

namespace corvalinth::screens::understand::map {

namespace {

class CanvasAccessible;

// One top-level tile, known by its position among the folder's children.
class TileAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TileAccessible(MapCanvas* canvas, CanvasAccessible* parent, int index)
        : canvas_(canvas), parent_(parent), index_(index)
    {
    }

    // A tile interface can outlast its position: with 10 children shown after 25, indices 10 to 24
    // turn invalid until the count grows again. Methods that reach the node check this first,
    // because an invalid index yields an empty handle.
    bool isValid() const override { return canvas_ && index_ < canvas_->accessibleChildCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return canvas_ ? canvas_->window() : nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const model::NodeRef node = canvas_->accessibleChild(index_);
        switch (t) {
        case QAccessible::Name: return canvas_->accessibleDescription(index_);
        case QAccessible::Description: return text::accessibilityHint(*node.node());
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return isValid() ? canvas_->accessibleChildScreenRect(index_) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // A child can be listed and still have no tile on screen; its rectangle is then empty and
        // it is reported as invisible.
        s.invisible = !isValid() || rect().isEmpty();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters because the result travels as a void pointer: the action base sits at a
        // different address from the first base class.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        // The second name depends on the node now at this index, so it can change with the folder.
        return {pressAction(), text::openActionName(*canvas_->accessibleChild(index_).node())};
    }
    QString localizedActionDescription(const QString& name) const override
    {
        return name == pressAction() ? text(QAccessible::Description) : name;
    }
    void doAction(const QString& name) override
    {
        if (!isValid())
            return;
        // Pressing pins the node. Another name is accepted only if the tile offers it at this
        // moment, so a name left from an earlier folder does nothing when it no longer matches.
        if (name == pressAction())
            canvas_->activateAccessibleChild(index_);
        else if (actionNames().contains(name))
            canvas_->openAccessibleChild(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Becomes null when the canvas is destroyed, which makes the tile invalid instead of leaving
    // it with a dangling pointer.
    QPointer<MapCanvas> canvas_;
    // Not owned. The parent deletes its tile interfaces in its destructor, so this pointer stays
    // good for the tile's lifetime.
    CanvasAccessible* parent_;
    int index_;
};

// The canvas: one element holding the tile elements.
class CanvasAccessible : public QAccessibleObject {
public:
    explicit CanvasAccessible(MapCanvas* canvas) : QAccessibleObject(canvas) {}
    ~CanvasAccessible() override
    {
        // The tiles were registered with Qt's accessibility cache, so they are deleted through
        // their ids and not with a plain delete.
        for (auto& [index, id] : children_)
            QAccessible::deleteAccessibleInterface(id);
    }

    MapCanvas* canvas() const { return static_cast<MapCanvas*>(object()); }

    QWindow* window() const override { return canvas() ? canvas()->window() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        if (!canvas())
            return nullptr;
        // The nearest ancestor that lists the canvas among its children.
        for (QQuickItem* item = canvas()->parentItem(); item; item = item->parentItem()) {
            QAccessibleInterface* candidate = QAccessible::queryAccessibleInterface(item);
            if (candidate && candidate->indexOfChild(this) >= 0)
                return candidate;
        }
        // Without a matching ancestor item the window's own interface serves as parent, which
        // keeps the canvas attached to the tree.
        return canvas()->window() ? QAccessible::queryAccessibleInterface(canvas()->window()) : nullptr;
    }
    int childCount() const override { return canvas() ? canvas()->accessibleChildCount() : 0; }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto it = children_.find(index);
        if (it == children_.end()) {
            // The tile needs a non-const parent although this method is const; the map of ids is
            // mutable for the same reason.
            auto* tile = new TileAccessible(canvas(), const_cast<CanvasAccessible*>(this), index);
            // Registering hands the tile to Qt's cache, and only the id is kept. Asking again for
            // the same index returns the same interface.
            it = children_.emplace(index, QAccessible::registerAccessibleInterface(tile)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (const auto& [index, id] : children_)
            if (QAccessible::accessibleInterface(id) == child)
                return index < childCount() ? index : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && canvas() ? canvas()->accessibleLabel() : QString();
    }
    QRect rect() const override
    {
        MapCanvas* c = canvas();
        if (!c || !c->window())
            return {};
        // Goes from item to scene to screen coordinates, so the result accounts for the canvas's
        // place in the window and the window's place on screen.
        const QRectF scene = c->mapRectToScene(QRectF(0, 0, c->width(), c->height()));
        return QRect(c->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }
    QAccessible::Role role() const override { return QAccessible::Canvas; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !canvas() || !canvas()->isVisible();
        return s;
    }

private:
    mutable std::map<int, QAccessible::Id> children_;
};

QAccessibleInterface* TileAccessible::parent() const
{
    return parent_;
}

QAccessibleInterface* mapCanvasFactory(const QString& className, QObject* object)
{
    // Qt asks with the qualified class name moc recorded; take it from moc too.
    if (className == QLatin1String(MapCanvas::staticMetaObject.className()))
        if (auto* canvas = qobject_cast<MapCanvas*>(object))
            return new CanvasAccessible(canvas);
    // A null result tells Qt that this factory does not handle the object, so other factories can
    // be tried.
    return nullptr;
}

} // namespace

void installMapAccessibility()
{
    // A function-local static is initialised once, so repeated calls, one from each canvas
    // constructor, install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(mapCanvasFactory);
        return true;
    }();
    (void)installed;
}

} // namespace corvalinth::screens::understand::map
