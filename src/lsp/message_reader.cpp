/*
 * Cuts a stream of bytes into messages framed by a Content-Length header. Bytes are added at the
 * end of the buffer by feed, and next takes one item at a time from `start` on, so it is to be
 * called until it answers Incomplete. Bytes that make no message are reported as Broken and passed
 * over, and reading picks up behind them.
 */
#include "lsp/message_reader.h"

#include <strings.h>

#include <cstring>

namespace {

constexpr char kLengthField[] = "content-length:";
// The ending zero of the literal is not part of the comparison.
constexpr size_t kLengthFieldSize = sizeof kLengthField - 1;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void MessageReader::feed(const char* bytes, size_t size) {
    // By the time `skipping` is set the buffer is used up, so the bytes to drop are the first of
    // the new ones: with 100 to skip and 30 arriving, 70 remain and nothing is stored.
    if (skipping > 0) {
        size_t passed = size < skipping ? size : skipping;
        skipping -= passed;
        bytes += passed;
        size -= passed;
    }
    buffer.append(bytes, size);
}

void MessageReader::compact() {
    // Erasing moves the bytes that remain, so it waits until more than 64 KiB or more than half of
    // the buffer is used up. With `start` at 10 of 100 bytes nothing moves; at 60 the last 40 move
    // to the front.
    if (start == 0) return;
    if (start >= buffer.size()) {
        buffer.clear();
    } else if (start > (size_t{1} << 16) || start * 2 > buffer.size()) {
        buffer.erase(0, start);
    } else {
        return;
    }
    start = 0;
}

// The header ends at a blank line; a client that ends its lines with a
// bare line feed is understood too.
MessageReader::Next MessageReader::next(std::string& out) {
    compact();
    if (start >= buffer.size()) return Next::Incomplete;
    size_t crlf = buffer.find("\r\n\r\n", start);
    size_t lf = buffer.find("\n\n", start);
    size_t headerEnd = std::string::npos;
    size_t bodyStart = 0;
    // The earlier blank line ends the header; the other kind may stand further on, inside a body.
    if (crlf != std::string::npos && (lf == std::string::npos || crlf < lf)) {
        headerEnd = crlf;
        bodyStart = crlf + 4;
    } else if (lf != std::string::npos) {
        headerEnd = lf;
        bodyStart = lf + 2;
    }
    if (headerEnd == std::string::npos) {
        if (buffer.size() - start <= kMaxHeader) return Next::Incomplete;
        return skipHeader(buffer.size(), out, "a header longer than 8192 bytes");
    }
    size_t length = 0;
    std::string problem;
    if (!readLength(headerEnd, length, problem)) return skipHeader(bodyStart, out, problem);
    if (length > kMaxBody) {
        // Of a refused body of 200000000 bytes with 1000 already here, 199999000 are left for feed
        // to drop.
        size_t present = buffer.size() - bodyStart;
        if (present >= length) {
            start = bodyStart + length;
        } else {
            start = buffer.size();
            skipping = length - present;
        }
        out = "a body of " + std::to_string(length) + " bytes, more than the " +
              std::to_string(kMaxBody) + " taken";
        return Next::Broken;
    }
    // `start` stays at the header, which is read again once more bytes have come.
    if (buffer.size() - bodyStart < length) return Next::Incomplete;
    out.assign(buffer, bodyStart, length);
    start = bodyStart + length;
    return Next::Message;
}

// Skips the broken header up to the next length field, which may follow a
// body that was announced too short, or else to `end`.
MessageReader::Next MessageReader::skipHeader(size_t end, std::string& out,
                                              const std::string& problem) {
    size_t resume = end;
    // The search begins one byte on, so the same field is not found again and each Broken answer
    // moves forward.
    for (size_t at = start + 1; at + kLengthFieldSize <= buffer.size(); ++at) {
        if (strncasecmp(buffer.data() + at, kLengthField, kLengthFieldSize) == 0) {
            resume = at;
            break;
        }
    }
    start = resume;
    out = problem;
    return Next::Broken;
}

// The one field a message needs, the first when there are more; others,
// such as Content-Type, are passed over.
bool MessageReader::readLength(size_t headerEnd, size_t& length, std::string& problem) const {
    bool found = false;
    size_t line = start;
    while (line < headerEnd) {
        size_t lineEnd = buffer.find('\n', line);
        if (lineEnd == std::string::npos || lineEnd > headerEnd) lineEnd = headerEnd;
        const char* text = buffer.data() + line;
        size_t size = lineEnd - line;
        if (size >= kLengthFieldSize && strncasecmp(text, kLengthField, kLengthFieldSize) == 0) {
            size_t at = kLengthFieldSize;
            while (at < size && isBlank(text[at])) ++at;
            size_t digits = 0;
            size_t value = 0;
            while (at < size && text[at] >= '0' && text[at] <= '9') {
                // The cap keeps a 64-bit size_t from overflowing however many digits follow, and
                // the result still lies above kMaxBody, so the body is refused.
                if (value > kMaxBody * 10) value = kMaxBody * 10;
                value = value * 10 + static_cast<size_t>(text[at] - '0');
                ++at;
                ++digits;
            }
            while (at < size && (isBlank(text[at]) || text[at] == '\r')) ++at;
            // Only blanks and a carriage return may follow the digits: "12 " passes, "12x" and an
            // empty value do not.
            if (digits == 0 || at != size) {
                problem = "a Content-Length that is no number";
                return false;
            }
            // A later field does not change the length, but one that is no number still breaks the
            // header.
            if (!found) length = value;
            found = true;
        }
        line = lineEnd + 1;
    }
    if (!found) problem = "a header without Content-Length";
    return found;
}
