#pragma once

#include "storage/tree/file_tree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The biggest items directly inside the measured folder.
namespace corvalinth::screens::understand::overview {

inline constexpr int kBiggestItems = 6;
inline constexpr double kMinimumBarWidth = 4;

// "Biggest in your home folder", "Biggest on this disk", "Biggest in Videos".
std::string biggestTitle(const std::string& scanRootPath, const std::string& homePath);

// The first children of the root in its order (largest first), at most six.
// Reads only those children: the rest of the tree is never walked.
std::vector<const FileNode*> biggestItems(const FileNode& root);
// The size the bars are drawn against: the first child's, at least 1.
std::int64_t largestOf(const FileNode& root);
double barWidth(std::int64_t size, std::int64_t largest, double available);

// "Open Videos in the Storage Map", or "Show in Folder" for a file.
std::string biggestHelp(std::string_view name, bool isDirectory);
// A folder with something inside opens on the map; anything else is shown
// in the file manager.
bool opensOnMap(const FileNode& item);

} // namespace corvalinth::screens::understand::overview
