#include "check/checker.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>

#include "check/hints.h"
#include "check/name_rules.h"
#include "check/source_column.h"
#include "core/console.h"
#include "day/day_rules.h"
#include "day/name_space.h"
#include "driver/process.h"
#include "fit/fitter.h"
#include "interp/instruction.h"
#include "lang/char_class.h"
#include "lang/instruction_type.h"
#include "lang/letter_case.h"
#include "lang/messages.h"
#include "lang/parsed_line.h"
#include "prep/macro.h"
#include "prep/preprocessor.h"
#include "reading/program_reading.h"
#include "state/interpreter.h"

namespace {

constexpr size_t kQuotedLength = 40;

std::string quotedText(const std::string& text) {
    if (text.size() <= kQuotedLength) return "\"" + text + "\"";
    return "\"" + text.substr(0, kQuotedLength) + "...\"";
}

std::string withoutPrefix(const std::string& text, const char* prefix) {
    size_t length = std::strlen(prefix);
    return text.compare(0, length, prefix) == 0 ? text.substr(length) : text;
}

// Whether the text is a message of the format, as far as its fixed start.
bool isMessageOf(const std::string& text, const char* format) {
    size_t fixed = std::strcspn(format, "%");
    return text.compare(0, fixed, format, fixed) == 0;
}

// Where something was read: the preprocessed line, counted from 0, and the
// byte offset in it.
struct Place {
    size_t line = 0;
    size_t offset = 0;
};

struct NameSeen {
    size_t offset;
    std::string text;
};

struct Keyed {
    size_t line;
    size_t column;
    size_t sequence;
    Diagnostic diagnostic;
};

class Checker {
public:
    Checker(ProgramReading& reading, const CalendarDate& day, FitNote note)
        : sourcePath(reading.sourcePath),
          date(day),
          fitNote(note),
          reading(reading),
          text(reading.source.text),
          macros(reading.source.macros),
          map(reading.map) {}

    std::vector<Diagnostic> run();

private:
    bool preprocess();
    void parseLines();
    void parseLine(size_t index);
    Place placeOf(const Instruction& instruction) const;
    Place placeOf(const Instruction& instruction, const Operand& operand) const;
    void reportStuckLine(size_t index, const std::string& line, const std::string& messages);
    void reportIgnoredText(size_t index, const std::string& line);
    const std::string& nameErrorOf(const std::string& name);
    void judgeNames(size_t index);
    void walk(const Instruction& instruction, int depth);
    void collectCondition(const Instruction& instruction, const Operand& condition);
    void collectName(const Instruction& instruction, const Operand& operand);
    void checkJump(const Instruction& jump);
    void checkTarget(const Instruction& instruction, const Operand& target);
    void reportUndeclaredNames();
    void addNotes();
    void compareWithTheInterpreter();

    void add(size_t line, size_t offset, Severity severity, const std::string& message);
    Diagnostic at(size_t line, size_t offset, Severity severity, const std::string& message);

    std::string sourcePath;
    CalendarDate date;
    FitNote fitNote;
    DayRules dayRules{};
    ProgramReading& reading;
    const std::string& text;
    std::vector<std::string> outputLines;
    const MacroNames& macros;
    const SourceMap& map;
    bool preprocessed = false;
    std::vector<Keyed> found;
    std::vector<std::vector<NameSeen>> namesByLine;
    std::set<int32_t> lineNumbers;
    std::set<std::string> declared;
    // The first use of each name, in the order the uses come.
    std::vector<std::pair<std::string, Place>> uses;
    std::set<std::string> usedNames;
    std::vector<const Instruction*> jumps;
    std::unordered_map<std::string, std::string> nameErrors;
    size_t nameErrorCount = 0;
    size_t otherErrors = 0;
    size_t unfittableErrors = 0;
    bool firstNameError = true;
    Place firstError{};
    bool haveFirstError = false;
    std::set<size_t> linesShownPreprocessed;
};

Diagnostic Checker::at(size_t line, size_t offset, Severity severity, const std::string& message) {
    Diagnostic diagnostic;
    diagnostic.severity = severity;
    diagnostic.message = message;
    if (line >= map.lines.size()) {
        diagnostic.file = sourcePath;
        return diagnostic;
    }
    const SourceLine& where = map.lines[line];
    diagnostic.file = where.file;
    diagnostic.line = where.line;
    bool changed = false;
    diagnostic.column = sourceColumn(where.text, outputLines[line], offset, changed);
    if (changed && linesShownPreprocessed.insert(line).second) {
        std::string made = outputLines[line].substr(0, outputLines[line].find('\r'));
        diagnostic.message += " (the line reads " + quotedText(made) + " once preprocessed)";
    }
    return diagnostic;
}

void Checker::add(size_t line, size_t offset, Severity severity, const std::string& message) {
    Diagnostic diagnostic = at(line, offset, severity, message);
    found.push_back({line, static_cast<size_t>(diagnostic.column), found.size(), diagnostic});
    if (severity == Severity::Error && !haveFirstError) {
        haveFirstError = true;
        firstError = Place{line, offset};
    }
}

bool Checker::preprocess() {
    if (!reading.source.folderMade) {
        found.push_back({0, 0, 0,
                         Diagnostic{sourcePath, 1, 1, Severity::Error,
                                    "cannot make a temporary file to preprocess into"}});
        return false;
    }
    for (const PreprocessMessage& message : map.messages) {
        std::string body = withoutPrefix(message.text, messages::kPreprocessorError);
        bool dropsACall = isMessageOf(message.text, messages::kMissingArgument);
        size_t directive = message.where.text.find("##");
        Diagnostic diagnostic{message.where.file, message.where.line,
                              directive == std::string::npos ? 1 : static_cast<int>(directive) + 1,
                              dropsACall ? Severity::Warning : Severity::Error,
                              dropsACall ? body + ": the call is dropped" : body};
        if (!dropsACall) ++unfittableErrors;
        found.push_back(
            {message.outputLine, static_cast<size_t>(diagnostic.column), found.size(), diagnostic});
    }
    return reading.source.preprocessed;
}

void Checker::parseLines() {
    size_t start = 0;
    for (size_t index = 0; start <= text.size(); ++index) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        outputLines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    namesByLine.resize(outputLines.size());
    for (size_t index = 0; index < outputLines.size(); ++index) parseLine(index);
}

// The line was parsed as the loader parses it, but under no rules: the parse
// then goes as far as the grammar lets it, and the rules are held against
// what it read afterwards. Each place a name was read at counts once.
void Checker::parseLine(size_t index) {
    const ProgramReading::Line& line = reading.lines[index];
    const char* base = reading.parsed.data();
    for (size_t report = line.firstName; report < reading.nameReportsEnd(index); ++report) {
        const Span& span = reading.record->names[report];
        size_t offset = span.start - line.start;
        std::vector<NameSeen>& names = namesByLine[index];
        bool seen = std::any_of(names.begin(), names.end(),
                                [offset](const NameSeen& name) { return name.offset == offset; });
        if (!seen) names.push_back({offset, std::string(base + span.start, base + span.end)});
    }
    std::string buffer = reading.seenText(index);
    if (!line.parsed) {
        lineNumbers.insert(line.lineNumber);
        reportStuckLine(index, buffer, line.messages);
    } else if (line.built != nullptr) {
        lineNumbers.insert(line.built->line);
        reportIgnoredText(index, buffer.substr(0, parsedLength(buffer.c_str())));
    }
    judgeNames(index);
}

Place Checker::placeOf(const Instruction& instruction) const {
    size_t start = reading.record->keywordStart(&instruction);
    size_t line = reading.lineOf(start);
    return Place{line, start - reading.lines[line].start};
}

// Where an operand begins, or else where its instruction does.
Place Checker::placeOf(const Instruction& instruction, const Operand& operand) const {
    size_t start = 0;
    if (!reading.record->operandStart(&operand, start)) return placeOf(instruction);
    size_t line = reading.lineOf(start);
    return Place{line, start - reading.lines[line].start};
}

// Where the line's instruction begins: after its blanks and its label.
size_t instructionStart(const char* text) {
    size_t at = std::strspn(text, " \t");
    if (std::strncmp(text + at, "LINE", 4) != 0) return at;
    size_t label = at + 4;
    label += std::strspn(text + label, " \t");
    size_t digits = std::strspn(text + label, "0123456789");
    if (digits == 0) return at;
    label += digits;
    label += std::strspn(text + label, " \t");
    if (text[label] != ':' || char_class::isIdentifierChar(text[label + 1])) return at;
    return label + 1 + std::strspn(text + label + 1, " \t");
}

void Checker::reportStuckLine(size_t index, const std::string& line, const std::string& messages) {
    ++otherErrors;
    ++unfittableErrors;
    const char* text = line.c_str();
    size_t stop = reading.lines[index].furthest;
    while (char_class::isBlank(text[stop])) ++stop;
    if (!messages.empty()) {
        add(index, stop, Severity::Error, withoutPrefix(messages, messages::kLoadError));
        return;
    }
    size_t first = instructionStart(text);
    std::string word = wordAt(text + stop);
    std::string message;
    if (text[stop] == '\0') {
        message = "the instruction is incomplete at the end of the line";
    } else if (text[stop] == '"') {
        message = "a string does not fit here";
    } else if (stop == first) {
        message = "no instruction begins with " + quotedText(word);
    } else {
        message = quotedText(word) + " does not fit here";
    }
    const std::string& raw = map.lines.size() > index ? map.lines[index].text : line;
    std::string hint = hintAt(text, text + stop, raw, macros);
    add(index, stop, Severity::Error, hint.empty() ? message : message + ": " + hint);
}

// Whatever follows a complete instruction on its line is dropped unread.
// The byte that ended a name was taken with it, and is dropped as well.
void Checker::reportIgnoredText(size_t index, const std::string& line) {
    const char* text = line.c_str();
    const ProgramReading::Line& read = reading.lines[index];
    size_t rest = read.end;
    if (read.lastTokenWasName && read.lastTokenEnd + 1 == rest &&
        !char_class::isBlank(text[rest - 1])) {
        rest -= 1;
    }
    while (char_class::isBlank(text[rest])) ++rest;
    if (text[rest] == '\0') return;
    std::string ignored = line.substr(rest);
    while (!ignored.empty() && char_class::isBlank(ignored.back())) ignored.pop_back();
    std::string hint = hintAt(text, text + rest, line, macros, true);
    add(index, rest, Severity::Warning,
        "the text " + quotedText(ignored) + " after the instruction is ignored" +
            (hint.empty() ? "" : ": " + hint));
}

// A long program spells the same names on many lines: each spelling is
// judged once. Empty when it passes.
const std::string& Checker::nameErrorOf(const std::string& name) {
    auto [judged, isNew] = nameErrors.try_emplace(name);
    if (!isNew) return judged->second;
    std::vector<std::string> broken = rulesBrokenBy(dayRules, name);
    if (broken.empty()) return judged->second;
    std::string message =
        "the name " + quotedText(name) + " breaks the rules of " + isoDate(date) + ": ";
    for (size_t i = 0; i < broken.size(); ++i) message += (i == 0 ? "" : "; ") + broken[i];
    std::string hint = hintForName(name, macros);
    if (!hint.empty()) message += "; " + hint;
    judged->second = std::move(message);
    return judged->second;
}

void Checker::judgeNames(size_t index) {
    for (const NameSeen& name : namesByLine[index]) {
        const std::string& message = nameErrorOf(name.text);
        if (message.empty()) continue;
        add(index, name.offset, Severity::Error, message);
        ++nameErrorCount;
        if (firstNameError) {
            firstNameError = false;
            std::string why = whyNoNamePasses(dayRules);
            if (!why.empty()) {
                add(index, name.offset, Severity::Note,
                    "no name can pass on " + isoDate(date) + ": " + why +
                        "; a macro can stand in for a name (##:TOTAL CELL 1, then TOTAL())");
            }
        }
    }
}

// What the day allows of the type's rule group: the other of a pair, or
// some of the conditionals and loops.
std::string insteadOf(int32_t type, const uint8_t* allowed) {
    RuleGroup group = formOf(type).group;
    if (group == RuleGroup::Always) return "";
    std::string others;
    for (const Form& other : kForms) {
        if (other.group == group && allowed[other.type] != 0) {
            others += (others.empty() ? "" : ", ") + std::string(other.name);
        }
    }
    if (group != RuleGroup::Conditional) return "; the day allows " + others + " instead";
    return "; of the conditionals and loops the day allows " + others;
}

void Checker::walk(const Instruction& instruction, int depth) {
    Place place = placeOf(instruction);
    int32_t type = instruction.type;
    const Form& form = formOf(type);
    if (dayRules.allowed[type] == 0) {
        ++otherErrors;
        if (!form.isControl()) ++unfittableErrors;
        add(place.line, place.offset, Severity::Error,
            std::string("instructions of type ") + form.name + " are not allowed on " +
                isoDate(date) + insteadOf(type, dayRules.allowed));
    }
    if (depth > 0 && form.family == Family::End) {
        add(place.line, place.offset, Severity::Warning,
            std::string(form.name) +
                " in a body does nothing: the body's answer is ignored and the run goes on");
    }
    // The ELSE body or the second condition comes after the body.
    if (form.isControl()) {
        collectCondition(instruction, instruction.condition());
        for (const Instruction* body : instruction.bodies()) {
            if (body != nullptr) walk(*body, depth + 1);
        }
        if (form.hasSecondCondition()) {
            collectCondition(instruction, instruction.secondCondition());
        }
        return;
    }
    if (form.family == Family::Jump) jumps.push_back(&instruction);
    if (form.family == Family::Arithmetic || form.family == Family::Copy) {
        checkTarget(instruction, instruction.target());
    }
    if (type == kRead) checkTarget(instruction, instruction.transferred());
    // READ and WRITE keep what they move where the others keep their source.
    collectName(instruction, instruction.source());
    if (form.family == Family::Declaration) {
        const char* name = instruction.declaredName().text.text();
        if (name != nullptr) declared.insert(foldedName(name));
    } else {
        collectName(instruction, instruction.target());
    }
}

void Checker::collectCondition(const Instruction& instruction, const Operand& condition) {
    if (condition.count != 2) {
        collectName(instruction, condition);
        return;
    }
    for (ListNode* side = condition.head; side != nullptr; side = side->next) {
        collectName(instruction, *static_cast<const Operand*>(side));
    }
}

void Checker::checkTarget(const Instruction& instruction, const Operand& target) {
    if (target.kind != kLiteral) return;
    Place where = placeOf(instruction, target);
    const char* text = target.text.text();
    std::string shown = text != nullptr ? "the string \"" + std::string(text) + "\""
                                        : "the number " + std::to_string(target.value);
    const char* message = instruction.type == kNand   ? messages::kNandTarget
                          : instruction.type == kRead ? messages::kReadTarget
                                                      : messages::kArithmeticTarget;
    add(where.line, where.offset, Severity::Warning,
        "the target is " + shown + ", never a cell: the instruction fails with \"" + message +
            "\" when it runs");
}

// Where a name stands is found among the names read on its line.
void Checker::collectName(const Instruction& instruction, const Operand& operand) {
    if (operand.kind != kName && operand.kind != kNameIndirect) return;
    const char* text = operand.text.text();
    if (text == nullptr) return;
    std::string key = foldedName(text);
    if (!usedNames.insert(key).second) return;
    Place line = placeOf(instruction);
    Place place = line;
    for (const NameSeen& name : namesByLine[line.line]) {
        if (foldedName(name.text) == key) {
            place.offset = name.offset;
            break;
        }
    }
    uses.push_back({text, place});
}

void Checker::reportUndeclaredNames() {
    for (const auto& [name, place] : uses) {
        if (declared.count(foldedName(name)) != 0) continue;
        std::string hint = hintForName(name, macros);
        add(place.line, place.offset, Severity::Warning,
            "the name " + quotedText(name) + " is declared nowhere: it reads 0 and is no cell" +
                (hint.empty() ? "" : "; " + hint));
    }
}

void Checker::checkJump(const Instruction& jump) {
    const Operand& target = jump.target();
    if (target.kind != kLiteral || lineNumbers.count(target.value) != 0) return;
    Place where = placeOf(jump, target);
    std::string number = std::to_string(target.value);
    std::string effect = jump.type == kGoto
                             ? "so the run starts again from its first instruction (a "
                               "subroutine's from the subroutine's first)"
                             : "so the GOSUB does nothing";
    add(where.line, where.offset, Severity::Warning,
        std::string("no instruction outside a body has line ") + number + ", " + effect);
}

// A fit renames names and rewrites the conditionals and loops; it cannot
// give a day the jump or the division it lacks, nor mend a line that does
// not parse. Where that leaves a chance, the fitter itself is asked, so the
// note is made only where it would print a program. It loads on its own, so
// it is asked once the check's own program is gone.
void Checker::addNotes() {
    if (fitNote == FitNote::LeftOut) return;
    if (nameErrorCount + otherErrors == 0 || unfittableErrors != 0) return;
    if (!whyNoNamePasses(dayRules).empty()) return;
    FitSession session;
    if (!session.prepare(reading)) return;
    FitResult fit = session.fitTo(date);
    if (!fit.fitted || fit.loadsAsWritten) return;
    Diagnostic note =
        at(firstError.line, firstError.offset, Severity::Note,
           "glommerax-fit " + sourcePath + " --for " + isoDate(date) +
               " rewrites the program so that it loads on that day (" + changeCounts(fit) + ")");
    found.push_back({SIZE_MAX, 0, found.size(), note});
}

// The parse under no rules is a model of the interpreter's load; the load
// itself has the last word on whether the program loads.
void Checker::compareWithTheInterpreter() {
    bool foundAnError = std::any_of(found.begin(), found.end(), [](const Keyed& keyed) {
        return keyed.diagnostic.severity == Severity::Error;
    });
    // An error found already says that it does not load.
    if (foundAnError) return;
    interpreter.program.deleteAll();
    std::string copy = text;
    std::string messages;
    bool loads = false;
    {
        RulesInForce dayRulesInForce(dayRules);
        console::Capture capture(messages);
        loads = interpreter.parseProgramText(copy.data());
    }
    interpreter.program.deleteAll();
    if (loads) return;
    std::string shown = messages;
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    found.push_back({SIZE_MAX, 0, found.size(),
                     Diagnostic{sourcePath, 1, 1, Severity::Error,
                                "the interpreter does not load the program: " + shown}});
}

std::vector<Diagnostic> Checker::run() {
    startUp(date);
    dayRules = interpreter.rules;
    preprocessed = preprocess();
    parseLines();
    for (ListNode* node = reading.program.head; node != nullptr; node = node->next) {
        walk(*static_cast<const Instruction*>(node), 0);
    }
    for (const Instruction* jump : jumps) checkJump(*jump);
    reportUndeclaredNames();
    if (preprocessed) compareWithTheInterpreter();
    addNotes();
    std::stable_sort(found.begin(), found.end(), [](const Keyed& a, const Keyed& b) {
        if (a.line != b.line) return a.line < b.line;
        if (a.column != b.column) return a.column < b.column;
        return a.sequence < b.sequence;
    });
    std::vector<Diagnostic> diagnostics;
    for (const Keyed& keyed : found) diagnostics.push_back(keyed.diagnostic);
    return diagnostics;
}

}  // namespace

std::vector<Diagnostic> checkProgram(const char* sourcePath, const CalendarDate& date,
                                     FitNote fitNote) {
    if (strcasecmp(sourcePath, messages::kHelpArgument) == 0) {
        return {Diagnostic{sourcePath, 1, 1, Severity::Error,
                           "glommerax takes HELP, in any letter case, for its report and never "
                           "loads a file of that name: call it ./" +
                               std::string(sourcePath)}};
    }
    ProgramReading reading(sourcePath);
    reading.read();
    return checkReading(reading, date, fitNote);
}

std::vector<Diagnostic> checkReading(ProgramReading& reading, const CalendarDate& date,
                                     FitNote fitNote) {
    Checker checker(reading, date, fitNote);
    return checker.run();
}

bool hasErrors(const std::vector<Diagnostic>& diagnostics) {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::Error; });
}
