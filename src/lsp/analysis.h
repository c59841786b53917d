#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/check_survey.h"
#include "check/checker.h"
#include "check/diagnostic.h"
#include "day/calendar_date.h"
#include "day/day_rules.h"
#include "lsp/text_document.h"
#include "reading/program_reading.h"

// What the server knows of one document on one day. Everything the server
// learns from the language's own code is learnt here, from the program's
// one reading and the check's survey of it: the check's diagnostics, the
// preprocessed lines with the file and line each was made from, what each
// line read as, the fit. The other parts of the server only look at it.

// A document from an editor: its text as the editor holds it, which the
// disk need not hold.
struct DocumentSource {
    // The file name a copy of the text is checked under, so that messages
    // name it; and how messages name the document (its path, when it has one).
    std::string fileName;
    std::string shownPath;
    const TextDocument& text;
    CalendarDate date;
    // Includes are taken from this folder, as glommerax takes them from its
    // working folder; empty for the server's own working folder.
    std::string includeFolder;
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

// A preprocessed line as the loader read it, under no rules, with offsets
// in the line of the file it was made from: in the whole line, also where
// the line was read in pieces and this is a later one.
struct ReadLine {
    // The line number GOTO and GOSUB look for.
    int32_t number = 0;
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

// Where a preprocessed line was written: a line of the document, or of an
// included file (its full path), counted from 0.
struct MadeFrom {
    bool inDocument = false;
    std::string fullPath;
    size_t line = 0;
};

class Analysis {
public:
    // The check's report on the date, with or without its note on the fit,
    // placed in the text that was read.
    void judge(const CalendarDate& day, FitNote fitNote, const TextDocument& text);

    size_t madeLineCount() const;
    // A preprocessed line without its line feed and carriage return.
    std::string_view madeLine(size_t made) const;
    MadeFrom madeFrom(size_t made) const;
    // The document line a preprocessed line was made from, and the
    // preprocessed line that the piece holding a byte of a document line
    // gave (an include line gives its own after the included lines); false
    // where there is none.
    bool documentLineOf(size_t made, size_t& line) const;
    bool madeLineAt(size_t line, size_t byte, size_t& made) const;
    // What the piece of a document line that holds the byte read as, or
    // false where it gave no line.
    bool readLineAt(size_t line, size_t byte, ReadLine& read) const;
    // What a preprocessed line read as, offsets in the line it was made from.
    ReadLine readMadeLine(size_t made) const;
    // Whether the line may declare a name, cheaply: a line that does not
    // need not be read for its names.
    bool mayDeclare(size_t made) const;
    // The first line whose top-level instruction has the number, as GOTO
    // finds it.
    bool lineNumbered(int32_t number, size_t& made) const;

    CalendarDate date;
    DayRules rules;
    std::vector<DocumentDiagnostic> diagnostics;
    std::vector<MacroDefinition> macros;
    std::vector<IncludeLine> includes;

private:
    friend Analysis analyseDocument(const DocumentSource& source);

    ProgramReading::Line readingLine(size_t made) const;
    size_t mappedLineCount() const;
    SourceLine mappedLine(size_t made) const;
    void mapLines(size_t documentLineCount);
    void place(const Diagnostic& found, const TextDocument& text);
    size_t includingLineOf(const std::string& file) const;
    std::string fullPathOf(const std::string& path) const;

    std::string copyPath;
    std::string shownPath;
    std::string includeFolder;
    std::unique_ptr<ProgramReading> reading;
    std::unique_ptr<CheckSurvey> survey;
    // By preprocessed line, the document line plus one, or 0 for a line of
    // an included file; by document line, the preprocessed line of its
    // first piece plus one.
    std::vector<uint32_t> documentLines;
    std::vector<uint32_t> madeLines;
    // The pieces after the first of the document's lines read in pieces, in
    // the order of their lines and of their starts; ordinary programs have
    // none.
    struct LaterPiece {
        size_t line;
        size_t start;
        size_t made;
    };
    std::vector<LaterPiece> laterPieces;
    // Each included file by the document line that first brought it in.
    std::unordered_map<std::string, size_t> includingLines;
};

// Reads and checks the document without the note on the fit, which fits the
// whole program once more: `judge` adds it when the typing has paused.
Analysis analyseDocument(const DocumentSource& source);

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
