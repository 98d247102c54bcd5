/*
 * Checks two ways of telling program code apart: by a file's name and by the bytes behind an open
 * descriptor. The name test is a table of plain strings. The content test builds each file in
 * memory, writes it under the temporary home, opens it and asks about the descriptor. Its contents
 * are arranged around the head that is read first, so that signatures fall inside it, across its
 * end and past it.
 */
#include "cleanup/duplicates/program_code.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/program_files.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

using namespace corvalinth;
using namespace corvalinth::testing;

// A shared library's extension may be followed only by groups of digits between dots, so
// libz.so.1.2.13 passes while libz.so. and libfoo.so.1a do not. An extension with no name before
// it, such as .so.1, is refused.
TEST(ProgramCode, NamesOfExecutablesAndSharedLibrariesInAnyCase)
{
    const struct {
        const char* name;
        bool code;
    } cases[] = {
        {"setup.exe", true},
        {"d3dcompiler_47.dll", true},
        {"D3DCOMPILER_47.DLL", true},
        {"libssl.so", true},
        {"libssl.so.3", true},
        {"libz.so.1.2.13", true},
        {"LIBX.SO.6", true},
        {"plugin.1.so", true},
        {"ntoskrnl.sys", true},
        {"wineps.drv", true},
        {"mscomctl.ocx", true},
        {"desk.cpl", true},
        {"bubbles.scr", true},
        {"BOOTX64.EFI", true},
        {"sharp.node", true},
        // Not program code by name.
        {"libssl.so.txt", false},
        {"notes.so.bak", false},
        {"libfoo.so.1a", false},
        {"libz.so.", false},
        {"setup.exe.1", false}, // numbers follow only a shared library's extension
        {"report.2023", false},
        {"x.dllx", false},
        {"so", false},
        {".so", false},
        {".dll", false},
        {".so.1", false},
        {"report.pdf", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isProgramCodeName(c.name), c.code) << c.name;
}

class ProgramCodeContent : public TempHomeTest {};

TEST_F(ProgramCodeContent, AnElfOrAPeIsProgramCodeWhateverItsName)
{
    std::string mzText = contentStartingWith("MZ and then some words", 9000);
    // The length 4 is given because a plain C string would end at the first zero byte. The
    // little-endian value is 16, and offset 16 of the text holds a space and "wor", so the offset
    // is in range but no signature stands there.
    mzText.replace(0x3C, 4, std::string("\x10\x00\x00\x00", 4)); // points at text, not "PE\0\0"
    // Offsets are taken from the constant, so the edge cases move with it. In the 9000-byte rows
    // the signature needs four bytes at its offset, so head + 4 must not exceed 9000.
    constexpr auto head = static_cast<std::uint32_t>(kProgramCodeHeadBytes);
    // A signature cut short by the file's end: "PE\0" or "PE" as its last bytes.
    std::string cutAtThree = peContent(0x83, 0x80);
    // The file is 0x83 bytes long, so offsets 0x80 to 0x82 are its last three and a fourth
    // signature byte would lie just past the end. Replacing three bytes with three keeps that
    // length.
    cutAtThree.replace(0x80, 3, std::string("PE\0", 3));
    std::string cutAtTwo = peContent(0x82, 0x80);
    cutAtTwo.replace(0x80, 2, "PE");
    const struct {
        const char* what;
        std::string content;
        bool code;
    } cases[] = {
        {"an ELF", elfContent(9000), true},
        {"a bare ELF magic",
         std::string("\x7f"
                     "ELF",
                     4),
         true},
        {"a PE", peContent(9000), true},
        {"a PE whose header lies past the first 4 KiB", peContent(20'000, 0x3000), true},
        {"a PE with the smallest header offset", peContent(0x40 + 8, 0x40), true},
        // The edges of the head read first: a signature wholly inside it is
        // read from it, one that reaches past it is read from the file.
        {"a PE signature in the head's last four bytes", peContent(9000, head - 4), true},
        {"a PE signature in the last four bytes of a file as long as the head", peContent(head, head - 4), true},
        {"a PE signature starting three bytes before the head's end", peContent(9000, head - 3), true},
        {"a PE signature starting two bytes before the head's end", peContent(9000, head - 2), true},
        {"a PE signature starting in the head's last byte", peContent(9000, head - 1), true},
        {"a PE signature just past the head", peContent(9000, head), true},
        {"a PE signature in the last four bytes of a file longer than the head", peContent(head + 4, head), true},
        // Files shorter than the head.
        {"a short PE whose signature ends the file", peContent(0x84, 0x80), true},
        {"a short MZ whose header offset lies past its end", peContent(0x80, 0x100), false},
        {"a short MZ that ends three bytes into its signature", cutAtThree, false},
        {"a short MZ that ends two bytes into its signature", cutAtTwo, false},
        {"an MZ as long as a DOS header, pointing at its end", peContent(0x40, 0x40), false},
        {"a bare MZ", std::string("MZ"), false},
        {"MZ text that is no PE", mzText, false},
        {"an MZ whose header offset lies past the end", peContent(9000, 0x10000), false},
        {"an MZ shorter than a DOS header", contentStartingWith("MZ", 0x30), false},
        {"three bytes of the ELF magic",
         std::string("\x7f"
                     "EL",
                     3),
         false},
        {"the ELF magic not at the start",
         contentStartingWith(" \x7f"
                             "ELF",
                             9000),
         false},
        {"plain text", contentStartingWith("hello", 9000), false},
        {"an empty file", std::string(), false},
    };
    for (const auto& c : cases) {
        const auto path = home() / "file";
        writeText(path, c.content);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ::lseek(fd, 5, SEEK_SET);
        EXPECT_EQ(isProgramCodeContent(fd), c.code) << c.what;
        // The offset is set to 5 before the call because a check that left it at 0 would go
        // unnoticed on a fresh descriptor. It must still be 5 afterwards, even for the empty file,
        // where it lies past the end.
        EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 5) << c.what << ": reading moved the descriptor's offset";
        ::close(fd);
    }
}
