#include "screens/cleanup/common/receipt_state.h"

#include "model/record_text.h"
#include "screens/cleanup/common/cleanup_text.h"
#include "platform/xdg_paths.h"

namespace corvalinth::cleanup_screens {

bool receiptShown(const AppModel* model)
{
    return model && !model->removalProgress() && showsReceipt(model->lastOutcome());
}

QStringList receiptMovedLines(const AppModel* model, const std::map<std::string, std::string>& namesByPath)
{
    if (!model || !model->lastOutcome())
        return {};
    QStringList out;
    for (const auto& line : movedLines(model->lastOutcome()->moved, namesByPath, platform::homeFolder()))
        out.push_back(shownText(line));
    return out;
}

TrashOutcomeRecord receiptOutcome(const AppModel* model)
{
    if (!model || !model->lastOutcome())
        return {};
    return TrashOutcomeRecord(*model->lastOutcome());
}

bool removalRunning(const AppModel* model)
{
    return model && model->removalProgress().has_value();
}

RemovalProgress removalProgressOf(const AppModel* model)
{
    return model && model->removalProgress() ? *model->removalProgress() : RemovalProgress{};
}

void dismissReceipt(AppModel* model)
{
    if (model)
        model->clearLastOutcome();
}

} // namespace corvalinth::cleanup_screens
