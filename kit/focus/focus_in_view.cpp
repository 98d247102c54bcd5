#include "kit/focus/focus_in_view.h"

#include "kit/focus/view_tab_order.h"

#include <QKeyEvent>
#include <QQuickWindow>

#include <algorithm>

namespace corvalinth::kit {

namespace {

// Room kept round the control: its focus ring stands 4 pixels outside it.
constexpr qreal kRoom = 8;

bool scrolls(const QQuickItem* item)
{
    return item->inherits("QQuickFlickable");
}

// A list or grid that keeps focus on itself shows its current row.
QQuickItem* shownPart(QQuickItem* item)
{
    if (item->inherits("QQuickItemView"))
        if (auto* current = item->property("currentItem").value<QQuickItem*>())
            return current;
    return item;
}

// The position (contentY or contentX) that shows [start, end] of the content
// in a view of `extent`, moved as little as it can from `position` and
// kept within the content's range.
qreal shownPosition(qreal position, qreal extent, qreal start, qreal end, qreal lowest, qreal highest)
{
    if (end - start > extent || start < position)
        position = start;
    else if (end > position + extent)
        position = end - extent;
    return std::clamp(position, lowest, std::max(lowest, highest));
}

bool within(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (const QQuickItem* i = item; i; i = i->parentItem())
        if (i == ancestor)
            return true;
    return false;
}

// How much of the view's top and foot lies under floating items.
std::pair<qreal, qreal> coveredEdges(QQuickItem* view)
{
    const QRectF shown = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
    qreal top = 0;
    qreal foot = 0;
    for (QQuickItem* floating : FocusInViewAttached::floatingItems()) {
        if (!floating->isVisible() || floating->window() != view->window() || within(floating, view))
            continue;
        const QRectF over =
            floating->mapRectToScene(QRectF(0, 0, floating->width(), floating->height())).intersected(shown);
        if (over.isEmpty())
            continue;
        // An item in the lower half covers the foot from its top down.
        if (over.center().y() >= shown.center().y())
            foot = std::max(foot, shown.bottom() - over.top());
        else
            top = std::max(top, over.bottom() - shown.top());
    }
    return {top, foot};
}

void scrollToShow(QQuickItem* view, QQuickItem* target)
{
    auto* content = view->property("contentItem").value<QQuickItem*>();
    if (!content)
        return;
    const QRectF rect = target->mapRectToItem(content, QRectF(0, 0, target->width(), target->height()))
                            .adjusted(-kRoom, -kRoom, kRoom, kRoom);

    const qreal height = view->height();
    const qreal contentHeight = view->property("contentHeight").toReal();
    const qreal top = view->property("originY").toReal() - view->property("topMargin").toReal();
    const qreal bottom = view->property("originY").toReal() + contentHeight + view->property("bottomMargin").toReal();
    if (bottom - top > height) {
        // What floats over the view's edges hides what lies under it.
        const auto [coveredTop, coveredFoot] = coveredEdges(view);
        const qreal clear = std::max(height - coveredTop - coveredFoot, qreal(1));
        const qreal y = view->property("contentY").toReal();
        const qreal shown = shownPosition(y + coveredTop, clear, rect.top(), rect.bottom(), top + coveredTop,
                                          bottom - height + coveredTop)
                            - coveredTop;
        if (shown != y)
            view->setProperty("contentY", shown);
    }

    const qreal width = view->width();
    const qreal contentWidth = view->property("contentWidth").toReal();
    const qreal left = view->property("originX").toReal() - view->property("leftMargin").toReal();
    const qreal right = view->property("originX").toReal() + contentWidth + view->property("rightMargin").toReal();
    if (right - left > width) {
        const qreal x = view->property("contentX").toReal();
        const qreal shown = shownPosition(x, width, rect.left(), rect.right(), left, right - width);
        if (shown != x)
            view->setProperty("contentX", shown);
    }
}

QList<FocusInViewAttached*>& attachedObjects()
{
    static QList<FocusInViewAttached*> all;
    return all;
}

} // namespace

FocusInViewAttached::FocusInViewAttached(QObject* parent) : QObject(parent)
{
    attachedObjects().append(this);
}

FocusInViewAttached::~FocusInViewAttached()
{
    attachedObjects().removeOne(this);
}

void FocusInViewAttached::setFloating(bool floating)
{
    if (floating_ == floating)
        return;
    floating_ = floating;
    emit floatingChanged();
}

QList<QQuickItem*> FocusInViewAttached::floatingItems()
{
    QList<QQuickItem*> items;
    for (FocusInViewAttached* attached : attachedObjects())
        if (attached->floating_)
            if (auto* item = qobject_cast<QQuickItem*>(attached->parent()))
                items.append(item);
    return items;
}

FocusInView::FocusInView(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

void FocusInView::reveal(QQuickItem* item)
{
    if (!item)
        return;
    QQuickItem* target = shownPart(item);
    // Innermost view first: each outer view then sees where the inner one
    // has put the control.
    for (QQuickItem* view = target->parentItem(); view; view = view->parentItem())
        if (scrolls(view))
            scrollToShow(view, target);
}

void FocusInView::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemSceneChange)
        watch(data.window);
    QQuickItem::itemChange(change, data);
}

void FocusInView::watch(QQuickWindow* window)
{
    if (window == window_)
        return;
    if (window_) {
        window_->removeEventFilter(this);
        disconnect(focusConnection_);
    }
    window_ = window;
    holdStill_ = false;
    if (window_) {
        window_->installEventFilter(this);
        focusConnection_ = connect(window_, &QQuickWindow::activeFocusItemChanged, this, &FocusInView::focusMoved);
    }
}

bool FocusInView::eventFilter(QObject* watched, QEvent* event)
{
    // Seen before the window hands the event on, so the focus change it
    // causes knows what caused it. The pointer, the wheel and the window
    // coming back to the front leave the page where the person put it;
    // only a key moves it.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::Wheel:
    case QEvent::FocusIn: holdStill_ = true; break;
    case QEvent::KeyPress: holdStill_ = false; return tabThroughViews(static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride: holdStill_ = false; break;
    default: break;
    }
    return QQuickItem::eventFilter(watched, event);
}

bool FocusInView::tabThroughViews(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    QQuickItem* next = nextStopThroughViews(window_ ? window_->activeFocusItem() : nullptr, forward);
    if (!next)
        return false;
    next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void FocusInView::focusMoved()
{
    if (!window_ || holdStill_)
        return;
    reveal(window_->activeFocusItem());
}

} // namespace corvalinth::kit
