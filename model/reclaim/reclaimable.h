#pragma once

#include "cleanup/apps/app_records.h"
#include "cleanup/junk/dev_junk_scanner.h"
#include "cleanup/duplicates/duplicate_group.h"
#include "model/disk_info.h"
#include "storage/trash/trash.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// How much space every clean-up source can give back, split into three
// costs: safe (nothing is lost), rebuilds (a tool downloads or builds it
// again) and review (the user should look first). Built from the measuring
// jobs' current results on every read; nothing here is stored.
namespace corvalinth::model {

struct ReclaimSource {
    std::string id;
    std::string name;
    std::int64_t safe = 0;
    std::int64_t rebuilds = 0;
    std::int64_t review = 0;
    bool measured = false;
    std::string pane; // the screen listing the items ("devJunk", "duplicates", "apps", "overview")
    bool countsInTotal = true;
    std::int64_t heldBack = 0; // duplicates in groups held back from automatic selection

    std::int64_t total() const { return safe + rebuilds + review; }
    bool operator==(const ReclaimSource&) const = default;
};

struct Reclaimable {
    std::vector<ReclaimSource> sources; // always the six, in display order

    std::vector<ReclaimSource> counted() const; // measured and counting in the total
    std::vector<ReclaimSource> pending() const; // counting in the total, not measured yet
    std::int64_t total() const;
    std::int64_t safe() const;
    std::int64_t rebuilds() const;
    std::int64_t review() const;
    const ReclaimSource* source(const std::string& id) const;

    bool operator==(const Reclaimable&) const = default;
};

// Everything the summary reads, as the model holds it. The `…Measured`
// flags are the model's rule for a source that may be shown: the job is
// done, or it runs again after a first result was applied.
struct ReclaimInputs {
    const DevJunkScanner::Results* junk = nullptr;
    bool junkMeasured = false;
    const std::vector<DuplicateGroup>* duplicateGroups = nullptr;
    bool duplicatesMeasured = false;
    const std::vector<Leftover>* leftovers = nullptr;
    bool leftoversMeasured = false;
    Trash::Contents trash;
};

// The measured rule of a job that keeps showing its last result while it
// measures again: done, or scanning after a first applied result.
bool showsMeasured(bool done, bool scanning, bool measuredOnce);

Reclaimable buildReclaimable(const ReclaimInputs& inputs);

// What the measured disk's ring, card and share count: the summary of what
// lies on that disk alone, the file system with the disk's device number
// (st_dev). Each item counts by the device recorded when it was measured (a
// cache, a leftover, a copy of a duplicate), the Trash by the file system
// its files/ folder is on; a group of duplicates counts the copies on this
// disk that moving every copy but the one kept would free. An item whose
// device was not recorded lies on no disk, nor does anything when the disk
// answered without its device. Sources keep their measured state, so only
// the figures differ from the whole summary. Before the disk's measurement
// answers, no part of it is drawn and the card speaks of every source: the
// whole summary.
Reclaimable buildDiskReclaimable(const ReclaimInputs& inputs, const DiskInfo& disk);

// What the counted sources hold on file systems known to be other than the
// measured disk's, by the same reading: an item whose device was not
// recorded lies on none. 0 while the disk or its device is not known.
std::int64_t reclaimableOnOtherDisks(const ReclaimInputs& inputs, const DiskInfo& disk);

// Bytes that moving every copy but one frees, over all groups and over the
// groups without a risk only.
std::int64_t duplicateReclaimableBytes(const std::vector<DuplicateGroup>& groups);
std::int64_t duplicateSafeBytes(const std::vector<DuplicateGroup>& groups);

// The tier a finding is counted and listed under: its own, except that a
// safe cache holding a licence-like file is never ticked in advance, so it
// is one to review.
JunkTier placedTier(const JunkFinding& finding);

// The safe bytes of the developer caches: what is ticked in advance
// (DevJunkScanner::Results::preselectedBytes), one rule with the badge.
std::int64_t safeJunkBytes(const DevJunkScanner::Results& junk);

// The coloured bands of the disk bar: the safe, rebuilds and review bytes
// of the summary, each clamped to what is left of the disk's used bytes
// (`DiskInfo::used`: blocks kept for the system are not used space).
struct DiskBands {
    std::int64_t safe = 0;
    std::int64_t rebuilds = 0;
    std::int64_t review = 0;
    bool operator==(const DiskBands&) const = default;
};
DiskBands diskBands(const Reclaimable& summary, std::int64_t diskUsed);

} // namespace corvalinth::model
