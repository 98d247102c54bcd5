#pragma once

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace corvalinth::kit {

// The resource path of the SVG drawn for a symbol name ("trash",
// "exclamationmark.triangle.fill"), or nothing for an unknown name.
std::optional<QString> symbolResourcePath(std::string_view name);

// Every symbol name the table knows, in table order.
std::vector<std::string_view> symbolNames();

} // namespace corvalinth::kit
