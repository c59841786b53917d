#pragma once

#include <cstddef>
#include <string>

// Splits the bytes a client sends into message bodies, each announced by a
// header block with its Content-Length and ended by a blank line. Whatever
// arrives is taken: a broken header is reported and skipped up to the next
// header that can start a message, and a body longer than the bound is
// passed over as it arrives without being kept.
class MessageReader {
public:
    // A body above this many bytes is refused. A document of tens of
    // megabytes fits; the preprocessed program is bounded by 64 MiB anyway.
    static constexpr size_t kMaxBody = size_t{96} << 20;
    // A header block that grows past this without its blank line is no
    // header block.
    static constexpr size_t kMaxHeader = 8192;

    void feed(const char* bytes, size_t size);

    enum class Next { Message, Incomplete, Broken };
    // Message: `out` holds a body. Broken: `out` says what was wrong with
    // the bytes just skipped. Incomplete: more bytes are needed.
    Next next(std::string& out);

private:
    Next skipHeader(size_t end, std::string& out, const std::string& problem);
    bool readLength(size_t headerEnd, size_t& length, std::string& problem) const;
    void compact();

    std::string buffer;
    size_t start = 0;
    // Bytes of a refused body still to pass over.
    size_t skipping = 0;
};
