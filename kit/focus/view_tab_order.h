#pragma once

class QQuickItem;

namespace corvalinth::kit {

// Tab and Shift+Tab through lists and grids in the order of their rows.
//
// A list view makes rows only near what it shows and reuses the ones that
// scrolled away, so the item tree, which Tab follows, holds some of the
// rows in no useful order: Tab would jump about among reused rows and never
// reach the rows not made yet. Here a Tab that leaves a row goes on to the
// next row's first stop (Shift+Tab: the previous row's last), which the
// view makes and scrolls to first; its header comes before the rows and
// its footer after them. A Tab that enters a view from outside lands on its
// first stop (Shift+Tab: its last), and one that leaves the last row goes
// on past the whole view. A view that is itself one Tab stop (a list moved
// through with the arrows) is left to its own keys, and so are the views of
// popups and menus.
//
// Returns where Tab (`forward`) or Shift+Tab should take focus from
// `focused`, or null when no view is involved and the window's own order
// holds.
QQuickItem* nextStopThroughViews(QQuickItem* focused, bool forward);

} // namespace corvalinth::kit
