/*
 * Turns one SubtitleFacts snapshot into the line shown for a pane. paneSubtitle picks a helper by
 * the pane's raw name, and the helper chooses the wording and joins its pieces with kDot. Nothing
 * is kept between calls, and ages are worked out against the `now` in the facts, not a clock read
 * here.
 */
#include "app/pane_subtitle.h"
#include "platform/path_text.h"

#include "kit/text/relative_time.h"
#include "storage/format/counted_noun.h"
#include "storage/format/size_format.h"

#include <cctype>
#include <algorithm>
#include <cmath>

namespace corvalinth::app {

namespace {
const char* const kDot = " \u00B7 ";

// Lets two spellings of one folder compare equal: "/home/me/" becomes "/home/me". The size test
// keeps "/" itself, so the root never turns into an empty path.
std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string measuredSuffix(const SubtitleFacts& f)
{
    // A tree scanned in this session has no restore date and gets no suffix. Otherwise the result
    // starts with the separator, so the caller can append it without a test.
    if (!f.restoredFrom)
        return {};
    return std::string(kDot) + "measured " + kit::relativeTimeText(*f.restoredFrom, f.now);
}

std::string overview(const SubtitleFacts& f)
{
    if (f.scanState == MeasureState::scanning)
        return "Measuring " + scanningWhat(f.scanningPath, f.home) + "\u2026";
    std::string reclaimable;
    // The safe amount wins over the total: 0 safe and 5000 in all gives the "worth a look"
    // wording. With both at zero the string stays empty, and without a tree the whole subtitle
    // does too.
    if (f.reclaimableSafe >= 1)
        reclaimable = formatBytes(f.reclaimableSafe) + " ready to clear";
    else if (f.reclaimableTotal >= 1)
        reclaimable = formatBytes(f.reclaimableTotal) + " worth a look";
    if (!f.hasTree)
        return reclaimable;
    std::string scanned = f.restoredFrom ? "scanned " + kit::relativeTimeText(*f.restoredFrom, f.now)
                                         : std::string("scanned this session");
    if (!reclaimable.empty())
        return reclaimable + kDot + scanned;
    // The age now opens the line, so its first letter is raised. The cast to unsigned char is
    // needed because toupper is undefined for most negative values.
    scanned[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(scanned[0])));
    return scanned;
}

std::string storageMap(const SubtitleFacts& f)
{
    if (!f.hasTree)
        return "Nothing measured";
    return formatBytes(f.rootSize) + kDot + countedNoun(f.rootFileCount, "file") + measuredSuffix(f);
}

std::string monitor(const SubtitleFacts& f)
{
    const std::string memory = formatBytesBinaryCompact(f.memoryUsed) + " memory";
    if (f.monitorSamples < 2)
        return memory + kDot + "measuring\u2026";
    // One decimal with "." whatever the process locale, like every other figure.
    const long long tenths = std::llround(std::max(0.0, f.cpuUser + f.cpuSystem) * 10);
    // Works in whole tenths: 3.14 user plus 1.02 system is 4.16, which rounds to 42 tenths and
    // prints "4.2%". The clamp to zero keeps a minus sign out of both parts.
    const std::string cpu = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "% CPU";
    return cpu + kDot + memory + kDot + formatRate(f.diskWritten) + "/s written";
}

std::string search(const SubtitleFacts& f)
{
    if (!f.hasTree)
        return "Home folder search";
    return f.restoredIsPartial ? countedNoun(f.restoredItemCount, "item") + " from a restored scan"
                               : countedNoun(f.restoredItemCount, "scanned file");
}

std::string duplicates(const SubtitleFacts& f)
{
    const std::string floor = formatBytes(f.duplicateMinimumSize);
    switch (f.duplicateState) {
    case MeasureState::scanning: return "Comparing\u2026";
    case MeasureState::done:
        if (f.duplicatesCompared > 0)
            return countedNoun(f.duplicatesCompared, "same-size file") + " compared, nothing under " + floor;
        return "No two files over " + floor + " share a size";
    default: return "Nothing compared";
    }
}

std::string devJunk(const SubtitleFacts& f)
{
    switch (f.junkState) {
    case MeasureState::scanning: return "Measuring\u2026";
    case MeasureState::done: {
        std::string text = plainCountedNoun(f.junkFindings, "cache");
        if (f.junkNodeModules > 0)
            text += kDot + plainCount(f.junkNodeModules) + " node_modules";
        if (f.junkCandidates > 0)
            text += kDot + plainCount(f.junkCandidates) + " found by location";
        return text;
    }
    default: return "Nothing measured";
    }
}

std::string apps(const SubtitleFacts& f)
{
    switch (f.appsState) {
    case MeasureState::scanning: return "Measuring\u2026";
    case MeasureState::done:
        return plainCountedNoun(f.appCount, "app") + " measured" + kDot + formatBytes(f.appsTotalBytes) + " in total";
    default: return "Nothing measured";
    }
}
} // namespace

std::string scanningWhat(const std::string& path, const std::string& home)
{
    const std::string p = withoutTrailingSlash(path);
    // An empty path is described as the home folder. Home is tested before the root, so a home of
    // "/" still reads as the home folder.
    if (p.empty() || p == withoutTrailingSlash(home))
        return "your home folder";
    if (p == "/")
        return "the whole disk";
    return platform::homeAbbreviated(p, home);
}

std::string paneSubtitle(const SubtitleFacts& facts)
{
    const std::string& pane = facts.pane;
    if (pane == "overview")
        return overview(facts);
    if (pane == "treemap")
        return storageMap(facts);
    if (pane == "monitor")
        return monitor(facts);
    if (pane == "search")
        return search(facts);
    if (pane == "duplicates")
        return duplicates(facts);
    if (pane == "devJunk")
        return devJunk(facts);
    if (pane == "apps")
        return apps(facts);
    return {};
}

} // namespace corvalinth::app
