/*
 * Builds the aside from optional parts that each bring their own leading comma, so either can
 * stand alone.
 */
#include "storage/format/disk_figures_text.h"

#include "storage/format/size_format.h"

namespace corvalinth {

std::string diskFiguresAside(const platform::DiskFigures& disk)
{
    std::string text;
    if (disk.reserved >= 1)
        text += ", " + formatBytes(disk.reserved) + " reserved for the system";
    if (disk.readOnly)
        text += ", read-only";
    return text;
}

} // namespace corvalinth
