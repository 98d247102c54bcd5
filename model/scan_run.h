#pragma once

namespace corvalinth {

class AppModel;

// The running scan of the model: the scanner's event channel drained on the
// GUI thread, and the post-scan analysis on a worker.
class ScanRun {
public:
    explicit ScanRun(AppModel& model) : model_(model) {}
    ~ScanRun() = default;
    ScanRun(const ScanRun&) = delete;
    ScanRun& operator=(const ScanRun&) = delete;

private:
    AppModel& model_;
};

} // namespace corvalinth
