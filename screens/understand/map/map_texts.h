#pragma once

#include "storage/scan/scan_problem.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace corvalinth {
class FileNode;
}

namespace corvalinth::screens::understand::map {

// A node's name as the tree keeps it (bytes, shown as UTF-8).
QString nodeName(const FileNode& node);

// The words the storage map speaks and shows.
namespace text {

// "<name>, <kind>, <size>, <share> of <folder name>": the spoken
// description of a tile; the share is "<n> percent" or "unknown share".
QString accessibilityDescription(const FileNode& node, const FileNode& folder);
QString accessibilityHint(const FileNode& node);
// The named action of a tile's element: "Open" for a folder, else "Show in Folder".
QString openActionName(const FileNode& node);
// "Storage map of <name>", or "Storage map of nothing".
QString canvasLabel(const FileNode* folder);
// "Draw 1 level inside each folder", "Draw 2 levels inside each folder".
QString depthHelp(int depth);
// The hint in the header: which thing to right-click.
QString headerHint(bool listMode);

} // namespace text
} // namespace corvalinth::screens::understand::map
