#pragma once

#include "lsp/day_clock.h"

// The whole life of glommerax-lsp after its arguments: the protocol on
// standard input and output, with the day taken from the clock. Answers the
// exit status.
int runLanguageServer(int argc, char** argv, const Clock& clock);
