/*
 * Sorts open files of equal length into sets with identical bytes by splitting groups. All files
 * start as one group at offset 0, and each round skips a hole its members share or reads the same
 * piece of every member and divides the group by those bytes. Groups that split off wait on a
 * stack with the offset they reached, and a group that gets to the end with two or more members
 * becomes a set. Numbers are given out only after the last group is settled.
 */
#include "cleanup/duplicates/content_compare.h"

#include "cleanup/duplicates/file_extents.h"

#include <algorithm>
#include <cstring>

namespace corvalinth {

std::vector<int> compareContents(const std::vector<CompareInput>& files, std::int64_t size,
                                 const std::function<bool()>& isCancelled, std::atomic<std::int64_t>* bytesRead,
                                 std::atomic<std::int64_t>* firstPieces)
{
    const std::size_t count = files.size();
    std::vector<int> result(count, -1);
    auto addRead = [&](std::int64_t bytes) {
        if (bytesRead)
            bytesRead->fetch_add(bytes, std::memory_order_relaxed);
    };
    auto addFirst = [&](std::size_t files) {
        if (firstPieces)
            firstPieces->fetch_add(static_cast<std::int64_t>(files), std::memory_order_relaxed);
    };
    if (count < 2) {
        addFirst(count);
        return result;
    }
    if (size <= 0) { // empty files are all alike
        addFirst(count);
        std::fill(result.begin(), result.end(), 0);
        return result;
    }

    std::vector<FileExtents> extents;
    extents.reserve(count);
    for (const CompareInput& f : files)
        extents.emplace_back(f.fd, size, f.mayHaveHoles);
    // One piece per file, reused by every comparison on this thread; no
    // longer than the files, so comparing small files touches (and zeroes)
    // only the memory they need.
    const std::size_t stride = static_cast<std::size_t>(std::min<std::int64_t>(size, kComparePiece));
    // Slots go by a file's index in the input, not its place in a group. Three files of 100,000
    // bytes need 300,000 bytes here. The arena keeps its largest size for the thread's later
    // calls.
    thread_local std::vector<unsigned char> arena;
    if (arena.size() < count * stride)
        arena.resize(count * stride);
    auto bufferOf = [&](std::uint32_t i) { return arena.data() + static_cast<std::size_t>(i) * stride; };

    struct Work {
        std::vector<std::uint32_t> members; // still alike up to `offset`
        std::int64_t offset = 0;
    };
    std::vector<Work> work(1);
    for (std::uint32_t i = 0; i < count; ++i)
        work[0].members.push_back(i);
    std::vector<std::vector<std::uint32_t>> alike;

    while (!work.empty()) {
        Work w = std::move(work.back());
        work.pop_back();
        while (w.members.size() >= 2 && w.offset < size) {
            if (isCancelled && isCancelled()) {
                // Cancelling overwrites every result, even for files already told apart, so a
                // caller never sees half an answer.
                std::fill(result.begin(), result.end(), -2);
                return result;
            }
            const auto members = static_cast<std::int64_t>(w.members.size());
            // Holes every member shares are equal without a look.
            std::int64_t data = size;
            // The nearest data of any member ends the skip: with data next at 4,096 in one file
            // and 8,192 in another, only the first 4,096 bytes are passed over.
            for (std::uint32_t m : w.members)
                data = std::min(data, extents[m].nextData(w.offset));
            if (data > w.offset) {
                addRead((data - w.offset) * members);
                if (w.offset == 0)
                    addFirst(w.members.size());
                w.offset = data;
                continue;
            }

            // Never longer than a slot of the arena. A file of 300,000 bytes without holes takes
            // 131,072 bytes, then 168,928.
            const std::size_t length = static_cast<std::size_t>(
                std::min<std::int64_t>(w.offset == 0 ? kFirstComparePiece : kComparePiece, size - w.offset));
            std::vector<std::vector<std::uint32_t>> parts;
            for (std::uint32_t m : w.members) {
                if (!extents[m].read(w.offset, length, bufferOf(m))) {
                    result[m] = -2;
                    continue;
                }
                auto part = std::find_if(parts.begin(), parts.end(), [&](const std::vector<std::uint32_t>& p) {
                    return std::memcmp(bufferOf(p.front()), bufferOf(m), length) == 0;
                });
                if (part == parts.end())
                    parts.push_back({m});
                else
                    part->push_back(m);
            }
            addRead(static_cast<std::int64_t>(length) * members);
            if (w.offset == 0)
                addFirst(w.members.size());
            w.offset += static_cast<std::int64_t>(length);
            // The offset has already moved on, so a waiting group resumes after this piece. A file
            // left alone is dropped here and keeps its -1.
            for (std::size_t p = 1; p < parts.size(); ++p)
                if (parts[p].size() >= 2)
                    work.push_back({std::move(parts[p]), w.offset});
            w.members = parts.empty() ? std::vector<std::uint32_t>{} : std::move(parts[0]);
        }
        if (w.members.size() >= 2)
            alike.push_back(std::move(w.members));
    }

    // Numbered in the order of each set's first file.
    std::sort(alike.begin(), alike.end(), [](const auto& a, const auto& b) { return a.front() < b.front(); });
    // Splitting keeps members in ascending order, so front() is the lowest index. If files 0 and 3
    // match, and 1 and 4, five files give 0, 1, -1, 0, 1.
    for (std::size_t s = 0; s < alike.size(); ++s)
        for (std::uint32_t m : alike[s])
            result[m] = static_cast<int>(s);
    return result;
}

} // namespace corvalinth
