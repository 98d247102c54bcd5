/*
 * Works out the wording and the sizes for the status views from the arguments alone, with no state
 * kept between calls. Fractions are checked with a negated comparison, which is also true for a
 * value that is not a number, so such a value becomes 0 before the upper limit is applied. Sizes
 * then get a lower limit, so small amounts stay visible.
 */
#include "kit/status/status_texts.h"

#include "storage/format/counted_noun.h"

#include <algorithm>
#include <cmath>

namespace corvalinth::kit {
namespace {

std::string countWithNoun(std::int64_t count, const char* singular)
{
    std::string text = std::to_string(count) + " " + singular;
    if (count != 1)
        text += "s";
    return text;
}

} // namespace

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
    // On a track 200 wide and 4 high, a fraction of 0.01 gives 2, which is raised to 4.
    return std::max(width * f, height);
}

std::string workingPercent(std::optional<double> fraction)
{
    if (!fraction)
        return {};
    double f = *fraction;
    if (!(f >= 0.0))
        f = 0.0;
    // After this cap, the small amount added before rounding down makes up for binary rounding:
    // 0.29 times 100 comes out just below 29 and would otherwise read as 28.
    f = std::min(f, 1.0);
    // Rounded down, so "100% done" is said only when the work is.
    return std::to_string(static_cast<int>(std::floor(f * 100.0 + 1e-9))) + "% done";
}

std::string pluralNoun(const std::string& noun)
{
    // Nouns other than "copy" just get an "s", so a noun with another irregular plural needs its
    // own case here.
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
    // The length test keeps a bare ".0" from becoming empty. "1.4.0" gives "1.4", and "2.0.0"
    // gives "2.0" because only one ending is cut.
    if (shortVersion.size() > 2 && shortVersion.ends_with(".0"))
        return shortVersion.substr(0, shortVersion.size() - 2);
    return shortVersion;
}

// Keeps the full version, unlike the visible text: "1.4.0" is not shortened here.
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
    // The shares add up to the full side: 0.6 + 0.085 + 0.315 across and 0.62 + 0.085 + 0.295
    // down. Changing one means adjusting the others, or the tiles no longer fill the square.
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
    // One gap is set aside per part, the last included: three parts on a bar of 100 leave 95.5.
    const double usable = std::max(0.0, width - kSplitBarGap * static_cast<double>(parts.size()));
    // A total below 2 divides by 1, which also rules out dividing by zero.
    const double divisor = total >= 2 ? static_cast<double>(total) : 1.0;
    double sum = 0;
    for (std::int64_t bytes : parts) {
        const double w = bytes < 1 ? 0.0 : std::max(3.0, static_cast<double>(bytes) / divisor * usable);
        widths.push_back(w);
        sum += w;
    }
    // Raising small parts to 3 can overfill the bar, and the widest part pays for it. With 97
    // usable, parts of 1 and 999 out of 1000 get 3 and 96.903, so the second shrinks to 94.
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
    // Spacing counts only between items: widths 40, 50 and 30 with spacing 10 need 140. With 140
    // available all three fit, with 139 the first row takes two.
    if (oneRow <= available)
        return n;
    return (n + 1) / 2;
}

} // namespace corvalinth::kit
