/*
 * Carries values between QML and the plain C++ rules: strings, variants and lists become standard
 * types, the function of the same name in the kit namespace does the work, and its result is
 * converted back. The kit:: prefix on those calls matters, since the bare name would find the
 * member itself. The version and build number are read from the application object on each call,
 * so nothing is stored here.
 */
#include "kit/status/status_text.h"

#include "kit/status/status_texts.h"

#include <QCoreApplication>

#include <cstdint>

namespace corvalinth::kit {
namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}
std::string s(const QString& text)
{
    return text.toStdString();
}

// The version and build the program was started with (set by main()).
std::string shortVersion()
{
    return s(QCoreApplication::applicationVersion());
}
std::string buildNumber()
{
    // Without an application object, or with the property unset, this gives empty text.
    return s(qApp ? qApp->property("buildNumber").toString() : QString());
}

} // namespace

StatusText::StatusText(QObject* parent) : QObject(parent) {}

QString StatusText::stalledFoldersNotice(int stalledCount)
{
    return q(kit::stalledFoldersNotice(stalledCount));
}

double StatusText::workingTrackFill(const QVariant& fraction, double width, double height)
{
    // QML's undefined arrives as an invalid variant and its null as a null one. Both leave the
    // optional empty, which the rule treats as fraction 0.
    std::optional<double> value;
    if (fraction.isValid() && !fraction.isNull())
        value = fraction.toDouble();
    return kit::workingTrackFill(value, width, height);
}

QString StatusText::workingPercent(const QVariant& fraction)
{
    if (!fraction.isValid() || fraction.isNull())
        return {};
    return q(kit::workingPercent(fraction.toDouble()));
}

QString StatusText::selectionCountText(qint64 count, const QString& noun)
{
    return q(kit::selectionCountText(count, s(noun)));
}

QString StatusText::moveToTrashHelp(const QString& noun)
{
    return q(kit::moveToTrashHelp(s(noun)));
}

QString StatusText::lockupVersionText()
{
    return q(kit::lockupVersionText(shortVersion()));
}
QString StatusText::lockupAccessibleName()
{
    return q(kit::lockupAccessibleName(shortVersion()));
}
QString StatusText::lockupHelp()
{
    return q(kit::lockupHelp(shortVersion(), buildNumber()));
}

QVariantList StatusText::brandTiles(double size, const QColor& color)
{
    const BrandMarkGeometry g = brandMarkGeometry(size);
    QVariantList tiles;
    for (const BrandTile& t : {g.left, g.right, g.bottom}) {
        QColor tinted = color;
        // The tile's opacity scales the colour's own alpha instead of replacing it: a colour at
        // alpha 0.5 on a tile of opacity 0.5 ends at 0.25.
        tinted.setAlphaF(static_cast<float>(color.alphaF() * t.opacity));
        tiles << QVariantMap{{QStringLiteral("x"), t.x},
                             {QStringLiteral("y"), t.y},
                             {QStringLiteral("width"), t.width},
                             {QStringLiteral("height"), t.height},
                             {QStringLiteral("radius"), g.cornerRadius},
                             {QStringLiteral("color"), tinted}};
    }
    return tiles;
}

double StatusText::sizeBarFill(double fraction, double width)
{
    return kit::sizeBarFill(fraction, width);
}

QVariantList StatusText::splitBarSegmentWidths(const QVariantList& parts, qint64 total, double width)
{
    std::vector<std::int64_t> bytes;
    // A part that is not a number counts as 0 and still gets a width, so the result keeps one
    // entry per part and stays in step with a list of colours paired by index.
    for (const QVariant& part : parts)
        bytes.push_back(part.toLongLong());
    QVariantList widths;
    for (double w : kit::splitBarSegmentWidths(bytes, total, width))
        widths << w;
    return widths;
}

int StatusText::splitBarLegendFirstRow(const QVariantList& itemWidths, double spacing, double available)
{
    std::vector<double> widths;
    for (const QVariant& w : itemWidths)
        widths.push_back(w.toDouble());
    return kit::splitBarLegendFirstRow(widths, spacing, available);
}

} // namespace corvalinth::kit
