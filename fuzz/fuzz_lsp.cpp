// The language server's message reader and request handling on arbitrary
// bytes, as a client would send them on standard input: every message the
// reader finds is handed to a fresh server, whose waiting work (the checks
// after changes, midnight) runs after each on a clock that moves a second
// at a time. Answers are made and dropped.
#include <cstdint>
#include <string>

#include "core/stack_guard.h"
#include "fuzz_common.h"
#include "lsp/message_reader.h"
#include "lsp/server.h"

namespace {

// 2024-08-02 23:59:50 UTC, so that midnight comes within an input.
constexpr int64_t kStartMs = int64_t{1722643190} * 1000;

class StepClock : public Clock {
public:
    int64_t wallMs() const override { return kStartMs + now; }
    int64_t steadyMs() const override { return now; }
    int64_t now = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stack_guard::armForCurrentThread(size_t{1} << 20);
    fuzz_support::workFolder();
    setenv("TZ", "UTC", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StepClock clock;
    Server server(clock);
    MessageReader reader;
    fuzz_support::beginRun("");
    // Bytes come in pieces, as a pipe delivers them: the first byte sets
    // the size of the pieces.
    size_t piece = size > 0 ? 1 + data[0] % 64 * 64 : 1;
    for (size_t at = size > 0 ? 1 : 0; at < size && !server.exited(); at += piece) {
        size_t length = at + piece <= size ? piece : size - at;
        reader.feed(reinterpret_cast<const char*>(data) + at, length);
        while (server.takeNext(reader)) {
            clock.now += 1000;
            server.runDueWork();
            server.outgoing.clear();
            if (server.exited()) break;
        }
    }
    fuzz_support::endRun();
    return 0;
}
