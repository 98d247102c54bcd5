// The model's reclaimable summary, gathered from the clean-up parts.
#include "model/app_model.h"

namespace corvalinth::model {

// Borrows the three lists instead of copying them, so the result must be used before a job
// replaces or changes what the pointers refer to.
ReclaimInputs AppModel::reclaimInputs() const
{
    ReclaimInputs in;
    in.junk = &junk_->results();
    in.junkMeasured = showsMeasured(junk_->state().isDone(), junk_->state().isScanning(), junk_->measuredOnce());
    in.duplicateGroups = &duplicates_->groups();
    // Duplicates count only once done: an earlier result does not stand in during a new scan.
    in.duplicatesMeasured = duplicates_->state().isDone();
    in.leftovers = &apps_->leftovers();
    in.leftoversMeasured = showsMeasured(apps_->state().isDone(), apps_->state().isScanning(), apps_->measuredOnce());
    in.trash = disk_->trash();
    return in;
}

qint64 AppModel::reclaimableOnOtherDisks() const
{
    // Qualified because the member's name hides the free function.
    return corvalinth::model::reclaimableOnOtherDisks(reclaimInputs(), disk_->volume());
}

ReclaimableRecord AppModel::qmlReclaimable() const
{
    return ReclaimableRecord(reclaimable());
}
DiskBandsRecord AppModel::qmlDiskBands() const
{
    return DiskBandsRecord(diskBands());
}

} // namespace corvalinth::model
