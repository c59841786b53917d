#include "prep/line_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

LineReader::LineReader(std::FILE* file, void (*beforeFirstRead)(void*), void* context)
    : descriptor(fileno(file)),
      beforeFirstRead(beforeFirstRead),
      context(context),
      block(new (std::nothrow) char[kBlockSize]) {
    if (block == nullptr) {
        atEnd = readFailed = true;
        readError = ENOMEM;
    }
}

bool LineReader::next(char* line, size_t capacity) {
    size_t limit = capacity - 1;
    for (;;) {
        const char* from = block.get() + start;
        size_t available = end - start;
        size_t scanned = available < limit ? available : limit;
        const void* feed = std::memchr(from, '\n', scanned);
        size_t length = feed != nullptr
                            ? static_cast<size_t>(static_cast<const char*>(feed) - from) + 1
                            : scanned;
        // A piece ends at a line feed, at the longest a line may be, or at
        // the end of the file; otherwise more of the file is needed first.
        if (feed != nullptr || available >= limit || atEnd) {
            if (length == 0) return false;
            std::memcpy(line, from, length);
            line[length] = '\0';
            start += length;
            lastPieceStart = nextPieceStart;
            nextPieceStart = feed != nullptr ? 0 : nextPieceStart + length;
            return true;
        }
        refill();
    }
}

// The unread rest moves to the front and the block is filled behind it as
// far as one read goes. A read that finds nothing is the end of the file.
void LineReader::refill() {
    size_t rest = end - start;
    std::memmove(block.get(), block.get() + start, rest);
    start = 0;
    end = rest;
    if (beforeFirstRead != nullptr && !readBefore) beforeFirstRead(context);
    readBefore = true;
    ssize_t got = readMore();
    if (got <= 0) {
        atEnd = true;
        readFailed = got < 0;
        if (readFailed) readError = errno;
        return;
    }
    if (kept != nullptr) keep(block.get() + end, static_cast<size_t>(got));
    end += static_cast<size_t>(got);
}

void LineReader::keep(const char* bytes, size_t count) {
    size_t room = keptMost - kept->size();
    kept->append(bytes, count < room ? count : room);
}

ssize_t LineReader::readMore() {
    ssize_t got;
    do {
        got = read(descriptor, block.get() + end, kBlockSize - end);
    } while (got < 0 && errno == EINTR);
    return got;
}
