#pragma once

#include <cstddef>
#include <memory>

// Writes the output file as the C library's stream writes a regular file,
// through a buffer of one block (the file system's, at most BUFSIZ), handing
// the system what the stream would hand it when the stream would: the
// buffer when a write passes its end, and the whole blocks of the rest at
// once. The file then shows at every moment what it showed when written by
// the stream (which a source that includes its own output file sees), but a
// line costs a copy instead of a call into the library.
class OutputBlocks {
public:
    void start(int descriptor, size_t blockSize);
    void write(const char* bytes, size_t length);
    // Hands over what is buffered; false once any write has failed.
    bool finish();

private:
    void handOver(const char* bytes, size_t length);

    int descriptor = -1;
    std::unique_ptr<char[]> buffer;
    size_t blockSize = 0;
    size_t used = 0;
    // The stream makes its buffer at its first write, handing nothing over.
    bool buffered = false;
    bool failed = false;
};
