#pragma once

#include <string>
#include <vector>

// What kind of program a desktop entry or a process runs: one that only
// starts another (a launcher or an interpreter), and the script or module an
// interpreter was asked to run.
namespace corvalinth::platform {

// Programs that run a script or module they are given: shells, Python,
// Perl, Ruby, Node and the like ("python3.11" included).
bool isInterpreterName(const std::string& fileName);

// Interpreters, and programs that only start another one (env, flatpak,
// xdg-open, sudo, and wrappers such as prime-run or systemd-run): their
// name says nothing about the application, and every app started through
// them shares the file.
bool isLauncherName(const std::string& fileName);

// The interpreter a script names on its "#!" line (the first word after
// "#!", or the word after "env"); empty when the file does not start with
// "#!" or cannot be read.
std::string shebangInterpreter(const std::string& path);

// Whether `path` is a program file: a regular file its owner may run that
// starts as a compiled program (ELF) or a script ("#!") does.
bool isProgramFile(const std::string& path);

// Whether `path` is a compiled program: a regular file starting with ELF's
// magic bytes.
bool isElfFile(const std::string& path);

// Whether `path` is an AppImage by its content, whatever its name: an ELF
// file with "AI" and the AppImage type (1 or 2) at offset 8.
bool isAppImageFile(const std::string& path);

// Whether the arguments after an interpreter ask it for a module or a
// command rather than a file ("-m", "-c", "-e" and their joined forms).
bool asksForModuleOrCommand(const std::vector<std::string>& arguments);

// The script an interpreter process runs, from its arguments (argv[1]…):
// the first argument that is not an option, skipping the value of the few
// options that take one. Empty when the interpreter runs a module or a
// command, or has no such argument.
std::string scriptArgument(const std::vector<std::string>& arguments);

} // namespace corvalinth::platform
