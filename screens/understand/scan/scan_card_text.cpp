/*
 * Hands the scan counters to QML by turning one progress record into a map of four strings.
 */
#include "screens/understand/scan/scan_card_text.h"

#include "screens/understand/scan/scan_counters.h"

namespace corvalinth::screens::understand::scan {

ScanCardText::ScanCardText(QObject* parent) : QObject(parent) {}

QVariantMap ScanCardText::counters(const model::ScanProgressRecord& progress)
{
    const ScanCounterTexts texts = scanCounterTexts(progress.value());
    // QML looks these keys up by name, so renaming one breaks its readers without a compile error.
    return {{QStringLiteral("files"), QString::fromStdString(texts.files)},
            {QStringLiteral("measured"), QString::fromStdString(texts.measured)},
            {QStringLiteral("rate"), QString::fromStdString(texts.rate)},
            {QStringLiteral("skipped"), QString::fromStdString(texts.skipped)}};
}

} // namespace corvalinth::screens::understand::scan
