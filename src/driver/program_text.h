#pragma once

#include <cstdio>
#include <string>

// Reads the preprocessed program back whole, as it was read a piece of at
// most 1023 bytes at a time: a piece holding a NUL byte contributes only
// the bytes before it. False, after a message, when the text would pass the
// loader's bound.
bool readProgramText(std::FILE* file, std::string& text);

// The file the interpreter preprocesses a source into, beside it: the
// source's path with ",opp" added (prog.glx gives prog.glx,opp).
std::string preprocessedPathOf(const char* sourcePath);
