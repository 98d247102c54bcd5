#include "model/map/volume_usage.h"
#include "tests/support/fixture_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <sstream>
#include <sys/statvfs.h>

namespace corvalinth::screens::understand::map {
namespace {

TEST(VolumeUsage, usedIsBlocksLessFreeBlocks)
{
    // Reserved blocks are part of the free ones, so they never count as used.
    EXPECT_EQ(model::usedBytes(1000, 300, 4096), 700 * 4096);
    EXPECT_EQ(model::usedBytes(100, 200, 4096), 0);
    EXPECT_EQ(model::usedBytes(std::numeric_limits<std::uint64_t>::max(), 0, 4096),
              std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(model::usedBytesOfVolume("/no/such/place/at/all").has_value());
}

TEST(VolumeUsage, agreesWithDf)
{
    // df's "used" column is blocks less free blocks as well. Other programs
    // write to this disk meanwhile: the reading must lie between df's
    // readings just before and just after it (within a block), and a try
    // during which the disk changed both ways is made again.
    struct statvfs facts {};
    ASSERT_EQ(statvfs("/", &facts), 0);
    const auto block = static_cast<std::int64_t>(facts.f_frsize);
    auto df = [] {
        std::istringstream text(testing::runCommand("df -B1 --output=used / | tail -1"));
        std::int64_t used = -1;
        text >> used;
        return used;
    };
    std::int64_t before = 0, after = 0;
    std::optional<std::int64_t> used;
    const auto within = [&] {
        return used && *used >= std::min(before, after) - block && *used <= std::max(before, after) + block;
    };
    for (int attempt = 0; attempt < 10; ++attempt) {
        before = df();
        used = model::usedBytesOfVolume("/");
        after = df();
        if (within())
            break;
    }
    ASSERT_TRUE(used.has_value());
    ASSERT_GT(before, 0);
    EXPECT_TRUE(within()) << *used << " not within one block of df's " << before << " and " << after;
}

} // namespace
} // namespace corvalinth::screens::understand::map

#include "screens/understand/map/volume_used_watch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

namespace corvalinth::screens::understand::map {
namespace {

// The watch measures on a worker and hands the answer back on the GUI thread.
TEST(VolumeUsedWatch, measuresOffTheGuiThread)
{
    VolumeUsedWatch watch;
    EXPECT_EQ(watch.usedBytes(), -1);
    QSignalSpy changed(&watch, &VolumeUsedWatch::usedBytesChanged);
    watch.setPath("/");
    QElapsedTimer timer;
    timer.start();
    while (watch.usedBytes() < 0 && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_GT(watch.usedBytes(), 0);
    EXPECT_EQ(changed.size(), 1);
    watch.setPath("");
    EXPECT_EQ(watch.usedBytes(), -1);
}

} // namespace
} // namespace corvalinth::screens::understand::map
