#include "model/app_model.h"

namespace corvalinth {

void AppModel::refreshDisk() {}
void AppModel::refreshTrash() {}
void AppModel::startDiskMonitor() {}
bool AppModel::recheckAccess() { return hasFullDiskAccess_; }
void AppModel::setActiveOverride(std::optional<bool> active) { activeOverride_ = active; }

} // namespace corvalinth
