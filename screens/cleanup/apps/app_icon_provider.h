#pragma once

#include <QColor>
#include <QQuickImageProvider>
#include <QString>

namespace corvalinth::screens::cleanup::apps {

// Serves "image://corvalinth-appicon/<aarrggbb>/<icon name>": the icon a
// desktop entry names, looked up in the icon theme (or read from the file
// when the entry gives a full path), else the generic application symbol in
// the tint given. Icons are read on the image loader's thread, never the
// GUI thread.
class AppIconProvider : public QQuickImageProvider {
public:
    AppIconProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    static constexpr const char* kProviderId = "corvalinth-appicon";
    static QString sourceFor(const QString& iconName, const QColor& fallbackTint);
    // The themed or file icon, or a null image when there is none.
    static QImage resolve(const QString& iconName, QSize size);
};

} // namespace corvalinth::screens::cleanup::apps
