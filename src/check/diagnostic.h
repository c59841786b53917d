#pragma once

#include <string>
#include <vector>

enum class Severity { Error, Warning, Note };

// One problem found in a program, where an editor can jump to it: the file
// and line it was written in, and the column (from 1) in that line.
struct Diagnostic {
    std::string file;
    int line = 1;
    int column = 1;
    Severity severity = Severity::Error;
    std::string message;
};

const char* severityName(Severity severity);

// FILE:LINE:COLUMN: error|warning|note: message, the form compilers use.
std::string formatDiagnostic(const Diagnostic& diagnostic);

// One JSON object per problem, in an array, each object on a line of its own.
std::string formatJson(const std::vector<Diagnostic>& diagnostics);
