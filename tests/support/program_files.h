// The first bytes of program files, for tests of what counts as program
// code: real headers padded with a seeded pattern to any length.
#pragma once

#include <cstdint>
#include <string>

namespace corvalinth::testing {

// `bytes` of a pattern that depends on `seed`, with `head` written over its start.
inline std::string contentStartingWith(const std::string& head, std::size_t bytes, unsigned seed = 1)
{
    std::string data(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i)
        data[i] = static_cast<char>((i * 131 + seed * 7 + 1) & 0x7F); // never "\x7f" "ELF" or "MZ" by chance
    data.replace(0, std::min(head.size(), bytes), head.substr(0, std::min(head.size(), bytes)));
    return data;
}

// An ELF file: its four magic bytes, class, data and version.
inline std::string elfContent(std::size_t bytes, unsigned seed = 1)
{
    return contentStartingWith(std::string("\x7f"
                                           "ELF\x02\x01\x01",
                                           7),
                               bytes, seed);
}

// A type-2 AppImage: an ELF file with "AI" and 2 after its header's start.
inline std::string appImageContent(std::size_t bytes, unsigned seed = 1)
{
    return contentStartingWith(std::string("\x7f"
                                           "ELF\x02\x01\x01\x00"
                                           "AI\x02",
                                           11),
                               bytes, seed);
}

// A PE file: a DOS header ("MZ") whose field at 0x3C holds `peOffset`, and
// "PE\0\0" there.
inline std::string peContent(std::size_t bytes, std::uint32_t peOffset = 0x80, unsigned seed = 1)
{
    std::string data = contentStartingWith("MZ", bytes, seed);
    for (int i = 0; i < 4; ++i)
        data[0x3C + i] = static_cast<char>((peOffset >> (8 * i)) & 0xFF);
    if (peOffset + 4 <= bytes)
        data.replace(peOffset, 4, std::string("PE\0\0", 4));
    return data;
}

} // namespace corvalinth::testing
