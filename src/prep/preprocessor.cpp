// Placeholder until the preprocessing pass lands: copies nothing.
#include "prep/preprocessor.h"

#include "core/console.h"

Preprocessor::Preprocessor() {}
Preprocessor::~Preprocessor() {}

bool Preprocessor::preprocessFile(const char*, const char* outputPath) {
    console::print("*** ERROR, unable to open file %s for writing", outputPath);
    return false;
}

bool Preprocessor::processFile(const char*) { return false; }
bool Preprocessor::processLine() { return false; }
