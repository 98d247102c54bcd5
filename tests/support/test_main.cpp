#include "tests/support/test_home.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

// Every test program starts here. Before any test runs, HOME and the XDG
// folders point at a temporary home, so even a test that forgets the
// TempHomeTest fixture cannot reach the real home folder or Trash.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    corvalinth::testing::TempFolder processHome;
    corvalinth::testing::pointEnvironmentAt(processHome.path());
    std::filesystem::create_directories(processHome.path() / "data-dirs");
    setenv("XDG_DATA_DIRS", (processHome.path() / "data-dirs").c_str(), 1);
    std::setlocale(LC_ALL, "C");
    return RUN_ALL_TESTS();
}
