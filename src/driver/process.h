#pragma once

#include "day/calendar_date.h"

// The whole life of the process after its arguments are known: start-up on
// the given local date, the command line, and the end. Answers the exit
// status, which is always 0.
int runProcess(int argc, char** argv, const CalendarDate& date);

// Whether the last source runProcess was given loaded (and so ran).
bool lastProgramLoaded();

// Start-up alone: seeds the day's generator and draws the day's rules.
void startUp(const CalendarDate& date);

// How the companion tools run their work: as in the interpreter, a reader
// that goes away ends the process quietly, a closed standard stream never
// lends its number to a file, and loading nests as deeply as it does there.
void runOnTheInterpretersStack(void (*work)(void*), void* data);
