/*
 * Checks how a process is traced to the program it really runs: picking the script out of an
 * interpreter's arguments, classing names as interpreters or launchers, and reading the
 * interpreter from a script's first line. The argument and name checks pass plain values, while
 * the shebang checks write small files into a temporary folder. An empty string is the expected
 * answer where there is nothing to find.
 */
#include "platform/program_kinds.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/test_home.h"

#include <gtest/gtest.h>

using namespace corvalinth;
using corvalinth::testing::TempFolder;
using corvalinth::testing::writeText;

// The script an interpreter process runs, read from its arguments the way
// the kernel and a terminal hand them over.
TEST(ProgramKinds, ScriptOfAnInterpreterProcess)
{
    struct Case {
        std::vector<std::string> arguments; // after argv[0]
        std::string script;
    };
    // -W takes "ignore" as its value, so app.py is the script; -- lets the next argument be one
    // despite its leading dash.
    const Case cases[] = {
        {{"/home/u/bin/tool"}, "/home/u/bin/tool"},        // "#!/bin/sh" program
        {{"./tool", "--verbose"}, "./tool"},               // started from a terminal
        {{"-e", "/home/u/bin/tool"}, "/home/u/bin/tool"},  // sh -e
        {{"-u", "-W", "ignore", "app.py", "x"}, "app.py"}, // python -u -W ignore app.py
        {{"-m", "spyder"}, ""},                            // a module, no file
        {{"-mspyder"}, ""},
        {{"-c", "print(1)"}, ""},
        {{"--", "-dash-named.sh"}, "-dash-named.sh"},
        {{"-jar", "app.jar"}, "app.jar"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::scriptArgument(c.arguments), c.script) << ::testing::PrintToString(c.arguments);
}

TEST(ProgramKinds, InterpretersLaunchersAndShebangs)
{
    for (const char* name : {"sh", "dash", "bash", "python3", "python3.11", "perl5.36", "node", "ruby3.1"})
        EXPECT_TRUE(platform::isInterpreterName(name)) << name;
    // A shared prefix is not enough: shotwell starts with sh and nodejs-tool with node, yet
    // neither counts.
    for (const char* name : {"soffice", "pythonista", "shotwell", "nodejs-tool", "vim"})
        EXPECT_FALSE(platform::isInterpreterName(name)) << name;
    EXPECT_TRUE(platform::isLauncherName("env"));
    EXPECT_TRUE(platform::isLauncherName("python"));
    EXPECT_FALSE(platform::isLauncherName("gimp"));

    EXPECT_TRUE(platform::asksForModuleOrCommand({"-m", "spyder", "%F"}));
    EXPECT_TRUE(platform::asksForModuleOrCommand({"-u", "-c", "x"}));
    EXPECT_FALSE(platform::asksForModuleOrCommand({"--writer", "%U"}));
    EXPECT_FALSE(platform::asksForModuleOrCommand({"file.py", "-m", "x"})); // the script's own options

    TempFolder folder;
    struct Shebang {
        const char* text;
        const char* interpreter;
    };
    // env is looked through, past -S and the LANG=C assignment. The ELF literal is in two pieces
    // because the E after \x7f would be read as another hex digit.
    const Shebang shebangs[] = {
        {"#!/bin/sh\nexit 0\n", "/bin/sh"},
        {"#! /home/u/conda/bin/python3.11 -u\n", "/home/u/conda/bin/python3.11"},
        {"#!/usr/bin/env -S python3 -u\n", "python3"},
        {"#!/usr/bin/env LANG=C perl\n", "perl"},
        {"\x7f"
         "ELF binary",
         ""},
        {"", ""},
    };
    int i = 0;
    for (const Shebang& s : shebangs) {
        const auto path = folder.path() / ("script" + std::to_string(i++));
        writeText(path, s.text);
        EXPECT_EQ(platform::shebangInterpreter(path.string()), s.interpreter) << s.text;
    }
    EXPECT_EQ(platform::shebangInterpreter((folder.path() / "missing").string()), "");
}
