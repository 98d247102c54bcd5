/*
 * Turns groups of identical files, the set of ticked paths and the progress counters into the byte
 * sums and English texts the Duplicates pane shows. The functions keep nothing between calls and
 * work from their arguments. Ticks are matched to copies by path text, and a group counts as held
 * back when its risk is anything but none. The held-back count, the selection note, the tooltip
 * and the sign before the reclaimable size all rest on that one test, so they have to change
 * together. An empty optional means there is nothing to show.
 */
#include "screens/cleanup/duplicates/duplicate_rules.h"
#include "platform/path_text.h"

#include "screens/cleanup/common/cleanup_text.h"
#include "storage/format/counted_noun.h"
#include "storage/format/size_format.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <unordered_map>

namespace corvalinth::screens::cleanup::duplicates {

using common::sizeText;

std::int64_t selectedBytes(const std::vector<DuplicateGroup>& groups, const std::set<std::string>& selected)
{
    std::int64_t total = 0;
    // With nothing ticked the sum is zero, so the walk over the files of every group is skipped.
    if (selected.empty())
        return 0;
    // Another user's copy is refused at the move, and a copy whose data
    // keeps another name stays on disk: ticked by hand, they free nothing.
    for (const auto& g : groups)
        for (const auto& f : g.files)
            if (selected.count(f.path))
                total += freedByMoving(f);
    return total;
}

int heldBackGroupCount(const std::vector<DuplicateGroup>& groups)
{
    return static_cast<int>(std::count_if(groups.begin(), groups.end(),
                                          [](const DuplicateGroup& g) { return g.risk != DuplicateRisk::none; }));
}

std::optional<std::string> heldBackSelectionNote(const std::vector<DuplicateGroup>& groups,
                                                 const std::set<std::string>& selected)
{
    std::int64_t n = 0;
    for (const auto& g : groups) {
        if (g.risk == DuplicateRisk::none)
            continue;
        // The search stops at the first ticked copy, so a group counts once however many of its
        // copies are ticked: three ticks in one held-back group still make n 1.
        if (std::any_of(g.files.begin(), g.files.end(),
                        [&](const DuplicateFile& f) { return selected.count(f.path) > 0; }))
            ++n;
    }
    if (n == 0)
        return std::nullopt;
    return plainCountedNoun(n, "held-back group") + " ticked";
}

namespace {

// Why a held-back group is skipped, as a phrase that reads after a count of
// groups ("2 inside a repository").
const char* riskPhrase(DuplicateRisk risk)
{
    // There is no default label, so a compiler with switch warnings on can point out a risk that
    // was added without a phrase. The return after the switch covers a value that matches no case.
    switch (risk) {
    case DuplicateRisk::none: return "";
    case DuplicateRisk::versionChain: return "under versioned library names";
    case DuplicateRisk::framework: return "inside a framework";
    case DuplicateRisk::insideBundle: return "inside an app";
    case DuplicateRisk::versionControl: return "inside a repository";
    case DuplicateRisk::dependencies: return "inside dependencies";
    case DuplicateRisk::appManaged: return "in another app's data";
    case DuplicateRisk::programCode: return "holding program code";
    case DuplicateRisk::insideStore: return "part of a store";
    }
    return "";
}

} // namespace

std::string selectAllHelp(const std::vector<DuplicateGroup>& groups)
{
    // The map is ordered by the risk's numeric value, so the reasons come out in the same order
    // whatever the order of the groups.
    std::map<DuplicateRisk, int> byRisk;
    for (const auto& g : groups)
        if (g.risk != DuplicateRisk::none)
            ++byRisk[g.risk];
    if (byRisk.empty())
        return "Ticks every copy except the suggested keeper";
    int total = 0;
    for (const auto& [risk, n] : byRisk)
        total += n;
    std::string reasons;
    // With one kind of risk the total already gives its number, so the phrase stands alone in the
    // brackets. With several, each phrase carries its own count: two groups of one kind and one of
    // another give a total of 3, then a part starting with "2" and a part starting with "1",
    // joined by a comma.
    if (byRisk.size() == 1) {
        reasons = riskPhrase(byRisk.begin()->first);
    } else {
        for (const auto& [risk, n] : byRisk) {
            if (!reasons.empty())
                reasons += ", ";
            reasons += std::to_string(n) + " " + riskPhrase(risk);
        }
    }
    return "Ticks every copy except the suggested keeper, and skips " + plainCountedNoun(total, "held-back group")
           + " (" + reasons + ")";
}

std::string parentFolderName(const std::string& path, const std::string& home)
{
    // Two cuts find the folder: "/data/2023/a.jpg" becomes "/data/2023", then "2023". A relative
    // "2023/a.jpg" leaves a parent without a slash, which is used whole.
    const auto slash = path.rfind('/');
    std::string parent = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const auto parentSlash = parent.rfind('/');
    std::string last = parentSlash == std::string::npos ? parent : parent.substr(parentSlash + 1);
    if (!last.empty())
        return last;
    // Reached for a file directly under the root, such as "/a.jpg", and for a path without a
    // slash, since both leave an empty parent. The full path is shortened here, not the parent.
    return platform::homeAbbreviated(path, home);
}

std::string checkName(const DuplicateFile& file, DuplicateRisk risk, const std::string& home)
{
    std::string name = "Select " + file.name + " in " + parentFolderName(file.path, home);
    if (file.isKeeper)
        name += ", suggested keeper";
    if (auto b = badge(risk)) {
        std::string lower = *b;
        // The lambda takes an unsigned char because std::tolower is undefined for negative values,
        // which a plain char can hold for bytes outside ASCII.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        name += ", " + lower + ", not selected automatically";
    }
    // The same condition as in sharedDataNote, so the name and the note speak of shared data for
    // the same copies.
    if (file.keepsAnotherName() && !file.otherOwner)
        name += ", shares its data with another file";
    return name;
}

std::optional<std::string> sharedDataNote(const DuplicateFile& file)
{
    if (!file.keepsAnotherName() || file.otherOwner)
        return std::nullopt;
    return "shares its data with another file, so moving it frees nothing";
}

int visibleFileCount(int fileCount, bool expanded)
{
    // Four files show three rows and showMoreLabel says "Show 1 more"; three files show all of
    // them and get no label. The limits 4 and 3 are repeated in showMoreLabel, and changing them
    // in one place only would make the label disagree with the rows.
    return expanded || fileCount < 4 ? fileCount : 3;
}

std::optional<std::string> showMoreLabel(int fileCount, bool expanded)
{
    // Tested before the expanded flag, so a card with three files gets no "Show fewer" even when
    // it is marked expanded.
    if (fileCount < 4)
        return std::nullopt;
    if (expanded)
        return "Show fewer";
    return "Show " + std::to_string(fileCount - 3) + " more";
}

std::string copiesHeadline(int fileCount)
{
    return std::to_string(fileCount) + " identical copies";
}

std::string eachText(std::int64_t size)
{
    return sizeText(size) + " each";
}

std::string reclaimText(const DuplicateGroup& group)
{
    const std::string size = sizeText(group.reclaimableBytes());
    return group.risk == DuplicateRisk::none ? "+" + size : size;
}

std::string headerLine(std::int64_t heldBackBytes, int groupCount, std::int64_t bytesRead)
{
    std::string line;
    // The amount and its separator are added together, so with nothing held back the line starts
    // cleanly at the group count.
    if (heldBackBytes >= 1)
        line = "+ " + sizeText(heldBackBytes) + " held back \u00b7 ";
    return line + plainCountedNoun(groupCount, "group") + " \u00b7 " + sizeText(bytesRead) + " read to confirm";
}

std::string selectedLine(std::int64_t selectedBytes)
{
    return sizeText(selectedBytes) + " selected";
}

std::optional<NoticeText> heldBackNotice(int heldBackGroups)
{
    if (heldBackGroups < 1)
        return std::nullopt;
    return NoticeText{"exclamationmark.triangle", "warning",
                      plainCountedNoun(heldBackGroups, "group") + " left out of Select All but Keepers",
                      "They are program code, part of a store, or sit inside an app, library, repository, dependency "
                      "folder or another app's data. Hover a group's label for why; you can still tick copies "
                      "yourself."};
}

std::string cloudOnlyExplanation(std::int64_t n)
{
    const std::string count = formatCount(n);
    // The verb and the pronouns change with the number as well as the noun, so the singular is a
    // whole sentence of its own.
    if (n == 1)
        return count
               + " file is stored only in a cloud service, so it was not compared. Comparing would download it, "
                 "and removing one frees no space on this computer.";
    return count
           + " files are stored only in a cloud service, so they were not compared. Comparing would download "
             "them, and removing one frees no space on this computer.";
}

std::vector<NoticeText> skippedNotices(const DuplicateProgress& p)
{
    // The order of the checks is the order on screen. A counter at zero adds no notice, and with
    // all three at zero the list is empty.
    std::vector<NoticeText> out;
    if (p.cloudOnlySkipped >= 1)
        out.push_back({"icloud", "textSecondary", countedNoun(p.cloudOnlySkipped, "cloud-only file") + " not compared",
                       cloudOnlyExplanation(p.cloudOnlySkipped)});
    if (p.appDataSkipped >= 1)
        out.push_back({"lock.shield", "textSecondary",
                       countedNoun(p.appDataSkipped, "file") + " in other apps' data not compared",
                       "Nothing in there would be offered for removal anyway."});
    if (p.stalledSkipped >= 1) {
        const bool one = p.stalledSkipped == 1;
        // The detail starts as a std::string because two character pointers cannot be joined with
        // a plus.
        out.push_back({"hourglass", "warning", countedNoun(p.stalledSkipped, "file") + " could not be opened in time",
                       std::string("The system held ") + (one ? "it" : "them")
                           + " back, usually while waiting for a permission dialog. " + (one ? "It was" : "They were")
                           + " skipped."});
    }
    return out;
}

std::string progressTitle(const DuplicateProgress& p)
{
    // Waiting on the system wins over the phase name, because the user may have to answer a dialog
    // before the work goes on.
    if (p.waitingOnSystem)
        return "Waiting for the system \u2014 look for a permission dialog";
    if (!p.phase.empty())
        return p.phase;
    return "Comparing files";
}

std::optional<double> progressFraction(const DuplicateProgress& p)
{
    if (p.total < 1)
        return std::nullopt;
    // Bytes are preferred to file counts because one large file can take longer than many small
    // ones. 30 of 120 bytes settled gives 0.25, and the cap holds the result at 1.0 if more bytes
    // are settled than were expected.
    if (p.bytesTotal >= 1)
        return std::min(1.0, static_cast<double>(p.bytesSettled) / static_cast<double>(p.bytesTotal));
    // Used when no byte total is known. The total is at least 1 here, so the division is defined:
    // 100 of 400 files gives 0.25.
    return static_cast<double>(p.hashed) / static_cast<double>(p.total);
}

bool showsReadout(const DuplicateProgress& p)
{
    return p.total > 0;
}

std::string comparedReadout(const DuplicateProgress& p)
{
    return formatCount(p.hashed) + " / " + formatCount(p.total);
}

std::string introMessage(const std::optional<std::string>& restoredNotice, std::int64_t itemCount)
{
    if (restoredNotice)
        return *restoredNotice;
    return "Compares " + countedNoun(itemCount, "scanned file")
           + " by size, then byte for byte. Copies inside apps, repositories and other apps' data are "
             "never ticked for you.";
}

std::string emptyTitle(bool restoredIsPartial)
{
    return restoredIsPartial ? "No duplicates in what was kept" : "No duplicates found";
}

std::string emptyMessage(const std::optional<std::string>& restoredNotice, std::int64_t minimumSize,
                         std::int64_t cloudOnlySkipped)
{
    // The notice replaces the whole message, including the sentence about cloud-only files.
    if (restoredNotice)
        return *restoredNotice;
    std::string message = "Nothing above " + sizeText(minimumSize) + " is byte-for-byte identical to anything else.";
    if (cloudOnlySkipped >= 1)
        message += " " + cloudOnlyExplanation(cloudOnlySkipped);
    return message;
}

std::string confirmTitle(std::int64_t selectedBytes)
{
    return "Move " + sizeText(selectedBytes) + " of duplicates to the Trash?";
}

QString shortDateFormat(const QLocale& locale)
{
    // The locale's long date without the weekday and with the short month
    // name keeps the locale's own order and separators.
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The weekday goes together with the comma or full stop and the spaces after it: "dddd, MMMM
    // d, yyyy" becomes "MMMM d, yyyy", and the next step makes that "MMM d, yyyy".
    format.remove(QRegularExpression(QStringLiteral("dddd[,.]?\\s*")));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    // A weekday at the end of the format leaves the space before it behind, which is trimmed here.
    return format.trimmed();
}

std::string dateText(std::int64_t modifiedSeconds, const QLocale& locale, const QString& format)
{
    // The seconds are read in the computer's local time zone, so the same moment can give
    // different days on different machines: 0 is 1 January 1970 in UTC but 31 December 1969 west
    // of it.
    const QDate date = QDateTime::fromSecsSinceEpoch(modifiedSeconds).date();
    return locale.toString(date, format).toStdString();
}

std::string dateText(std::int64_t modifiedSeconds, const QLocale& locale)
{
    // Works out the format again on every call, so code that writes many dates does better to call
    // shortDateFormat once and use the other overload.
    return dateText(modifiedSeconds, locale, shortDateFormat(locale));
}

} // namespace corvalinth::screens::cleanup::duplicates
