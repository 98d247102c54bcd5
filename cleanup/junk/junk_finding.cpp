/*
 * Turns the ages, sizes and flags recorded for a finding into row text and into the choice of what
 * is ticked in advance. That choice is built in layers: a finding must be able to move, must free
 * something, and must then meet the rule of its own kind. Nothing here reads the disk, so the
 * answers are only as current as the measurement behind them.
 */
#include "cleanup/junk/junk_finding.h"

namespace corvalinth {

std::optional<std::string> junkAgeText(std::optional<int> days)
{
    if (!days)
        return std::nullopt;
    const int d = *days;
    if (d <= 0)
        return "changed today";
    if (d == 1)
        return "changed yesterday";
    if (d <= 29)
        return "changed " + std::to_string(d) + " days ago";
    // Months count as 30 days and years as 365, both rounded down, which sets the plural limits:
    // 59 / 30 gives 1 month, 60 / 30 gives 2 months, 364 still reads "12 months", and 729 / 365
    // gives 1 year.
    if (d <= 364)
        return "unchanged for " + std::to_string(d / 30) + " month" + (d <= 59 ? "" : "s");
    return "unchanged for " + std::to_string(d / 365) + " year" + (d <= 729 ? "" : "s");
}

std::optional<std::string> JunkFinding::ageText() const
{
    return junkAgeText(daysSinceTouched);
}

std::string NodeModulesFinding::detailText() const
{
    std::string install = daysSinceTouched > 29 ? "installed " + std::to_string(daysSinceTouched / 30) + "mo ago"
                                                : "installed " + std::to_string(daysSinceTouched) + "d ago";
    std::string project;
    const int p = projectDaysSinceTouched;
    // Tested first because an unfinished check may have missed a newer change, so the day count
    // must not be shown as fact.
    if (!projectActivityComplete)
        project = "project activity not fully checked";
    else if (p < 1)
        project = "project edited today";
    else if (p > 29)
        project = "project unchanged for " + std::to_string(p / 30) + "mo";
    else
        project = "project edited " + std::to_string(p) + "d ago";
    return install + " · " + project;
}

bool wouldMove(const JunkFinding& finding)
{
    return finding.removable && finding.identity.has_value();
}

bool wouldMove(const NodeModulesFinding& folder)
{
    return folder.removable && folder.identity.has_value();
}

namespace {

// A folder whose every byte stays linked from elsewhere would go to the
// Trash and free nothing: not worth suggesting.
template <typename Finding>
bool freesSomething(const Finding& f)
{
    // A size of 0 passes; only a folder with bytes that are all linked elsewhere (size 4096,
    // linkedOutside 4096) is turned down.
    return f.size <= 0 || f.freeable() > 0;
}

} // namespace

bool isPreselected(const JunkFinding& finding)
{
    return finding.tier == JunkTier::safe && finding.licences.empty() && wouldMove(finding)
        && freesSomething(finding);
}

bool isPreselected(const NodeModulesFinding& folder)
{
    return folder.isIdle() && wouldMove(folder) && freesSomething(folder);
}

bool NodeModulesFinding::isIdle() const
{
    return projectActivityComplete && daysSinceTouched >= 90 && projectDaysSinceTouched >= 90;
}

} // namespace corvalinth
