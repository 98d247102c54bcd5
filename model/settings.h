#pragma once

#include "model/settings_store.h"

#include <QObject>
#include <QProperty>
#include <QtQml/qqmlregistration.h>

namespace corvalinth::model {

// The four user settings, the one face the program and its screens read and
// write them through (the store beneath keeps the file, the key names and
// the defaults). The map depth and the comparison floor are read once, when
// the model is made, and written on every set; the two choices are read from
// the store at every use, so a change made anywhere counts at once, on any
// thread.
class Settings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The model owns the settings: read them as AppModel.settings.")

    Q_PROPERTY(int mapDepth READ mapDepth WRITE setMapDepth NOTIFY mapDepthChanged)
    Q_PROPERTY(double duplicateMinimumSize READ qmlDuplicateMinimumSize WRITE qmlSetDuplicateMinimumSize NOTIFY
                   duplicateMinimumSizeChanged)
    Q_PROPERTY(
        bool wholeDiskByDefault READ wholeDiskByDefault WRITE setWholeDiskByDefault NOTIFY wholeDiskByDefaultChanged)
    Q_PROPERTY(bool preselectSafeJunk READ preselectSafeJunk WRITE setPreselectSafeJunk NOTIFY preselectSafeJunkChanged)

public:
    explicit Settings(QObject* parent = nullptr);

    // The storage map's depth, 1 to 3; a set out of range is clamped.
    int mapDepth() const { return mapDepth_; }
    void setMapDepth(int value);

    // The smallest file the duplicate search compares, at least 1 byte.
    qint64 duplicateMinimumSize() const { return duplicateMinimumSize_; }
    void setDuplicateMinimumSize(qint64 value);

    // Whether "Scan Default Location" measures the whole disk ("/") rather
    // than the home folder.
    bool wholeDiskByDefault() const;
    void setWholeDiskByDefault(bool on);

    // Whether a developer-junk measurement ticks the safe items for the user.
    bool preselectSafeJunk() const;
    void setPreselectSafeJunk(bool on);

signals:
    void mapDepthChanged();
    void duplicateMinimumSizeChanged();
    void wholeDiskByDefaultChanged();
    void preselectSafeJunkChanged();

private:
    // QML's numbers are doubles (exact up to 2^53 bytes).
    double qmlDuplicateMinimumSize() const { return static_cast<double>(duplicateMinimumSize_); }
    void qmlSetDuplicateMinimumSize(double bytes) { setDuplicateMinimumSize(static_cast<qint64>(bytes)); }

    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(Settings, int, mapDepth_, SettingsStore::kDefaultMapDepth,
                                         &Settings::mapDepthChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(Settings, qint64, duplicateMinimumSize_,
                                         SettingsStore::kDefaultDuplicateMinimumSize,
                                         &Settings::duplicateMinimumSizeChanged)
};

} // namespace corvalinth::model
