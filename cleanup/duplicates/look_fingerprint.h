#pragma once

#include <cstddef>
#include <cstdint>

namespace corvalinth {

// A 64-bit fingerprint of the bytes of a first look at a file. It only sorts
// files of one length into lists worth comparing in full: files whose
// fingerprints differ differ, equal fingerprints prove nothing. Eight lanes
// of 32 × 32-bit products over 64-byte stripes, stirred every KiB and mixed
// at the end: a few times faster than a multiply-rotate per 8-byte word,
// which mattered because the first look of many small files reads them
// whole. Stable within a process only; never store it.
std::uint64_t lookFingerprint(const unsigned char* data, std::size_t length);

} // namespace corvalinth
