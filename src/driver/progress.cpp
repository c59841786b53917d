/*
 * Shows on standard error how far a long task has come, on one line that is wiped and redrawn in
 * place. reached does the drawing, blankOut wipes the line before each redraw and at destruction,
 * and drawnLength, 0 when nothing is drawn, links the two. The clock and the writers come in
 * through Terminal, so they can be replaced.
 */
#include "driver/progress.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "core/console.h"

namespace {

constexpr int64_t kQuietMilliseconds = 1000;
constexpr int64_t kRedrawMilliseconds = 100;

int64_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void writeToStandardError(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

void writeOutStandardOutput() {
    console::flush();
    std::fflush(stdout);
}

}  // namespace

Progress::Terminal Progress::standardError(bool printsMeanwhile) {
    // When the tool prints as it works and standard output is a terminal too, the line is not
    // shown at all.
    bool shown = isatty(STDERR_FILENO) == 1 && !(printsMeanwhile && isatty(STDOUT_FILENO) == 1);
    return Terminal{shown, monotonicMilliseconds, writeToStandardError, writeOutStandardOutput};
}

Progress::Progress(const char* name, const char* done, long count, bool printsMeanwhile)
    : Progress(name, done, count, standardError(printsMeanwhile)) {}

Progress::Progress(const char* name, const char* done, long count, const Terminal& where)
    : program(name), what(done), total(count), terminal(where) {
    if (terminal.isTerminal) startedAt = terminal.now();
}

Progress::~Progress() { blankOut(); }

void Progress::reached(long done) {
    if (!terminal.isTerminal) return;
    int64_t now = terminal.now();
    if (now - startedAt < kQuietMilliseconds) return;
    // The first drawing waits only for the quiet time. With a start at 0, calls at 950, 1000, 1050
    // and 1100 draw at 1000 and 1100.
    if (drawnLength > 0 && now - drawnAt < kRedrawMilliseconds) return;
    // What standard output holds goes on the line the last drawing stood on.
    blankOut();
    terminal.writeOutOutput();
    std::string line =
        program + ": " + std::to_string(done) + " of " + std::to_string(total) + " " + what;
    terminal.write(line);
    drawnLength = line.size();
    drawnAt = now;
}

// Blanks cover the line, and the cursor goes back to where it began: any
// terminal takes that.
void Progress::blankOut() {
    if (drawnLength == 0) return;
    terminal.write("\r" + std::string(drawnLength, ' ') + "\r");
    drawnLength = 0;
}
