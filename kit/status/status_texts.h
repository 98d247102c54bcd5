// The words and numbers of the kit's status views: the removal receipt, the
// removal banner, the scan card, the selection bar, the product mark, the
// bars and the Trash row. Each rule is a plain function so it can be tested
// as a table; the QML views only lay these texts out.
#pragma once

#include "storage/trash/trash.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvalinth::kit {

// Removal receipt ----------------------------------------------------------

// Success when nothing failed, the Trash could be read and something moved;
// a run that moved nothing is always a warning.
bool receiptIsSuccess(const Trash::Outcome& outcome);
std::string receiptTitle(const Trash::Outcome& outcome);
// Empty when there is nothing to add (nothing moved and nothing failed).
std::string receiptDetail(const Trash::Outcome& outcome);
// "Open Trash" is offered only when something went to the Trash.
bool receiptOffersOpenTrash(const Trash::Outcome& outcome);
// One line per failure for the first four: "name — reason".
std::vector<std::string> receiptFailureLines(const Trash::Outcome& outcome);
inline constexpr int kReceiptListedFailures = 4;

// Removal progress banner -------------------------------------------------
std::string removalBannerTitle(const std::string& subject, int done, int total);
// The bar's total: a total below 1 counts as 1.
int removalBannerBarTotal(int total);

// Scan progress card -------------------------------------------------------
// Files per second, truncated; 0 during the first 0.2 s.
std::int64_t scanRate(std::int64_t filesSeen, double elapsedSeconds);
std::string scanRateText(std::int64_t filesSeen, double elapsedSeconds);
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

// Trash row -----------------------------------------------------------------
std::string trashRowDetail(const Trash::Contents& contents);
std::string trashRowHelp(const Trash::Contents& contents);
std::string trashRowAccessibleName(const Trash::Contents& contents);
bool trashRowLooksFull(const Trash::Contents& contents);

// Scan menu ------------------------------------------------------------------
std::string scanMenuHelp(bool wholeDiskByDefault);

} // namespace corvalinth::kit
