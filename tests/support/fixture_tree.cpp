/*
 * Builds the files and folders that tests measure, and runs shell commands for them. The writers
 * create missing parent folders first, and allocateFile falls back on writeFile.
 * findAllocatedTotal goes through runCommand to get an independent figure from find, which it then
 * sums itself.
 */
#include "tests/support/fixture_tree.h"

#include <gtest/gtest.h>

#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace corvalinth::testing {

void writeFile(const fs::path& path, std::uint64_t bytes, unsigned seed)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<char> block(64 * 1024);
    // Unsigned arithmetic wraps at 32 bits, so a seed yields the same bytes on every run. The top
    // byte is taken because the low bits of such a generator repeat after short cycles.
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& c : block) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    // The one 64 KiB block is written over and over, the last time cut short: 150000 bytes go out
    // as 65536, 65536 and 18928. With 0 bytes the file is left empty.
    while (bytes > 0) {
        auto n = static_cast<std::size_t>(std::min<std::uint64_t>(bytes, block.size()));
        out.write(block.data(), static_cast<std::streamsize>(n));
        bytes -= n;
    }
}

void writeText(const fs::path& path, std::string_view text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void writeProgram(const fs::path& path)
{
    writeText(path, "#!/bin/sh\nexit 0\n");
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                              | fs::perms::others_read | fs::perms::others_exec);
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void allocateFile(const fs::path& path, std::int64_t bytes)
{
    fs::create_directories(path.parent_path());
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed ASSERT returns from this function only; the calling test runs on unless it checks
    // for the failure.
    ASSERT_GE(fd, 0);
    // posix_fallocate returns the error number itself and does not set errno, so 0 is the only
    // success.
    const bool allocated = posix_fallocate(fd, 0, static_cast<off_t>(bytes)) == 0;
    close(fd);
    // File systems without fallocate get the bytes written instead.
    if (!allocated)
        writeFile(path, static_cast<std::uint64_t>(bytes));
}

void createEmptyFiles(const fs::path& folder, int count, const char* nameFormat)
{
    fs::create_directories(folder);
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dir, 0);
    char name[256];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, nameFormat, i);
        int fd = openat(dir, name, O_WRONLY | O_CREAT, 0644);
        // The ASSERT below returns on failure, so the folder's descriptor must be closed before
        // it.
        if (fd < 0)
            close(dir);
        ASSERT_GE(fd, 0);
        close(fd);
    }
    close(dir);
}

void setModifiedTime(const fs::path& path, std::int64_t seconds)
{
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

std::string desktopEntryText(const std::string& name, const std::string& exec, const std::string& extra)
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + extra;
}

std::string nonUtf8Name()
{
    return std::string("bad-\xff\xfe-name");
}

std::string runCommand(const std::string& command, int* exitStatus)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // `exitStatus` is left untouched here; callers that preset it to -1 read that as failure.
    if (!pipe) {
        ADD_FAILURE() << "cannot run: " << command;
        return output;
    }
    std::array<char, 4096> buffer{};
    std::size_t n;
    // Reads to end of file before pclose, so a command with much output is neither blocked on a
    // full pipe nor cut off.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), n);
    int status = pclose(pipe);
    // The wait status is decoded: a command that ends with `exit 3` gives 3, one whose shell is
    // killed by a signal gives -1.
    if (exitStatus)
        *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

FindTotal findAllocatedTotal(const fs::path& root)
{
    // Fresh files may still wait for their blocks to be allocated, and a
    // file's block count can grow by a mapping block when they are: settle
    // the file system first, so find and the code under test see one figure.
    if (int fd = ::open(root.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
    // Inside single quotes the shell treats only the quote itself specially, so each one closes
    // the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : root.string()) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += "'";
    std::string out = runCommand("find " + quoted + " -xdev ! -type d -printf '%D %i %b\\n'");
    std::istringstream in(out);
    std::set<std::pair<unsigned long long, unsigned long long>> seen;
    FindTotal total;
    unsigned long long dev, ino;
    long long blocks;
    while (in >> dev >> ino >> blocks) {
        // A hard-linked file is listed once per name but counted at its first: two names for one
        // inode of 8 blocks add 4096 bytes and 1 file.
        if (seen.insert({dev, ino}).second) {
            total.bytes += blocks * 512;
            total.files += 1;
        }
    }
    return total;
}

} // namespace corvalinth::testing
