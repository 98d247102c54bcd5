#include "model/scan_run.h"

#include "model/app_model.h"

namespace corvalinth {

void AppModel::startScan(std::optional<std::string> path)
{
    if (path)
        setScanRootPath(*path);
    setScanState(ScanState::scanning());
}

void AppModel::startScan(const QString& path)
{
    startScan(path.isEmpty() ? std::nullopt : std::optional<std::string>(path.toStdString()));
}

void AppModel::cancelScan()
{
    advanceScanGeneration();
    setScanState(ScanState::idle());
}

void AppModel::applyScanEvents() {}

void AppModel::restoreLastScanIfNeeded() {}

} // namespace corvalinth
