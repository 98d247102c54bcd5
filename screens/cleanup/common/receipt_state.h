#pragma once

#include "model/app_model.h"
#include "model/job_records.h"

#include <QStringList>

#include <map>
#include <string>

// What the developer-junk and duplicates screens read of the model for their
// removal banner and receipt; each screen's state forwards to these.
namespace corvalinth::screens::cleanup::common {

// The receipt shows once the removal is over, and only when it has
// something to say.
bool receiptShown(const model::AppModel* model);
// The receipt's lines naming what moved, with the names the screen knows.
QStringList receiptMovedLines(const model::AppModel* model, const std::map<std::string, std::string>& namesByPath = {});
model::TrashOutcomeRecord receiptOutcome(const model::AppModel* model);
bool removalRunning(const model::AppModel* model);
model::RemovalProgress removalProgressOf(const model::AppModel* model);
void dismissReceipt(model::AppModel* model);

} // namespace corvalinth::screens::cleanup::common
