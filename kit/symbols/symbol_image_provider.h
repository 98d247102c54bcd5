#pragma once

#include <QQuickImageProvider>

namespace corvalinth::kit {

// Serves "image://corvalinth-symbol/<name>/<aarrggbb>": the named symbol
// tinted with the colour given as eight hex digits. Engines get it through
// installKit() or the first use of the Theme singleton.
class SymbolImageProvider : public QQuickImageProvider {
public:
    SymbolImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    static constexpr const char* kProviderId = "corvalinth-symbol";
    // The image source of a tinted symbol.
    static QString sourceFor(const QString& name, const QColor& tint);
};

} // namespace corvalinth::kit
