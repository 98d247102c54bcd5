#include "kit/accessibility/control_state.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QQuickItem>

namespace corvalinth::kit {
namespace {

// Qt Quick's own interface for a control, with the disabled state added.
// Qt Quick's interface stays in Qt's cache of interfaces, known here by its
// id (so nothing here outlives it); this one stands in the control's place
// there, and takes Qt Quick's with it when the control goes.
class ControlAccessible : public QAccessibleInterface {
public:
    ControlAccessible(QQuickItem* item, QAccessibleInterface* inner)
        : item_(item), innerId_(QAccessible::uniqueId(inner))
    {
    }
    ~ControlAccessible() override
    {
        // Deleted with its control; when Qt's cache itself goes, it deletes both.
        if (!item_)
            QAccessible::deleteAccessibleInterface(innerId_);
    }

    bool isValid() const override { return item_ && inner() && inner()->isValid(); }
    QObject* object() const override { return item_.data(); }
    QWindow* window() const override { return inner() ? inner()->window() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override
    {
        return inner() ? inner()->relations(match) : QList<QPair<QAccessibleInterface*, QAccessible::Relation>>();
    }
    QAccessibleInterface* focusChild() const override { return inner() ? inner()->focusChild() : nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override { return inner() ? inner()->childAt(x, y) : nullptr; }
    QAccessibleInterface* parent() const override { return inner() ? inner()->parent() : nullptr; }
    QAccessibleInterface* child(int index) const override { return inner() ? inner()->child(index) : nullptr; }
    int childCount() const override { return inner() ? inner()->childCount() : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return inner() ? inner()->indexOfChild(child) : -1;
    }
    QString text(QAccessible::Text t) const override { return inner() ? inner()->text(t) : QString(); }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (inner())
            inner()->setText(t, text);
    }
    QRect rect() const override { return inner() ? inner()->rect() : QRect(); }
    QAccessible::Role role() const override { return inner() ? inner()->role() : QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        QAccessible::State state = inner() ? inner()->state() : QAccessible::State();
        if (item_ && !item_->isEnabled()) {
            state.disabled = true;
            state.focusable = false;
        }
        return state;
    }
    QColor foregroundColor() const override { return inner() ? inner()->foregroundColor() : QColor(); }
    QColor backgroundColor() const override { return inner() ? inner()->backgroundColor() : QColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return inner() ? inner()->interface_cast(type) : nullptr;
    }
    void virtual_hook(int id, void* data) override
    {
        if (inner())
            inner()->virtual_hook(id, data);
    }

private:
    QAccessibleInterface* inner() const { return QAccessible::accessibleInterface(innerId_); }

    QPointer<QQuickItem> item_;
    QAccessible::Id innerId_;
};

// The control whose interface Qt Quick is being asked for right now: that
// question passes this factory by, so it reaches Qt Quick's own.
thread_local QObject* askingQtQuickFor = nullptr;

QAccessibleInterface* controlFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("QQuickControl") || object == askingQtQuickFor)
        return nullptr;
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item)
        return nullptr;
    QObject* const before = askingQtQuickFor;
    askingQtQuickFor = object;
    QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(object);
    askingQtQuickFor = before;
    return inner ? new ControlAccessible(item, inner) : nullptr;
}

} // namespace

void installControlStates()
{
    static const bool installed = [] {
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    (void)installed;
}

// As the program starts, before any control is made: Qt Quick's answer for
// a control asked about earlier would be kept for its whole life.
Q_CONSTRUCTOR_FUNCTION(installControlStates)

} // namespace corvalinth::kit
