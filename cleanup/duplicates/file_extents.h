#pragma once

#include <cstddef>
#include <cstdint>

namespace corvalinth {

// Where an open file holds data. A hole reads as zeros, so its bytes are
// known without reading them: a sparse file of a terabyte with a few pages
// written costs a few reads, not a terabyte of them.
class FileExtents {
public:
    // `mayHaveHoles` false (the file occupies at least its length) answers
    // every offset as data without asking the file system.
    FileExtents(int fd, std::int64_t size, bool mayHaveHoles);

    // The first offset at or after `offset` that holds data; the length when
    // only holes follow.
    std::int64_t nextData(std::int64_t offset);
    // The end of the data that starts at or holds `offset` (a data offset).
    std::int64_t dataEnd(std::int64_t offset);

    // Fills `buffer` with the bytes at [offset, offset + length): data read,
    // holes as zeros. False on a read error or when the file ended early
    // (it shrank while it was read).
    bool read(std::int64_t offset, std::size_t length, unsigned char* buffer);

private:
    void locate(std::int64_t offset);

    int fd_;
    std::int64_t size_;
    bool mayHaveHoles_;
    std::int64_t dataFrom_ = 0; // the known data run [dataFrom_, dataTo_)
    std::int64_t dataTo_ = -1;
};

} // namespace corvalinth
