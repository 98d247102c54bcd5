#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvalinth {

// Program code: a Windows or Linux executable or shared library. A program
// loads such a file by its place, so a copy of one is never a spare copy,
// wherever it lies.

// By name, ignoring case: ".exe", ".dll", ".so" and its versioned names
// (".so.6", ".so.1.2.3"), the other Windows code kinds loaded by name
// (".sys", ".drv", ".ocx", ".cpl", ".scr"), UEFI programs (".efi") and
// Node's native modules (".node"). A name that is only the extension
// (".so") is no program's.
bool isProgramCodeName(std::string_view name);

// By content, from a file's first bytes: an ELF file ("\x7f" "ELF"), or a PE
// file ("MZ", whose header offset at 0x3C points at "PE\0\0" inside `head`).
// `head` holds the file's first bytes, as many as were read.
bool isProgramCodeHead(const unsigned char* head, std::size_t length);

inline constexpr std::size_t kProgramCodeHeadBytes = 4096;

// The first kProgramCodeHeadBytes of an open file (fewer at its end), read
// with pread (its offset does not move). What else the first bytes tell
// (a store's signature) is judged from the same read.
std::string readHead(int fd);

// The same judgement as isProgramCodeHead, from an open descriptor and its
// head as readHead gave it: for a PE header that points beyond the head,
// the four bytes it points at are read too.
bool isProgramCodeContent(int fd, std::string_view head);
bool isProgramCodeContent(int fd);

} // namespace corvalinth
