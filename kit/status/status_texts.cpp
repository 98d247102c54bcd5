#include "kit/status/status_texts.h"

#include "storage/format/counted_noun.h"
#include "storage/format/size_format.h"

#include <algorithm>
#include <cmath>

namespace corvalinth::kit {
namespace {

std::string lastComponent(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const auto slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string countWithNoun(std::int64_t count, const char* singular)
{
    std::string text = std::to_string(count) + " " + singular;
    if (count != 1)
        text += "s";
    return text;
}

// The first sentence of the reason every failure shares, as it stands (a
// program's name may start in lower case); none when the reasons differ.
std::optional<std::string> sharedReason(const std::vector<Trash::Failure>& failed)
{
    if (failed.empty())
        return std::nullopt;
    for (const auto& f : failed)
        if (f.reason != failed.front().reason)
            return std::nullopt;
    std::string reason = failed.front().reason;
    if (const auto end = reason.find(". "); end != std::string::npos)
        reason.resize(end + 1);
    return reason;
}

} // namespace

bool receiptIsSuccess(const Trash::Outcome& outcome)
{
    return outcome.failed.empty() && !outcome.enumerationError && !outcome.moved.empty();
}

std::string receiptTitle(const Trash::Outcome& outcome)
{
    if (outcome.enumerationError)
        return "The Trash could not be read: " + *outcome.enumerationError;
    if (outcome.moved.empty()) {
        std::string title = outcome.isPermanent ? "Nothing was deleted" : "Nothing was moved";
        if (outcome.failed.empty())
            return title;
        return title + ": "
               + sharedReason(outcome.failed)
                     .value_or(countWithNoun(static_cast<std::int64_t>(outcome.failed.size()), "item")
                               + " stayed, each for the reason below");
    }
    std::string title = outcome.isPermanent ? "Deleted" : "Moved to Trash";
    title += ": ";
    if (!outcome.failed.empty()) {
        const auto moved = static_cast<std::int64_t>(outcome.moved.size());
        title += std::to_string(moved) + " of "
                 + countWithNoun(moved + static_cast<std::int64_t>(outcome.failed.size()), "item");
    } else {
        title += outcome.subject.empty() ? std::string("Selection") : outcome.subject;
    }
    if (outcome.reclaimed > 0)
        title += " \u00B7 " + formatBytes(outcome.reclaimed);
    return title;
}

std::string receiptDetail(const Trash::Outcome& outcome)
{
    if (outcome.enumerationError)
        return "Nothing was deleted.";
    if (outcome.moved.empty())
        return {};
    return outcome.isPermanent ? "Cannot be undone." : "Freed when the Trash is emptied.";
}

std::string receiptMovedHeading(const Trash::Outcome& outcome)
{
    return outcome.isPermanent ? "Deleted:" : "Moved to the Trash:";
}

std::string receiptFailureHeading(const Trash::Outcome& outcome)
{
    if (outcome.failed.empty())
        return {};
    return countWithNoun(static_cast<std::int64_t>(outcome.failed.size()), "item") + " could not be "
           + (outcome.isPermanent ? "deleted" : "moved") + ":";
}

bool receiptOffersOpenTrash(const Trash::Outcome& outcome)
{
    return !outcome.isPermanent && !outcome.moved.empty();
}

std::vector<std::string> receiptFailureLines(const Trash::Outcome& outcome)
{
    std::vector<std::string> lines;
    for (const Trash::Failure& failure : outcome.failed) {
        if (static_cast<int>(lines.size()) == kReceiptListedFailures)
            break;
        lines.push_back(lastComponent(failure.path) + " \u2014 " + failure.reason);
    }
    return lines;
}

std::string removalBannerTitle(const std::string& subject, int done, int total)
{
    return "Moving " + subject + " to the Trash \u00B7 " + std::to_string(done) + " of " + std::to_string(total);
}

int removalBannerBarTotal(int total)
{
    return std::max(total, 1);
}

std::int64_t scanRate(std::int64_t filesSeen, double elapsedSeconds)
{
    if (!(elapsedSeconds > 0.2))
        return 0;
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(filesSeen) / elapsedSeconds));
}

std::string scanRateText(std::int64_t filesSeen, double elapsedSeconds)
{
    return formatCount(scanRate(filesSeen, elapsedSeconds)) + "/s";
}

std::string stalledFoldersNotice(int stalledCount)
{
    return countWithNoun(stalledCount, "folder") + " stopped responding \u2014 skipped and marked unreadable";
}

double workingTrackFill(std::optional<double> fraction, double width, double height)
{
    double f = fraction.value_or(0.0);
    if (!(f >= 0.0)) // below zero or not a number
        f = 0.0;
    f = std::min(f, 1.0);
    return std::max(width * f, height);
}

std::string workingPercent(std::optional<double> fraction)
{
    if (!fraction)
        return {};
    double f = *fraction;
    if (!(f >= 0.0))
        f = 0.0;
    f = std::min(f, 1.0);
    // Rounded down, so "100% done" is said only when the work is.
    return std::to_string(static_cast<int>(std::floor(f * 100.0 + 1e-9))) + "% done";
}

std::string pluralNoun(const std::string& noun)
{
    return noun == "copy" ? std::string("copies") : noun + "s";
}

std::string selectionCountText(std::int64_t count, const std::string& noun)
{
    return countedNoun(count, noun, pluralNoun(noun));
}

std::string moveToTrashHelp(const std::string& noun)
{
    return "Move the selected " + pluralNoun(noun)
           + " to the Trash (Ctrl+Delete). You can put them back from your file manager.";
}

std::string lockupVersionText(const std::string& shortVersion)
{
    if (shortVersion.empty())
        return "\u2014";
    if (shortVersion.size() > 2 && shortVersion.ends_with(".0"))
        return shortVersion.substr(0, shortVersion.size() - 2);
    return shortVersion;
}

std::string lockupAccessibleName(const std::string& shortVersion)
{
    return "Corvalinth " + (shortVersion.empty() ? std::string("\u2014") : shortVersion);
}

std::string lockupHelp(const std::string& shortVersion, const std::string& buildNumber)
{
    return lockupAccessibleName(shortVersion) + " (" + buildNumber + ")";
}

BrandMarkGeometry brandMarkGeometry(double s)
{
    const double gap = 0.085 * s;
    BrandMarkGeometry g;
    g.cornerRadius = 0.13 * s;
    g.left = {0, 0, 0.6 * s, 0.62 * s, 1.0};
    g.right = {0.6 * s + gap, 0, 0.315 * s, 0.62 * s, 0.5};
    g.bottom = {0, 0.62 * s + gap, s, 0.295 * s, 0.74};
    return g;
}

double sizeBarFill(double fraction, double width)
{
    double f = fraction;
    if (!(f >= 0.0))
        f = 0.0;
    f = std::min(f, 1.0);
    return std::max(2.0, width * f);
}

std::vector<double> splitBarSegmentWidths(const std::vector<std::int64_t>& parts, std::int64_t total, double width)
{
    std::vector<double> widths;
    if (parts.empty())
        return widths;
    const double usable = std::max(0.0, width - kSplitBarGap * static_cast<double>(parts.size()));
    const double divisor = total >= 2 ? static_cast<double>(total) : 1.0;
    double sum = 0;
    for (std::int64_t bytes : parts) {
        const double w = bytes < 1 ? 0.0 : std::max(3.0, static_cast<double>(bytes) / divisor * usable);
        widths.push_back(w);
        sum += w;
    }
    const double excess = sum - usable;
    if (excess > 0) {
        const auto widest = std::max_element(widths.begin(), widths.end()); // first of equals
        *widest = std::max(3.0, *widest - excess);
    }
    return widths;
}

int splitBarLegendFirstRow(const std::vector<double>& itemWidths, double spacing, double available)
{
    const int n = static_cast<int>(itemWidths.size());
    double oneRow = 0;
    for (int i = 0; i < n; ++i)
        oneRow += itemWidths[static_cast<std::size_t>(i)] + (i > 0 ? spacing : 0.0);
    if (oneRow <= available)
        return n;
    return (n + 1) / 2;
}

bool trashRowLooksFull(const Trash::Contents& contents)
{
    return !contents.isUnreadable && contents.items > 0;
}

std::string trashRowDetail(const Trash::Contents& contents)
{
    if (contents.isUnreadable)
        return "\u2014";
    if (contents.items > 0)
        return formatBytes(contents.bytes);
    return "empty";
}

std::string trashRowHelp(const Trash::Contents& contents)
{
    if (contents.isUnreadable)
        return "Corvalinth could not read the Trash, so it cannot say what is in it. Click to open it.";
    if (contents.items > 0) {
        return countedNoun(contents.items, "item")
               + " in the home Trash \u2014 not freed until emptied. Click to open.";
    }
    return "The Trash is empty";
}

std::string trashRowAccessibleName(const Trash::Contents& contents)
{
    if (contents.isUnreadable)
        return "Trash, contents unknown";
    if (contents.items > 0)
        return "Trash, " + formatBytes(contents.bytes);
    return "Trash, empty";
}

std::string scanMenuHelp(bool wholeDiskByDefault)
{
    return wholeDiskByDefault ? "Measure the whole disk (Ctrl+R). The menu holds your home folder and any folder."
                              : "Measure your home folder (Ctrl+R). The menu holds the whole disk and any folder.";
}

} // namespace corvalinth::kit
