/*
 * Turns raw byte names into valid UTF-8 text and back without loss, and gives the current time in
 * the documents' own time base. Encoding and decoding step through the bytes with the same strict
 * sequence check, so they agree on what counts as a character and what is an escape.
 */
#include "storage/history/json_names.h"

#include <chrono>
#include <cstdint>

namespace corvalinth {

namespace {
constexpr std::uint32_t kEscapeBase = 0x10FE00;

// Length of the strictly valid UTF-8 sequence at `i` and its code point, or
// 0 (no overlong forms, no surrogates, nothing above U+10FFFF).
int validSequence(std::string_view s, std::size_t i, std::uint32_t& cp)
{
    auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t c = b(i);
    int length;
    if (c < 0x80) {
        cp = c;
        // 0xC0 and 0xC1 could begin nothing but overlong forms, so they end in the last branch
        // with stray continuation bytes and 0xF5 upwards.
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const std::uint8_t t = b(i + k);
        if ((t & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (t & 0x3F);
    }
    // The lead byte does not rule these out: E0 80 80 would give 0 in three bytes, and F4 90 80 80
    // would give 0x110000.
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF))
        || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

void appendEscape(std::string& out, std::uint8_t byte)
{
    // Byte 0xE9 becomes U+10FEE9, written as F4 8F BB A9.
    const std::uint32_t cp = kEscapeBase + byte;
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

bool isEscape(std::uint32_t cp)
{
    return cp >= kEscapeBase && cp <= kEscapeBase + 0xFF;
}
} // namespace

std::string encodeJsonName(std::string_view raw)
{
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        std::uint32_t cp = 0;
        int length = validSequence(raw, i, cp);
        if (length > 0 && !isEscape(cp)) {
            out.append(raw.substr(i, length));
            i += length;
        } else {
            // One byte is taken at a time. After the first byte of a real character from the
            // escape range, its other three are stray continuation bytes and are escaped in turn.
            appendEscape(out, static_cast<std::uint8_t>(raw[i]));
            i += 1;
        }
    }
    return out;
}

std::string decodeJsonName(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        int length = validSequence(text, i, cp);
        if (length == 4 && isEscape(cp)) {
            // The base ends in 00, so the low eight bits are the original byte.
            out += static_cast<char>(cp & 0xFF);
            i += 4;
        } else {
            const std::size_t n = length > 0 ? length : 1;
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

double referenceSecondsNow()
{
    using namespace std::chrono;
    return referenceSecondsFromUnix(duration<double>(system_clock::now().time_since_epoch()).count());
}

} // namespace corvalinth
