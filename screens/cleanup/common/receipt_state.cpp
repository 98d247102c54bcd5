/*
 * Reads a removal's progress and last outcome from the app model for a banner and a receipt. Each
 * function accepts a null model and then returns false, an empty list or a default record, or does
 * nothing. Progress decides which part applies: removalRunning needs it set and receiptShown needs
 * it unset.
 */
#include "screens/cleanup/common/receipt_state.h"

#include "model/record_text.h"
#include "screens/cleanup/common/cleanup_text.h"
#include "platform/xdg_paths.h"

namespace corvalinth::screens::cleanup::common {

bool receiptShown(const model::AppModel* model)
{
    return model && !model->removals().progress() && showsReceipt(model->removals().lastOutcome());
}

QStringList receiptMovedLines(const model::AppModel* model, const std::map<std::string, std::string>& namesByPath)
{
    // The outcome is optional, so it must be tested before the loop below dereferences it.
    if (!model || !model->removals().lastOutcome())
        return {};
    QStringList out;
    for (const auto& line : movedLines(model->removals().lastOutcome()->moved, namesByPath, platform::homeFolder()))
        out.push_back(model::shownText(line));
    return out;
}

model::TrashOutcomeRecord receiptOutcome(const model::AppModel* model)
{
    if (!model || !model->removals().lastOutcome())
        return {};
    return model::TrashOutcomeRecord(*model->removals().lastOutcome());
}

bool removalRunning(const model::AppModel* model)
{
    return model && model->removals().progress().has_value();
}

model::RemovalProgress removalProgressOf(const model::AppModel* model)
{
    // A default record also stands for "no removal"; removalRunning tells the two apart.
    return model && model->removals().progress() ? *model->removals().progress() : model::RemovalProgress{};
}

void dismissReceipt(model::AppModel* model)
{
    if (model)
        model->removals().clearLastOutcome();
}

} // namespace corvalinth::screens::cleanup::common
