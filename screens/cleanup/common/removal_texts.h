// The words and numbers of a removal's banner and receipt. Each rule is a
// plain function so it can be tested as a table; the QML only shows them.
#pragma once

#include "storage/trash/trash.h"

#include <string>
#include <vector>

namespace corvalinth::screens::cleanup::common {

// Receipt ------------------------------------------------------------------

// Success when nothing failed, the Trash could be read and something moved;
// a run that moved nothing is always a warning.
bool receiptIsSuccess(const Trash::Outcome& outcome);
// Says what happened and never more: the run's subject when everything
// moved, "2 of 3 items" when only some did, "Nothing was moved: " and the
// reason when nothing did.
std::string receiptTitle(const Trash::Outcome& outcome);
// What follows from the move ("Freed when the Trash is emptied."); empty
// when nothing moved.
std::string receiptDetail(const Trash::Outcome& outcome);
// The heading over the names of what moved ("Moved to the Trash:").
std::string receiptMovedHeading(const Trash::Outcome& outcome);
// The heading over the failures ("2 items could not be moved:"); empty when
// nothing failed.
std::string receiptFailureHeading(const Trash::Outcome& outcome);
// What a screen reader hears with each line of a list, saying what happened
// to that item: "Moved to the Trash", or "Permanently deleted" when the
// Trash was emptied; an item that failed "Stayed where it was", or, when
// emptying, "Not deleted, still in the Trash" (its line gives the reason).
std::string receiptMovedLineDescription(const Trash::Outcome& outcome);
std::string receiptFailureLineDescription(const Trash::Outcome& outcome);
// "Open Trash" is offered only when something went to the Trash.
bool receiptOffersOpenTrash(const Trash::Outcome& outcome);
// One line per failure for the first four: "name — reason".
std::vector<std::string> receiptFailureLines(const Trash::Outcome& outcome);
inline constexpr int kReceiptListedFailures = 4;

// Progress banner ------------------------------------------------------------
std::string removalBannerTitle(const std::string& subject, int done, int total);
// The bar's total: a total below 1 counts as 1.
int removalBannerBarTotal(int total);

} // namespace corvalinth::screens::cleanup::common
