#include "cleanup/duplicates/look_fingerprint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

using namespace corvalinth;

// Every byte of a first look counts: one changed byte anywhere (in the
// 64-byte stripes, on either side of a stir, in the tail) gives another
// fingerprint, and so does a length that differs only by trailing zeros.
// Lengths around each boundary of the stripes and the tail.
TEST(LookFingerprint, EveryByteAndTheLengthCount)
{
    std::mt19937_64 random(7);
    for (const std::size_t length :
         {std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{63}, std::size_t{64}, std::size_t{65},
          std::size_t{1023}, std::size_t{1024}, std::size_t{1100}, std::size_t{16'384}}) {
        std::vector<unsigned char> bytes(length);
        for (auto& b : bytes)
            b = static_cast<unsigned char>(random());
        const std::uint64_t print = lookFingerprint(bytes.data(), length);
        EXPECT_EQ(lookFingerprint(std::vector<unsigned char>(bytes).data(), length), print) << length;
        for (std::size_t i = 0; i < length; ++i)
            for (const unsigned char flip : {0x01, 0x80}) {
                bytes[i] ^= flip;
                EXPECT_NE(lookFingerprint(bytes.data(), length), print) << "length " << length << ", byte " << i;
                bytes[i] ^= flip;
            }
    }
    // Zeros of different lengths, and words of zeros after the key is mixed
    // in, still tell apart.
    std::set<std::uint64_t> zeros;
    const std::vector<unsigned char> none(4096, 0);
    for (std::size_t length = 0; length <= 4096; length += 8)
        zeros.insert(lookFingerprint(none.data(), length));
    EXPECT_EQ(zeros.size(), 4096u / 8 + 1);
}
