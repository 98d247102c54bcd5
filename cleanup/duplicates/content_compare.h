#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace corvalinth {

// Files of one length, opened for reading, compared byte for byte side by
// side: each is read once, a piece at a time, and a file leaves as soon as
// its bytes differ from every other's (so files that differ early cost only
// their first piece). Holes are compared without being read.
struct CompareInput {
    int fd = -1;
    bool mayHaveHoles = false; // occupies less than its length
};

struct CompareCounters {
    std::atomic<std::int64_t> bytesRead{0};      // bytes compared so far, holes included
    std::atomic<std::int64_t> firstPieceDone{0}; // files whose first piece was compared
};

// The set each file belongs to: files with the same number have identical
// content; -1 for a file that matches no other, -2 for one that could not be
// read to its end (or when `isCancelled` answered true). The numbers are
// 0, 1, … in the order of each set's first file. Descriptors stay open.
// `bytesRead` and `firstPieces`, when given, grow as the files are read.
std::vector<int> compareContents(const std::vector<CompareInput>& files, std::int64_t size,
                                 const std::function<bool()>& isCancelled, std::atomic<std::int64_t>* bytesRead,
                                 std::atomic<std::int64_t>* firstPieces);

// The first piece is as long as the finder's first-stage digest, so files
// that differ early are told apart by the same number of bytes; later
// pieces are longer.
inline constexpr std::size_t kFirstComparePiece = 131'072;
inline constexpr std::size_t kComparePiece = 262'144;

} // namespace corvalinth
