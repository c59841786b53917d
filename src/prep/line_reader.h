#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include <sys/types.h>

// Reads a file one line at a time as fgets does, but from large blocks: a
// line of at most `capacity` - 1 bytes, stopping after its line feed, with
// a NUL behind it; a longer line comes in pieces of that length. Going
// through stdio line by line cost more than the processing of a short line.
//
// The reader reads the file itself, not through the stream, and takes the
// end of the file to be where a read finds nothing more: a file that grows
// while it is read (the preprocessor's own output, included by its source)
// is read on as far as it has grown. `beforeFirstRead`, when given, is
// called before the file is first read.
class LineReader {
public:
    LineReader(std::FILE* file, void (*beforeFirstRead)(void*), void* context);

    // False at the end of the file, or when reading failed.
    bool next(char* line, size_t capacity);
    bool failed() const { return readFailed; }
    // Where the piece read last begins in the file's line: 0 but for the
    // pieces after the first of a line longer than one read takes.
    size_t pieceStart() const { return lastPieceStart; }
    // The system's reason when reading failed.
    int error() const { return readError; }

    // From now on every byte read is also added to `into`, until it holds
    // `most`: the companions read a source once, and it may be a pipe.
    void keepBytesRead(std::string* into, size_t most) {
        kept = into;
        keptMost = most;
    }

private:
    static constexpr size_t kBlockSize = size_t{64} << 10;

    void refill();
    ssize_t readMore();
    void keep(const char* bytes, size_t count);

    int descriptor;
    void (*beforeFirstRead)(void*);
    void* context;
    std::unique_ptr<char[]> block;
    size_t start = 0;
    size_t end = 0;
    bool atEnd = false;
    bool readFailed = false;
    int readError = 0;
    bool readBefore = false;
    size_t lastPieceStart = 0;
    size_t nextPieceStart = 0;
    std::string* kept = nullptr;
    size_t keptMost = 0;
};
