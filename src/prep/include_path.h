#pragma once

#include <cstddef>

// The last translated include path. The include directive opens the file
// before anything can translate again, so one buffer serves the process.
constexpr size_t kIncludePathCapacity = 320;
extern char includePath[kIncludePathCapacity];

// Turns the backslashes of a translated path into this host's directory
// separator, in place.
void useHostSeparators(char* path);
