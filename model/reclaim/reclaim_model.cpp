// The model's reclaimable summary, disk bands and duplicate sums, built from
// the stored state on every read.
#include "model/app_model.h"

namespace corvalinth {

Reclaimable AppModel::reclaimable() const
{
    ReclaimInputs in;
    in.junk = &junk_->results();
    in.junkMeasured = showsMeasured(junk_->state().isDone(), junk_->state().isScanning(), junk_->measuredOnce());
    in.duplicateGroups = &duplicates_->groups();
    in.duplicatesMeasured = duplicates_->state().isDone();
    in.leftovers = &apps_->leftovers();
    in.leftoversMeasured = showsMeasured(apps_->state().isDone(), apps_->state().isScanning(), apps_->measuredOnce());
    in.trash = disk_->trash();
    return buildReclaimable(in);
}

DiskBands AppModel::diskBands() const
{
    return corvalinth::diskBands(reclaimable(), disk_->volume().total(), disk_->volume().available());
}

ReclaimableRecord AppModel::qmlReclaimable() const
{
    return ReclaimableRecord(reclaimable());
}
DiskBandsRecord AppModel::qmlDiskBands() const
{
    return DiskBandsRecord(diskBands());
}

} // namespace corvalinth
