#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace corvalinth::testing {

// A fresh temporary folder for one test, removed afterwards (permissions are
// repaired first, so read-only fixtures go too). Made in $TMPDIR (else /tmp),
// or in `parent`: /var/tmp is a tree the operating system owns, where the
// Trash refuses items.
class TempFolder {
public:
    explicit TempFolder(const std::filesystem::path& parent = {});
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Base fixture for every test that touches files: HOME and the XDG base
// folders point into a new temporary home for the length of the test, so no
// test can read or change the real home folder or Trash (CI runs as root).
// XDG_DATA_DIRS is left as the process main() set it (inside the temporary
// area as well).
class TempHomeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& home() const { return home_->path(); }
    std::filesystem::path dataHome() const { return home() / ".local/share"; }
    std::filesystem::path configHome() const { return home() / ".config"; }
    std::filesystem::path cacheHome() const { return home() / ".cache"; }
    std::filesystem::path stateHome() const { return home() / ".local/state"; }

private:
    std::unique_ptr<TempFolder> home_;
    std::string saved_[7];
    bool had_[7] = {};
};

// Points HOME and every XDG variable at `home` (used by the fixture and by
// the test main).
void pointEnvironmentAt(const std::filesystem::path& home);

} // namespace corvalinth::testing
