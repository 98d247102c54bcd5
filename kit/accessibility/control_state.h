#pragma once

// Qt Quick (6.4) tells assistive technology that a control is enabled even
// when it is not: a disabled button is drawn dimmed and ignores clicks, yet
// a screen reader hears that it can be pressed. Installing this makes every
// Qt Quick control (a button, a check box, a combo box…) that is not
// enabled say so: disabled, and not focusable. Everything else it says is
// Qt Quick's own answer. Installed once per process, as it starts (a
// control asked about before keeps Qt Quick's answer); later calls do
// nothing.
namespace corvalinth::kit {

void installControlStates();

} // namespace corvalinth::kit
