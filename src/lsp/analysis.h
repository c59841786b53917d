#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "check/diagnostic.h"
#include "day/calendar_date.h"
#include "day/day_rules.h"

// What the server knows of one document on one day. Everything the server
// learns from the language's own code is learnt here: the check's
// diagnostics, the preprocessed text, a reading of each of its lines, the
// fit. The other parts of the server only look at the result.

// A document from an editor: its text as the editor holds it, which the
// disk need not hold.
struct DocumentSource {
    // The file name a copy of the text is checked under, so that messages
    // name it; and how messages name the document (its path, when it has one).
    std::string fileName;
    std::string shownPath;
    std::string text;
    CalendarDate date;
    // Includes are taken from this folder, as glommerax takes them from its
    // working folder; empty for the server's own working folder.
    std::string includeFolder;
    // Whether the check's note on the fit is asked for: it fits the whole
    // program once more, so it is left out while the document changes.
    bool withFitNote = false;
};

// Above this many lines the note on the fit is never asked for; the code
// action still fits the program when asked.
constexpr size_t kFitNoteLineLimit = 20000;

// A problem, in the document's own lines: a line from 0 and the bytes it
// covers in it. A problem of an included file stands at the include line and
// says where it is.
struct DocumentDiagnostic {
    size_t line = 0;
    size_t start = 0;
    size_t end = 0;
    Severity severity = Severity::Error;
    std::string message;
    std::string relatedPath;
    int relatedLine = 0;
    int relatedColumn = 0;
};

// One instruction read on a line, in a body too: its keyword's offset and
// where the instruction ends.
struct ReadInstruction {
    int32_t type = 0;
    size_t start = 0;
    size_t end = 0;
};

// A GOTO or GOSUB with a number as its target.
struct ReadJump {
    int32_t type = 0;
    int32_t target = 0;
    size_t start = 0;
    size_t end = 0;
};

struct ReadName {
    std::string text;
    size_t start = 0;
    size_t end = 0;
    bool declared = false;
};

// A preprocessed line as the loader reads it, under no rules.
struct ReadLine {
    // The line number GOTO and GOSUB look for.
    int32_t number = 0;
    bool parsed = true;
    bool hasInstruction = false;
    // Where its LINE label stands, when it has one.
    bool labelled = false;
    size_t labelStart = 0;
    size_t labelEnd = 0;
    std::vector<ReadInstruction> instructions;
    std::vector<ReadJump> jumps;
    std::vector<ReadName> names;
};

struct MacroDefinition {
    std::string name;
    std::string body;
    size_t line = 0;
    size_t start = 0;
    size_t end = 0;
};

struct IncludeLine {
    size_t line = 0;
    size_t start = 0;
    size_t end = 0;
    // As the preprocessor opens it, and as the server finds it.
    std::string path;
    std::string fullPath;
};

struct Analysis {
    CalendarDate date;
    DayRules rules;
    std::vector<DocumentDiagnostic> diagnostics;
    // The preprocessed text by line, and its reading.
    std::vector<std::string> preprocessed;
    std::vector<ReadLine> lines;
    // Document line i is preprocessed line i for i below this: up to the
    // first include, each source line gives one line.
    size_t mappedLines = 0;
    std::vector<MacroDefinition> macros;
    std::vector<IncludeLine> includes;
};

Analysis analyseDocument(const DocumentSource& source);

// The text of a line of the document, without its line feed.
std::vector<std::string> documentLines(const std::string& text);

struct DocumentFit {
    bool fitted = false;
    bool loadsAsWritten = false;
    std::string refusal;
    // The fitted program, by line, without the closing comment the fit adds
    // to say that macros, includes and conditions were expanded.
    std::vector<std::string> lines;
    std::string closingComment;
    std::string counts;
};

DocumentFit fitDocument(const DocumentSource& source);
