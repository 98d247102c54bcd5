/*
 * Checks the text that diskFiguresAside adds after a disk's figures.
 */
#include "storage/format/disk_figures_text.h"

#include <gtest/gtest.h>

using corvalinth::diskFiguresAside;
using corvalinth::platform::DiskFigures;

TEST(DiskFiguresAside, SaysWhatIsKeptAndWhetherItCanBeWritten)
{
    struct Row {
        const char* what;
        DiskFigures disk;
        const char* aside;
    };
    // Free space never shows up in the text. Each remark brings its own leading comma, and the
    // reserved space comes before "read-only": 168'000'000'000 bytes reads as "168 GB".
    const Row rows[] = {
        {"nothing kept, writable", {.size = 500'000'000'000, .free = 12'000'000'000}, ""},
        {"blocks kept", {.size = 272'000'000'000, .reserved = 168'000'000'000}, ", 168 GB reserved for the system"},
        {"read-only", {.size = 4'000'000'000, .readOnly = true}, ", read-only"},
        {"both", {.reserved = 25'000'000'000, .readOnly = true}, ", 25 GB reserved for the system, read-only"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(diskFiguresAside(row.disk), row.aside) << row.what;
}
