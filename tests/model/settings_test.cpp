// The settings the model owns: registered defaults answer reads and are never
// written; the two integer settings are written on every set; a damaged or
// out-of-range stored value is clamped on read.
#include "tests/model/model_test_support.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvalinth;
using namespace corvalinth::model;
using namespace corvalinth::testing;

namespace {

class SettingsTest : public TempHomeTest {
protected:
    void store(const char* key, const QVariant& value)
    {
        QSettings settings(SettingsStore::filePath(), QSettings::IniFormat);
        settings.setValue(key, value);
    }
    bool stored(const char* key)
    {
        QSettings settings(SettingsStore::filePath(), QSettings::IniFormat);
        return settings.contains(key);
    }
    QVariant storedValue(const char* key)
    {
        QSettings settings(SettingsStore::filePath(), QSettings::IniFormat);
        return settings.value(key);
    }
};

TEST_F(SettingsTest, StoredIntegersAreReadClampedAndDamagedOnesFallBackToTheDefault)
{
    const struct {
        QVariant depth; // invalid: nothing stored
        int expectedDepth;
        QVariant minimum;
        qint64 expectedMinimum;
    } cases[] = {
        {QVariant(), 2, QVariant(), 10'000'000},
        {3, 3, 5, 5},
        {1, 1, 1, 1},
        {0, 1, 0, 1},
        {-4, 1, -20, 1},
        {7, 3, QVariant::fromValue<qint64>(40'000'000'000), 40'000'000'000},
        {QStringLiteral("deep"), 2, QStringLiteral("big"), 10'000'000},
        {QStringLiteral(""), 2, QStringLiteral("12abc"), 10'000'000},
        {QStringLiteral(" 2 "), 2, QStringLiteral("99999999999999999999"), 10'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth.toString().toStdString() + " / " + c.minimum.toString().toStdString());
        QSettings(SettingsStore::filePath(), QSettings::IniFormat).clear();
        if (c.depth.isValid())
            store(SettingsStore::kMapDepth, c.depth);
        if (c.minimum.isValid())
            store(SettingsStore::kDuplicateMinimumSize, c.minimum);
        auto model = AppModel::make();
        EXPECT_EQ(model->settings().mapDepth(), c.expectedDepth);
        EXPECT_EQ(model->settings().duplicateMinimumSize(), c.expectedMinimum);
    }
}

TEST_F(SettingsTest, RegisteredDefaultsAnswerReadsButAreNeverWritten)
{
    auto model = AppModel::make();
    EXPECT_TRUE(SettingsStore::preselectSafeJunk());
    EXPECT_FALSE(SettingsStore::scanWholeDiskByDefault());
    for (const char* key : {SettingsStore::kMapDepth, SettingsStore::kDuplicateMinimumSize,
                            SettingsStore::kPreselectSafeJunk, SettingsStore::kScanWholeDiskByDefault})
        EXPECT_FALSE(stored(key)) << key;

    store(SettingsStore::kPreselectSafeJunk, false);
    store(SettingsStore::kScanWholeDiskByDefault, QStringLiteral("true"));
    EXPECT_FALSE(SettingsStore::preselectSafeJunk());
    EXPECT_TRUE(SettingsStore::scanWholeDiskByDefault());
}

TEST_F(SettingsTest, EverySetOfTheIntegerSettingsIsWrittenEvenWhenUnchanged)
{
    auto model = AppModel::make();
    QSignalSpy depthSpy(&model->settings(), &Settings::mapDepthChanged);
    QSignalSpy floorSpy(&model->settings(), &Settings::duplicateMinimumSizeChanged);
    model->settings().setMapDepth(model->settings().mapDepth());
    EXPECT_EQ(depthSpy.count(), 0);
    EXPECT_EQ(storedValue(SettingsStore::kMapDepth).toInt(), 2);
    model->settings().setMapDepth(3);
    EXPECT_EQ(depthSpy.count(), 1);
    EXPECT_EQ(storedValue(SettingsStore::kMapDepth).toInt(), 3);

    model->settings().setDuplicateMinimumSize(model->settings().duplicateMinimumSize());
    EXPECT_EQ(floorSpy.count(), 0);
    EXPECT_EQ(storedValue(SettingsStore::kDuplicateMinimumSize).toLongLong(), 10'000'000);
    model->settings().setDuplicateMinimumSize(25'000'000'000);
    EXPECT_EQ(floorSpy.count(), 1);
    EXPECT_EQ(storedValue(SettingsStore::kDuplicateMinimumSize).toLongLong(), 25'000'000'000);

    // The next model reads what was written.
    model.reset();
    model = AppModel::make();
    EXPECT_EQ(model->settings().mapDepth(), 3);
    EXPECT_EQ(model->settings().duplicateMinimumSize(), 25'000'000'000);
}

TEST_F(SettingsTest, ASetOutOfRangeIsClampedLikeAStoredOne)
{
    auto model = AppModel::make();
    model->settings().setMapDepth(0);
    EXPECT_EQ(model->settings().mapDepth(), 1);
    EXPECT_EQ(storedValue(SettingsStore::kMapDepth).toInt(), 1);
    model->settings().setDuplicateMinimumSize(0);
    EXPECT_EQ(model->settings().duplicateMinimumSize(), 1);
}

TEST_F(SettingsTest, APipeAsTheSettingsFileIsNeverOpened)
{
    // Opening a pipe for reading waits for a writer: every read and write
    // of the settings would hang. Should one, the pipe is given a writer
    // that closes at once, so the test fails instead of hanging.
    const std::string file = SettingsStore::filePath().toStdString();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    auto settings = std::async(std::launch::async, [] {
        std::vector<QVariant> seen = {SettingsStore::mapDepth(),
                                      QVariant::fromValue(SettingsStore::duplicateMinimumSize()),
                                      SettingsStore::preselectSafeJunk(), SettingsStore::scanWholeDiskByDefault()};
        // A change holds for the rest of the run, and nothing is written.
        SettingsStore::setValue(SettingsStore::kPreselectSafeJunk, false);
        SettingsStore::setValue(SettingsStore::kMapDepth, 3);
        seen.push_back(SettingsStore::preselectSafeJunk());
        seen.push_back(SettingsStore::mapDepth());
        return seen;
    });
    bool hung = false;
    while (settings.wait_for(std::chrono::seconds(hung ? 1 : 20)) != std::future_status::ready) {
        hung = true;
        int writer = open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            close(writer);
    }
    EXPECT_FALSE(hung) << "the settings file was opened";
    const auto seen = settings.get();
    EXPECT_EQ(seen, (std::vector<QVariant>{SettingsStore::kDefaultMapDepth,
                                           QVariant::fromValue(SettingsStore::kDefaultDuplicateMinimumSize),
                                           SettingsStore::kDefaultPreselectSafeJunk,
                                           SettingsStore::kDefaultScanWholeDiskByDefault, false, 3}));
    struct stat st {};
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace

// A settings file far larger than settings can be (here 3 GB without the
// disk space) is never read: start-up would wait on it, and every read of a
// setting would read it all again. The defaults stand, a change holds for
// the run, the file is left as it was, and one line says so.
TEST_F(SettingsTest, AHugeSettingsFileIsNeverReadAndLeftAsItWas)
{
    const std::string file = SettingsStore::filePath().toStdString();
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    {
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "[General]\nmapDepth=3\n", 21), 21);
        ASSERT_EQ(ftruncate(fd, off_t{3} << 30), 0);
        close(fd);
    }
    ::testing::internal::CaptureStderr();
    std::vector<QVariant> seen = {SettingsStore::mapDepth(), QVariant::fromValue(SettingsStore::duplicateMinimumSize()),
                                  SettingsStore::preselectSafeJunk(), SettingsStore::scanWholeDiskByDefault()};
    SettingsStore::setValue(SettingsStore::kPreselectSafeJunk, false);
    SettingsStore::setValue(SettingsStore::kMapDepth, 1);
    seen.push_back(SettingsStore::preselectSafeJunk());
    seen.push_back(SettingsStore::mapDepth());
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(seen, (std::vector<QVariant>{SettingsStore::kDefaultMapDepth,
                                           QVariant::fromValue(SettingsStore::kDefaultDuplicateMinimumSize),
                                           SettingsStore::kDefaultPreselectSafeJunk,
                                           SettingsStore::kDefaultScanWholeDiskByDefault, false, 1}));
    EXPECT_EQ(said, "corvalinth: " + file
                        + " is larger than 1 MB, so Corvalinth starts with the default settings and does not save "
                          "changes to them.\n");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, off_t{3} << 30);
    EXPECT_LT(st.st_blocks, 64); // still holds no data past its first lines
}
