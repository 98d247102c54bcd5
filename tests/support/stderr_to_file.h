#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace corvalinth::testing {

// Sends this process's stderr to a file for as long as it lives, so a test
// can read what a library printed.
class StderrToFile {
public:
    explicit StderrToFile(std::filesystem::path file) : file_(std::move(file)), saved_(::dup(2))
    {
        const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrToFile()
    {
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    StderrToFile(const StderrToFile&) = delete;
    StderrToFile& operator=(const StderrToFile&) = delete;

    std::string text() const
    {
        std::ifstream in(file_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path file_;
    int saved_;
};

} // namespace corvalinth::testing
