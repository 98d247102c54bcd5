// Which files may be handed to the desktop's default program. Opening an
// executable, a script or a desktop entry would run code the user only meant
// to look at, so those never leave the program's own preview.
#pragma once

#include <string>

namespace corvalinth::kit {

// Reads the item's mode and first bytes (call it off the GUI thread). False
// for anything executable, a script ("#!"), a desktop entry, a link, and for
// what cannot be read.
bool mayHandToOpener(const std::string& path);

} // namespace corvalinth::kit
