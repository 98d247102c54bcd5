/*
 * Gives tests throwaway folders and redirects the environment into them. SetUp saves the
 * variables, creates a TempFolder and calls pointEnvironmentAt on it; TearDown undoes this in
 * reverse. Both loops pair kVariables with saved_ and had_ by index, so the table and the arrays
 * must keep the same length.
 */
#include "tests/support/test_home.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace corvalinth::testing {

namespace {
constexpr const char* kVariables[7] = {
    "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_DATA_DIRS",
};

fs::path makeTempFolder(const fs::path& parent)
{
    const char* base = std::getenv("TMPDIR");
    const std::string folder = !parent.empty() ? parent.string() : std::string(base && *base ? base : "/tmp");
    std::string pattern = folder + "/corvalinth-test-XXXXXX";
    // mkdtemp fills in the X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return pattern;
}

void makeWritable(const fs::path& root)
{
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow, ec);
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        // Runs before increment descends, so a locked folder is opened up before it is read. Links
        // are left out because changing permissions through one would alter its target, perhaps
        // outside the root.
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
}
} // namespace

TempFolder::TempFolder(const fs::path& parent) : path_(makeTempFolder(parent)) {}

TempFolder::~TempFolder()
{
    std::error_code ec;
    makeWritable(path_);
    fs::remove_all(path_, ec);
}

void pointEnvironmentAt(const fs::path& home)
{
    fs::create_directories(home / ".local/share");
    fs::create_directories(home / ".config");
    fs::create_directories(home / ".cache");
    fs::create_directories(home / ".local/state");
    fs::create_directories(home / ".runtime");
    fs::permissions(home / ".runtime", fs::perms::owner_all);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / ".runtime").c_str(), 1);
}

void TempHomeTest::SetUp()
{
    for (int i = 0; i < 7; ++i) {
        const char* v = std::getenv(kVariables[i]);
        // Tells an unset variable from an empty one, so TearDown can unset it again.
        had_[i] = v != nullptr;
        saved_[i] = v ? v : "";
    }
    home_ = std::make_unique<TempFolder>();
    pointEnvironmentAt(home_->path());
}

void TempHomeTest::TearDown()
{
    for (int i = 0; i < 7; ++i) {
        if (had_[i])
            setenv(kVariables[i], saved_[i].c_str(), 1);
        else
            unsetenv(kVariables[i]);
    }
    // Removed last, so the restored variables no longer point into it when it goes.
    home_.reset();
}

} // namespace corvalinth::testing
