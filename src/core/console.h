#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Standard output and input of the process. Every message and all program
// output pass through one large buffer, so they keep their order and cost no
// system call per byte; the buffer is flushed before input is read and at the
// end of the process. When standard output can no longer be written (closed,
// or a pipe whose reader has gone), nothing more can be seen: the process ends
// quietly with status 0 instead of running on unseen.
namespace console {

constexpr size_t kOutputCapacity = 1 << 16;

struct OutputBuffer {
    char bytes[kOutputCapacity];
    size_t used = 0;
};
extern OutputBuffer output;

void flush();
// Flushes the full buffer, then writes the byte.
void flushAndWrite(int byte);

// The full buffer is the rare case; handing it on whole keeps every writer
// free of the registers a call in its middle would need.
inline void writeByte(int byte) {
    if (output.used == kOutputCapacity) return flushAndWrite(byte);
    output.bytes[output.used++] = static_cast<char>(byte);
}

void writeText(const char* text);
// The signed decimal number, as "%ld" prints it, without a format to read.
void writeInteger(int32_t value);
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The next byte of standard input, 0 to 255, or -1 at its end.
int readByte();
// Reads a signed decimal number as "%ld" does: white space is skipped, then an
// optional sign and digits. The value wraps modulo 2^32. When no number can
// be read, false; the characters after the white space stay unread.
bool readInteger(int32_t& out);

// A standard stream that is closed at start-up would let the next file the
// process opens take its number, and output would land in that file. Each
// closed one is held by /dev/null instead; standard output read-only, so that
// writing it fails as writing a closed stream does.
void reserveStandardStreams();

// What a failed write of standard output does: by default the process ends
// quietly with status 0, as a finished run does, since nobody can read what
// follows. A handler given here is called with the error instead and must
// not return.
using WriteFailure = void (*)(int error);
void onWriteFailure(WriteFailure handler);

// Seams for tests: output collected into a string, input taken from one.
void captureOutput(std::string* sink);
void provideInput(const std::string& text);
// Forgets any provided input and reads standard input again.
void useStandardInput();

// Everything printed while it lives lands in `sink`, flushed there when it
// ends; then output goes where it went before.
class Capture {
public:
    explicit Capture(std::string& sink) { captureOutput(&sink); }
    ~Capture() {
        flush();
        captureOutput(nullptr);
    }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
};

}  // namespace console
