/*
 * Narrows a scan's list of recent files to one time window and turns it into display rows.
 * fromScan takes over the file list and the tree whose nodes it points at; filesIn then selects by
 * the stored cut-off, and listings adds names and paths read from those nodes. In the switches
 * over the window, a value outside the enum falls through to the month result.
 */
#include "storage/history/arrival_report.h"

#include "storage/tree/file_tree.h"

#include <algorithm>

namespace corvalinth {

std::string_view rawValue(ArrivalWindow window)
{
    switch (window) {
    case ArrivalWindow::day: return "day";
    case ArrivalWindow::week: return "week";
    case ArrivalWindow::month: return "month";
    }
    return "month";
}

std::optional<ArrivalWindow> arrivalWindowFromRawValue(std::string_view raw)
{
    // Comparing against rawValue keeps parsing and writing in step: a changed text there is
    // accepted here too.
    for (ArrivalWindow w : allArrivalWindows)
        if (rawValue(w) == raw)
            return w;
    return std::nullopt;
}

std::int64_t length(ArrivalWindow window)
{
    // The month is a fixed 30 days: 30 * 86,400 = 2,592,000.
    switch (window) {
    case ArrivalWindow::day: return 86'400;
    case ArrivalWindow::week: return 604'800;
    case ArrivalWindow::month: return 2'592'000;
    }
    return 2'592'000;
}

std::int64_t cutoff(const ArrivalCutoffs& cutoffs, ArrivalWindow window)
{
    switch (window) {
    case ArrivalWindow::day: return cutoffs.day;
    case ArrivalWindow::week: return cutoffs.week;
    case ArrivalWindow::month: return cutoffs.month;
    }
    return cutoffs.month;
}

std::int64_t bytesIn(const Arrivals& arrivals, ArrivalWindow window)
{
    switch (window) {
    case ArrivalWindow::day: return arrivals.dayBytes;
    case ArrivalWindow::week: return arrivals.weekBytes;
    case ArrivalWindow::month: return arrivals.monthBytes;
    }
    return arrivals.monthBytes;
}

std::int32_t countIn(const Arrivals& arrivals, ArrivalWindow window)
{
    switch (window) {
    case ArrivalWindow::day: return arrivals.dayCount;
    case ArrivalWindow::week: return arrivals.weekCount;
    case ArrivalWindow::month: return arrivals.monthCount;
    }
    return arrivals.monthCount;
}

ArrivalReport ArrivalReport::fromScan(std::shared_ptr<FileTree> tree, std::vector<ArrivalFile> files, bool capped,
                                      const ArrivalCutoffs& cutoffs)
{
    ArrivalReport report;
    report.files = std::move(files);
    report.isComplete = !capped;
    report.cutoffs = cutoffs;
    report.tree = std::move(tree);
    return report;
}

std::vector<ArrivalFile> ArrivalReport::filesIn(ArrivalWindow window, std::size_t limit) const
{
    // The bound comes from the scan's stored cut-offs, not the clock, so a report gives the same
    // files however late it is asked.
    const std::int64_t from = cutoff(cutoffs, window);
    std::vector<ArrivalFile> recent;
    for (const ArrivalFile& f : files)
        if (f.born >= from)
            recent.push_back(f);
    // Sorting comes before the cut, so the limit drops the smallest files: sizes 30, 50 and 20
    // with a limit of 2 leave 50 and 30.
    std::stable_sort(recent.begin(), recent.end(),
                     [](const ArrivalFile& a, const ArrivalFile& b) { return a.bytes > b.bytes; });
    if (recent.size() > limit)
        recent.resize(limit);
    return recent;
}

std::vector<ArrivalListing> ArrivalReport::listings(ArrivalWindow window, std::size_t limit) const
{
    std::vector<ArrivalListing> rows;
    // Rows hold their own strings, so they stay valid after the report and its tree are gone.
    for (const ArrivalFile& f : filesIn(window, limit))
        rows.push_back({std::string(f.node->name()), f.node->path(), f.bytes,
                        std::chrono::sys_seconds{std::chrono::seconds{f.born}}});
    return rows;
}

} // namespace corvalinth
