/*
 * Translates the theme's colours into a QPalette and installs it for the whole application. Each
 * run builds a fresh palette from the theme, hands it to the theme's appearance object and then to
 * QGuiApplication. The first run happens inside the call, later ones whenever the theme emits
 * lookChanged, so the application object must already exist.
 */
#include "app/theme_palette.h"

#include "kit/theme/theme.h"

#include <QGuiApplication>
#include <QPalette>

namespace corvalinth::app {

namespace {
QPalette paletteOf(const kit::Theme& theme)
{
    QPalette palette;
    palette.setColor(QPalette::Window, theme.windowBackground());
    palette.setColor(QPalette::WindowText, theme.textPrimary());
    palette.setColor(QPalette::Base, theme.surface());
    palette.setColor(QPalette::AlternateBase, theme.raisedSurface());
    palette.setColor(QPalette::Text, theme.textPrimary());
    palette.setColor(QPalette::Button, theme.raisedSurface());
    palette.setColor(QPalette::ButtonText, theme.textPrimary());
    palette.setColor(QPalette::BrightText, theme.textPrimary());
    palette.setColor(QPalette::Highlight, theme.accent());
    palette.setColor(QPalette::HighlightedText, theme.onAccent());
    palette.setColor(QPalette::Light, theme.raisedSurface());
    palette.setColor(QPalette::Midlight, theme.hairline());
    palette.setColor(QPalette::Mid, theme.strongHairline());
    palette.setColor(QPalette::Dark, theme.textSecondary());
    palette.setColor(QPalette::Shadow, theme.strongHairline());
    palette.setColor(QPalette::ToolTipBase, theme.raisedSurface());
    palette.setColor(QPalette::ToolTipText, theme.textPrimary());
    palette.setColor(QPalette::PlaceholderText, theme.textTertiary());
    palette.setColor(QPalette::Link, theme.accent());
    // setColor without a group writes a role for all colour groups, disabled included. This loop
    // must therefore stay after the lines above, or they would overwrite the disabled text colour.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, theme.textQuaternary());
    return palette;
}
} // namespace

void followThemeWithPalette()
{
    kit::Theme* theme = kit::Theme::instance();
    const auto apply = [theme] {
        const QPalette palette = paletteOf(*theme);
        // Told first: the palette change that follows is the program's own
        // and must not be mistaken for the desktop turning dark or light.
        theme->appearance().setProgramPalette(palette);
        QGuiApplication::setPalette(palette);
    };
    // lookChanged reports only later changes, so the first palette is applied by hand.
    apply();
    // With qApp as context, the connection ends when the application object goes.
    QObject::connect(theme, &kit::Theme::lookChanged, qApp, apply);
}

} // namespace corvalinth::app
