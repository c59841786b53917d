// The check's walk through a program's reading: everything it finds that
// does not depend on the day, and every place where a day's rules may find
// something. What a day makes of them is in day_report.cpp.
#include "check/checker.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "check/check_survey.h"
#include "check/hints.h"
#include "check/name_rules.h"
#include "core/console.h"
#include "day/day_rules.h"
#include "interp/instruction.h"
#include "lang/char_class.h"
#include "lang/instruction_type.h"
#include "lang/letter_case.h"
#include "lang/messages.h"
#include "prep/preprocessor.h"
#include "reading/program_reading.h"
#include "reading/source_column.h"
#include "state/interpreter.h"

namespace {

constexpr size_t kQuotedLength = 40;

std::string quotedText(const std::string& text) {
    if (text.size() <= kQuotedLength) return "\"" + text + "\"";
    return "\"" + text.substr(0, kQuotedLength) + "...\"";
}

// The preprocessor reads "##" wherever it stands, since it knows no
// comments: a "##" in a comment is a directive too.
constexpr char kDirectiveAnywhere[] =
    "\"##\" starts a directive anywhere in a line, in a \"//\" comment too, since the "
    "preprocessor knows no comments";

constexpr char kStopsHere[] =
    "glommerax stops at this line: it preprocesses no further and loads nothing; the check goes "
    "on as if the line were empty";

constexpr size_t kMostPassedOver = Preprocessor::kMostFailedLinesPassedOver;

std::string stopsToo() {
    return "the check stops at this line too, having read on past " +
           std::to_string(kMostPassedOver) + " lines that failed";
}

// Where a "##" stands after the start of a comment in the line as written.
size_t directiveInComment(std::string_view written) {
    size_t comment = written.find("//");
    return comment == std::string::npos ? comment : written.find("##", comment + 2);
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

// Where the line's instruction begins: after its blanks and its label, as
// the parser reads a label (which sets the line number, kept as it was).
size_t instructionStart(const char* text) {
    std::string line(text);
    int32_t lineNumber = interpreter.lineNumber;
    std::string ignored;
    {
        console::Capture capture(ignored);
        interpreter.cursor = line.data();
        interpreter.skipBlanks();
        interpreter.parseLineLabel();
        interpreter.skipBlanks();
    }
    interpreter.lineNumber = lineNumber;
    return static_cast<size_t>(interpreter.cursor - line.data());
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

void conditionSides(const Operand& condition, std::vector<const Operand*>& sides) {
    if (condition.count != 2) {
        sides.push_back(&condition);
        return;
    }
    for (ListNode* side = condition.head; side != nullptr; side = side->next) {
        sides.push_back(static_cast<const Operand*>(side));
    }
}

// The same cell, as far as the text tells: the same name, or the same
// number after CELL.
bool isSameCell(const Operand& a, const Operand& b) {
    if (a.kind != b.kind) return false;
    if (a.kind == kCell) return a.value == b.value;
    if (a.kind != kName || a.text.text() == nullptr || b.text.text() == nullptr) return false;
    return letter_case::upperCase(a.text.text()) == letter_case::upperCase(b.text.text());
}

// Whether the instruction changes no cell but by READ INTEGER, running
// nothing else: WRITE, and conditionals whose bodies do the same, are
// all it may hold besides. `readsTested` is set where a READ INTEGER reads
// into one of the cells tested.
bool changesOnlyByReadingIntegers(const Instruction& instruction,
                                  const std::vector<const Operand*>& tested, bool& readsTested) {
    const Form& form = formOf(instruction.type);
    if (instruction.type == kWrite) return true;
    if (instruction.type == kRead) {
        if (instruction.dataKind() == kCharData) return false;
        for (const Operand* cell : tested) {
            if (isSameCell(*cell, instruction.transferred())) readsTested = true;
        }
        return true;
    }
    if (form.family != Family::Guard && form.family != Family::Choice) return false;
    for (const Instruction* body : instruction.bodies()) {
        if (body != nullptr && !changesOnlyByReadingIntegers(*body, tested, readsTested)) {
            return false;
        }
    }
    return true;
}

}  // namespace

class CheckSurvey::Walk : public LineWalker {
public:
    explicit Walk(CheckSurvey& survey)
        : survey(survey),
          sourcePath(survey.sourcePath),
          reading(survey.reading),
          text(reading.source.text),
          macros(reading.source.macros),
          map(reading.map) {}

    void run();
    void lineBuilt(const ProgramReading::Line& line, const Instruction& built,
                   const ParseRecord& lineParse) override;

private:
    bool preprocess();
    void parseLines();
    void parseLine(const ProgramReading::Line& line);
    void walkLines();
    Place placeOf(const Instruction& instruction) const;
    Place placeOf(const Instruction& instruction, const Operand& operand) const;
    void reportStuckLine(const ProgramReading::Line& read, const std::string& line);
    void reportIgnoredText(const ProgramReading::Line& read, const char* text);
    void judgeNames(const ProgramReading::Line& line);
    void walk(const Instruction& instruction, int depth);
    void collectCondition(const Instruction& instruction, const Operand& condition);
    void collectName(const Instruction& instruction, const Operand& operand);
    struct Jump;
    void checkJump(const Jump& jump);
    void checkTarget(const Instruction& instruction, const Operand& target);
    void checkReadLoop(const Instruction& loop);
    void warnOfDirectivesInComments();
    void reportUndeclaredNames();

    void add(size_t line, size_t offset, Kind kind, uint32_t key);
    void addFixed(size_t line, size_t offset, Severity severity, const std::string& message);
    void addPreprocessing(size_t line, size_t column, Diagnostic diagnostic);

    CheckSurvey& survey;
    const std::string& sourcePath;
    ProgramReading& reading;
    const std::string& text;
    const MacroNames& macros;
    const SourceMap& map;
    // Where the parts of the instruction being walked stand: its line's
    // parse.
    const ParseRecord* places = nullptr;
    // What the walk of the instructions finds, which follows what the
    // lines' own problems are in the order of the findings; a type's key is
    // the type alone until the spellings are numbered.
    std::vector<Finding> walked;
    std::vector<Finding>* findingsInto = &survey.findings;
    // The number of every line, sorted once all are known: a long
    // program's numbers cost a word each.
    std::vector<int32_t> lineNumbers;
    std::unordered_set<std::string> declared;
    // The first use of each name, in the order the uses come.
    std::vector<std::pair<std::string, Place>> uses;
    std::unordered_set<std::string> usedNames;
    // A GOTO or GOSUB to a number, to be held against the numbers of every
    // line once all are known.
    struct Jump {
        int32_t type;
        int32_t target;
        Place place;
    };
    std::vector<Jump> jumps;
    // The line findings were added on last, as written and as made.
    size_t textsLine = SIZE_MAX;
    std::string writtenText;
    std::string madeText;
    bool textsAlike = true;
    size_t pieceStart = 0;
};

// A place outside the text's lines is the source's first line.
void CheckSurvey::Walk::add(size_t line, size_t offset, Kind kind, uint32_t key) {
    Finding finding{static_cast<uint32_t>(line), 1, key, kind, false};
    if (line < map.lineCount()) {
        // Findings come line by line: a line's texts are looked up once.
        if (line != textsLine) {
            textsLine = line;
            ProgramReading::Line read = reading.line(line);
            std::string_view written = map.textView(line);
            std::string_view made = std::string_view(text).substr(read.start, read.length);
            textsAlike = written == made;
            pieceStart = map.pieceStartOf(line);
            if (!textsAlike) {
                writtenText = written;
                madeText = made;
            }
        }
        bool changed = false;
        size_t inPiece =
            textsAlike
                ? offset
                : static_cast<size_t>(sourceColumn(writtenText, madeText, offset, changed) - 1);
        finding.column = static_cast<uint32_t>(columnAt(pieceStart + inPiece));
        finding.changed = changed;
    }
    findingsInto->push_back(finding);
}

void CheckSurvey::Walk::addFixed(size_t line, size_t offset, Severity severity,
                                 const std::string& message) {
    add(line, offset, Kind::Fixed, static_cast<uint32_t>(survey.fixed.size()));
    survey.fixed.push_back({severity, message});
}

void CheckSurvey::Walk::addPreprocessing(size_t line, size_t column, Diagnostic diagnostic) {
    survey.preprocessing.push_back(
        {{line, column, survey.preprocessing.size()}, std::move(diagnostic)});
}

bool CheckSurvey::Walk::preprocess() {
    if (!reading.source.folderMade) {
        ++survey.unfittableErrors;
        addPreprocessing(0, 0,
                         Diagnostic{sourcePath, 1, 1, Severity::Error,
                                    "cannot make a temporary file to preprocess into"});
        return false;
    }
    // The interpreter stops at the first line that fails; the reading went
    // on past each, when one failed.
    bool stopTold = map.interpretersPart == std::string::npos;
    size_t failures = 0;
    for (const PreprocessMessage& message : map.messages) {
        std::string body = withoutPrefix(message.text, messages::kPreprocessorError);
        bool dropsACall = isMessageOf(message.text, messages::kMissingArgument);
        const std::string& written = message.where.text;
        size_t directive = written.find("##");
        if (!dropsACall && directive != std::string::npos &&
            directive == directiveInComment(written)) {
            body += (body.back() == '.' ? " " : ": ") + std::string(kDirectiveAnywhere) +
                    ", and stops at one it cannot read: write the comment without \"##\"";
        }
        size_t column = message.where.pieceStart + (directive == std::string::npos ? 0 : directive);
        Diagnostic diagnostic{message.where.file, message.where.line, columnAt(column),
                              dropsACall ? Severity::Warning : Severity::Error,
                              dropsACall ? body + ": the call is dropped" : body};
        showLine(diagnostic, message.excerpt);
        if (!dropsACall) ++survey.unfittableErrors;
        addPreprocessing(message.outputLine, static_cast<size_t>(diagnostic.column), diagnostic);
        if (dropsACall) continue;
        ++failures;
        diagnostic.severity = Severity::Note;
        if (!stopTold) {
            stopTold = true;
            diagnostic.message = kStopsHere;
        } else if (failures > map.linesPassedOver && map.linesPassedOver == kMostPassedOver) {
            diagnostic.message = stopsToo();
        } else {
            continue;
        }
        addPreprocessing(message.outputLine, static_cast<size_t>(diagnostic.column), diagnostic);
    }
    warnOfDirectivesInComments();
    return reading.source.preprocessed;
}

// A directive the preprocessor can read acts in a comment as anywhere.
// Where one it cannot read failed, its error says so already.
void CheckSurvey::Walk::warnOfDirectivesInComments() {
    std::unordered_set<size_t> failed;
    for (const PreprocessMessage& message : map.messages) failed.insert(message.outputLine);
    for (size_t line : map.linesWithText()) {
        size_t directive = directiveInComment(map.textView(line));
        if (directive == std::string::npos || failed.count(line) != 0) continue;
        SourceLine written = map.line(line);
        int column = columnAt(written.pieceStart + directive);
        Diagnostic diagnostic{written.file, written.line, column, Severity::Warning,
                              "\"" + written.text.substr(directive, 3) +
                                  "\" in a comment still acts: " + kDirectiveAnywhere};
        showLine(diagnostic, map.excerptOf(line));
        addPreprocessing(line, static_cast<size_t>(column), diagnostic);
    }
}

// An empty line holds nothing to report.
void CheckSurvey::Walk::parseLines() {
    // A finding for each name read, and about one for each instruction.
    survey.findings.reserve(reading.names.size() + 2 * reading.writtenLines.size());
    lineNumbers.reserve(reading.writtenLines.size());
    for (const ProgramReading::Line& line : reading.writtenLines) parseLine(line);
}

// The line was parsed as the loader parses it, but under no rules: the parse
// then goes as far as the grammar lets it, and the rules are held against
// what it read afterwards.
void CheckSurvey::Walk::parseLine(const ProgramReading::Line& line) {
    if (!line.parsed) {
        lineNumbers.push_back(line.lineNumber);
        reportStuckLine(line, reading.seenText(line));
    } else if (line.builds) {
        lineNumbers.push_back(line.builtLine);
        // What the parser saw, up to the comment cut off in the reading's text.
        reportIgnoredText(line, reading.parsedText() + line.start);
    }
    judgeNames(line);
}

// Each instruction built is walked in its line's parse: the reading's own,
// or, where the lines were parsed already, the line parsed again.
void CheckSurvey::Walk::lineBuilt(const ProgramReading::Line&, const Instruction& built,
                                  const ParseRecord& lineParse) {
    places = &lineParse;
    findingsInto = &walked;
    walk(built, 0);
    findingsInto = &survey.findings;
    places = nullptr;
}

void CheckSurvey::Walk::walkLines() {
    LineParse parse(reading);
    for (const ProgramReading::Line& line : reading.writtenLines) {
        if (line.builds) lineBuilt(line, *parse.read(line), parse.places());
    }
}

Place CheckSurvey::Walk::placeOf(const Instruction& instruction) const {
    size_t start = places->keywordStart(&instruction);
    size_t line = reading.lineOf(start);
    return Place{line, start - reading.line(line).start};
}

// Where an operand begins, or else where its instruction does.
Place CheckSurvey::Walk::placeOf(const Instruction& instruction, const Operand& operand) const {
    size_t start = 0;
    if (!places->operandStart(&operand, start)) return placeOf(instruction);
    size_t line = reading.lineOf(start);
    return Place{line, start - reading.line(line).start};
}

void CheckSurvey::Walk::reportStuckLine(const ProgramReading::Line& read, const std::string& line) {
    ++survey.fixedErrors;
    ++survey.unfittableErrors;
    size_t index = read.index;
    const std::string& messages = reading.messagesOf(read);
    const char* text = line.c_str();
    size_t stop = read.furthest;
    while (char_class::isBlank(text[stop])) ++stop;
    if (!messages.empty()) {
        addFixed(index, stop, Severity::Error, withoutPrefix(messages, messages::kLoadError));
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
    std::string raw = map.lineCount() > index ? map.line(index).text : line;
    std::string hint = hintAt(text, text + stop, raw, macros);
    addFixed(index, stop, Severity::Error, hint.empty() ? message : message + ": " + hint);
}

// Whatever follows a complete instruction on its line is dropped unread.
// The byte that ended a name was taken with it, and is dropped as well.
void CheckSurvey::Walk::reportIgnoredText(const ProgramReading::Line& read, const char* text) {
    size_t index = read.index;
    size_t rest = read.end;
    if (read.lastTokenWasName && read.lastTokenEnd + 1 == rest &&
        !char_class::isBlank(text[rest - 1])) {
        rest -= 1;
    }
    while (char_class::isBlank(text[rest])) ++rest;
    if (text[rest] == '\0') return;
    std::string line(text);
    std::string ignored = line.substr(rest);
    while (!ignored.empty() && char_class::isBlank(ignored.back())) ignored.pop_back();
    std::string hint = hintAt(text, text + rest, line, macros, true);
    addFixed(index, rest, Severity::Warning,
             "the text " + quotedText(ignored) + " after the instruction is ignored" +
                 (hint.empty() ? "" : ": " + hint));
}

// Whether a name breaks the day's rules is the day's to say. Each place a
// name was read at counts once: a failed alternative may have read it
// before the final parse did.
void CheckSurvey::Walk::judgeNames(const ProgramReading::Line& line) {
    size_t first = line.firstName;
    size_t end = reading.nameReportsEnd(line);
    for (size_t report = first; report < end; ++report) {
        uint32_t start = reading.names[report].start;
        bool seen = false;
        for (size_t earlier = first; earlier < report && !seen; ++earlier) {
            seen = reading.names[earlier].start == start;
        }
        if (!seen) add(line.index, start - line.start, Kind::Name, reading.spellingOfName[report]);
    }
}

void CheckSurvey::Walk::walk(const Instruction& instruction, int depth) {
    Place place = placeOf(instruction);
    int32_t type = instruction.type;
    const Form& form = formOf(type);
    add(place.line, place.offset, Kind::Type, static_cast<uint32_t>(type));
    if (depth > 0 && form.family == Family::End) {
        addFixed(place.line, place.offset, Severity::Warning,
                 std::string(form.name) +
                     " in a body does nothing: the body's answer is ignored and the run goes on");
    }
    if (form.family == Family::TestFirst || form.family == Family::BodyFirst) {
        checkReadLoop(instruction);
    }
    // The ELSE body or the second condition comes after the body.
    if (form.isControl()) {
        collectCondition(instruction, instruction.condition());
        for (const Instruction* body : instruction.bodies()) {
            if (body != nullptr) walk(*body, depth + 1);
        }
        if (form.hasSecondCondition()) collectCondition(instruction, instruction.secondCondition());
        return;
    }
    if (form.family == Family::Jump && instruction.target().kind == kLiteral) {
        jumps.push_back(
            {type, instruction.target().value, placeOf(instruction, instruction.target())});
    }
    if (form.family == Family::Arithmetic || form.family == Family::Copy) {
        checkTarget(instruction, instruction.target());
    }
    if (type == kRead) checkTarget(instruction, instruction.transferred());
    // READ and WRITE keep what they move where the others keep their source.
    collectName(instruction, instruction.source());
    if (form.family == Family::Declaration) {
        const char* name = instruction.declaredName().text.text();
        if (name != nullptr) declared.insert(letter_case::upperCase(name));
    } else {
        collectName(instruction, instruction.target());
    }
}

void CheckSurvey::Walk::collectCondition(const Instruction& instruction, const Operand& condition) {
    std::vector<const Operand*> sides;
    conditionSides(condition, sides);
    for (const Operand* side : sides) collectName(instruction, *side);
}

void CheckSurvey::Walk::checkTarget(const Instruction& instruction, const Operand& target) {
    if (target.kind != kLiteral) return;
    Place where = placeOf(instruction, target);
    const char* text = target.text.text();
    std::string shown = text != nullptr ? "the string \"" + std::string(text) + "\""
                                        : "the number " + std::to_string(target.value);
    const char* message = instruction.type == kNand   ? messages::kNandTarget
                          : instruction.type == kRead ? messages::kReadTarget
                                                      : messages::kArithmeticTarget;
    addFixed(where.line, where.offset, Severity::Warning,
             "the target is " + shown + ", never a cell: the instruction fails with \"" + message +
                 "\" when it runs");
}

// Where a name stands is found among the names read on its line.
void CheckSurvey::Walk::collectName(const Instruction& instruction, const Operand& operand) {
    if (operand.kind != kName && operand.kind != kNameIndirect) return;
    const char* text = operand.text.text();
    if (text == nullptr) return;
    std::string key = letter_case::upperCase(text);
    if (!usedNames.insert(key).second) return;
    Place place = placeOf(instruction);
    ProgramReading::Line read = reading.line(place.line);
    for (size_t report = read.firstName; report < reading.nameReportsEnd(place.line); ++report) {
        const Span& span = reading.names[report];
        std::string spelled(reading.parsedText() + span.start, span.end - span.start);
        if (letter_case::upperCase(spelled) == key) {
            place.offset = span.start - read.start;
            break;
        }
    }
    uses.push_back({text, place});
}

// READ INTEGER at the end of input leaves its cell as it was. A loop whose
// body changes no cell but by READ INTEGER, and reads into a cell that its
// conditions test, ends only on a value read: at the end of input the
// conditions no longer change, and it never ends.
void CheckSurvey::Walk::checkReadLoop(const Instruction& loop) {
    std::vector<const Operand*> tested;
    conditionSides(loop.condition(), tested);
    if (formOf(loop.type).hasSecondCondition()) conditionSides(loop.secondCondition(), tested);
    const Instruction* body = loop.body();
    bool readsTested = false;
    if (body == nullptr || !changesOnlyByReadingIntegers(*body, tested, readsTested) ||
        !readsTested) {
        return;
    }
    Place where = placeOf(loop);
    addFixed(where.line, where.offset, Severity::Warning,
             "the loop ends only on a value that READ INTEGER reads, and at the end of input "
             "READ INTEGER leaves the cell as it was: the loop then never ends");
}

void CheckSurvey::Walk::reportUndeclaredNames() {
    for (const auto& [name, place] : uses) {
        if (declared.count(letter_case::upperCase(name)) != 0) continue;
        std::string hint = hintForName(name, macros);
        addFixed(place.line, place.offset, Severity::Warning,
                 "the name " + quotedText(name) +
                     " is declared nowhere: it reads 0 and is no cell" +
                     (hint.empty() ? "" : "; " + hint));
    }
}

void CheckSurvey::Walk::checkJump(const Jump& jump) {
    if (std::binary_search(lineNumbers.begin(), lineNumbers.end(), jump.target)) return;
    const Place& where = jump.place;
    std::string number = std::to_string(jump.target);
    std::string effect = jump.type == kGoto
                             ? "so the run starts again from its first instruction (a "
                               "subroutine's from the subroutine's first)"
                             : "so the GOSUB does nothing";
    addFixed(where.line, where.offset, Severity::Warning,
             std::string("no instruction outside a body has line ") + number + ", " + effect);
}

// The instructions are walked as the reading parses its lines, or else in
// the lines parsed again; their findings follow the lines' own.
void CheckSurvey::Walk::run() {
    if (reading.linesParsed()) {
        walkLines();
    } else {
        reading.parseLines(this);
    }
    survey.preprocessed = preprocess();
    parseLines();
    // The spellings are numbered once every line is read: a type's key
    // follows them.
    for (Finding& finding : walked) {
        if (finding.kind == Kind::Type)
            finding.key += static_cast<uint32_t>(reading.spellings.size());
        survey.findings.push_back(finding);
    }
    walked = {};
    std::sort(lineNumbers.begin(), lineNumbers.end());
    for (const Jump& jump : jumps) checkJump(jump);
    reportUndeclaredNames();
    survey.foldFilesThatAreNoPrograms();
    survey.foldLaterUses();
}

// A reading whose lines are not parsed yet is parsed here, and walked as it
// is parsed.
CheckSurvey::CheckSurvey(ProgramReading& read) : reading(read), sourcePath(read.sourcePath) {
    Walk(*this).run();
    nameHints.resize(reading.spellings.size());
    nameHinted.resize(reading.spellings.size());
}

// The messages of what a day finds.

std::string CheckSurvey::madeNote(uint32_t line) const {
    const std::string& text = reading.source.text;
    size_t start = reading.line(line).start;
    std::string made = text.substr(start, text.find_first_of("\r\n", start) - start);
    return " (the line reads " + quotedText(made) + " once preprocessed)";
}

std::string CheckSurvey::nameError(uint32_t spelling, const DayRules& rules,
                                   const CalendarDate& date) {
    std::string name(reading.spellings[spelling]);
    std::vector<std::string> broken = rulesBrokenBy(rules, name);
    std::string message =
        "the name " + quotedText(name) + " breaks the rules of " + isoDate(date) + ": ";
    for (size_t i = 0; i < broken.size(); ++i) message += (i == 0 ? "" : "; ") + broken[i];
    if (!nameHinted[spelling]) {
        nameHinted[spelling] = true;
        nameHints[spelling] = hintForName(name, reading.source.macros);
    }
    if (!nameHints[spelling].empty()) message += "; " + nameHints[spelling];
    return message;
}

std::string CheckSurvey::typeError(uint32_t type, const DayRules& rules,
                                   const CalendarDate& date) const {
    return std::string("instructions of type ") + instructionTypeName(static_cast<int32_t>(type)) +
           " are not allowed on " + isoDate(date) +
           insteadOf(static_cast<int32_t>(type), rules.allowed);
}

// A fit rewrites the conditionals and loops; it cannot give a day the jump
// or the division it lacks.
bool CheckSurvey::fitCanMend(uint32_t type) {
    return formOf(static_cast<int32_t>(type)).isControl();
}

std::vector<Diagnostic> checkProgram(const char* sourcePath, const CalendarDate& date,
                                     FitNote fitNote) {
    if (strcasecmp(sourcePath, messages::kHelpArgument) == 0) {
        return {Diagnostic{sourcePath, 1, 1, Severity::Error,
                           "glommerax takes HELP, in any letter case, for its report and never "
                           "loads a file of that name: call it ./" +
                               std::string(sourcePath)}};
    }
    ProgramReading reading(sourcePath);
    reading.preprocess();
    return checkReading(reading, date, fitNote);
}

std::vector<Diagnostic> checkReading(ProgramReading& reading, const CalendarDate& date,
                                     FitNote fitNote, Uses uses) {
    return CheckSurvey(reading).report(date, fitNote, uses);
}

bool hasErrors(const std::vector<Diagnostic>& diagnostics) {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::Error; });
}
