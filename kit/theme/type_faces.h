#pragma once

#include <QFont>
#include <QString>

namespace corvalinth::kit {

// The three faces the interface draws text with: the desktop's UI face for
// words, a face whose ten digits share one advance width for figures (so
// counters never jitter), and a monospaced face for fixed-width text.
struct TypeFaces {
    QString ui;
    QString digits;
    QString mono;
};

// Loads the digit face into the application's font database once and
// returns the three families. Call after the QGuiApplication exists.
const TypeFaces& typeFaces();

// A font of `size` logical pixels (fractions allowed) and `weight`.
QFont fontOf(const QString& family, qreal size, QFont::Weight weight);

} // namespace corvalinth::kit
