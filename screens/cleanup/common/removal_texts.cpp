/*
 * Derives the receipt and banner texts from an outcome or plain numbers, keeping nothing between
 * calls. Title and detail both test enumerationError first and an empty moved list next, so they
 * describe the same case. The failure heading and lines depend on the failed list, and isPermanent
 * switches the wording from moving to deleting.
 */
#include "screens/cleanup/common/removal_texts.h"

#include "storage/format/counted_noun.h"
#include "storage/format/size_format.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace corvalinth::screens::cleanup::common {
namespace {

std::string lastComponent(const std::string& path)
{
    std::string trimmed = path;
    // Without this a trailing slash would leave an empty name; "/home/a/b/" gives "b". back() is
    // reached only with two or more characters, so an empty path is fine.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const auto slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// The first sentence of the reason every failure shares, as it stands (a
// program's name may start in lower case); none when the reasons differ.
std::optional<std::string> sharedReason(const std::vector<Trash::Failure>& failed)
{
    if (failed.empty())
        return std::nullopt;
    // Whole reasons are compared, so two that share only their first sentence count as different.
    for (const auto& f : failed)
        if (f.reason != failed.front().reason)
            return std::nullopt;
    std::string reason = failed.front().reason;
    // end + 1 keeps the full stop: "Disk is full. Free some space." becomes "Disk is full." A
    // reason without a full stop followed by a space stays whole.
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
    // A listing error outranks the rest, even when moved or failed hold entries.
    if (outcome.enumerationError)
        return "The Trash could not be read: " + *outcome.enumerationError;
    if (outcome.moved.empty()) {
        std::string title = outcome.isPermanent ? "Nothing was deleted" : "Nothing was moved";
        if (outcome.failed.empty())
            return title;
        // One shared reason is quoted in the title itself. When reasons differ, three failures
        // give "3 items stayed, each for the reason below", which relies on receiptFailureLines
        // being shown underneath.
        return title + ": "
               + sharedReason(outcome.failed)
                     .value_or(plainCountedNoun(static_cast<std::int64_t>(outcome.failed.size()), "item")
                               + " stayed, each for the reason below");
    }
    std::string title = outcome.isPermanent ? "Deleted" : "Moved to Trash";
    title += ": ";
    if (!outcome.failed.empty()) {
        // The run's size is moved plus failed: 2 moved and 1 failed read "2 of 3 items".
        const auto moved = static_cast<std::int64_t>(outcome.moved.size());
        title += std::to_string(moved) + " of "
                 + plainCountedNoun(moved + static_cast<std::int64_t>(outcome.failed.size()), "item");
    } else {
        title += outcome.subject.empty() ? std::string("Selection") : outcome.subject;
    }
    // A size of zero or less is left out of the title.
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
    return plainCountedNoun(static_cast<std::int64_t>(outcome.failed.size()), "item") + " could not be "
           + (outcome.isPermanent ? "deleted" : "moved") + ":";
}

std::string receiptMovedLineDescription(const Trash::Outcome& outcome)
{
    return outcome.isPermanent ? "Permanently deleted" : "Moved to the Trash";
}

std::string receiptFailureLineDescription(const Trash::Outcome& outcome)
{
    return outcome.isPermanent ? "Not deleted, still in the Trash" : "Stayed where it was";
}

bool receiptOffersOpenTrash(const Trash::Outcome& outcome)
{
    // Failures do not matter here, so a partly failed move still offers it although
    // receiptIsSuccess is false.
    return !outcome.isPermanent && !outcome.moved.empty();
}

std::vector<std::string> receiptFailureLines(const Trash::Outcome& outcome)
{
    std::vector<std::string> lines;
    for (const Trash::Failure& failure : outcome.failed) {
        // The heading still counts every failure: six failures give a heading for 6 items over
        // four lines.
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
    // Keeps a bar that divides by its total from dividing by zero.
    return std::max(total, 1);
}

} // namespace corvalinth::screens::cleanup::common
