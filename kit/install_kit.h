#pragma once

class QQmlEngine;

namespace corvalinth::kit {

// Readies an engine for the kit before any QML loads: the symbol image
// provider and the type faces. Loading a kit component that uses the Theme
// does the same, so this is only needed where images are asked for first.
void installKit(QQmlEngine& engine);

} // namespace corvalinth::kit
