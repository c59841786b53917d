// Fitting: the source is preprocessed once and parsed with every rule off,
// which gives the program as any day that takes it would read it (a day's
// rules only ever make a line fail, never read it otherwise). For a day, the
// names it rejects get new spellings and the forms it forbids are written in
// allowed ones; the result is then loaded under the day's rules and must
// read back instruction for instruction as the source does.
#include "fit/fitter.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "core/console.h"
#include "day/day_rules.h"
#include "day/name_space.h"
#include "driver/process.h"
#include "fit/behaviour.h"
#include "fit/fitted_lines.h"
#include "fit/name_maker.h"
#include "interp/instruction.h"
#include "interp/instruction_walk.h"
#include "lang/messages.h"
#include "lang/parsed_line.h"
#include "prep/preprocessor.h"
#include "reading/private_text.h"
#include "reading/program_reading.h"
#include "reading/written_place.h"
#include "state/interpreter.h"

namespace {

constexpr int kDaysAhead = 365;
constexpr int kNearestDaysShown = 3;
constexpr const char* kEntryMessage = messages::kUnableToReadFile;
constexpr uint32_t kNotSpelledYet = UINT32_MAX;

// The fitted text is loaded as glommerax loads it: preprocessed again. It
// passes through unchanged when it holds no directive and no line that the
// preprocessor would cut into pieces.
size_t lineChangedByPreprocessing(const std::string& fitted) {
    for (size_t lineStart = 0; lineStart < fitted.size();) {
        const void* feed = std::memchr(fitted.data() + lineStart, '\n', fitted.size() - lineStart);
        size_t next = feed != nullptr
                          ? static_cast<size_t>(static_cast<const char*>(feed) - fitted.data()) + 1
                          : fitted.size();
        if (next - lineStart > Preprocessor::kLongestPiece) return lineStart + 1;
        lineStart = next;
    }
    size_t directive = fitted.find("##");
    return directive == std::string::npos ? 0 : directive + 1;
}

std::string commentSafe(const std::string& path) {
    std::string safe;
    for (char byte : path) {
        bool plain = static_cast<unsigned char>(byte) >= 0x20 && byte != '#' && byte != 0x7F;
        safe.push_back(plain ? byte : '?');
    }
    return safe;
}

}  // namespace

// The last line of a fitted program.
std::string FitSession::fittedComment(const std::string& day) const {
    return "// fitted from " + commentSafe(sourcePath) + " for " + day +
           "; macros, includes and conditions were expanded with the environment of the fit\n";
}

namespace {

// What a message holds, shown between quotes on one line.
std::string quoted(const std::string& text) {
    static const char kDigits[] = "0123456789abcdef";
    std::string shown = "\"";
    for (char byte : text) {
        auto code = static_cast<unsigned char>(byte);
        if (byte == '"' || byte == '\\') {
            shown += '\\';
            shown += byte;
        } else if (byte == '\n') {
            shown += "\\n";
        } else if (code < 0x20 || code == 0x7F) {
            shown += "\\x";
            shown += kDigits[code >> 4];
            shown += kDigits[code & 15];
        } else {
            shown += byte;
        }
    }
    return shown + "\"";
}

}  // namespace

// A fitted program is the text the preprocessing wrote, which prints
// nothing when it is preprocessed again: what the source's preprocessing
// printed, it would not print. The source itself, where it loads as
// written, prints it still.
bool FitSession::refusePreprocessingOutput(FitResult& result) const {
    if (reading->source.messages.empty()) return false;
    result.refusal = "the preprocessing of " + sourcePath + " prints " +
                     quoted(reading->source.messages) + " and a fitted program cannot";
    return true;
}

namespace {

// The parser reports names nearly in the order of the text: only a failed
// alternative goes back, and not far. Insertion costs little on such an
// order, where a general sort costs the logarithm on every report.
void sortByStart(std::vector<Span>& spans) {
    for (size_t at = 1; at < spans.size(); ++at) {
        Span moving = spans[at];
        size_t to = at;
        for (; to > 0 && spans[to - 1].start > moving.start; --to) spans[to] = spans[to - 1];
        spans[to] = moving;
    }
}

}  // namespace

bool FitSession::prepare(const char* path) {
    ownReading = std::make_unique<ProgramReading>(path);
    // A program that loads as written is printed as it was read.
    ownReading->source.keepSource = true;
    ownReading->read();
    return prepare(*ownReading);
}

bool FitSession::prepare(const ProgramReading& read) {
    reading = &read;
    sourcePath = read.sourcePath;
    if (!read.source.loads()) {
        std::string messages =
            read.source.folderMade ? read.source.messages : "unable to make a temporary folder";
        failure = messages + kEntryMessage + sourcePath;
        return false;
    }
    if (!read.allLinesParse) {
        failure = read.source.messages + read.loadMessages + kEntryMessage + sourcePath;
        return false;
    }
    collectNames();
    findExclusiveTypes();
    return true;
}

// The first GOTO, GOSUB, DIV and MOD of the program, bodies included: GOTO
// and GOSUB, DIV and MOD do different things, and neither stands in for
// the other, so the first of each refuses the fit on a day that forbids it.
// Only the first line that builds each is parsed again, for its place.
void FitSession::findExclusiveTypes() {
    uint32_t exclusive = 0;
    for (const Form& form : kForms) {
        if (form.group == RuleGroup::Jumps || form.group == RuleGroup::Division) {
            exclusive |= 1u << form.type;
        }
    }
    uint32_t seen = 0;
    LineParse parse(*reading);
    for (const ProgramReading::Line& line : reading->writtenLines) {
        if ((reading->typesBuilt(line) & exclusive & ~seen) == 0) continue;
        forEachInstruction(*parse.read(line), [&](const Instruction& each) {
            uint32_t type = 1u << each.type;
            if ((type & exclusive & ~seen) == 0) return;
            seen |= type;
            exclusives.push_back({each.type, parse.places().keywordStart(&each)});
        });
        if (seen == exclusive) return;
    }
}

// Only the runs that the final parse holds as names count; a failed
// alternative may have read others, or the same run twice. Each spelling
// is numbered once, in the order of its first place, so that fitting to a
// day looks at every spelling once however often the program spells it.
void FitSession::collectNames() {
    std::unordered_map<std::string_view, uint32_t> held;
    for (size_t id = 0; id < reading->spellings.size(); ++id) {
        if (reading->spellingHeld[id]) held.emplace(reading->spellings[id], kNotSpelledYet);
    }
    std::string_view all(text());
    std::vector<Span> spans = reading->names;
    sortByStart(spans);
    nameSpans.reserve(spans.size());
    spellingOfSpan.reserve(spans.size());
    for (const Span& span : spans) {
        // The same run read twice, or a run inside another that a failed
        // alternative read from a digit on: the first stands.
        if (!nameSpans.empty() && span.start < nameSpans.back().end) continue;
        std::string_view spelling = all.substr(span.start, span.end - span.start);
        auto found = held.find(spelling);
        if (found == held.end()) continue;
        if (found->second == kNotSpelledYet) {
            found->second = static_cast<uint32_t>(spellings.size());
            spellings.push_back({spelling, span.start});
        }
        nameSpans.push_back(span);
        spellingOfSpan.push_back(found->second);
    }
    // The spellings of one name, without regard to letter case, in the
    // order of the first.
    std::unordered_map<std::string, uint32_t> groupOfName;
    for (const Spelling& spelling : spellings) {
        std::string folded = foldedName(std::string(spelling.text));
        auto [group, isNew] = groupOfName.try_emplace(folded, static_cast<uint32_t>(groups.size()));
        if (isNew) groups.push_back({folded, {}, spelling.firstPlace});
        groups[group->second].spellings.push_back(static_cast<uint32_t>(groupOfSpelling.size()));
        groupOfSpelling.push_back(group->second);
        taken.insert(std::move(folded));
    }
}

bool FitSession::refuseExclusiveType(const std::string& day, FitResult& result) const {
    for (const Exclusive& first : exclusives) {
        if (interpreter.rules.allows(first.type)) continue;
        refuseAt(first.place,
                 std::string(instructionTypeName(first.type)) + " is not allowed on " + day +
                     ", and nothing else does what it does",
                 result);
        return true;
    }
    return false;
}

std::string FitSession::placed(size_t offset, const std::string& reason) const {
    return placedMessage(writtenPlaceOf(*reading, offset), reason);
}

void FitSession::refuseAt(size_t offset, const std::string& reason, FitResult& result) const {
    result.refusal = placed(offset, reason);
    result.refusalIsPlaced = true;
}

// The whole line as the source spells it, without its line feed.
std::string_view FitSession::lineText(int line) const {
    ProgramReading::Line read = reading->line(static_cast<size_t>(line - 1));
    return std::string_view(text()).substr(read.start, read.length);
}

size_t FitSession::lineStart(int line) const {
    return reading->line(static_cast<size_t>(line - 1)).start;
}

std::string FitSession::oldSpelling(const char* name) const {
    std::string folded = foldedName(name != nullptr ? name : "");
    auto renamed = newNames.find(folded);
    return renamed == newNames.end() ? folded : foldedName(renamed->second);
}

// Every spelling of a name becomes one: a spelling of it that the day takes,
// or else a new name. A name whose spellings all pass stays as it is.
bool FitSession::chooseNames(const std::string& day, FitResult& result) {
    newNames.clear();
    NameMaker maker(interpreter.rules);
    // The names made for the day are taken only while it is fitted.
    std::vector<std::string> made;
    bool chosen = true;
    for (const NameGroup& group : groups) {
        const std::string_view* passing = nullptr;
        bool allPass = true;
        for (uint32_t id : group.spellings) {
            if (interpreter.rules.passes(std::string(spellings[id].text).c_str())) {
                if (passing == nullptr) passing = &spellings[id].text;
            } else {
                allPass = false;
            }
        }
        if (allPass) continue;
        // Another spelling of the same name is no clash: DEPTH for depth.
        std::string first(spellings[group.spellings[0]].text);
        taken.erase(group.folded);
        std::string name = passing != nullptr ? std::string(*passing) : maker.make(first, taken);
        taken.insert(group.folded);
        if (name.empty()) {
            std::string why = whyNoNamePasses(interpreter.rules);
            refuseAt(group.firstPlace,
                     "the name \"" + first + "\" breaks the rules of " + day +
                         (why.empty() ? ", and no other name free in the program meets them"
                                      : ", and no name can meet them: " + why),
                     result);
            chosen = false;
            break;
        }
        if (taken.insert(foldedName(name)).second) made.push_back(foldedName(name));
        newNames[group.folded] = name;
        ++result.renamedNames;
    }
    for (const std::string& name : made) taken.erase(name);
    return chosen;
}

// Where each name stands with its new spelling.
void FitSession::placeRenamings() {
    renamings.clear();
    if (newNames.empty()) return;
    // The new name of each spelling, or null where it stays.
    std::vector<const std::string*> newNameOf;
    newNameOf.reserve(spellings.size());
    for (size_t id = 0; id < spellings.size(); ++id) {
        auto renamed = newNames.find(groups[groupOfSpelling[id]].folded);
        bool same = renamed == newNames.end() || renamed->second == spellings[id].text;
        newNameOf.push_back(same ? nullptr : &renamed->second);
    }
    // Room for every place at once: a long program renames a name in
    // millions of them, and a list grown by doubling holds the old and the
    // new block together.
    renamings.reserve(nameSpans.size());
    for (size_t at = 0; at < nameSpans.size(); ++at) {
        const std::string* name = newNameOf[spellingOfSpan[at]];
        if (name != nullptr) renamings.push_back({nameSpans[at], *name});
    }
}

bool FitSession::chooseWay(const Instruction& instruction, Span span,
                           const std::vector<std::string>& ways, size_t lineStart, size_t lineEnd,
                           std::string& chosen) {
    std::string before = text().substr(lineStart, span.start - lineStart);
    std::string after = text().substr(span.end, lineEnd - span.end);
    std::string expected =
        behaviourOf(instruction, [this](const char* name) { return oldSpelling(name); });
    for (const std::string& way : ways) {
        std::string line = before + way + after;
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        buffer[parsedLength(buffer.data())] = '\0';
        interpreter.cursor = buffer.data();
        interpreter.skipBlanks();
        interpreter.lineNumber = instruction.line;
        interpreter.parseDepth = 0;
        NodeList scratch;
        std::string ignored;
        Instruction* read = nullptr;
        {
            console::Capture capture(ignored);
            read = interpreter.parseInstruction(&scratch);
        }
        bool same = read != nullptr && behaviourOf(*read, [](const char* name) {
                                           return foldedName(name);
                                       }) == expected;
        scratch.deleteAll();
        if (same) {
            chosen = way;
            return true;
        }
    }
    return false;
}

// The instruction that could not be put into an allowed form is the one
// the rewriter names, or else the first of a type the day forbids: the
// refusal stands at its keyword.
std::string FitSession::formRefusal(const Instruction& instruction, const Instruction* unfitted,
                                    const ParseRecord& places, const std::string& day) const {
    if (unfitted == nullptr) {
        forEachInstruction(instruction, [&unfitted](const Instruction& each) {
            if (unfitted == nullptr && !interpreter.rules.allows(each.type)) unfitted = &each;
        });
    }
    const Instruction& named = unfitted != nullptr ? *unfitted : instruction;
    return placed(places.keywordStart(&named),
                  std::string(instructionTypeName(named.type)) + " is not allowed on " + day +
                      ", and no form allowed then does exactly what it does");
}

// Each line is written the best way; with `checkEachLine`, each changed
// line is read back at once, and the first that does not read as it must
// is refused.
bool FitSession::writeFitted(const std::string& day, bool checkEachLine, std::string& fitted,
                             FitResult& result) {
    DayRules rules = interpreter.rules;
    Rewriter rewriter(text(), reading->parsedText(), renamings, rules.allowed);
    uint32_t allowedTypes = rules.allowedTypes();
    size_t copied = 0;
    // Instructions come in the order of the text, and so do the renamings:
    // the first renaming not before an instruction is found by going on.
    size_t nextRenaming = 0;
    auto renamedWithin = [this, &nextRenaming](const Span& span) {
        while (nextRenaming < renamings.size() && renamings[nextRenaming].span.start < span.start) {
            ++nextRenaming;
        }
        return nextRenaming < renamings.size() && renamings[nextRenaming].span.start < span.end;
    };
    // Room for a text that grows a little in every line.
    fitted.reserve(text().size() + text().size() / 4 + 256);
    FittedLines fittedLines;
    LineParse parse(*reading);
    for (const ProgramReading::Line& read : reading->writtenLines) {
        if (!read.builds) continue;
        Span span = reading->builtSpan(read);
        bool rewrite = (reading->typesBuilt(read) & ~allowedTypes) != 0;
        if (!rewrite && !renamedWithin(span)) continue;
        int line = static_cast<int>(read.index) + 1;
        std::string_view sourceLine = lineText(line);
        if (const FittedLines::Fitted* seen = fittedLines.find(sourceLine)) {
            fitted.append(text(), copied, span.start - copied);
            // Room first: the copy is read from the same buffer.
            if (fitted.capacity() < fitted.size() + seen->length) {
                fitted.reserve(2 * (fitted.size() + seen->length));
            }
            fitted.append(fitted.data() + seen->start, seen->length);
            result.rewrittenForms += seen->forms;
            copied = span.end;
            continue;
        }
        const Instruction& instruction = *parse.read(read);
        int forms = 0;
        std::vector<std::string> ways;
        {
            RulesInForce noRules(DayRules::none());
            ways = rewriter.write(instruction, parse.places(), forms);
        }
        std::string chosen;
        bool found = false;
        if (!ways.empty() && (!rewrite || !checkEachLine)) {
            chosen = ways[0];
            found = true;
        } else if (!ways.empty()) {
            size_t start = lineStart(line);
            found = chooseWay(instruction, span, ways, start, start + sourceLine.size(), chosen);
        }
        if (!found) {
            result.refusal = formRefusal(instruction, rewriter.unfitted, parse.places(), day);
            result.refusalIsPlaced = true;
            return false;
        }
        result.rewrittenForms += forms;
        fitted.append(text(), copied, span.start - copied);
        // What stands before the instruction on its line is copied as it is.
        size_t fittedLineStart = fitted.size() - (span.start - lineStart(line));
        changed.push_back({read.index, fittedLineStart});
        fitted += chosen;
        fittedLines.remember(sourceLine, std::string_view(fitted).substr(fittedLineStart),
                             {fitted.size() - chosen.size(), chosen.size(), forms});
        copied = span.end;
    }
    fitted.append(text(), copied, std::string::npos);
    return true;
}

// Loads the fitted text under the day's rules and compares it, instruction
// by instruction, with the source as renamed.
bool FitSession::checkFitted(const std::string& fitted, const std::string& day, FitResult& result) {
    size_t cut = lineChangedByPreprocessing(fitted);
    if (cut != 0) {
        // Every fitted line stands where its source line stood; the last,
        // the fit's own comment, is put at the end of the source.
        auto line = std::count(fitted.begin(), fitted.begin() + static_cast<long>(cut), '\n');
        size_t place = static_cast<size_t>(line) < reading->lineCount()
                           ? lineStart(static_cast<int>(line) + 1)
                           : text().size();
        refuseAt(place, "the fitted line would not pass the preprocessor unchanged", result);
        return false;
    }
    // A line the fit left as it was reads as it did: its names pass and its
    // types are allowed, and a day's rules never read a line another way.
    // Each changed line is read on its own, with the line number its
    // instruction had, and let go at once, so that the fitted program is
    // never held whole beside the source.
    LineParse parse(*reading);
    for (const ChangedLine& each : changed) {
        size_t end = fitted.find('\n', each.start);
        std::string line(fitted, each.start, end == std::string::npos ? end : end - each.start);
        const ProgramReading::Line source = reading->line(each.line);
        const Instruction& original = *parse.read(source);
        if (!readsBack(original, source, std::move(line))) {
            refuseAt(parse.places().keywordStart(&original),
                     "the fitted line would not read as the source does on " + day, result);
            return false;
        }
    }
    return true;
}

// The line is read on its own, as the loader reads it, with the line number
// its instruction had, and let go at once. What the parser sees of a line
// ends at its first carriage return.
bool FitSession::readsBack(const Instruction& original, const ProgramReading::Line& source,
                           std::string line, ReadBack* seen) const {
    size_t carriageReturn = line.find('\r');
    if (carriageReturn != std::string::npos) line.resize(carriageReturn);
    std::string ignored;
    console::Capture capture(ignored);
    std::optional<ParseRecord> record;
    if (seen != nullptr) {
        record.emplace(line.data(), 1);
        record->beginLine(line.data());
        interpreter.observer = &*record;
    }
    interpreter.lineNumber = original.line;
    // The lines after it are numbered on from the number it leaves.
    bool same = interpreter.parseLine(line.data()) && interpreter.lineNumber == source.lineNumber &&
                readsAsTheSource(original);
    interpreter.observer = nullptr;
    if (same && seen != nullptr) {
        const auto& read = *static_cast<const Instruction*>(interpreter.program.head);
        size_t names = 0;
        forEachInstruction(read,
                           [seen](const Instruction& each) { seen->types |= 1u << each.type; });
        forEachName(read, [&names](const char*) { ++names; });
        seen->onlyItsNames = names == record->names.size();
    }
    interpreter.program.deleteAll();
    return same;
}

// The one instruction the line built against the source's.
bool FitSession::readsAsTheSource(const Instruction& original) const {
    const ListNode* read = interpreter.program.head;
    if (read == nullptr || read->next != nullptr) return false;
    std::string want =
        behaviourOf(original, [this](const char* name) { return oldSpelling(name); });
    std::string got = behaviourOf(*static_cast<const Instruction*>(read),
                                  [](const char* name) { return foldedName(name); });
    return want == got;
}

FitResult FitSession::fitTo(const CalendarDate& date) {
    FitResult result;
    startUp(date);
    std::string day = isoDate(date);
    if (refuseExclusiveType(day, result) || !chooseNames(day, result)) return result;
    placeRenamings();
    uint32_t allowedTypes = interpreter.rules.allowedTypes();
    bool anyForm = std::any_of(reading->writtenLines.begin(), reading->writtenLines.end(),
                               [this, allowedTypes](const ProgramReading::Line& line) {
                                   return (reading->typesBuilt(line) & ~allowedTypes) != 0;
                               });
    if (renamings.empty() && !anyForm) {
        // Only what the source gave when it was read is printed: it may be a
        // pipe, which gives its bytes once. A reading that did not keep them
        // wants the verdict alone.
        const PrivateText& source = reading->source;
        result.fitted = result.loadsAsWritten = !source.keepSource || source.keptWhole();
        if (result.fitted) result.program = source.sourceKept();
        if (!result.fitted) {
            result.refusal = "its source is longer than the " +
                             std::to_string(Preprocessor::kMaxOutputSize) +
                             " bytes the fit keeps to print it";
        }
        return result;
    }
    // The best way of every line nearly always reads back right; only when
    // the whole does not is each line read back as it is written, so that
    // the refusal names the first that fails.
    std::string fitted;
    for (bool checkEachLine : {false, true}) {
        fitted.clear();
        changed.clear();
        result.refusal.clear();
        result.refusalIsPlaced = false;
        result.rewrittenForms = 0;
        if (!writeFitted(day, checkEachLine, fitted, result)) return result;
        if (!fitted.empty() && fitted.back() != '\n') fitted += '\n';
        fitted += fittedComment(day);
        if (checkFitted(fitted, day, result)) break;
    }
    if (!result.refusal.empty() || refusePreprocessingOutput(result)) return result;
    result.fitted = true;
    result.program = std::move(fitted);
    return result;
}

std::string changeCounts(const FitResult& result) {
    auto counted = [](int count, const char* what, const char* done) {
        return std::to_string(count) + " " + what + (count == 1 ? " " : "s ") + done;
    };
    return counted(result.renamedNames, "name", "renamed") + ", " +
           counted(result.rewrittenForms, "form", "rewritten");
}

FitResult fitProgram(const char* sourcePath, const CalendarDate& date) {
    ProgramReading reading(sourcePath);
    reading.source.keepSource = true;
    reading.read();
    FitSession session;
    FitResult result = fitReadingWith(session, reading, date);
    if (result.fitted) return result;
    std::string nearest;
    int found = 0;
    for (int ahead = 1; ahead <= kDaysAhead && found < kNearestDaysShown && !result.loadsOnNoDay;
         ++ahead) {
        CalendarDate later = addDays(date, ahead);
        if (!session.verdictOn(later).fitted) continue;
        nearest += (found == 0 ? "" : ", ") + isoDate(later);
        ++found;
    }
    result.refusal += found == 0 ? "\nno day of the next 365 lets it be fitted"
                                 : "\nnearest days it can be fitted to: " + nearest;
    return result;
}

FitResult fitReadingWith(FitSession& session, const ProgramReading& reading,
                         const CalendarDate& date) {
    if (session.prepare(reading)) return session.fitTo(date);
    FitResult result;
    result.loadsOnNoDay = true;
    result.refusal = "it does not load on any day: " + session.failure;
    return result;
}
