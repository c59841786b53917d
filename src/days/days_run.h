#pragma once

#include "day/calendar_date.h"

// How a traced run is written to standard error: for a reader, or as JSON
// for a program (days/trace_json.h).
enum class TraceFormat { Text, Json };

// Runs the program as glommerax runs it on the given day, standard output
// and all. With `traceErrors`, each run-time message is also written to
// standard error with the line of the instruction that printed it. With a
// `traceLimit` of 0 or more, the run is traced on standard error, an
// executed instruction at a time, for at most that many instructions.
int runOnDay(const char* sourcePath, const CalendarDate& date, bool traceErrors,
             long traceLimit = -1, TraceFormat format = TraceFormat::Text);
