#pragma once

// Where one of the model's measurements stands, as the window's texts and
// actions need it (a failure's message is not used here).
namespace corvalinth::app {

enum class MeasureState { idle, scanning, done, failed };

} // namespace corvalinth::app
