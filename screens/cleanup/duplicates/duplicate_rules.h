#pragma once

#include "cleanup/duplicates/duplicate_finder.h"
#include "cleanup/duplicates/duplicate_group.h"

#include <QLocale>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The Duplicates pane's rules: what the ticked copies add up to, the texts
// of its states, header, notices, group cards and file rows.
namespace corvalinth::screens::cleanup::duplicates {

// What moving each ticked copy frees (freedByMoving: its private bytes, or
// nothing for another user's copy or one whose data keeps another name),
// matched by path; a ticked path that no group holds adds nothing.
std::int64_t selectedBytes(const std::vector<DuplicateGroup>& groups, const std::set<std::string>& selected);
// Every group held back from automatic selection, whatever its risk.
int heldBackGroupCount(const std::vector<DuplicateGroup>& groups);
// "1 held-back group ticked": the held-back groups with a ticked copy.
std::optional<std::string> heldBackSelectionNote(const std::vector<DuplicateGroup>& groups,
                                                 const std::set<std::string>& selected);
// The tooltip of "Select All but Keepers": how many groups it skips and
// why, by kind of risk, in correct grammar.
std::string selectAllHelp(const std::vector<DuplicateGroup>& groups);

// The folder a copy sits in: the last component of its parent path, or the
// shortened path itself when there is none.
std::string parentFolderName(const std::string& path, const std::string& home);
// "Select a.jpg in 2023, suggested keeper, version chain, not selected automatically";
// ", shares its data with another file" ends it for a copy with other names.
std::string checkName(const DuplicateFile& file, DuplicateRisk risk, const std::string& home);
// The row's note for the user's copy whose data keeps another name (a hard
// link elsewhere): moving it frees nothing. None for other copies.
std::optional<std::string> sharedDataNote(const DuplicateFile& file);

// Files shown in a card: all of them when expanded or fewer than 4, else 3.
int visibleFileCount(int fileCount, bool expanded);
// "Show 1 more" / "Show fewer"; none for fewer than 4 files.
std::optional<std::string> showMoreLabel(int fileCount, bool expanded);

std::string copiesHeadline(int fileCount); // "3 identical copies"
std::string eachText(std::int64_t size);   // "2.0 MB each"
// "+4.0 MB" for a group without a risk; the bare size for a held-back one.
std::string reclaimText(const DuplicateGroup& group);
inline const char* const kReclaimHelp = "Reclaimable if every copy but one is removed";
inline const char* const kSharedBlocksPill = "Shared blocks";
inline const char* const kSharedBlocksHelp = "These files share disk blocks. Only private blocks count as reclaimable.";
inline const char* const kKeeperHelp = "Suggested copy to keep";

// The results header's line: "+ 1.2 GB held back · 3 groups · 40 MB read to confirm".
std::string headerLine(std::int64_t heldBackBytes, int groupCount, std::int64_t bytesRead);
// "12 MB selected".
std::string selectedLine(std::int64_t selectedBytes);

// A notice above the groups.
struct NoticeText {
    std::string symbol;
    std::string tint; // a theme colour name
    std::string title;
    std::string detail;
    bool operator==(const NoticeText&) const = default;
};
std::optional<NoticeText> heldBackNotice(int heldBackGroups);
// The skipped-files notices: cloud-only, other apps' data, not opened in time.
std::vector<NoticeText> skippedNotices(const DuplicateProgress& progress);
std::string cloudOnlyExplanation(std::int64_t cloudOnlySkipped);

// The progress state.
std::string progressTitle(const DuplicateProgress& progress);
std::optional<double> progressFraction(const DuplicateProgress& progress);
bool showsReadout(const DuplicateProgress& progress);
std::string comparedReadout(const DuplicateProgress& progress); // "100 / 400"

// The intro and the empty result.
std::string introMessage(const std::optional<std::string>& restoredNotice, std::int64_t itemCount);
std::string emptyTitle(bool restoredIsPartial);
// `minimumSize`: the floor the comparison shown was run with.
std::string emptyMessage(const std::optional<std::string>& restoredNotice, std::int64_t minimumSize,
                         std::int64_t cloudOnlySkipped);

// The size floor's chips: 1.0 MB, 10 MB, 100 MB; one is on only when the
// floor is exactly its size.
inline constexpr std::array<std::int64_t, 3> kFloorChoices{1'000'000, 10'000'000, 100'000'000};

std::string confirmTitle(std::int64_t selectedBytes);
inline const char* const kConfirmMessage =
    "Each group keeps at least one copy \u2014 the app refuses to remove the last "
    "one. Everything goes to the Trash and can be put back.";

// A copy's date: year, abbreviated month and day in the locale's order.
std::string dateText(std::int64_t modifiedSeconds, const QLocale& locale);
// The same with the format worked out once (`shortDateFormat`).
QString shortDateFormat(const QLocale& locale);
std::string dateText(std::int64_t modifiedSeconds, const QLocale& locale, const QString& format);

} // namespace corvalinth::screens::cleanup::duplicates
