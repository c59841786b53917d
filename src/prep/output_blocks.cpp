/*
 * Gathers small writes in one buffer and passes them to a descriptor in larger pieces. start has
 * to come before the first write, and finish after the last, or the buffered tail never reaches
 * the file. The descriptor is not closed here.
 */
#include "prep/output_blocks.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

void OutputBlocks::start(int file, size_t size) {
    descriptor = file;
    blockSize = size;
    used = 0;
    buffered = false;
    failed = false;
}

void OutputBlocks::write(const char* bytes, size_t length) {
    if (failed || length == 0) return;
    size_t room = buffered ? blockSize - used : 0;
    // A write that exactly fills the buffer stays in it until a later write or finish.
    if (length <= room) {
        std::memcpy(buffer.get() + used, bytes, length);
        used += length;
        return;
    }
    // The buffer is filled and handed over, the whole blocks of what is left
    // go at once, and the rest waits in the buffer.
    if (!buffered) {
        buffer.reset(new char[blockSize]);
        buffered = true;
    }
    std::memcpy(buffer.get() + used, bytes, room);
    handOver(buffer.get(), used + room);
    bytes += room;
    length -= room;
    // With blocks of 4096 and 4000 bytes used, a write of 200 fills the last 96; the other 104
    // make no whole block and wait.
    size_t whole = blockSize >= 128 ? length - length % blockSize : length;
    handOver(bytes, whole);
    std::memcpy(buffer.get(), bytes + whole, length - whole);
    used = length - whole;
}

bool OutputBlocks::finish() {
    handOver(buffer.get(), used);
    used = 0;
    return !failed;
}

void OutputBlocks::handOver(const char* bytes, size_t length) {
    while (!failed && length > 0) {
        ssize_t written = ::write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            failed = true;
            return;
        }
        bytes += written;
        length -= static_cast<size_t>(written);
    }
}
