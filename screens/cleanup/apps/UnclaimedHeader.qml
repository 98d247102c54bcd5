import QtQuick
import Corvalinth.Kit

// The unclaimed card's header.
TableHeader {
    title: "Matched by name only"
    detail: "over 50 MB, named after no installed app \u00b7 never pre-selected"

    Pill {
        text: "check before removing"
        tint: Theme.warning
        filled: true
    }
}
