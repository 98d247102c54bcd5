#pragma once

#include <string>
#include <vector>

// Programs that run another command after their own options: they change
// how it runs (a GPU, a scheduling class, a sandbox, a unit of the service
// manager, a time limit) but not what runs. `prime-run code`,
// `gamemoderun ./game`, `systemd-run --user --scope firefox` and
// `firejail --private code` all start the program after them.
namespace corvalinth::platform {

bool isCommandWrapperName(const std::string& name);

struct PassedWrapper {
    // False when the words after the wrapper can't be read as a command
    // (no command, an option that makes it run none, a form it doesn't
    // know): the wrapper is then the only program known.
    bool read = false;
    // The folder the wrapper starts the command in, as written; empty when
    // it doesn't say.
    std::string folder;
};

// Drops the wrapper `words[0]` with its options and operands, leaving the
// command it runs. `words` is left as it was when the command can't be
// read.
PassedWrapper passCommandWrapper(std::vector<std::string>& words);

} // namespace corvalinth::platform
