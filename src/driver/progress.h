#pragma once

#include <cstdint>
#include <string>

// How far a long piece of work has come, told on standard error while it is
// a terminal: nothing in the first second, so a quick run shows nothing,
// then one line redrawn in place at most ten times a second, "glommerax-days:
// 120 of 365 days judged", and blanked out when the work is done, so that
// what follows stands where the line stood. Standard output is written out
// before each drawing: what was printed comes before the line, never after it.
// Where standard error is no terminal, nothing at all; nor where the work
// prints as it goes to standard output on a terminal, whose lines then show
// how far it has come, and would land on the line when the output is
// written out by blocks.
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

    Progress(const char* program, const char* what, long total, bool printsMeanwhile);
    Progress(const char* program, const char* what, long total, const Terminal& terminal);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // `done` of the total are done.
    void reached(long done);
    // All are: the line is blanked out now rather than when it goes.
    void done() { blankOut(); }

    // Standard error as it is, for a work that prints meanwhile or not.
    static Terminal standardError(bool printsMeanwhile);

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
