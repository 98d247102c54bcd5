#pragma once

#include "storage/tree/file_tree.h"

#include <array>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace corvalinth {

// Shares the storage of long names (16 bytes and more) between the nodes of
// one tree: "node_modules", "package.json" and friends repeat by the
// million. Sixteen independently locked shards keep parallel workers from
// queueing on one lock. Short names are copied into the caller's arena.
class NameInterner {
public:
    static constexpr std::size_t kShortNameLimit = 16;

    explicit NameInterner(std::shared_ptr<FileTree> tree);
    ~NameInterner();
    NameInterner(const NameInterner&) = delete;
    NameInterner& operator=(const NameInterner&) = delete;

    NameHandle intern(std::string_view name, NodeArena& arenaForShortNames);

private:
    struct Shard {
        std::mutex lock;
        std::unique_ptr<NodeArena> arena;
        std::vector<NameHandle> slots; // open addressing, linear probing
        std::size_t used = 0;
    };

    static void grow(Shard& shard);

    std::array<Shard, 16> shards_;
};

} // namespace corvalinth
