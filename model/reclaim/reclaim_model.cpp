// The model's reclaimable summary, disk bands and duplicate sums, built from
// the stored state on every read.
#include "model/app_model.h"

namespace corvalinth {

Reclaimable AppModel::reclaimable() const
{
    ReclaimInputs in;
    in.junk = &junk_;
    in.junkMeasured = showsMeasured(junkState_.isDone(), junkState_.isScanning(), junkMeasuredOnce_);
    in.duplicateGroups = &duplicateGroups_;
    in.duplicatesMeasured = duplicateState_.isDone();
    in.leftovers = &leftovers_;
    in.leftoversMeasured = showsMeasured(appsState_.isDone(), appsState_.isScanning(), appsMeasuredOnce_);
    in.trash = disk_->trash();
    return buildReclaimable(in);
}

DiskBands AppModel::diskBands() const
{
    return corvalinth::diskBands(reclaimable(), disk_->volume().total(), disk_->volume().available());
}

qint64 AppModel::duplicateReclaimableBytes() const
{
    return corvalinth::duplicateReclaimableBytes(duplicateGroups_);
}
qint64 AppModel::duplicateSafeBytes() const
{
    return corvalinth::duplicateSafeBytes(duplicateGroups_);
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
