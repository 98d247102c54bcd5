#include "cleanup/duplicates/look_fingerprint.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvalinth {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime32 = 0x9E3779B1ull;
constexpr std::size_t kStripe = 64;
constexpr std::size_t kStripesPerStir = 16;

// Arbitrary odd constants, one per lane: what each word is mixed with before
// its halves are multiplied, so a word of zeros still moves its lane.
constexpr std::uint64_t kKeys[8] = {0xBE4BA423396CFEB8ull, 0x1CAD21F72C81017Cull, 0xDB979083E96DD4DEull,
                                    0x1F67B3B7A4A44072ull, 0x78E5C0CC4EE679CBull, 0x2172FFCC7DD05A82ull,
                                    0x8E2443F7744608B8ull, 0x4C263A81E69035E0ull};
constexpr std::uint64_t kStirKeys[8] = {0xCB00C391BB52283Cull, 0xA32E531B8B65D088ull, 0x4EF90DA297486471ull,
                                        0xD8ACDEA946EF1938ull, 0x3F349CE33F76FAA8ull, 0x1D4F0BC7C7BBDCF9ull,
                                        0x3159B4CD4BE0518Aull, 0x647378D9C97E9FC8ull};

std::uint64_t load64(const unsigned char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Adds one 64-byte stripe to the lanes: each lane gains the product of the
// two halves of its keyed word, and its neighbour's plain word (so no bit
// of the input is lost when a half multiplies to zero).
void addStripes(std::uint64_t* lanes, const unsigned char* data, std::size_t stripes)
{
#if defined(__SSE2__)
    __m128i acc[4];
    for (int j = 0; j < 4; ++j)
        acc[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 2 * j));
    for (std::size_t s = 0; s < stripes; ++s) {
        const unsigned char* p = data + s * kStripe;
        for (int j = 0; j < 4; ++j) {
            const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * j));
            const __m128i keyed = _mm_xor_si128(word, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeys + 2 * j)));
            const __m128i high = _mm_shuffle_epi32(keyed, _MM_SHUFFLE(0, 3, 0, 1));
            const __m128i product = _mm_mul_epu32(keyed, high);
            const __m128i swapped = _mm_shuffle_epi32(word, _MM_SHUFFLE(1, 0, 3, 2));
            acc[j] = _mm_add_epi64(acc[j], _mm_add_epi64(product, swapped));
        }
    }
    for (int j = 0; j < 4; ++j)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 2 * j), acc[j]);
#else
    for (std::size_t s = 0; s < stripes; ++s) {
        const unsigned char* p = data + s * kStripe;
        std::uint64_t words[8];
        for (int l = 0; l < 8; ++l)
            words[l] = load64(p + 8 * l);
        for (int l = 0; l < 8; ++l) {
            const std::uint64_t keyed = words[l] ^ kKeys[l];
            lanes[l] += (keyed & 0xFFFFFFFFu) * (keyed >> 32) + words[l ^ 1];
        }
    }
#endif
}

// Spreads the high bits of every lane over its low ones, which the next
// products read.
void stir(std::uint64_t* lanes)
{
    for (int l = 0; l < 8; ++l) {
        std::uint64_t v = lanes[l];
        v ^= v >> 47;
        v ^= kStirKeys[l];
        lanes[l] = v * kPrime32;
    }
}

std::uint64_t avalanche(std::uint64_t h)
{
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime1;
    h ^= h >> 32;
    return h;
}

} // namespace

std::uint64_t lookFingerprint(const unsigned char* data, std::size_t length)
{
    std::uint64_t lanes[8] = {kPrime32,          kPrime1,  kPrime2,     ~kPrime1,
                              kPrime1 ^ kPrime2, ~kPrime2, kPrime2 * 3, kPrime1 * 5};
    const std::size_t stripes = length / kStripe;
    for (std::size_t done = 0; done < stripes;) {
        const std::size_t now = stripes - done < kStripesPerStir ? stripes - done : kStripesPerStir;
        addStripes(lanes, data + done * kStripe, now);
        done += now;
        if (now == kStripesPerStir)
            stir(lanes);
    }
    std::uint64_t h = static_cast<std::uint64_t>(length) * kPrime1;
    for (int l = 0; l < 8; ++l)
        h = std::rotl(h ^ avalanche(lanes[l] + static_cast<std::uint64_t>(l)), 27) * kPrime1 + kPrime2;
    std::size_t i = stripes * kStripe;
    for (; i + 8 <= length; i += 8)
        h = std::rotl(h ^ (load64(data + i) * kPrime2), 31) * kPrime1;
    for (; i < length; ++i)
        h = (h ^ data[i]) * kPrime1;
    return avalanche(h);
}

} // namespace corvalinth
