// The words and numbers of the kit's status views: the scan card, the
// working state, the selection bar, the product mark and the bars. Each rule
// is a plain function so it can be tested as a table; the QML views only lay
// these texts out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvalinth::kit {

// Scan progress card -------------------------------------------------------
std::string stalledFoldersNotice(int stalledCount);
inline constexpr int kScanCardListedStalledPaths = 3;

// Working state's progress track: the filled width for `fraction` on a track
// of `width` and `height` (never less than the height, so a dot shows).
double workingTrackFill(std::optional<double> fraction, double width, double height);
// The track as assistive technology reads it: "25% done", whole percent
// rounded down and held within 0–100; empty without a fraction.
std::string workingPercent(std::optional<double> fraction);

// Selection action bar -----------------------------------------------------
std::string pluralNoun(const std::string& noun);
std::string selectionCountText(std::int64_t count, const std::string& noun);
std::string moveToTrashHelp(const std::string& noun);

// Product mark -------------------------------------------------------------
// The version as the lockup shows it: one trailing ".0" removed; "—" when
// there is none.
std::string lockupVersionText(const std::string& shortVersion);
std::string lockupAccessibleName(const std::string& shortVersion);
std::string lockupHelp(const std::string& shortVersion, const std::string& buildNumber);

struct BrandTile {
    double x = 0, y = 0, width = 0, height = 0, opacity = 1;
    bool operator==(const BrandTile&) const = default;
};
struct BrandMarkGeometry {
    BrandTile left, right, bottom;
    double cornerRadius = 0;
};
BrandMarkGeometry brandMarkGeometry(double size);

// Bars -----------------------------------------------------------------------
// SizeBar's fill: max(2, width × fraction clamped to 0…1).
double sizeBarFill(double fraction, double width);

inline constexpr double kSplitBarGap = 1.5;
// The width of each part's segment on a bar of `width`.
std::vector<double> splitBarSegmentWidths(const std::vector<std::int64_t>& parts, std::int64_t total, double width);
// How many legend items go on the first row: all of them when one row fits
// `available`, else the first half (rounded up).
int splitBarLegendFirstRow(const std::vector<double>& itemWidths, double spacing, double available);

} // namespace corvalinth::kit
