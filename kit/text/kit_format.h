#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::kit {

// The texts the kit's components show: sizes, counts and paths written the
// same way on every screen.
class KitFormat : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit KitFormat(QObject* parent = nullptr);

    // "999 B", "1.5 MB".
    Q_INVOKABLE static QString bytes(qint64 bytes);
    // "1,234" with the user's digit grouping.
    Q_INVOKABLE static QString count(qint64 value);
    // The path with the home folder written "~" ("/home/ann/x" → "~/x").
    // Paths come as their bytes (a text is taken as UTF-8); bytes that are
    // not UTF-8 are shown replaced.
    Q_INVOKABLE static QString tildePath(const QByteArray& path);
    // The shown path, then " · " and the suffix when there is one.
    Q_INVOKABLE static QString pathWithSuffix(const QByteArray& path, const QString& suffix);
    // Upper case independent of the locale.
    Q_INVOKABLE static QString upper(const QString& text);
};

// The home folder abbreviation for any home (tests pass their own).
QString tildePath(const QString& path, const QString& home);

} // namespace corvalinth::kit
