/*
 * Writers fill the output buffer, and flush empties it into the capture string if one is set,
 * otherwise to standard output. Readers look at input through peekByte, which flushes pending
 * output and calls refill when too few bytes are buffered. refill draws on the provided text or on
 * standard input. The buffers and the switches between sources are shared by the whole process and
 * have no locking.
 */
#include "core/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace console {

OutputBuffer output;

namespace {

std::string* outputSink = nullptr;
WriteFailure writeFailure = nullptr;

constexpr size_t kInputCapacity = 1 << 16;
struct InputBuffer {
    unsigned char bytes[kInputCapacity];
    size_t start = 0;
    size_t end = 0;
    bool atEnd = false;
    // Chooses the source: null means standard input, otherwise it points at providedText below.
    const std::string* provided = nullptr;
    std::string providedText;
    size_t providedPosition = 0;
};
InputBuffer input;

void writeAll(const char* bytes, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(STDOUT_FILENO, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        // A write that takes nothing would make this loop spin forever, so it counts as a failure
        // and is reported as ENOSPC.
        if (written <= 0) {
            if (writeFailure != nullptr) writeFailure(written < 0 ? errno : ENOSPC);
            // Nobody can read what follows: end as a finished run does.
            std::_Exit(0);
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

// Reads more input behind the unread bytes, which move to the front first.
bool refill() {
    // The end is remembered, so a terminal that signalled it is not asked again until the source
    // is set anew.
    if (input.atEnd) return false;
    size_t unread = input.end - input.start;
    // The two ranges may overlap, which memcpy does not allow.
    std::memmove(input.bytes, input.bytes + input.start, unread);
    input.start = 0;
    input.end = unread;
    // Callers look at most one byte ahead, so at most one byte is unread here and room is never 0.
    // A read of size 0 would pass for the end of input.
    size_t room = kInputCapacity - unread;
    if (input.provided != nullptr) {
        size_t left = input.providedText.size() - input.providedPosition;
        if (left == 0) {
            input.atEnd = true;
            return false;
        }
        size_t take = left < room ? left : room;
        input.providedText.copy(reinterpret_cast<char*>(input.bytes) + unread, take,
                                input.providedPosition);
        input.providedPosition += take;
        input.end += take;
        return true;
    }
    for (;;) {
        ssize_t got = ::read(STDIN_FILENO, input.bytes + unread, room);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            input.atEnd = true;
            return false;
        }
        input.end += static_cast<size_t>(got);
        return true;
    }
}

// The byte `offset` places after the read position without taking it, or -1
// when the input ends first. Output is flushed before the process waits.
int peekByte(size_t offset = 0) {
    // One refill may bring fewer bytes than needed, hence the loop.
    while (input.end - input.start <= offset) {
        flush();
        if (!refill()) return -1;
    }
    return input.bytes[input.start + offset];
}

bool isSpace(int byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

bool isDigit(int byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

void flush() {
    if (output.used == 0) return;
    if (outputSink != nullptr) {
        outputSink->append(output.bytes, output.used);
    } else {
        writeAll(output.bytes, output.used);
    }
    output.used = 0;
}

void flushAndWrite(int byte) {
    flush();
    // flush has set used to 0, so there is room for this byte.
    output.bytes[output.used++] = static_cast<char>(byte);
}

void writeText(const char* text) {
    while (*text != '\0') writeByte(static_cast<unsigned char>(*text++));
}

void print(const char* format, ...) {
    va_list values;
    va_start(values, format);
    va_list copy;
    // The first vsnprintf uses up the argument list; the second attempt needs its own copy.
    va_copy(copy, values);
    // This may be 0 when the buffer is full; vsnprintf then writes nothing but still returns the
    // length needed.
    size_t room = kOutputCapacity - output.used;
    int needed = std::vsnprintf(output.bytes + output.used, room, format, values);
    va_end(values);
    if (needed < 0) {
        va_end(copy);
        return;
    }
    // Strictly less, because vsnprintf also needs a place for the terminating zero: 10 characters
    // do not fit in a room of 10. The zero is not counted in used, so the next write covers it.
    if (static_cast<size_t>(needed) < room) {
        output.used += static_cast<size_t>(needed);
        va_end(copy);
        return;
    }
    // Too long for what is left of the buffer: format on the heap.
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, copy);
    va_end(copy);
    // The cut-off first attempt lies beyond used, so it is not sent.
    flush();
    for (size_t i = 0; i < static_cast<size_t>(needed); ++i) writeByte(text[i]);
}

void writeInteger(int32_t value) {
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (value < 0) {
        writeByte('-');
        // Negating as unsigned is defined even for -2147483648, whose magnitude 2147483648 does
        // not fit in int32_t.
        magnitude = 0u - magnitude;
    }
    // Ten digits hold any 32-bit magnitude. They come out lowest first and are written in reverse.
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    while (count > 0) writeByte(digits[--count]);
}

int readByte() {
    int byte = peekByte();
    if (byte >= 0) ++input.start;
    return byte;
}

bool readInteger(int32_t& out) {
    while (isSpace(peekByte())) ++input.start;
    int first = peekByte();
    bool negative = false;
    if (first == '+' || first == '-') {
        // The byte after the sign is checked before the sign is taken, so "-x" leaves the "-"
        // unread.
        if (!isDigit(peekByte(1))) return false;
        negative = first == '-';
        ++input.start;
    } else if (!isDigit(first)) {
        return false;
    }
    uint32_t value = 0;
    for (int byte = peekByte(); isDigit(byte); byte = peekByte()) {
        // Unsigned arithmetic wraps without undefined behaviour: 4294967295 is stored as -1.
        value = value * 10u + static_cast<uint32_t>(byte - '0');
        ++input.start;
    }
    if (negative) value = 0u - value;
    out = static_cast<int32_t>(value);
    return true;
}

void reserveStandardStreams() {
    // open returns the lowest free number, so going upwards usually lands on the wanted stream at
    // once; dup2 covers the other case.
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        int flags = stream == STDOUT_FILENO ? O_RDONLY : O_RDWR;
        int held = ::open("/dev/null", flags);
        if (held >= 0 && held != stream) {
            ::dup2(held, stream);
            ::close(held);
        }
    }
}

void onWriteFailure(WriteFailure handler) { writeFailure = handler; }

void captureOutput(std::string* sink) {
    // What was written before the switch must still reach the old destination.
    flush();
    outputSink = sink;
}

void provideInput(const std::string& text) {
    // The text is copied, so the caller's string need not outlive the call. Input buffered but
    // unread is dropped below.
    input.providedText = text;
    input.provided = &input.providedText;
    input.providedPosition = 0;
    input.start = input.end = 0;
    input.atEnd = false;
}

void useStandardInput() {
    input.provided = nullptr;
    input.providedText.clear();
    input.start = input.end = 0;
    input.atEnd = false;
}

}  // namespace console
