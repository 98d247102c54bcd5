#include "storage/format/size_format.h"

#include <algorithm>

namespace corvalinth {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

// The range the second byte of a sequence must lie in, by its lead byte
// (Unicode's table of well-formed UTF-8); 0 for a byte that cannot lead.
struct Lead {
    int length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

Lead leadOf(unsigned char b)
{
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return {3, 0x80, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F}; // no surrogates
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F}; // nothing above U+10FFFF
    return {0, 0, 0};
}

} // namespace

std::string stringFromCChars(std::span<const char> chars)
{
    const auto end = std::find(chars.begin(), chars.end(), '\0');
    const std::size_t size = static_cast<std::size_t>(end - chars.begin());
    std::string out;
    out.reserve(size);
    std::size_t i = 0;
    while (i < size) {
        const auto b = static_cast<unsigned char>(chars[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const Lead lead = leadOf(b);
        // Each maximal ill-formed part becomes one replacement character,
        // the practice the Unicode standard recommends.
        std::size_t j = i + 1;
        int k = 1;
        for (; k < lead.length && j < size; ++k, ++j) {
            const auto c = static_cast<unsigned char>(chars[j]);
            const unsigned char low = k == 1 ? lead.secondLow : 0x80;
            const unsigned char high = k == 1 ? lead.secondHigh : 0xBF;
            if (c < low || c > high)
                break;
        }
        if (lead.length > 0 && k == lead.length)
            out.append(chars.data() + i, j - i);
        else
            out += kReplacement;
        i = j;
    }
    return out;
}

} // namespace corvalinth
