#pragma once

#include <string_view>

// A companion tool's standard output is what it was asked for, so a write
// that fails is an error of the run, as it is for the core utilities: the
// tool says so on standard error ("glommerax-fit: write error: No space left
// on device") and ends with status 1, never with the status of a success.

// Watches standard output from now on, through the console and C's stream
// alike. With `allOrNothing`, output going to a regular file is cut back to
// where the run found the file when any of it fails, so a file is never
// left holding part of a program.
void watchStandardOutput(const char* program, bool allOrNothing = false);

// Writes the bytes to standard output at once, after anything C's stream
// holds; a failure ends the run as above.
void writeStandardOutput(std::string_view bytes);

// Writes out what is still buffered and checks that all of it arrived.
// Answers `status` when it did, else 1 after the message.
int finishStandardOutput(int status);
