#pragma once

#include "storage/history/arrivals.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalinth {

class FileTree;

// The window of recent arrivals shown: the last day, week or month.
enum class ArrivalWindow : std::uint8_t { day, week, month };

inline constexpr std::array<ArrivalWindow, 3> allArrivalWindows = {ArrivalWindow::day, ArrivalWindow::week,
                                                                   ArrivalWindow::month};

// "day", "week", "month": shown, stored, and the window's identity.
std::string_view rawValue(ArrivalWindow window);
// The window for exactly "day", "week" or "month"; nothing for any other text.
std::optional<ArrivalWindow> arrivalWindowFromRawValue(std::string_view raw);
// Seconds the window reaches back: 86,400, 604,800 or 2,592,000.
std::int64_t length(ArrivalWindow window);
// The scan's cut-off for the window (a file born at or after it is in it).
std::int64_t cutoff(const ArrivalCutoffs& cutoffs, ArrivalWindow window);
// A folder's arrival bytes and file count in the window.
std::int64_t bytesIn(const Arrivals& arrivals, ArrivalWindow window);
std::int32_t countIn(const Arrivals& arrivals, ArrivalWindow window);

// One row of the recently arrived files list, identified by its path. Name
// and path keep the raw bytes of the file's name; decode them only to show.
struct ArrivalListing {
    std::string name;
    std::string path;
    std::int64_t bytes = 0;
    std::chrono::sys_seconds created{};
    friend bool operator==(const ArrivalListing&, const ArrivalListing&) = default;
};

// The large recent files of one scan (at most 20,000, in the order the scan
// found them), whether that list is complete, and the scan's cut-offs.
struct ArrivalReport {
    std::vector<ArrivalFile> files;
    // False when the scan had to drop qualifying files because its list was full.
    bool isComplete = true;
    ArrivalCutoffs cutoffs = ArrivalCutoffs::current();
    // Keeps the nodes the files point at alive for as long as the report lives.
    std::shared_ptr<FileTree> tree;

    // An empty report: no files, complete, cut-offs from the current time.
    ArrivalReport() = default;
    // The report of a finished scan, from the scanner's list of arrival
    // files, whether that list was capped, and its cut-offs.
    static ArrivalReport fromScan(std::shared_ptr<FileTree> tree, std::vector<ArrivalFile> files, bool capped,
                                  const ArrivalCutoffs& cutoffs);

    // The files born in the window, largest first (equal sizes in the
    // order found), at most `limit` of them.
    std::vector<ArrivalFile> filesIn(ArrivalWindow window, std::size_t limit) const;
    // The same files as rows: the node's name and full path, the bytes, and
    // the creation time.
    std::vector<ArrivalListing> listings(ArrivalWindow window, std::size_t limit) const;
};

} // namespace corvalinth
