#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class Severity { Error, Warning, Note };

// A place in a file: its line, and the column (from 1) in that line.
struct SourcePlace {
    std::string file;
    int line = 1;
    int column = 1;
};

// One problem found in a program, where an editor can jump to it: the file
// and line it was written in, and the column (from 1) in that line.
struct Diagnostic {
    Diagnostic() = default;
    Diagnostic(std::string inFile, int atLine, int atColumn, Severity is, std::string text)
        : file(std::move(inFile)),
          line(atLine),
          column(atColumn),
          severity(is),
          message(std::move(text)) {}

    std::string file;
    int line = 1;
    int column = 1;
    Severity severity = Severity::Error;
    std::string message;
    // The line as written, for a report that shows it under the message;
    // empty where the problem stands at no line of a file. Of a long line
    // only the part around the column is kept, which begins at
    // `sourceTextStart` in the line.
    std::string sourceText;
    size_t sourceTextStart = 0;
    // Of a name that breaks the day's rules, or a type it forbids, reported
    // at its first use only: every place it stands, the first included.
    std::vector<SourcePlace> uses;
    // The program's own line, the one GOTO and the interpreter's messages
    // count, which includes and LINE labels move; 0 where it goes unsaid.
    // The reports say it after the message where it is not `line`.
    int32_t programLine = 0;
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

// A text as a JSON string, quoted: valid UTF-8 stays as it is, each byte
// that is no UTF-8 becomes U+FFFD.
std::string jsonString(std::string_view text);

// One JSON object per problem, in an array, each object on a line of its own.
// Texts keep valid UTF-8 as it is; each byte that is no UTF-8 becomes U+FFFD.
std::string formatJson(const std::vector<Diagnostic>& diagnostics);
