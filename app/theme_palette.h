#pragma once

namespace corvalinth::app {

// Keeps the application palette, which the standard controls and dialogs
// draw with (radio buttons, check boxes, combo boxes, menus, file choosers),
// in the Theme's current look, now and whenever the look changes.
void followThemeWithPalette();

} // namespace corvalinth::app
