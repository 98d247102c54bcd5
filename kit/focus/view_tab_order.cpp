#include "kit/focus/view_tab_order.h"

#include <QQuickItem>

#include <optional>
#include <vector>

namespace corvalinth::kit {

namespace {

// ListView.Contain: scroll as little as needed to show the whole row.
constexpr int kContain = 4;
// Rows looked through for a stop before giving up: rows without a stop
// are rare, and each one looked at is made.
constexpr int kMostRowsWithoutStop = 64;
// Views nested in the rows of views.
constexpr int kMostNesting = 8;

bool isView(const QQuickItem* item)
{
    return item->inherits("QQuickItemView");
}

QQuickItem* contentOf(const QQuickItem* view)
{
    return view->property("contentItem").value<QQuickItem*>();
}

bool within(const QQuickItem* item, const QQuickItem* ancestor)
{
    for (const QQuickItem* i = item; i; i = i->parentItem())
        if (i == ancestor)
            return true;
    return false;
}

bool isStop(const QQuickItem* item)
{
    return item->activeFocusOnTab() && item->isVisible() && item->isEnabled();
}

bool inPopup(const QQuickItem* item)
{
    for (const QQuickItem* i = item; i; i = i->parentItem())
        if (i->inherits("QQuickPopupItem"))
            return true;
    return false;
}

// A view whose rows Tab walks: not one stop of its own, not in a popup.
bool walked(const QQuickItem* view)
{
    return !view->activeFocusOnTab() && !inPopup(view);
}

// Where an item lies in a view: the view, and the part of it holding the
// item (a row, the header or the footer: a child of the view's content).
struct Place {
    QQuickItem* view = nullptr;
    QQuickItem* part = nullptr;
};

// The innermost view around `item` (never `item` itself).
std::optional<Place> placeOf(QQuickItem* item)
{
    QQuickItem* child = item;
    for (QQuickItem* parent = item->parentItem(); parent; child = parent, parent = parent->parentItem()) {
        QQuickItem* view = parent->parentItem();
        if (view && isView(view) && contentOf(view) == parent)
            return Place{view, child};
    }
    return std::nullopt;
}

// The stops inside `part` (itself included) in the window's Tab order, which
// is the item tree's, leaving out whatever lies inside `skipped`.
void collectStops(QQuickItem* item, const QQuickItem* skipped, std::vector<QQuickItem*>& stops)
{
    if (item == skipped || !item->isVisible())
        return;
    if (isStop(item))
        stops.push_back(item);
    for (QQuickItem* child : item->childItems())
        collectStops(child, skipped, stops);
}

// The first stop of `part` (`forward`), or its last.
QQuickItem* edgeStop(QQuickItem* part, bool forward)
{
    std::vector<QQuickItem*> stops;
    collectStops(part, nullptr, stops);
    if (stops.empty())
        return nullptr;
    return forward ? stops.front() : stops.back();
}

// The stop of `part` next to `anchor` in the direction of travel, outside
// `anchor` when `pastAnchor` (a view already walked through), else after the
// anchor itself (the focused control: stops inside it come after it).
QQuickItem* stopBeside(QQuickItem* part, QQuickItem* anchor, bool forward, bool pastAnchor)
{
    std::vector<QQuickItem*> before, after;
    bool passed = false;
    const auto walk = [&](auto&& self, QQuickItem* item) -> void {
        if (!item->isVisible())
            return;
        if (item == anchor) {
            passed = true;
            if (pastAnchor)
                return;
            for (QQuickItem* child : item->childItems())
                self(self, child);
            return;
        }
        if (isStop(item))
            (passed ? after : before).push_back(item);
        for (QQuickItem* child : item->childItems())
            self(self, child);
    };
    walk(walk, part);
    if (forward)
        return after.empty() ? nullptr : after.front();
    return before.empty() ? nullptr : before.back();
}

QQuickItem* headerOf(QQuickItem* view)
{
    return view->property("headerItem").value<QQuickItem*>();
}

QQuickItem* footerOf(QQuickItem* view)
{
    return view->property("footerItem").value<QQuickItem*>();
}

int rowCount(QQuickItem* view)
{
    return view->property("count").toInt();
}

// The row a part of the view shows, -1 for none (the header, a section
// heading).
int rowOf(QQuickItem* view, QQuickItem* part)
{
    if (part == headerOf(view) || part == footerOf(view))
        return -1;
    int row = -1;
    QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, part->x() + part->width() / 2),
                              Q_ARG(qreal, part->y() + part->height() / 2));
    return row;
}

// The row `row` made, laid out and scrolled into the view.
QQuickItem* madeRow(QQuickItem* view, int row)
{
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, kContain));
    QMetaObject::invokeMethod(view, "forceLayout");
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
    return item;
}

// The first stop (`forward`) or last among the view's rows from `row` on, in
// the direction of travel.
QQuickItem* stopInRows(QQuickItem* view, int row, bool forward)
{
    const int count = rowCount(view);
    const int step = forward ? 1 : -1;
    for (int tried = 0; row >= 0 && row < count && tried < kMostRowsWithoutStop; row += step, ++tried)
        if (QQuickItem* item = madeRow(view, row))
            if (QQuickItem* stop = edgeStop(item, forward))
                return stop;
    return nullptr;
}

QQuickItem* stopInPart(QQuickItem* part, bool forward)
{
    return part ? edgeStop(part, forward) : nullptr;
}

// The view's first stop (`forward`: header, rows, footer) or its last.
QQuickItem* entryStop(QQuickItem* view, bool forward)
{
    if (forward) {
        if (QQuickItem* stop = stopInPart(headerOf(view), true))
            return stop;
        if (QQuickItem* stop = stopInRows(view, 0, true))
            return stop;
        return stopInPart(footerOf(view), true);
    }
    if (QQuickItem* stop = stopInPart(footerOf(view), false))
        return stop;
    if (QQuickItem* stop = stopInRows(view, rowCount(view) - 1, false))
        return stop;
    return stopInPart(headerOf(view), false);
}

// The view's stop after (before) `part`, or null when `part` is its last
// (first).
QQuickItem* stopAfterPart(QQuickItem* view, QQuickItem* part, bool forward)
{
    QQuickItem* header = headerOf(view);
    QQuickItem* footer = footerOf(view);
    if (part == header) {
        if (!forward)
            return nullptr;
        if (QQuickItem* stop = stopInRows(view, 0, true))
            return stop;
        return stopInPart(footer, true);
    }
    if (part == footer) {
        if (forward)
            return nullptr;
        if (QQuickItem* stop = stopInRows(view, rowCount(view) - 1, false))
            return stop;
        return stopInPart(header, false);
    }
    const int row = rowOf(view, part);
    if (QQuickItem* stop = stopInRows(view, row + (forward ? 1 : -1), forward))
        return stop;
    return stopInPart(forward ? footer : header, forward);
}

// A stop found by the window's own order: when it lies in a walked view
// that `from` is outside of, the view's own first (last) stop instead.
QQuickItem* enteringViews(QQuickItem* stop, bool forward)
{
    for (int depth = 0; stop && depth < kMostNesting; ++depth) {
        QQuickItem* outermost = nullptr;
        for (auto place = placeOf(stop); place; place = placeOf(place->view))
            if (walked(place->view))
                outermost = place->view;
        if (!outermost)
            return stop;
        QQuickItem* entry = entryStop(outermost, forward);
        if (!entry || entry == stop)
            return stop;
        // Entering the outermost view may land in a view inside its row.
        std::optional<Place> inner = placeOf(entry);
        if (!inner || inner->view == outermost || !walked(inner->view))
            return entry;
        stop = entry;
    }
    return stop;
}

} // namespace

QQuickItem* nextStopThroughViews(QQuickItem* focused, bool forward)
{
    if (!focused)
        return nullptr;

    // Inside views: the rest of the row, then the next rows, innermost view
    // first; a view walked to its end hands over to the one around it.
    QQuickItem* anchor = focused;
    bool pastAnchor = false;
    QQuickItem* leftView = nullptr;
    for (auto place = placeOf(focused); place; place = placeOf(place->view)) {
        if (!walked(place->view))
            break; // a view that is one stop: Tab leaves it as from outside
        if (rowOf(place->view, place->part) < 0 && place->part != headerOf(place->view)
            && place->part != footerOf(place->view))
            return nullptr; // a section heading or a view's own decoration
        if (QQuickItem* beside = stopBeside(place->part, anchor, forward, pastAnchor))
            return beside;
        if (QQuickItem* next = stopAfterPart(place->view, place->part, forward))
            return next;
        anchor = place->view;
        pastAnchor = true;
        leftView = place->view;
    }

    if (leftView) {
        // Past the whole view, by the window's own order.
        QQuickItem* next = leftView;
        int guard = 0;
        do {
            next = next->nextItemInFocusChain(forward);
        } while (next && within(next, leftView) && ++guard < 100000);
        return next ? enteringViews(next, forward) : nullptr;
    }

    // Outside every walked view: only a Tab into one is changed.
    QQuickItem* natural = focused->nextItemInFocusChain(forward);
    if (!natural)
        return nullptr;
    QQuickItem* entered = enteringViews(natural, forward);
    return entered == natural ? nullptr : entered;
}

} // namespace corvalinth::kit
