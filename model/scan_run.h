#pragma once

#include "storage/scan/scan_event.h"
#include "storage/scan/scanner.h"

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace corvalinth::model {

class AppModel;

// The model's side of one running scan: the scanner's events are drained on
// the GUI thread in the order sent, and a finished tree is analysed on a
// worker before the model shows it. A newer scan or a cancel retires the run:
// its channel is closed and nothing it still delivers is applied.
class ScanRun {
public:
    ScanRun(AppModel& model, std::shared_ptr<Scanner> scanner, std::string rootPath, quint64 generation);
    ~ScanRun();
    ScanRun(const ScanRun&) = delete;
    ScanRun& operator=(const ScanRun&) = delete;

    void start();
    // Applies every event that has arrived (GUI thread).
    void drain();

    quint64 generation() const { return generation_; }

private:
    void finish(ScanEvent event);

    AppModel& model_;
    std::shared_ptr<Scanner> scanner_;
    std::shared_ptr<ScanEventChannel> channel_;
    std::string rootPath_;
    quint64 generation_;
    std::shared_ptr<std::atomic<bool>> drainQueued_;
    bool finished_ = false;
};

// Test hooks: the stall limit of the next scanners, a function that sees
// each new scanner before it starts (to install a folder hook) and one the
// history writer calls on its worker before it looks whether its scan is
// still current (to hold it back).
struct ScanRunTesting {
    static void setStallTimeout(double seconds);
    static void setScannerHook(std::function<void(Scanner&)> hook);
    static void setHistoryHook(std::function<void()> hook);
    static void reset();
    // The engine of the scan that runs, or null.
    static std::shared_ptr<Scanner> scanner(const AppModel& model);
};

} // namespace corvalinth::model
