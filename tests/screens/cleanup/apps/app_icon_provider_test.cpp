/*
 * Checks the icon provider with a real picture file and with names that lead to no icon. Each
 * source string from sourceFor is cut down to the id that requestImage takes, and the returned
 * pixels are then checked for the expected colour.
 */
#include "screens/cleanup/apps/app_icon_provider.h"
#include "tests/support/test_home.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace corvalinth::screens::cleanup::apps {
namespace {

class AppIcons : public testing::TempHomeTest {};

// An entry's icon given as a file is read from it; a name nothing knows gets
// the generic application symbol in the tint asked for.
TEST_F(AppIcons, FileIconsAreReadAndUnknownNamesGetTheGenericSymbol)
{
    const QString file = QString::fromStdString((home() / "sketch.png").string());
    QImage red(48, 48, QImage::Format_ARGB32);
    red.fill(QColor(200, 10, 10));
    ASSERT_TRUE(red.save(file));

    AppIconProvider provider;
    QSize size;
    // section('/', 3) drops the first three fields, which in a Qt Quick image source are the
    // scheme, an empty field and the provider's name, and keeps the id with any slashes in it.
    const QImage fromFile =
        provider.requestImage(AppIconProvider::sourceFor(file, Qt::blue).section('/', 3), &size, QSize(32, 32));
    ASSERT_FALSE(fromFile.isNull());
    EXPECT_EQ(size, QSize(32, 32));
    EXPECT_EQ(QColor(fromFile.pixel(16, 16)).red(), 200);

    for (const QString& name :
         {QStringLiteral("no-such-icon-anywhere"), QStringLiteral("/no/such/file.png"), QString()}) {
        EXPECT_TRUE(AppIconProvider::resolve(name, QSize(32, 32)).isNull()) << name.toStdString();
        const QImage generic = provider.requestImage(
            AppIconProvider::sourceFor(name, QColor(0, 128, 0)).section('/', 3), &size, QSize(32, 32));
        ASSERT_FALSE(generic.isNull()) << name.toStdString();
        bool tinted = false;
        for (int y = 0; y < generic.height() && !tinted; ++y)
            for (int x = 0; x < generic.width() && !tinted; ++x) {
                const QColor c = generic.pixelColor(x, y);
                // One nearly opaque, clearly green pixel is enough; the bounds around (0, 128, 0)
                // leave room for blending.
                tinted = c.alpha() > 200 && c.green() > 100 && c.red() < 30 && c.blue() < 30;
            }
        EXPECT_TRUE(tinted) << name.toStdString();
    }
}

} // namespace
} // namespace corvalinth::screens::cleanup::apps
