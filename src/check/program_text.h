#pragma once

#include <string>

// Reads the preprocessed text as the loader does (app/program_text.h); empty
// when the file cannot be opened.
std::string readPreprocessedFile(const std::string& path);

// A new empty file in the temporary folder (TMPDIR), for the preprocessed
// text; empty when none can be made.
std::string temporaryOutputPath();
