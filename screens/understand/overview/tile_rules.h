#pragma once

#include "cleanup/apps/app_records.h"
#include "cleanup/duplicates/duplicate_finder.h"
#include "model/reclaim/reclaimable.h"
#include "storage/trash/trash.h"

#include <cstdint>
#include <string>
#include <vector>

// The four source tiles under the disk card: what each says and offers.
namespace corvalinth::screens::understand::overview {

struct TileEntry {
    std::string id;
    std::string name;
    std::string symbol;
    std::string tint; // a colour name of the theme
};
// Caches, duplicates, leftovers, Trash.
const std::vector<TileEntry>& tileCatalogue();

struct TileFacts {
    model::Reclaimable summary;
    bool junkScanning = false;
    std::string junkStatus;
    bool duplicatesScanning = false;
    DuplicateProgress duplicateProgress;
    std::int64_t duplicateGroupCount = 0;
    std::int64_t duplicateMinimumSize = 0;
    bool appsScanning = false;
    AppScanProgress appsProgress;
    std::int64_t leftoverCount = 0;
    bool hasTree = false;
    bool scanning = false; // a storage scan runs (a re-scan clears the tree meanwhile)
    Trash::Contents trash;
    bool emptyingTrash = false;
    bool operator==(const TileFacts&) const = default;
};

enum class TileAction { measure, review, scanHome, openTrash, emptyTrash };
struct TileButton {
    TileAction action = TileAction::measure;
    std::string label;
    bool enabled = true;
    bool operator==(const TileButton&) const = default;
};

enum class TileLook { measuring, measured, notMeasured };

struct TileView {
    TileEntry entry;
    TileLook look = TileLook::notMeasured;
    std::string progressText;   // measuring
    std::string figure;         // measured: the bytes that can go
    bool figureIsEmpty = false; // measured, nothing to free: drawn faint
    std::string stateText;      // not measured
    std::string note;
    std::vector<TileButton> buttons; // none while measuring
};

bool isMeasuring(const TileFacts& f, const std::string& tileID);
std::string progressText(const TileFacts& f, const std::string& tileID);
std::string breakdown(const model::ReclaimSource& source);
std::string note(const TileFacts& f, const std::string& tileID);
// Every tile whose source the summary holds, in the catalogue's order.
std::vector<TileView> tiles(const TileFacts& f);

} // namespace corvalinth::screens::understand::overview
