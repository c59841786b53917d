#pragma once

#include <string>

// Reads the preprocessed text as the loader does: chunk by chunk, each up to
// its first NUL byte.
std::string readProgramText(const std::string& path);

// A new empty file in the temporary folder (TMPDIR), for the preprocessed
// text; empty when none can be made.
std::string temporaryOutputPath();
