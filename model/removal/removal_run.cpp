/*
 * Packs refused items into the type a finished run returns, so both serve as receipts.
 */
#include "model/removal/removal_run.h"

namespace corvalinth::model {

Trash::Outcome refusalReceipt(std::vector<Trash::Failure> failed, std::string subject)
{
    Trash::Outcome out;
    out.failed = std::move(failed);
    out.subject = std::move(subject);
    return out;
}

} // namespace corvalinth::model
