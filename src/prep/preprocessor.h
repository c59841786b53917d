#pragma once

#include <cstdint>
#include <cstdio>

#include "core/node_list.h"

// One preprocessing run: turns a source file, and every file it includes,
// into the output file that the loader then reads.
class Preprocessor {
public:
    Preprocessor();
    Preprocessor(const Preprocessor&) = delete;
    Preprocessor& operator=(const Preprocessor&) = delete;
    virtual ~Preprocessor();

    bool preprocessFile(const char* sourcePath, const char* outputPath);
    bool processFile(const char* path);
    bool processLine();

    NodeList macros;
    std::FILE* outputFile = nullptr;
    char* inputLine = nullptr;
    char* outputLine = nullptr;
    int32_t sourceLine = 0;
    int32_t closeBraceCount = 0;
    int32_t openBraceCount = 0;
    int32_t skipDepth = 0;
};
