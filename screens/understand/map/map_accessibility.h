#pragma once

namespace corvalinth::screens::understand::map {

// Makes assistive technology see the storage map canvas as a container of
// one element per top-level tile (see MapCanvas::accessibleChildCount).
// Safe to call more than once.
void installMapAccessibility();

} // namespace corvalinth::screens::understand::map
