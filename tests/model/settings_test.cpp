// The settings the model owns: registered defaults answer reads and are never
// written; the two integer settings are written on every set; a damaged or
// out-of-range stored value is clamped on read.
#include "tests/model/model_test_support.h"

#include <QSettings>

#include <gtest/gtest.h>

using namespace corvalinth;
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
        EXPECT_EQ(model->mapDepth(), c.expectedDepth);
        EXPECT_EQ(model->duplicateMinimumSize(), c.expectedMinimum);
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
    QSignalSpy depthSpy(model.get(), &AppModel::mapDepthChanged);
    model->setMapDepth(model->mapDepth());
    EXPECT_EQ(depthSpy.count(), 0);
    EXPECT_EQ(storedValue(SettingsStore::kMapDepth).toInt(), 2);
    model->setMapDepth(3);
    EXPECT_EQ(depthSpy.count(), 1);
    EXPECT_EQ(storedValue(SettingsStore::kMapDepth).toInt(), 3);

    model->setDuplicateMinimumSize(model->duplicateMinimumSize());
    EXPECT_EQ(storedValue(SettingsStore::kDuplicateMinimumSize).toLongLong(), 10'000'000);
    model->setDuplicateMinimumSize(25'000'000'000);
    EXPECT_EQ(storedValue(SettingsStore::kDuplicateMinimumSize).toLongLong(), 25'000'000'000);

    // The next model reads what was written.
    model.reset();
    model = AppModel::make();
    EXPECT_EQ(model->mapDepth(), 3);
    EXPECT_EQ(model->duplicateMinimumSize(), 25'000'000'000);
}

TEST_F(SettingsTest, ASetOutOfRangeIsClampedLikeAStoredOne)
{
    auto model = AppModel::make();
    model->setMapDepth(0);
    EXPECT_EQ(model->mapDepth(), 1);
    EXPECT_EQ(storedValue(SettingsStore::kMapDepth).toInt(), 1);
    model->setDuplicateMinimumSize(0);
    EXPECT_EQ(model->duplicateMinimumSize(), 1);
}

} // namespace
