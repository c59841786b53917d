#pragma once

#include <cstdint>
#include <string>

// How far a long piece of work has come, told on standard error while it is
// a terminal: nothing in the first second, so a quick run shows nothing,
// then one line redrawn in place at most ten times a second, "glommerax-days:
// 120 of 365 days judged", and blanked out when the work is done, so that
// what follows stands where the line stood. Standard output is written out
// before each drawing: what was printed comes before the line, never after it.
// Where standard error is no terminal, nothing at all.
class Progress {
public:
    // Where the line goes, the time in milliseconds from any start, and
    // how what standard output holds is written out.
    struct Terminal {
        bool isTerminal;
        int64_t (*now)();
        void (*write)(const std::string& text);
        void (*writeOutOutput)();
    };

    Progress(const char* program, const char* what, long total);
    Progress(const char* program, const char* what, long total, const Terminal& terminal);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // `done` of the total are done.
    void reached(long done);
    // All are: the line is blanked out now rather than when it goes.
    void done() { blankOut(); }

    // Standard error as it is.
    static Terminal standardError();

private:
    void blankOut();

    std::string program;
    std::string what;
    long total;
    Terminal terminal;
    int64_t startedAt = 0;
    int64_t drawnAt = 0;
    size_t drawnLength = 0;
};
