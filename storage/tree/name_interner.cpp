/*
 * Keeps one stored copy of each long name per tree, in hash tables split into shards by the low
 * four bits of the hash. Callers with equal long names get the same handle.
 */
#include "storage/tree/name_interner.h"

#include <cstring>
#include <functional>

namespace corvalinth {

namespace {
std::size_t hashName(std::string_view name)
{
    return std::hash<std::string_view>{}(name);
}

std::string_view view(NameHandle handle)
{
    // The length sits in front of the characters; memcpy reads it without needing the handle to be
    // aligned.
    std::uint16_t length;
    std::memcpy(&length, handle, sizeof length);
    return {reinterpret_cast<const char*>(handle + sizeof length), length};
}
} // namespace

NameInterner::NameInterner(std::shared_ptr<FileTree> tree)
{
    for (auto& shard : shards_) {
        shard.arena = std::make_unique<NodeArena>(tree);
        shard.slots.assign(64, nullptr);
    }
}

NameInterner::~NameInterner() = default;

void NameInterner::grow(Shard& shard)
{
    std::vector<NameHandle> bigger(shard.slots.size() * 2, nullptr);
    const std::size_t mask = bigger.size() - 1;
    for (NameHandle h : shard.slots) {
        if (!h)
            continue;
        // The low four bits chose the shard and are equal for all its names, so they are shifted
        // out to spread the slots.
        std::size_t i = (hashName(view(h)) >> 4) & mask;
        while (bigger[i])
            i = (i + 1) & mask;
        bigger[i] = h;
    }
    shard.slots.swap(bigger);
}

NameHandle NameInterner::intern(std::string_view name, NodeArena& arenaForShortNames)
{
    if (name.size() < kShortNameLimit)
        return arenaForShortNames.copyName(name);
    const std::size_t hash = hashName(name);
    Shard& shard = shards_[hash & 15];
    std::lock_guard lock(shard.lock);
    std::size_t mask = shard.slots.size() - 1;
    std::size_t i = (hash >> 4) & mask;
    while (NameHandle h = shard.slots[i]) {
        if (view(h) == name)
            return h;
        i = (i + 1) & mask;
    }
    NameHandle stored = shard.arena->copyName(name);
    shard.slots[i] = stored;
    // Growing past half full (the 33rd name in 64 slots) keeps empty slots, which end the probing
    // loops.
    if (++shard.used * 2 > shard.slots.size())
        grow(shard);
    return stored;
}

} // namespace corvalinth
