#include "lsp/analysis.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "check/checker.h"
#include "core/console.h"
#include "driver/private_folder.h"
#include "driver/process.h"
#include "driver/program_text.h"
#include "fit/fitter.h"
#include "interp/instruction.h"
#include "lang/char_class.h"
#include "lang/instruction_type.h"
#include "parser/parse_observer.h"
#include "prep/include_path.h"
#include "prep/preprocessor.h"
#include "reading/private_text.h"
#include "state/interpreter.h"

namespace {

constexpr char kMacroDirective[] = "##:";
constexpr char kIncludeDirective[] = "##<";

// The text of an editor's document in a private folder of its own, under the
// document's file name, for as long as the check needs it; the folder goes
// with the file, also when a signal ends the server.
class ScratchCopy {
public:
    ScratchCopy(const std::string& fileName, const std::string& text) {
        std::string why;
        folder = makePrivateFolder(fileName.c_str(), why);
        if (folder.empty()) return;
        path = folder + "/" + fileName;
        int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (descriptor < 0) return;
        size_t written = 0;
        while (written < text.size()) {
            ssize_t now = ::write(descriptor, text.data() + written, text.size() - written);
            if (now <= 0) break;
            written += static_cast<size_t>(now);
        }
        made = ::close(descriptor) == 0 && written == text.size();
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

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string withoutCarriageReturn(const std::string& line) {
    return line.substr(0, line.find('\r'));
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Learns from the parse of one line where its instructions, operands and
// names stand. Failed alternatives report too; only what the final parse
// holds is taken from here afterwards.
class ReadingObserver : public ParseObserver {
public:
    void beginLine(const char* text) {
        line = text;
        nameStarts.clear();
        keywords.clear();
        extents.clear();
        operands.clear();
    }
    void nameRead(const char* start, const char* end) override {
        nameStarts.emplace_back(offset(start), offset(end));
    }
    void instructionBuilt(const Instruction& instruction, const char* start) override {
        while (char_class::isBlank(*start)) ++start;
        keywords[&instruction] = offset(start);
    }
    void operandStarts(const Operand& operand, const char* start) override {
        while (char_class::isBlank(*start)) ++start;
        operands[&operand] = offset(start);
    }
    void instructionRead(const Instruction* instruction, const char* start,
                         const char* end) override {
        extents[instruction] = {offset(start), offset(end)};
    }

    size_t offset(const char* at) const { return static_cast<size_t>(at - line); }

    const char* line = nullptr;
    std::vector<std::pair<size_t, size_t>> nameStarts;
    std::unordered_map<const Instruction*, size_t> keywords;
    std::unordered_map<const Instruction*, std::pair<size_t, size_t>> extents;
    std::unordered_map<const Operand*, size_t> operands;
};

class LineReader {
public:
    explicit LineReader(ReadLine& into, const ReadingObserver& seen) : line(into), observer(seen) {}

    void walk(const Instruction& instruction) {
        ReadInstruction read;
        read.type = instruction.type;
        auto keyword = observer.keywords.find(&instruction);
        auto extent = observer.extents.find(&instruction);
        read.start = keyword != observer.keywords.end() ? keyword->second : 0;
        read.end = extent != observer.extents.end() ? extent->second.second : read.start;
        line.instructions.push_back(read);
        int32_t type = instruction.type;
        if (formOf(type).isControl()) {
            condition(instruction.first);
            if (const Instruction* body = Instruction::bodyOf(instruction.second)) walk(*body);
            if (type == kIfThenElse) {
                if (const Instruction* otherwise = Instruction::bodyOf(instruction.third)) {
                    walk(*otherwise);
                }
            } else if (formOf(type).hasSecondCondition()) {
                condition(instruction.third);
            }
            return;
        }
        if ((type == kGoto || type == kGosub) && instruction.second.kind == kLiteral) {
            jump(instruction);
        }
        name(instruction.first);
        if (type == kDeclaration) {
            declaredName(instruction.second);
        } else {
            name(instruction.second);
        }
    }

private:
    void condition(const Operand& operand) {
        if (operand.count != 2) {
            name(operand);
            return;
        }
        for (ListNode* side = operand.head; side != nullptr; side = side->next) {
            name(*static_cast<const Operand*>(side));
        }
    }

    void jump(const Instruction& instruction) {
        auto start = observer.operands.find(&instruction.second);
        if (start == observer.operands.end()) return;
        ReadJump read;
        read.type = instruction.type;
        read.target = instruction.second.value;
        read.start = start->second;
        read.end = read.start;
        while (char_class::isDigit(observer.line[read.end])) ++read.end;
        line.jumps.push_back(read);
    }

    // A name operand stands at the first name read from where it starts.
    void name(const Operand& operand) {
        if (operand.kind != kName && operand.kind != kNameIndirect) return;
        const char* text = operand.text.text();
        auto start = observer.operands.find(&operand);
        if (text == nullptr || start == observer.operands.end()) return;
        for (const auto& [from, to] : observer.nameStarts) {
            if (from < start->second) continue;
            line.names.push_back({text, from, to, false});
            return;
        }
    }

    // The name a DECLARE gives is read last on its line, with no operand
    // of its own.
    void declaredName(const Operand& operand) {
        const char* text = operand.text.text();
        if (text == nullptr) return;
        for (auto read = observer.nameStarts.rbegin(); read != observer.nameStarts.rend(); ++read) {
            std::string_view spelled(observer.line + read->first, read->second - read->first);
            if (spelled != text) continue;
            line.names.push_back({text, read->first, read->second, true});
            return;
        }
    }

    ReadLine& line;
    const ReadingObserver& observer;
};

// Each line is parsed as the loader parses it, but under no rules, so that
// the reading goes as far as the grammar lets it on any day.
std::vector<ReadLine> readLines(const std::vector<std::string>& preprocessed) {
    std::vector<ReadLine> lines(preprocessed.size());
    ReadingObserver observer;
    RulesInForce anything(DayRules::none());
    std::string messages;
    console::Capture quiet(messages);
    interpreter.program.deleteAll();
    interpreter.observer = &observer;
    interpreter.lineNumber = 0;
    for (size_t index = 0; index < preprocessed.size(); ++index) {
        std::string buffer = withoutCarriageReturn(preprocessed[index]);
        interpreter.lineNumber =
            static_cast<int32_t>(static_cast<uint32_t>(interpreter.lineNumber) + 1u);
        observer.beginLine(buffer.c_str());
        ReadLine& line = lines[index];
        line.parsed = interpreter.parseLine(buffer.data());
        line.number = interpreter.lineNumber;
        auto* made = static_cast<const Instruction*>(interpreter.program.head);
        if (made != nullptr) {
            line.hasInstruction = true;
            line.number = made->line;
            LineReader(line, observer).walk(*made);
            auto extent = observer.extents.find(made);
            size_t keyword = line.instructions.front().start;
            if (extent != observer.extents.end()) {
                size_t label = extent->second.first;
                while (char_class::isBlank(buffer[label])) ++label;
                if (label < keyword) {
                    line.labelled = true;
                    line.labelStart = label;
                    line.labelEnd = keyword;
                    while (line.labelEnd > label &&
                           char_class::isBlank(buffer[line.labelEnd - 1])) {
                        --line.labelEnd;
                    }
                }
            }
        }
        interpreter.program.deleteAll();
        messages.clear();
    }
    interpreter.observer = nullptr;
    return lines;
}

void findDirectives(const std::vector<std::string>& lines, const std::string& includeFolder,
                    Analysis& analysis) {
    Preprocessor translator;
    for (size_t index = 0; index < lines.size(); ++index) {
        std::string line = withoutCarriageReturn(lines[index]);
        for (size_t at = line.find(kMacroDirective); at != std::string::npos;
             at = line.find(kMacroDirective, at + 3)) {
            size_t nameStart = at + 3;
            size_t nameEnd = nameStart;
            while (nameEnd < line.size() && !char_class::isBlank(line[nameEnd])) ++nameEnd;
            if (nameEnd == line.size()) continue;
            analysis.macros.push_back({line.substr(nameStart, nameEnd - nameStart),
                                       line.substr(nameEnd + 1), index, nameStart, nameEnd});
        }
        size_t include = line.find(kIncludeDirective);
        if (include == std::string::npos) continue;
        const char* translated = translator.translateIncludePath(line.c_str() + include + 3);
        if (translated == nullptr) continue;
        std::string path = translated;
        std::vector<char> hostPath(path.begin(), path.end());
        hostPath.push_back('\0');
        useHostSeparators(hostPath.data());
        path = hostPath.data();
        std::string fullPath = path;
        if (!path.empty() && path[0] != '/') {
            char* here = getcwd(nullptr, 0);
            std::string base = includeFolder.empty() && here != nullptr ? here : includeFolder;
            std::free(here);
            fullPath = base + "/" + path;
        }
        analysis.includes.push_back({index, include, line.size(), path, fullPath});
    }
}

// Where the offending text that starts at a column ends: a name or a keyword,
// a string, or else a run of other bytes.
size_t offendingEnd(const std::string& line, size_t start) {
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

void placeDiagnostics(const std::vector<Diagnostic>& found, const std::string& copyPath,
                      const DocumentSource& source, const std::vector<std::string>& lines,
                      Analysis& analysis) {
    for (const Diagnostic& diagnostic : found) {
        DocumentDiagnostic placed;
        placed.severity = diagnostic.severity;
        placed.message = diagnostic.message;
        replaceAll(placed.message, copyPath, source.shownPath);
        if (diagnostic.file == copyPath) {
            placed.line =
                std::min(static_cast<size_t>(std::max(diagnostic.line, 1) - 1), lines.size() - 1);
            std::string line = withoutCarriageReturn(lines[placed.line]);
            placed.start =
                std::min(static_cast<size_t>(std::max(diagnostic.column, 1) - 1), line.size());
            placed.end = offendingEnd(line, placed.start);
        } else {
            // An included file's problem belongs to that file; here it is
            // shown at the line that includes it.
            const IncludeLine* include = nullptr;
            for (const IncludeLine& candidate : analysis.includes) {
                if (candidate.path == diagnostic.file) include = &candidate;
                if (include != nullptr) break;
            }
            if (include == nullptr && !analysis.includes.empty()) include = &analysis.includes[0];
            if (include != nullptr) {
                placed.line = include->line;
                placed.start = include->start;
                placed.end = include->end;
            }
            placed.relatedPath = diagnostic.file;
            for (const IncludeLine& candidate : analysis.includes) {
                if (candidate.path == diagnostic.file) placed.relatedPath = candidate.fullPath;
            }
            placed.relatedLine = diagnostic.line;
            placed.relatedColumn = diagnostic.column;
            placed.message = "in the included " + diagnostic.file + ":" +
                             std::to_string(diagnostic.line) + ":" +
                             std::to_string(diagnostic.column) + ": " + placed.message;
        }
        analysis.diagnostics.push_back(placed);
    }
}

}  // namespace

std::vector<std::string> documentLines(const std::string& text) { return splitLines(text); }

Analysis analyseDocument(const DocumentSource& source) {
    Analysis analysis;
    analysis.date = source.date;
    std::vector<std::string> lines = splitLines(source.text);
    ScratchCopy copy(source.fileName, source.text);
    {
        WorkingFolder includes(source.includeFolder);
        findDirectives(lines, source.includeFolder, analysis);
        if (!copy.made) {
            DocumentDiagnostic failure;
            failure.message =
                "glommerax-lsp cannot write a private copy of the document to check: " +
                std::string(std::strerror(errno));
            analysis.diagnostics.push_back(failure);
        } else {
            FitNote note = source.withFitNote && lines.size() <= kFitNoteLineLimit
                               ? FitNote::Asked
                               : FitNote::LeftOut;
            placeDiagnostics(checkProgram(copy.path.c_str(), source.date, note), copy.path, source,
                             lines, analysis);
            PrivateText preprocessed;
            preprocessPrivately(copy.path.c_str(), nullptr, preprocessed);
            analysis.preprocessed = splitLines(preprocessed.text);
        }
    }
    startUp(source.date);
    analysis.rules = interpreter.rules;
    analysis.lines = readLines(analysis.preprocessed);
    analysis.mappedLines = std::min(lines.size(), analysis.preprocessed.size());
    if (!analysis.includes.empty()) {
        analysis.mappedLines = std::min(analysis.mappedLines, analysis.includes.front().line);
    }
    return analysis;
}

DocumentFit fitDocument(const DocumentSource& source) {
    DocumentFit fit;
    ScratchCopy copy(source.fileName, source.text);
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
    fit.lines = splitLines(program);
    return fit;
}
