#include "model/map/volume_usage.h"
#include "tests/support/fixture_tree.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace corvalinth {
namespace {

TEST(VolumeUsage, usedIsBlocksLessFreeBlocks)
{
    // Reserved blocks are part of the free ones, so they never count as used.
    EXPECT_EQ(usedBytes(1000, 300, 4096), 700 * 4096);
    EXPECT_EQ(usedBytes(100, 200, 4096), 0);
    EXPECT_EQ(usedBytes(std::numeric_limits<std::uint64_t>::max(), 0, 4096), std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(usedBytesOfVolume("/no/such/place/at/all").has_value());
}

TEST(VolumeUsage, agreesWithDf)
{
    // df's "used" column is blocks less free blocks as well.
    std::istringstream df(testing::runCommand("df -B1 --output=used / | tail -1"));
    std::int64_t dfUsed = 0;
    df >> dfUsed;
    const auto used = usedBytesOfVolume("/");
    ASSERT_TRUE(used.has_value());
    EXPECT_NEAR(static_cast<double>(*used), static_cast<double>(dfUsed), 64.0 * 1024 * 1024); // other writers
}

} // namespace
} // namespace corvalinth

#include "screens/understand/map/volume_used_watch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

namespace corvalinth {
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
} // namespace corvalinth
