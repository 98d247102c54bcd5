/*
 * Runs the Theme's own creation on the engine for its side effects.
 */
#include "kit/install_kit.h"

#include "kit/theme/theme.h"

namespace corvalinth::kit {

void installKit(QQmlEngine& engine)
{
    Theme::create(&engine, nullptr);
}

} // namespace corvalinth::kit
