// The look follows the desktop: the settings portal when it answers, the
// palette otherwise, and a forced look above both.
#include "kit/theme/appearance.h"
#include "kit/theme/theme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QDeadlineTimer>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace corvalinth::kit {
namespace {

// Restores the application palette after a test that changes it.
class PaletteGuard {
public:
    PaletteGuard() : saved_(QGuiApplication::palette()) {}
    ~PaletteGuard() { QGuiApplication::setPalette(saved_); }

private:
    QPalette saved_;
};

QPalette paletteWithWindow(const QColor& window)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, window);
    return palette;
}

TEST(Appearance, WithoutAPortalThePaletteDecidesLiveAndAForcedLookWins)
{
    PaletteGuard guard;
    QGuiApplication::setPalette(paletteWithWindow(QColor(240, 240, 240)));
    Appearance appearance;
    EXPECT_EQ(appearance.look(), Look::light);

    int changes = 0;
    QObject::connect(&appearance, &Appearance::changed, &appearance, [&] { ++changes; });
    QGuiApplication::setPalette(paletteWithWindow(QColor(30, 30, 34)));
    QCoreApplication::processEvents();
    EXPECT_EQ(appearance.look(), Look::dark);
    EXPECT_EQ(changes, 1);

    appearance.forceLook(Look::highContrastLight);
    EXPECT_EQ(appearance.look(), Look::highContrastLight);
    QGuiApplication::setPalette(paletteWithWindow(QColor(250, 250, 250)));
    QCoreApplication::processEvents();
    EXPECT_EQ(appearance.look(), Look::highContrastLight) << "the forced look stays while the desktop changes";
    appearance.forceLook(std::nullopt);
    EXPECT_EQ(appearance.look(), Look::light);
}

TEST(Appearance, LookNamesForTheEnvironmentVariable)
{
    EXPECT_EQ(Appearance::lookFromName(QStringLiteral("dark")), Look::dark);
    EXPECT_EQ(Appearance::lookFromName(QStringLiteral("light")), Look::light);
    EXPECT_EQ(Appearance::lookFromName(QStringLiteral("high-contrast-dark")), Look::highContrastDark);
    EXPECT_EQ(Appearance::lookFromName(QStringLiteral("high-contrast-light")), Look::highContrastLight);
    EXPECT_EQ(Appearance::lookFromName(QStringLiteral("Dark")), std::nullopt);
    EXPECT_EQ(Appearance::lookFromName(QString()), std::nullopt);
}

// A stand-in for the desktop's settings portal, on a connection of its own.
class PortalStub : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    uint colorScheme = 1;
    uint contrast = 0;

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key)
    {
        uint value = 0;
        if (nameSpace == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            value = colorScheme;
        else if (nameSpace == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("contrast"))
            value = contrast;
        // The portal wraps the value in a second variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(value))));
    }
};

// Spins the event loop until `done` holds or five seconds pass.
bool waitUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(5);
    }
    return true;
}

void announce(QDBusConnection& connection, const QString& key, uint value)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                   QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    signal << QStringLiteral("org.freedesktop.appearance") << key
           << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
    ASSERT_TRUE(connection.send(signal));
}

// Runs only on a private session bus (the kit_appearance_portal test starts
// one with dbus-run-session), never against the user's own desktop.
TEST(AppearancePortal, ColorSchemeOneMakesTheThemeDarkAndSettingChangedSwitchesItBackLive)
{
    if (qEnvironmentVariable("CORVALINTH_PRIVATE_SESSION_BUS") != QLatin1String("1"))
        GTEST_SKIP() << "needs the private session bus of the kit_appearance_portal test";
    PaletteGuard guard;
    QGuiApplication::setPalette(paletteWithWindow(QColor(245, 245, 245)));

    QDBusConnection portalBus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal-stub"));
    ASSERT_TRUE(portalBus.isConnected());
    PortalStub stub;
    ASSERT_TRUE(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &stub,
                                         QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    // The Theme listens from its first use; a new appearance asks the portal.
    Theme* theme = Theme::instance();
    theme->appearance().forceLook(std::nullopt);
    Appearance appearance;
    appearance.connectToPortal();
    EXPECT_TRUE(waitUntil([&] { return appearance.look() == Look::dark; }));

    announce(portalBus, QStringLiteral("color-scheme"), 1);
    EXPECT_TRUE(waitUntil([&] { return theme->dark() == true; }));
    EXPECT_EQ(theme->windowBackground(), themeColor(ThemeColor::windowBackground, Look::dark));

    announce(portalBus, QStringLiteral("contrast"), 1);
    EXPECT_TRUE(waitUntil([&] { return theme->highContrast() == true; }));
    EXPECT_EQ(theme->look(), Look::highContrastDark);
    announce(portalBus, QStringLiteral("contrast"), 0);

    announce(portalBus, QStringLiteral("color-scheme"), 2);
    EXPECT_TRUE(waitUntil([&] { return theme->dark() == false; }));
    EXPECT_TRUE(waitUntil([&] { return appearance.look() == Look::light; }));
    EXPECT_EQ(theme->look(), Look::light);

    // Dark again, and the program draws its controls dark: that palette is
    // its own, so "no preference" goes back to the desktop's light one.
    announce(portalBus, QStringLiteral("color-scheme"), 1);
    EXPECT_TRUE(waitUntil([&] { return appearance.look() == Look::dark; }));
    const QPalette programs = paletteWithWindow(themeColor(ThemeColor::windowBackground, Look::dark));
    appearance.setProgramPalette(programs);
    QGuiApplication::setPalette(programs);
    QCoreApplication::processEvents();
    announce(portalBus, QStringLiteral("color-scheme"), 0);
    EXPECT_TRUE(waitUntil([&] { return appearance.look() == Look::light; }));

    // "No preference" hands the choice back to the desktop's palette.
    announce(portalBus, QStringLiteral("color-scheme"), 1);
    EXPECT_TRUE(waitUntil([&] { return appearance.look() == Look::dark; }));
    QGuiApplication::setPalette(paletteWithWindow(QColor(20, 20, 24)));
    announce(portalBus, QStringLiteral("color-scheme"), 0);
    EXPECT_TRUE(waitUntil([&] { return appearance.look() == Look::dark; }));

    portalBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    portalBus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("portal-stub"));
}

} // namespace
} // namespace corvalinth::kit

#include "appearance_test.moc"
