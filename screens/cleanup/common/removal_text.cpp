/*
 * Carries removal records from QML to the plain text rules and back. Each call unpacks a QVariant,
 * asks the rules for words and numbers, and returns them in a QVariantMap. The map's keys are what
 * QML looks up, so renaming one here breaks its readers without a compile error.
 */
#include "screens/cleanup/common/removal_text.h"

#include "screens/cleanup/common/removal_texts.h"

#include "model/job_records.h"

#include <QStringList>

namespace corvalinth::screens::cleanup::common {
namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

Trash::Outcome outcomeOf(const QVariant& value)
{
    // A null does not convert and falls through to an empty outcome. Its moved and failed lists
    // are empty, so receiptIsSuccess is false for it.
    if (value.canConvert<model::TrashOutcomeRecord>())
        return value.value<model::TrashOutcomeRecord>().value();
    return {};
}

model::RemovalProgress progressOf(const QVariant& value)
{
    if (value.canConvert<model::RemovalProgress>())
        return value.value<model::RemovalProgress>();
    return {};
}

} // namespace

RemovalText::RemovalText(QObject* parent) : QObject(parent) {}

QVariantMap RemovalText::receipt(const QVariant& value)
{
    const Trash::Outcome outcome = outcomeOf(value);
    QStringList failureLines;
    for (const std::string& line : receiptFailureLines(outcome))
        failureLines << q(line);
    return {{QStringLiteral("success"), receiptIsSuccess(outcome)},
            {QStringLiteral("title"), q(receiptTitle(outcome))},
            {QStringLiteral("detail"), q(receiptDetail(outcome))},
            {QStringLiteral("offersOpenTrash"), receiptOffersOpenTrash(outcome)},
            {QStringLiteral("movedHeading"), q(receiptMovedHeading(outcome))},
            {QStringLiteral("movedDescription"), q(receiptMovedLineDescription(outcome))},
            {QStringLiteral("failureDescription"), q(receiptFailureLineDescription(outcome))},
            {QStringLiteral("failureHeading"), q(receiptFailureHeading(outcome))},
            {QStringLiteral("failureLines"), failureLines}};
}

QVariantMap RemovalText::banner(const QVariant& value)
{
    // The title gets the total as it stands, while the bar gets at least 1: for a total of 0 the
    // title ends in "of 0" and the bar's total is 1.
    const model::RemovalProgress progress = progressOf(value);
    return {
        {QStringLiteral("title"), q(removalBannerTitle(progress.subject.toStdString(), progress.done, progress.total))},
        {QStringLiteral("path"), progress.current},
        {QStringLiteral("done"), progress.done},
        {QStringLiteral("total"), removalBannerBarTotal(progress.total)}};
}

} // namespace corvalinth::screens::cleanup::common
