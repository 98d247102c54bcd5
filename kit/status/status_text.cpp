#include "kit/status/status_text.h"

#include "kit/status/status_texts.h"

#include "storage/format/size_format.h"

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

Trash::Contents contentsOf(const TrashContentsRecord& record)
{
    // The record hands QML doubles; the figures are whole numbers.
    return Trash::Contents{static_cast<std::int64_t>(record.items()), static_cast<std::int64_t>(record.bytes()),
                           record.isUnreadable()};
}

// The version and build the program was started with (set by main()).
std::string shortVersion()
{
    return s(QCoreApplication::applicationVersion());
}
std::string buildNumber()
{
    return s(qApp ? qApp->property("buildNumber").toString() : QString());
}

Trash::Outcome outcomeOf(const QVariant& value)
{
    if (value.canConvert<TrashOutcomeRecord>())
        return value.value<TrashOutcomeRecord>().value();
    return {};
}

RemovalProgress progressOf(const QVariant& value)
{
    if (value.canConvert<RemovalProgress>())
        return value.value<RemovalProgress>();
    return {};
}

} // namespace

StatusText::StatusText(QObject* parent) : QObject(parent) {}

bool StatusText::receiptIsSuccess(const QVariant& outcome)
{
    return kit::receiptIsSuccess(outcomeOf(outcome));
}
QString StatusText::receiptTitle(const QVariant& outcome)
{
    return q(kit::receiptTitle(outcomeOf(outcome)));
}
QString StatusText::receiptDetail(const QVariant& outcome)
{
    return q(kit::receiptDetail(outcomeOf(outcome)));
}
QString StatusText::receiptMovedHeading(const QVariant& outcome)
{
    return q(kit::receiptMovedHeading(outcomeOf(outcome)));
}
QString StatusText::receiptFailureHeading(const QVariant& outcome)
{
    return q(kit::receiptFailureHeading(outcomeOf(outcome)));
}
bool StatusText::receiptOffersOpenTrash(const QVariant& outcome)
{
    return kit::receiptOffersOpenTrash(outcomeOf(outcome));
}

QStringList StatusText::receiptFailureLines(const QVariant& outcome)
{
    QStringList lines;
    for (const std::string& line : kit::receiptFailureLines(outcomeOf(outcome)))
        lines << q(line);
    return lines;
}

QString StatusText::removalBannerTitle(const QVariant& value)
{
    const RemovalProgress progress = progressOf(value);
    return q(kit::removalBannerTitle(s(progress.subject), progress.done, progress.total));
}

QString StatusText::removalBannerDetail(const QVariant& value)
{
    return progressOf(value).current;
}
int StatusText::removalBannerDone(const QVariant& value)
{
    return progressOf(value).done;
}
int StatusText::removalBannerBarTotal(const QVariant& value)
{
    return kit::removalBannerBarTotal(progressOf(value).total);
}

QVariantMap StatusText::scanCounters(const ScanProgressRecord& progress)
{
    const ScanProgress& p = progress.value();
    return {{QStringLiteral("files"), q(formatCount(p.filesSeen))},
            {QStringLiteral("measured"), q(formatBytes(p.bytesSeen))},
            {QStringLiteral("rate"), q(kit::scanRateText(p.filesSeen, p.elapsed))},
            {QStringLiteral("skipped"), p.skipped > 0 ? QString::number(p.skipped) : QString()}};
}

bool StatusText::isScanning(const ScanState& state)
{
    return state.isScanning();
}

QString StatusText::stalledFoldersNotice(int stalledCount)
{
    return q(kit::stalledFoldersNotice(stalledCount));
}

double StatusText::workingTrackFill(const QVariant& fraction, double width, double height)
{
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

QString StatusText::trashRowDetail(const TrashContentsRecord& contents)
{
    return q(kit::trashRowDetail(contentsOf(contents)));
}
QString StatusText::trashRowHelp(const TrashContentsRecord& contents)
{
    return q(kit::trashRowHelp(contentsOf(contents)));
}
QString StatusText::trashRowAccessibleName(const TrashContentsRecord& contents)
{
    return q(kit::trashRowAccessibleName(contentsOf(contents)));
}
bool StatusText::trashRowLooksFull(const TrashContentsRecord& contents)
{
    return kit::trashRowLooksFull(contentsOf(contents));
}

QString StatusText::scanMenuHelp(bool wholeDiskByDefault)
{
    return q(kit::scanMenuHelp(wholeDiskByDefault));
}

} // namespace corvalinth::kit
