#include "lsp/analysis.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/private_folder.h"
#include "driver/process.h"
#include "fit/fitter.h"
#include "interp/instruction.h"
#include "lang/char_class.h"
#include "lang/instruction_type.h"
#include "lsp/line_piece.h"
#include "prep/include_path.h"
#include "prep/preprocessor.h"
#include "reading/source_column.h"
#include "state/interpreter.h"

namespace {

constexpr char kMacroDirective[] = "##:";
constexpr char kIncludeDirective[] = "##<";

// The text of an editor's document in a private folder of its own, under the
// document's file name, for as long as the reading needs it; the folder goes
// with the file, also when a signal ends the server.
class ScratchCopy {
public:
    ScratchCopy(const std::string& fileName, const std::string& text) {
        std::string why;
        folder = makePrivateFolder(fileName.c_str(), why);
        if (folder.empty()) return;
        path = folder + "/" + fileName;
        // Made anew, never through a link that stands there.
        std::FILE* file = std::fopen(path.c_str(), "wbx");
        if (file == nullptr) return;
        bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        made = std::fclose(file) == 0 && written;
    }
    ~ScratchCopy() {
        if (!folder.empty()) removePrivateFolder(folder);
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    bool made = false;
    std::string folder;
    std::string path;
};

// The process works in the include folder while it lives, since includes
// are opened from the working folder. The server has one thread, so the
// change is seen by nothing else.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) {
        if (folder.empty()) return;
        saved = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (saved >= 0 && ::chdir(folder.c_str()) != 0) {
            ::close(saved);
            saved = -1;
        }
    }
    ~WorkingFolder() {
        if (saved < 0) return;
        if (::fchdir(saved) != 0)
            std::fputs("glommerax-lsp: cannot go back to its folder\n", stderr);
        ::close(saved);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    int saved = -1;
};

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Where the offending text that starts at a column ends: a name or a keyword,
// a string, or else a run of other bytes.
size_t offendingEnd(std::string_view line, size_t start) {
    if (start >= line.size()) return start;
    size_t end = start;
    if (char_class::isIdentifierChar(line[end])) {
        while (end < line.size() && char_class::isIdentifierChar(line[end])) ++end;
    } else if (line[end] == '"') {
        end = line.find('"', start + 1);
        end = end == std::string::npos ? line.size() : end + 1;
    } else {
        while (end < line.size() && !char_class::isBlank(line[end])) ++end;
    }
    return end;
}

// What the reading recorded of one line's instructions, operands and names,
// as offsets in the file's line it was made from, of which `written` is the
// piece that begins at `pieceStart`. Failed alternatives reported
// names too: a name operand stands at the first name read from where the
// operand starts.
class LineWalk {
public:
    LineWalk(const ProgramReading& reading, const ParseRecord& places,
             const ProgramReading::Line& read, size_t index, std::string_view written,
             size_t pieceStart, ReadLine& into)
        : reading(reading),
          record(places),
          text(reading.source.text.data()),
          lineStart(read.start),
          firstName(read.firstName),
          namesEnd(reading.nameReportsEnd(index)),
          made(reading.source.text.substr(lineStart, read.seen)),
          written(written),
          pieceStart(pieceStart),
          line(into) {}

    void walk(const Instruction& instruction) {
        const Form& form = formOf(instruction.type);
        line.instructions.push_back({instruction.type, at(record.keywordStart(&instruction)),
                                     at(record.instructionSpan(&instruction).end)});
        if (form.isControl()) {
            condition(instruction.condition());
            for (const Instruction* body : instruction.bodies()) {
                if (body != nullptr) walk(*body);
            }
            if (form.hasSecondCondition()) condition(instruction.secondCondition());
            return;
        }
        if (form.family == Family::Jump && instruction.target().kind == kLiteral) {
            jump(instruction);
        }
        name(instruction.source());
        if (form.family == Family::Declaration) {
            declaredName(instruction.declaredName());
        } else {
            name(instruction.target());
        }
    }

    // A label stands between where the instruction's text starts and its
    // keyword.
    void label(const Instruction& instruction) {
        size_t from = record.instructionSpan(&instruction).start;
        size_t keyword = record.keywordStart(&instruction);
        while (from < keyword && char_class::isBlank(text[from])) ++from;
        if (from >= keyword) return;
        size_t to = keyword;
        while (to > from && char_class::isBlank(text[to - 1])) --to;
        line.labelled = true;
        line.labelStart = at(from);
        line.labelEnd = at(to);
    }

private:
    // An offset of the text in the file's line: text that the
    // preprocessing left alone at either end of the piece is where it was.
    size_t at(size_t offset) const {
        size_t inPiece = offset - lineStart;
        if (made != written) {
            bool changed = false;
            inPiece = static_cast<size_t>(sourceColumn(written, made, inPiece, changed) - 1);
        }
        return pieceStart + inPiece;
    }

    void condition(const Operand& operand) {
        if (operand.count != 2) {
            name(operand);
            return;
        }
        for (ListNode* side = operand.head; side != nullptr; side = side->next) {
            name(*static_cast<const Operand*>(side));
        }
    }

    bool startOf(const Operand& operand, size_t& start) const {
        if (!record.operandStart(&operand, start)) return false;
        while (char_class::isBlank(text[start])) ++start;
        return true;
    }

    void jump(const Instruction& instruction) {
        size_t start = 0;
        if (!startOf(instruction.target(), start)) return;
        size_t end = start;
        while (char_class::isDigit(text[end])) ++end;
        line.jumps.push_back({instruction.type, instruction.target().value, at(start), at(end)});
    }

    void name(const Operand& operand) {
        if (operand.kind != kName && operand.kind != kNameIndirect) return;
        const char* spelled = operand.text.text();
        size_t start = 0;
        if (spelled == nullptr || !startOf(operand, start)) return;
        for (size_t report = firstName; report < namesEnd; ++report) {
            const Span& span = reading.names[report];
            if (span.start < start) continue;
            line.names.push_back({spelled, at(span.start), at(span.end), false});
            return;
        }
    }

    // The name a DECLARE gives is read last on its line, with no operand
    // of its own.
    void declaredName(const Operand& operand) {
        const char* spelled = operand.text.text();
        if (spelled == nullptr) return;
        for (size_t report = namesEnd; report > firstName; --report) {
            if (reading.spellingOf(report - 1) != spelled) continue;
            const Span& span = reading.names[report - 1];
            line.names.push_back({spelled, at(span.start), at(span.end), true});
            return;
        }
    }

    const ProgramReading& reading;
    const ParseRecord& record;
    const char* text;
    size_t lineStart;
    size_t firstName;
    size_t namesEnd;
    std::string made;
    std::string written;
    size_t pieceStart;
    ReadLine& line;
};

// The directives of one piece of a document line, which ends where the
// piece does, placed in the whole line.
void findDirectivesIn(std::string_view piece, size_t index, size_t pieceStart,
                      Preprocessor& translator, std::vector<MacroDefinition>& macros,
                      std::vector<IncludeLine>& includes) {
    for (size_t at = piece.find(kMacroDirective); at != std::string::npos;
         at = piece.find(kMacroDirective, at + 3)) {
        size_t nameStart = at + 3;
        size_t nameEnd = nameStart;
        while (nameEnd < piece.size() && !char_class::isBlank(piece[nameEnd])) ++nameEnd;
        if (nameEnd == piece.size()) continue;
        macros.push_back({std::string(piece.substr(nameStart, nameEnd - nameStart)),
                          std::string(piece.substr(nameEnd + 1)), index, pieceStart + nameStart,
                          pieceStart + nameEnd});
    }
    size_t include = piece.find(kIncludeDirective);
    if (include == std::string::npos) return;
    std::string pathText(piece.substr(include + 3));
    const char* translated = translator.translateIncludePath(pathText.c_str());
    if (translated == nullptr) return;
    std::string path = translated;
    useHostSeparators(path.data());
    includes.push_back({index, pieceStart + include, pieceStart + piece.size(), path, ""});
}

void findDirectives(const TextDocument& text, std::vector<MacroDefinition>& macros,
                    std::vector<IncludeLine>& includes) {
    Preprocessor translator;
    for (size_t index = 0; index < text.lineCount(); ++index) {
        std::string_view line = text.line(index);
        for (LinePiece piece = pieceAt(line, 0);; piece = pieceAt(line, piece.end)) {
            findDirectivesIn(line.substr(piece.start, piece.end - piece.start), index, piece.start,
                             translator, macros, includes);
            if (piece.end == line.size()) break;
        }
    }
}

}  // namespace

Analysis analyseDocument(const DocumentSource& source) {
    Analysis analysis;
    analysis.shownPath = source.shownPath;
    analysis.includeFolder = source.includeFolder;
    findDirectives(source.text, analysis.macros, analysis.includes);
    ScratchCopy copy(source.fileName, source.text.text());
    if (!copy.made) {
        DocumentDiagnostic failure;
        failure.message = "glommerax-lsp cannot write a private copy of the document to check: " +
                          std::string(std::strerror(errno));
        analysis.diagnostics.push_back(failure);
        analysis.judge(source.date, FitNote::LeftOut, source.text);
        return analysis;
    }
    analysis.copyPath = copy.path;
    analysis.reading = std::make_unique<ProgramReading>(copy.path.c_str());
    {
        WorkingFolder includes(source.includeFolder);
        for (IncludeLine& include : analysis.includes) {
            include.fullPath = analysis.fullPathOf(include.path);
        }
        analysis.reading->read();
    }
    analysis.survey = std::make_unique<CheckSurvey>(*analysis.reading);
    analysis.mapLines(source.text.lineCount());
    analysis.judge(source.date, FitNote::LeftOut, source.text);
    return analysis;
}

// A relative path is found from the working folder, the include folder
// while the document is read.
std::string Analysis::fullPathOf(const std::string& path) const {
    if (path.empty() || path[0] == '/') return path;
    if (!includeFolder.empty()) return includeFolder + "/" + path;
    char* here = getcwd(nullptr, 0);
    std::string base = here != nullptr ? here : ".";
    std::free(here);
    return base + "/" + path;
}

// An included file's lines are followed by the line that included it: each
// file is taken to the document line after its first lines. The later
// pieces of a long line are its own lines, found by where they start.
void Analysis::mapLines(size_t documentLineCount) {
    documentLines.assign(mappedLineCount(), 0);
    madeLines.assign(documentLineCount, 0);
    uint32_t includedAt = 0;
    for (size_t made = mappedLineCount(); made-- > 0;) {
        const SourceLine& source = mappedLine(made);
        if (source.file != copyPath) {
            if (includedAt != 0) includingLines[source.file] = includedAt - 1;
            continue;
        }
        auto line = static_cast<size_t>(std::max(source.line, 1) - 1);
        includedAt = static_cast<uint32_t>(line + 1);
        documentLines[made] = static_cast<uint32_t>(line + 1);
        if (source.pieceStart > 0) {
            laterPieces.push_back({line, source.pieceStart, made});
        } else if (line < madeLines.size()) {
            madeLines[line] = static_cast<uint32_t>(made + 1);
        }
    }
    std::reverse(laterPieces.begin(), laterPieces.end());
}

void Analysis::judge(const CalendarDate& day, FitNote fitNote, const TextDocument& text) {
    date = day;
    if (survey != nullptr) {
        diagnostics.clear();
        for (const Diagnostic& found : survey->report(day, fitNote)) place(found, text);
    }
    startUp(day);
    rules = interpreter.rules;
}

void Analysis::place(const Diagnostic& found, const TextDocument& text) {
    DocumentDiagnostic placed;
    placed.severity = found.severity;
    placed.message = found.message;
    replaceAll(placed.message, copyPath, shownPath);
    if (found.file == copyPath) {
        placed.line =
            std::min(static_cast<size_t>(std::max(found.line, 1) - 1), text.lineCount() - 1);
        std::string_view line = text.line(placed.line);
        placed.start = std::min(static_cast<size_t>(std::max(found.column, 1) - 1), line.size());
        placed.end = offendingEnd(line.substr(0, pieceAt(line, placed.start).end), placed.start);
        diagnostics.push_back(std::move(placed));
        return;
    }
    // An included file's problem belongs to that file; here it is shown at
    // the line that brought it in.
    placed.line = includingLineOf(found.file);
    placed.end = text.line(placed.line).size();
    for (const IncludeLine& include : includes) {
        if (include.line != placed.line) continue;
        placed.start = include.start;
        placed.end = include.end;
    }
    placed.relatedPath = fullPathOf(found.file);
    placed.relatedLine = found.line;
    placed.relatedColumn = found.column;
    placed.message = "in the included " + found.file + ":" + std::to_string(found.line) + ":" +
                     std::to_string(found.column) + ": " + placed.message;
    diagnostics.push_back(std::move(placed));
}

// A file whose lines never came out (the preprocessing stopped in it) is
// found among the include lines by its path.
size_t Analysis::includingLineOf(const std::string& file) const {
    auto including = includingLines.find(file);
    if (including != includingLines.end()) return including->second;
    for (const IncludeLine& include : includes) {
        if (include.path == file) return include.line;
    }
    return includes.empty() ? 0 : includes.front().line;
}

// The reading's lines and the source map's are looked at here alone.
ProgramReading::Line Analysis::readingLine(size_t made) const { return reading->line(made); }

size_t Analysis::mappedLineCount() const { return reading->map.lineCount(); }

SourceLine Analysis::mappedLine(size_t made) const { return reading->map.line(made); }

size_t Analysis::madeLineCount() const { return reading != nullptr ? reading->lineCount() : 0; }

std::string_view Analysis::madeLine(size_t made) const {
    if (made >= madeLineCount()) return {};
    const ProgramReading::Line& line = readingLine(made);
    return std::string_view(reading->source.text).substr(line.start, line.seen);
}

MadeFrom Analysis::madeFrom(size_t made) const {
    MadeFrom from;
    size_t line = 0;
    if (documentLineOf(made, line)) {
        from.inDocument = true;
        from.line = line;
    } else if (made < madeLineCount() && made < mappedLineCount()) {
        const SourceLine& source = mappedLine(made);
        from.fullPath = fullPathOf(source.file);
        from.line = static_cast<size_t>(std::max(source.line, 1) - 1);
    }
    return from;
}

bool Analysis::documentLineOf(size_t made, size_t& line) const {
    if (made >= documentLines.size() || documentLines[made] == 0) return false;
    line = documentLines[made] - 1;
    return true;
}

bool Analysis::madeLineAt(size_t line, size_t byte, size_t& made) const {
    size_t start = pieceStartOf(byte);
    if (start == 0) {
        if (line >= madeLines.size() || madeLines[line] == 0) return false;
        made = madeLines[line] - 1;
        return true;
    }
    auto piece =
        std::lower_bound(laterPieces.begin(), laterPieces.end(), LaterPiece{line, start, 0},
                         [](const LaterPiece& a, const LaterPiece& b) {
                             return a.line != b.line ? a.line < b.line : a.start < b.start;
                         });
    if (piece == laterPieces.end() || piece->line != line || piece->start != start) return false;
    made = piece->made;
    return true;
}

bool Analysis::readLineAt(size_t line, size_t byte, ReadLine& read) const {
    size_t made = 0;
    if (!madeLineAt(line, byte, made)) return false;
    read = readMadeLine(made);
    return true;
}

ReadLine Analysis::readMadeLine(size_t made) const {
    ReadLine read;
    if (made >= madeLineCount()) return read;
    const ProgramReading::Line& line = readingLine(made);
    read.number = line.lineNumber;
    if (!line.builds) return read;
    read.number = line.builtLine;
    // The line, or its piece, as it stands in its file, without its
    // carriage return.
    SourceLine source = made < mappedLineCount()
                            ? mappedLine(made)
                            : SourceLine{std::string(), 1, std::string(madeLine(made)), 0};
    std::string& written = source.text;
    if (!written.empty() && written.back() == '\r') written.pop_back();
    LineParse parse(*reading);
    const Instruction& built = *parse.read(line);
    LineWalk walk(*reading, parse.places(), line, made, written, source.pieceStart, read);
    walk.walk(built);
    walk.label(built);
    return read;
}

bool Analysis::mayDeclare(size_t made) const {
    return made < madeLineCount() &&
           (readingLine(made).typesRead & (1u << static_cast<uint32_t>(kDeclaration))) != 0;
}

bool Analysis::lineNumbered(int32_t number, size_t& made) const {
    for (size_t index = 0; index < madeLineCount(); ++index) {
        const ProgramReading::Line& line = readingLine(index);
        if (line.builds && line.builtLine == number) {
            made = index;
            return true;
        }
    }
    return false;
}

DocumentFit fitDocument(const DocumentSource& source) {
    DocumentFit fit;
    ScratchCopy copy(source.fileName, source.text.text());
    if (!copy.made) {
        fit.refusal = "glommerax-lsp cannot write a private copy of the document to fit";
        return fit;
    }
    FitResult result;
    {
        WorkingFolder includes(source.includeFolder);
        result = fitProgram(copy.path.c_str(), source.date);
    }
    fit.fitted = result.fitted;
    fit.loadsAsWritten = result.loadsAsWritten;
    fit.refusal = result.refusal;
    replaceAll(fit.refusal, copy.path, source.shownPath);
    fit.counts = changeCounts(result);
    // The fit ends its text with a comment line of its own.
    std::string program = result.program;
    if (fit.fitted && !fit.loadsAsWritten && !program.empty()) {
        size_t end = program.back() == '\n' ? program.size() - 1 : program.size();
        size_t cut = end == 0 ? std::string::npos : program.rfind('\n', end - 1);
        cut = cut == std::string::npos ? 0 : cut + 1;
        fit.closingComment = program.substr(cut);
        program.resize(cut);
    }
    TextDocument lines(std::move(program));
    for (size_t index = 0; index < lines.lineCount(); ++index) {
        fit.lines.emplace_back(lines.line(index));
    }
    return fit;
}
