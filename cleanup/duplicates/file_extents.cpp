/*
 * Reads a file that may be sparse, asking for bytes only where data lies and filling the rest with
 * zeros. Its read method steps through a range with nextData and dataEnd, which both rely on
 * locate when there may be holes. locate remembers one data run, so offsets within it need no new
 * seek. Those seeks move the descriptor's file position, which pread does not depend on.
 */
#include "cleanup/duplicates/file_extents.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace corvalinth {

FileExtents::FileExtents(int fd, std::int64_t size, bool mayHaveHoles)
    : fd_(fd), size_(size), mayHaveHoles_(mayHaveHoles)
{
    if (!mayHaveHoles_) {
        dataFrom_ = 0;
        dataTo_ = size_;
    }
}

void FileExtents::locate(std::int64_t offset)
{
    // With possible holes the run starts as [0, -1), which holds no offset, so the first call has
    // to ask.
    if (offset >= dataFrom_ && offset < dataTo_)
        return;
    const off_t data = ::lseek(fd_, offset, SEEK_DATA);
    if (data < 0) {
        if (errno == ENXIO) { // nothing but holes up to the end
            dataFrom_ = dataTo_ = size_;
            return;
        }
        // No answer: read everything from here as data.
        dataFrom_ = offset;
        dataTo_ = size_;
        return;
    }
    dataFrom_ = std::min<std::int64_t>(data, size_);
    const off_t hole = ::lseek(fd_, data, SEEK_HOLE);
    dataTo_ = hole < 0 ? size_ : std::min<std::int64_t>(std::max<std::int64_t>(hole, dataFrom_), size_);
    if (dataTo_ <= dataFrom_ && dataFrom_ < size_)
        dataTo_ = size_; // an answer that makes no sense: read the rest
}

std::int64_t FileExtents::nextData(std::int64_t offset)
{
    if (offset >= size_)
        return size_;
    if (!mayHaveHoles_)
        return offset;
    locate(offset);
    return std::max(offset, dataFrom_);
}

std::int64_t FileExtents::dataEnd(std::int64_t offset)
{
    if (!mayHaveHoles_)
        return size_;
    locate(offset);
    // An offset in a hole gives itself back, an empty run.
    return offset < dataFrom_ ? offset : dataTo_;
}

bool FileExtents::read(std::int64_t offset, std::size_t length, unsigned char* buffer)
{
    const std::int64_t end = offset + static_cast<std::int64_t>(length);
    std::int64_t at = offset;
    // With data only at [4096, 8192), reading 8192 bytes from 0 first zeroes 4096 bytes, then
    // reads the other 4096. The range must end within size_, as only data and holes before it move
    // the loop on.
    while (at < end) {
        const std::int64_t data = std::min(nextData(at), end);
        if (data > at) {
            std::memset(buffer + (at - offset), 0, static_cast<std::size_t>(data - at));
            at = data;
            continue;
        }
        const std::int64_t until = std::min(dataEnd(at), end);
        while (at < until) {
            const ssize_t got = ::pread(fd_, buffer + (at - offset), static_cast<std::size_t>(until - at), at);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (got == 0)
                return false; // shorter than its stamp said
            at += got;
        }
    }
    return true;
}

} // namespace corvalinth
