#pragma once

#include "kit/theme/look.h"

#include <QColor>
#include <QDBusMessage>
#include <QObject>
#include <QPalette>

#include <optional>

namespace corvalinth::kit {

// Follows the desktop's appearance: the settings portal's colour scheme,
// contrast and reduced-motion keys, live through its change signal; without
// a portal answer the application palette's window lightness decides between
// light and dark. Tests and the screenshot tool can force a look.
class Appearance : public QObject {
    Q_OBJECT
public:
    explicit Appearance(QObject* parent = nullptr);

    Look look() const;
    bool reduceMotion() const;

    // A forced look wins over the desktop until cleared with std::nullopt.
    void forceLook(std::optional<Look> look);
    void forceReduceMotion(std::optional<bool> reduce);

    // The palette the program itself gives its controls (drawn in the look
    // this class chose). It is never read back as the desktop's: doing so
    // would keep a dark look once the desktop says it has no preference.
    void setProgramPalette(const QPalette& palette);

    // Asks the portal for its current values (without waiting) and listens
    // for its changes. Safe to call more than once.
    void connectToPortal();

    // Reads a look name as the CORVALINTH_LOOK variable gives it: "light",
    // "dark", "high-contrast-light", "high-contrast-dark".
    static std::optional<Look> lookFromName(const QString& name);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onSettingChanged(const QDBusMessage& message);

private:
    void applySetting(const QString& key, const QVariant& value);
    void readPortalKey(const QString& key);
    void refresh();
    bool paletteIsDark() const;

    std::optional<Look> forcedLook_;
    std::optional<bool> forcedReduceMotion_;
    std::optional<bool> portalDark_;
    std::optional<QColor> programWindow_;
    std::optional<QColor> programWindowText_;
    bool portalHighContrast_ = false;
    bool portalReduceMotion_ = false;
    bool paletteDark_ = false;
    bool connected_ = false;
    Look look_ = Look::light;
    bool reduceMotion_ = false;
};

} // namespace corvalinth::kit
