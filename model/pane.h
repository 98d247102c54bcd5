#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <optional>
#include <string_view>

namespace corvalinth::model {

// The main window's screens, in sidebar and menu order. The raw value is the
// case name and is also the pane's identity.
namespace Pane {
Q_NAMESPACE
QML_ELEMENT

enum Value {
    Overview,
    Treemap,
    Monitor,
    Search,
    Duplicates,
    DevJunk,
    Apps,
};
Q_ENUM_NS(Value)

inline constexpr std::array<Value, 7> all = {Overview, Treemap, Monitor, Search, Duplicates, DevJunk, Apps};

// "overview", "treemap", "monitor", "search", "duplicates", "devJunk", "apps".
std::string_view rawValue(Value pane);
// Only an exact raw value names a pane ("Overview" names none).
std::optional<Value> fromRawValue(std::string_view raw);

} // namespace Pane

} // namespace corvalinth::model
