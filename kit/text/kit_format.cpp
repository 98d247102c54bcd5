/*
 * Wraps the shared size, count and path functions for QML, converting between Qt and standard
 * strings. The member tildePath asks the platform for the home folder, while the free function
 * takes it from the caller.
 */
#include "kit/text/kit_format.h"
#include "platform/path_text.h"
#include "platform/xdg_paths.h"

#include "storage/format/size_format.h"

namespace corvalinth::kit {

KitFormat::KitFormat(QObject* parent) : QObject(parent) {}

QString KitFormat::bytes(qint64 bytes)
{
    return QString::fromStdString(formatBytes(bytes));
}

QString KitFormat::count(qint64 value)
{
    return QString::fromStdString(formatCount(value));
}

QString tildePath(const QString& path, const QString& home)
{
    return QString::fromStdString(platform::homeAbbreviated(path.toStdString(), home.toStdString()));
}

QString KitFormat::tildePath(const QByteArray& path)
{
    // The home folder is matched against the path's raw bytes. Only the finished result is decoded
    // as UTF-8, so invalid bytes are replaced in the shown text alone.
    return QString::fromStdString(platform::homeAbbreviated(path.toStdString(), platform::homeFolder()));
}

QString KitFormat::pathWithSuffix(const QByteArray& path, const QString& suffix)
{
    const QString shown = tildePath(path);
    if (suffix.isEmpty())
        return shown;
    return shown + QStringLiteral(" \u00B7 ") + suffix;
}

QString KitFormat::upper(const QString& text)
{
    return text.toUpper();
}

} // namespace corvalinth::kit
