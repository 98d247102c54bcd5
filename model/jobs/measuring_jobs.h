#pragma once

#include "cleanup/app_inventory.h"
#include "cleanup/dev_junk_scanner.h"
#include "cleanup/duplicate_finder.h"
#include "model/jobs/gui_relay.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The engines behind the three secondary measurements, each held by the
// model while (and after) it runs. Starting replaces the engine, telling a
// running one to stop; stopping tells it to stop and lets it go. Progress
// and the result reach the model's thread through the relay; the model
// checks there whether the run they belong to is still current. The model
// never waits for an engine: a stopped one finishes and is released on a
// thread of its own.
namespace corvalinth {

class JunkMeasurement {
public:
    explicit JunkMeasurement(std::shared_ptr<GuiRelay> relay) : relay_(std::move(relay)) {}
    ~JunkMeasurement() { stop(); }

    using OnStatus = std::function<void(const std::string&)>;
    using OnResults = std::function<void(DevJunkScanner::Results)>;
    void start(bool deep, const std::string& home, OnStatus onStatus, OnResults onResults);
    void stop();
    bool hasEngine() const { return engine_ != nullptr; }

    static constexpr int kNodeModulesEntryBudget = 50'000;

private:
    std::shared_ptr<GuiRelay> relay_;
    std::shared_ptr<DevJunkScanner> engine_;
};

class DuplicateMeasurement {
public:
    explicit DuplicateMeasurement(std::shared_ptr<GuiRelay> relay) : relay_(std::move(relay)) {}
    ~DuplicateMeasurement() { stop(); }

    using OnProgress = std::function<void(const DuplicateProgress&)>;
    using OnGroups = std::function<void(std::vector<DuplicateGroup>)>;
    // `tree` keeps `root` alive for the length of the comparison.
    void start(std::shared_ptr<FileTree> tree, const FileNode* root, std::int64_t minimumSize,
               OnProgress onProgress, OnGroups onGroups);
    void stop();
    bool hasEngine() const { return engine_ != nullptr; }

private:
    std::shared_ptr<GuiRelay> relay_;
    std::shared_ptr<DuplicateFinder> engine_;
};

class AppMeasurement {
public:
    explicit AppMeasurement(std::shared_ptr<GuiRelay> relay) : relay_(std::move(relay)) {}
    ~AppMeasurement() { stop(); }

    using OnProgress = std::function<void(const AppScanProgress&)>;
    using OnInventory = std::function<void(AppInventory::Inventory)>;
    void start(OnProgress onProgress, OnInventory onInventory);
    void stop();
    bool hasEngine() const { return engine_ != nullptr; }

private:
    std::shared_ptr<GuiRelay> relay_;
    std::shared_ptr<AppInventory> engine_;
};

} // namespace corvalinth
