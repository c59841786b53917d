#pragma once

#include <string>

// The program text of a source as the loader reads it, preprocessed exactly
// as the interpreter preprocesses it (same preprocessor, includes found the
// same way), except that the preprocessed file is written into a private
// temporary folder, removed afterwards, instead of beside the source.
// False when the source does not preprocess; `messages` then holds what the
// preprocessor or the reading printed.
bool readPreprocessedText(const char* sourcePath, std::string& text, std::string& messages);

// The bytes of a file as they stand; false when it cannot be read.
bool readWholeFile(const char* path, std::string& bytes);
