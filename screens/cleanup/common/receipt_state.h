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
bool receiptShown(const AppModel* model);
// The receipt's lines naming what moved, with the names the screen knows.
QStringList receiptMovedLines(const AppModel* model, const std::map<std::string, std::string>& namesByPath = {});
TrashOutcomeRecord receiptOutcome(const AppModel* model);
bool removalRunning(const AppModel* model);
RemovalProgress removalProgressOf(const AppModel* model);
void dismissReceipt(AppModel* model);

} // namespace corvalinth::screens::cleanup::common
