#pragma once

#include <string>
#include <string_view>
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

// A text as a terminal may be shown it: control characters and bytes that
// are no UTF-8 become \xHH escapes, so no program or file name can act on
// the terminal that shows a report.
std::string shownOnTerminal(std::string_view text);

// FILE:LINE:COLUMN: error|warning|note: message, the form compilers use,
// shown on a terminal as above.
std::string formatDiagnostic(const Diagnostic& diagnostic);

// FILE:LINE:COLUMN: message, without the severity, shown on a terminal as
// above: how glommerax-days gives the reasons of a rejection.
std::string formatReason(const Diagnostic& diagnostic);

// One JSON object per problem, in an array, each object on a line of its own.
// Texts keep valid UTF-8 as it is; each byte that is no UTF-8 becomes U+FFFD.
std::string formatJson(const std::vector<Diagnostic>& diagnostics);
