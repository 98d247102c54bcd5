#pragma once

#include "storage/history/arrivals.h"
#include "storage/history/growth.h"

#include <cstdint>
#include <optional>
#include <string>

// "What changed": recent arrivals by window, and growth since the last scan.
namespace corvalinth::screens::understand::overview {

// Rows each list shows before "Show N more".
inline constexpr int kCollapsedFolders = 3;
inline constexpr int kCollapsedFiles = 3;
inline constexpr int kExpandedFiles = 8;
inline constexpr int kCollapsedGrowth = 6;

bool showsChanges(const Arrivals& totals, std::size_t growthCount);

// "24 hours", "7 days", "30 days" for "day", "week", "month".
std::string windowName(const std::string& window);
std::int64_t windowBytes(const Arrivals& totals, const std::string& window);
std::int64_t windowCount(const Arrivals& totals, const std::string& window);

// "Nothing new in the last 24 hours."
std::string nothingNewText(const std::string& window);
// "in 3 new files" (after the byte figure).
std::string totalsCaption(std::int64_t count);
// "12 files have no usable creation date and are not counted here."
std::string undatedNote(std::int64_t undated);

// The section's detail while arrivals show: "as measured yesterday" after a
// restore, nothing for a complete live report, else "largest 100 shown".
// `asOf` and `now` are seconds since 1970.
std::string arrivalsDetail(std::optional<std::int64_t> asOf, bool reportComplete, std::int64_t filesKept,
                           std::int64_t now);
std::string growthDetail(std::optional<std::int64_t> since, std::int64_t now);

// How many rows each list shows, and how many the collapsed lists hide.
int shownFolders(int folders, bool expanded);
int shownFiles(int files, bool expanded);
int hiddenArrivalRows(int folders, int files);
int shownGrowth(int entries, bool expanded);
int hiddenGrowthRows(int entries);
// "Show 5 more", "Show fewer", or nothing ("") when the button is absent.
std::string moreOrFewerLabel(int hidden, bool expanded);

// A folder row's path suffix: "4 new".
std::string folderSuffix(std::int64_t fileCount);
// "+1.2 GB".
std::string addedBytes(std::int64_t bytes);
// "120M → 180M", or "previously under 50 MB or new".
std::string growthSuffix(const GrowthEntry& entry);
std::string growthFigure(const GrowthEntry& entry);

std::string windowChipHelp(const std::string& window);

} // namespace corvalinth::screens::understand::overview
