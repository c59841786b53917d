#pragma once

// How a companion tool (glommerax-check, -fit, -days) starts: its standard
// output watched (driver/companion_output.h), its private folders removed
// when a signal ends it (driver/private_folder.h), and memory that runs out
// said plainly: "glommerax-fit: out of memory" on standard error, the
// folders removed, status 1, never a signal.
void startCompanion(const char* program, bool allOrNothing = false);
