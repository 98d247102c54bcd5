#include "cleanup/report/release_info.h"
#include "platform/settings_file.h"
#include "tests/support/test_home.h"

#include <QDateTime>
#include <QSettings>

using namespace corvalinth;
using corvalinth::testing::TempFolder;

// The engines write the settings file without Qt; the windowed side will read
// it with QSettings. These tests hold the two to the same file format.
TEST(SettingsWithQt, LastUpdateCheckReadsBackAsADateAndOtherKeysSurvive)
{
    TempFolder folder;
    const std::string file = folder.str() + "/Vestrami/Corvalinth.conf";
    {
        QSettings qt(QString::fromStdString(file), QSettings::IniFormat);
        qt.setValue("mapDepth", 3);
        qt.setValue("preselectSafeJunk", false);
        qt.setValue("note", QString("a;b, \"c\" @d"));
        qt.setValue("Window/geometry", QString("10,20"));
        qt.sync();
    }
    const std::int64_t when = 1'797'000'000; // 2026-12-11
    ASSERT_EQ(platform::writeSetting(file, kLastUpdateCheckKey, isoDateText(when)), "");
    ASSERT_EQ(platform::writeSetting(file, "atText", "@not a type"), "");

    QSettings qt(QString::fromStdString(file), QSettings::IniFormat);
    QDateTime read = qt.value("lastUpdateCheck").toDateTime();
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(read.toSecsSinceEpoch(), when);
    EXPECT_EQ(qt.value("mapDepth").toInt(), 3);
    EXPECT_EQ(qt.value("preselectSafeJunk").toBool(), false);
    EXPECT_EQ(qt.value("note").toString(), QString("a;b, \"c\" @d"));
    EXPECT_EQ(qt.value("Window/geometry").toString(), QString("10,20"));
    EXPECT_EQ(qt.value("atText").toString(), QString("@not a type"));

    // And what QSettings wrote reads the same without Qt.
    EXPECT_EQ(platform::readSetting(file, "note"), "a;b, \"c\" @d");
    EXPECT_EQ(platform::readSetting(file, "atText"), "@not a type");
}
