/*
 * Settles one look and one reduced-motion flag from layered sources: a forced value wins, then the
 * desktop portal's last answer, then, for light or dark only, the lightness of the application
 * palette. Portal replies, portal signals, palette events and force calls each store their own
 * field and then call refresh(), which alone combines the layers and emits changed(). Because the
 * layers are kept apart, dropping one brings back the value beneath it. The portal takes part only
 * after connectToPortal(), and its answers arrive later through the event loop.
 */
#include "kit/theme/appearance.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace corvalinth::kit {
namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
// These keys are both sent in Read calls and compared with the keys of incoming changes, so the
// two paths share one spelling.
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kContrast = QStringLiteral("contrast");
const QString kReducedMotion = QStringLiteral("reduced-motion");

// Older portals wrap the value of Read in a second variant.
QVariant unwrap(QVariant value)
{
    // Two nested variants around the number 1 take two passes to reach it. The depth limit ends
    // the loop however deeply a sender nests.
    for (int depth = 0;
         depth < 4 && value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    // A value Qt has not yet demarshalled arrives as a QDBusArgument and has to be streamed out;
    // one variant level is taken off here.
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::VariantType) {
            QDBusVariant inner;
            argument >> inner;
            return inner.variant();
        }
    }
    return value;
}

std::optional<uint> asNumber(const QVariant& value)
{
    // A value that does not convert gives nullopt rather than 0, since 0 is a real setting that
    // clears the colour preference.
    bool ok = false;
    const uint number = value.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace

Appearance::Appearance(QObject* parent) : QObject(parent)
{
    if (qApp)
        qApp->installEventFilter(this);
    // refresh() reads the stored flag and not the palette, so the flag has to be filled first.
    paletteDark_ = paletteIsDark();
    // An unset or unrecognised variable gives nullopt, which forces nothing.
    forcedLook_ = lookFromName(qEnvironmentVariable("CORVALINTH_LOOK"));
    refresh();
}

Look Appearance::look() const
{
    return look_;
}

bool Appearance::reduceMotion() const
{
    return reduceMotion_;
}

// Portal and palette changes are still recorded while a look is forced, so clearing it shows the
// desktop's latest state, not the one from before.
void Appearance::forceLook(std::optional<Look> look)
{
    forcedLook_ = look;
    refresh();
}

void Appearance::forceReduceMotion(std::optional<bool> reduce)
{
    forcedReduceMotion_ = reduce;
    refresh();
}

// Only records the two colours by which eventFilter() recognises this palette. Call it before the
// palette is applied to the application, or the resulting change event is compared with the
// previous colours.
void Appearance::setProgramPalette(const QPalette& palette)
{
    programWindow_ = palette.color(QPalette::Active, QPalette::Window);
    programWindowText_ = palette.color(QPalette::Active, QPalette::WindowText);
}

std::optional<Look> Appearance::lookFromName(const QString& name)
{
    if (name == QLatin1String("light"))
        return Look::light;
    if (name == QLatin1String("dark"))
        return Look::dark;
    if (name == QLatin1String("high-contrast-light"))
        return Look::highContrastLight;
    if (name == QLatin1String("high-contrast-dark"))
        return Look::highContrastDark;
    return std::nullopt;
}

void Appearance::connectToPortal()
{
    if (connected_)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the flag below stays false, so a later call tries again.
    if (!bus.isConnected())
        return;
    // Guards against a second subscription, which would deliver each signal twice.
    connected_ = true;
    // Only the portal's own changes count; the message form of the slot takes
    // the variant however the sender nested it.
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QDBusMessage)));
    // Reading after subscribing leaves no gap in which a change could go unnoticed.
    for (const QString& key : {kColorScheme, kContrast, kReducedMotion})
        readPortalKey(key);
}

void Appearance::readPortalKey(const QString& key)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("Read"));
    call << kAppearanceNamespace << key;
    // Parented to this object, so a call still pending at destruction goes away with it.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher* done) {
        // Deletion is deferred because the watcher is still emitting its signal here.
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        // No portal, or a portal without this key: the fallback stays.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        applySetting(key, unwrap(reply.arguments().constFirst()));
    });
}

void Appearance::onSettingChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    // The signal carries namespace, key and value, and also fires for namespaces that do not
    // concern the look.
    if (arguments.size() != 3 || arguments.at(0).toString() != kAppearanceNamespace)
        return;
    applySetting(arguments.at(1).toString(), unwrap(arguments.at(2)));
}

void Appearance::applySetting(const QString& key, const QVariant& value)
{
    const std::optional<uint> number = asNumber(value);
    if (!number)
        return;
    if (key == kColorScheme) {
        // 0 means no preference: the palette decides again.
        if (*number == 1)
            portalDark_ = true;
        else if (*number == 2)
            portalDark_ = false;
        else
            portalDark_.reset();
    } else if (key == kContrast) {
        portalHighContrast_ = *number == 1;
    } else if (key == kReducedMotion) {
        portalReduceMotion_ = *number == 1;
    } else {
        // An unknown key changes nothing, so there is nothing to refresh.
        return;
    }
    refresh();
}

bool Appearance::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application object sees the events of other objects too, hence the check on
    // the receiver.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        // The program's own palette says nothing about the desktop's.
        const QPalette now = QGuiApplication::palette();
        if (programWindow_ && now.color(QPalette::Active, QPalette::Window) == *programWindow_
            && now.color(QPalette::Active, QPalette::WindowText) == *programWindowText_)
            return QObject::eventFilter(watched, event);
        paletteDark_ = paletteIsDark();
        refresh();
    }
    return QObject::eventFilter(watched, event);
}

bool Appearance::paletteIsDark() const
{
    if (!qApp)
        return false;
    // Lightness runs from 0 to 255 and 128 splits it: a window of (243, 244, 246) counts as light,
    // one of (15, 17, 20) as dark.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void Appearance::refresh()
{
    // With portalDark_ true and high contrast on, this gives highContrastDark even over a light
    // palette; an empty portalDark_ lets the palette choose.
    const Look desktop = lookFor(portalDark_.value_or(paletteDark_), portalHighContrast_);
    const Look look = forcedLook_.value_or(desktop);
    const bool reduceMotion = forcedReduceMotion_.value_or(portalReduceMotion_);
    if (look == look_ && reduceMotion == reduceMotion_)
        return;
    // Both values are stored before the signal, so a listener never reads a new look beside an old
    // motion flag.
    look_ = look;
    reduceMotion_ = reduceMotion;
    emit changed();
}

} // namespace corvalinth::kit
