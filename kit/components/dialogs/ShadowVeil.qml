import QtQuick
import Corvalinth.Kit

// What lies over the window behind a modal dialog: the look's shadow. The
// style gives each dialog its own veil, in the palette's shadow role, a
// light hairline in the dark look, which would brighten the window: every
// modal dialog sets this one instead (`T.Overlay.modal: ShadowVeil {}`).
Rectangle {
    color: Theme.shadow
}
