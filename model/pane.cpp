/*
 * Turns panes into raw strings and back; rawValue's switch is the one table, which fromRawValue
 * searches, so "devJunk" gives DevJunk but "devjunk" gives nullopt.
 */
#include "model/pane.h"

namespace corvalinth::model::Pane {

std::string_view rawValue(Value pane)
{
    switch (pane) {
    case Overview: return "overview";
    case Treemap: return "treemap";
    case Monitor: return "monitor";
    case Search: return "search";
    case Duplicates: return "duplicates";
    case DevJunk: return "devJunk";
    case Apps: return "apps";
    }
    // Reached only by a value outside the enum.
    return "overview";
}

std::optional<Value> fromRawValue(std::string_view raw)
{
    for (Value pane : all)
        if (rawValue(pane) == raw)
            return pane;
    return std::nullopt;
}

} // namespace corvalinth::model::Pane
