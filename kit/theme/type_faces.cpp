/*
 * Chooses the font families once per process and builds fonts from them: typeFaces() loads them on
 * first use, and fontOf() works with any family name it is handed.
 */
#include "kit/theme/type_faces.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <cmath>

namespace corvalinth::kit {
namespace {

// The digit face ships with the system's Open Sans package.
constexpr const char* kDigitFaceFolder = "/usr/share/fonts/truetype/open-sans/";
constexpr const char* kDigitFaceFiles[] = {"OpenSans-Regular.ttf", "OpenSans-Semibold.ttf", "OpenSans-Bold.ttf"};

QString loadDigitFace()
{
    QString family;
    // The loop goes on after the family is known, so that the other weights are registered too; a
    // file that fails to load is skipped.
    for (const char* file : kDigitFaceFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kDigitFaceFolder) + QLatin1String(file));
        if (id < 0)
            continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty() && family.isEmpty())
            family = families.constFirst();
    }
    return family.isEmpty() ? QStringLiteral("Open Sans") : family;
}

TypeFaces loadFaces()
{
    TypeFaces faces;
    faces.ui = QGuiApplication::font().family();
    faces.digits = loadDigitFace();
    faces.mono = QStringLiteral("DejaVu Sans Mono");
    return faces;
}

} // namespace

const TypeFaces& typeFaces()
{
    // Filled on the first call and then kept, so a later change of the desktop font does not reach
    // faces.ui.
    static const TypeFaces faces = loadFaces();
    return faces;
}

QFont fontOf(const QString& family, qreal size, QFont::Weight weight)
{
    QFont font(family);
    // setPixelSize() takes an int, so 13 stays 13 pixels while 13.5 is set as 10.125 points.
    if (std::floor(size) == size)
        font.setPixelSize(int(size));
    else
        font.setPointSizeF(size * 72.0 / 96.0); // logical pixels at the 96-dpi logical resolution
    font.setWeight(weight);
    font.setKerning(true);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace corvalinth::kit
