#pragma once

namespace corvalinth::model {

// One search the model started: waits out the pause after the last change
// of the query, then runs on a worker. Compared by identity: a result is
// stored only while its task is still the search's current one.
struct SearchTask {};

} // namespace corvalinth::model
