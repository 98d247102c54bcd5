#pragma once

#include <QByteArray>
#include <QQuickImageProvider>
#include <QString>

namespace corvalinth::kit {

// Serves "image://corvalinth-preview/<path percent-encoded>": the image file
// at those very bytes, read through its own handle, so a name a path text
// cannot hold still shows its picture. Engines get it with the symbol
// provider (installKit() or the first use of the Theme singleton).
class PreviewImageProvider : public QQuickImageProvider {
public:
    PreviewImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    static constexpr const char* kProviderId = "corvalinth-preview";
    static QString sourceFor(const QByteArray& path);
};

} // namespace corvalinth::kit
