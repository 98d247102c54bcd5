#include "model/app_model.h"

namespace corvalinth {

void AppModel::runSearch() {}

} // namespace corvalinth
