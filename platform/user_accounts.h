#pragma once

#include <string>

// Who owns what: the user running the program and the names of others.
namespace corvalinth::platform {

// True when `uid` is not the user the program runs as (root included: an
// item of another user taken into root's Trash is lost to its owner).
bool isAnotherUser(unsigned uid);

// The login name of `uid` from the password database, else its number.
std::string userName(unsigned uid);

} // namespace corvalinth::platform
