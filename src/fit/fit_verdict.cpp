// Whether a program can be fitted to a day, and what the fit would change,
// without writing the fitted program. Where the fit refuses is decided by
// what it meets first: a GOTO, GOSUB, DIV or MOD the day forbids (the first
// of each is known), a name no spelling can be found for (the names are
// chosen as the fit chooses them, one group of spellings at a time), an
// instruction no allowed form can write (the same for every instruction of
// one shape), a fitted line that does not read back as its source, or one
// too long for the preprocessor. The last two are shown line by line once
// for each way a day writes a shape, which only a few of the days differ
// in; fitTo itself answers where that shows nothing.
#include <algorithm>
#include <unordered_set>

#include "day/day_rules.h"
#include "driver/process.h"
#include "fit/fitted_lines.h"
#include "fit/fitter.h"
#include "fit/name_maker.h"
#include "interp/instruction.h"
#include "prep/preprocessor.h"
#include "state/interpreter.h"

namespace {}  // namespace

// A renamed line reads as its source but for the names when every spelling
// reads as a name wherever it stands (no keyword, no digit first, as every
// new name) and every run the parse read as a name is one of the names. A
// directive left in the text refuses every fit that changes anything.
void FitSession::findShapes() {
    shapesFound = true;
    std::unordered_map<std::string, size_t> numbers;
    std::unordered_set<std::string_view> lineTexts;
    for (const ProgramReading::Line& read : reading->writtenLines) {
        longestLine = std::max(longestLine, static_cast<size_t>(read.length));
        if (!read.builds) continue;
        // What follows an instruction on its line limits how it may end.
        Span span = reading->builtSpan(read);
        std::string shapeAndAfter = reading->builtShapes[read.shape];
        shapeAndAfter += static_cast<char>('0' + continuationAt(reading->parsedText() + span.end));
        auto [known, isNew] = numbers.try_emplace(shapeAndAfter, shapes.size());
        if (isNew) shapes.emplace_back();
        Shape& shape = shapes[known->second];
        ++shape.count;
        std::string_view line = lineText(static_cast<int>(read.index) + 1);
        if (!FittedLines::readsAlikeEverywhere(line) || lineTexts.insert(line).second) {
            shape.lines.push_back(read.index);
        }
    }
    NameMaker anyName(DayRules::none());
    shapesTell =
        text().find("##") == std::string::npos && reading->names.size() == nameSpans.size() &&
        std::all_of(spellings.begin(), spellings.end(), [&anyName](const Spelling& spelling) {
            return anyName.fits(std::string(spelling.text));
        });
}

// The first way the day writes the instruction, with no name renamed, as
// the fit writes it: under no rules. None when no allowed form can.
std::vector<std::string> FitSession::firstWay(const Instruction& instruction,
                                              const ParseRecord& places, const uint8_t* allowed,
                                              int& forms, const Instruction*& unfitted) const {
    const std::vector<Renaming> noRenamings;
    Rewriter rewriter(text(), reading->parsedText(), noRenamings, allowed);
    RulesInForce noRules(DayRules::none());
    std::vector<std::string> ways = rewriter.write(instruction, places, forms);
    unfitted = rewriter.unfitted;
    return ways;
}

// Every line of the shape written so, and read back under no rules.
FitSession::Shape::Way FitSession::readBackWay(const Shape& shape, const uint8_t* allowed) const {
    Shape::Way way;
    RulesInForce noRules(DayRules::none());
    LineParse parse(*reading);
    for (uint32_t index : shape.lines) {
        const ProgramReading::Line source = reading->line(index);
        const Instruction* instruction = parse.read(source);
        int forms = 0;
        const Instruction* unfitted = nullptr;
        std::vector<std::string> ways =
            firstWay(*instruction, parse.places(), allowed, forms, unfitted);
        Span span = reading->builtSpan(source);
        int line = static_cast<int>(index) + 1;
        size_t start = lineStart(line);
        std::string_view whole = lineText(line);
        std::string fitted = std::string(whole.substr(0, span.start - start)) +
                             (ways.empty() ? "" : ways[0]) +
                             std::string(whole.substr(span.end - start));
        way.longest = std::max(way.longest, fitted.size());
        ReadBack seen;
        if (ways.empty() || fitted.find("##") != std::string::npos ||
            !readsBack(*instruction, source, fitted, &seen) || !seen.onlyItsNames) {
            way.readsBack = false;
            return way;
        }
        way.types |= seen.types;
    }
    return way;
}

// The first instruction of each shape is written the day's way: the fit
// refuses at the first whose shape no allowed form can write, and
// otherwise reads back as the lines of its shape read back written so.
FitSession::FormsVerdict FitSession::judgeForms(const std::string& day) {
    FormsVerdict verdict;
    verdict.longestLine = longestLine;
    // A copy: the forms are written under no rules.
    DayRules rules = interpreter.rules;
    std::vector<std::pair<Shape*, std::string>> written;
    LineParse parse(*reading);
    // The shapes stand in the order of their first instructions.
    for (Shape& shape : shapes) {
        const ProgramReading::Line line = reading->line(shape.lines[0]);
        if (rules.allowsAll(reading->typesBuilt(line))) continue;
        const Instruction& first = *parse.read(line);
        verdict.anyForm = true;
        int forms = 0;
        const Instruction* unfitted = nullptr;
        std::vector<std::string> ways =
            firstWay(first, parse.places(), rules.allowed, forms, unfitted);
        if (ways.empty()) {
            verdict.refusal = formRefusal(first, unfitted, parse.places(), day);
            return verdict;
        }
        written.push_back({&shape, ways[0]});
        verdict.forms += shape.count * forms;
    }
    verdict.tells = shapesTell;
    for (auto& [shape, firstWay] : written) {
        auto [known, isNew] = shape->ways.try_emplace(firstWay);
        if (isNew) known->second = readBackWay(*shape, rules.allowed);
        const Shape::Way& way = known->second;
        if (!way.readsBack || !rules.allowsAll(way.types)) verdict.tells = false;
        verdict.longestLine = std::max(verdict.longestLine, way.longest);
    }
    return verdict;
}

// No line can reach the preprocessor's bound when even the longest, each
// of whose names (at most every other byte) grew as much as any renamed
// spelling grows, stays below it.
bool FitSession::linesStayShortEnough(size_t longest, const std::string& day) const {
    size_t growth = 0;
    for (const NameGroup& group : groups) {
        auto renamed = newNames.find(group.folded);
        if (renamed == newNames.end()) continue;
        for (uint32_t id : group.spellings) {
            size_t length = spellings[id].text.size();
            if (renamed->second.size() > length) {
                growth = std::max(growth, renamed->second.size() - length);
            }
        }
    }
    return longest + (longest + 1) / 2 * growth < Preprocessor::kLongestPiece &&
           fittedComment(day).size() <= Preprocessor::kLongestPiece;
}

FitResult FitSession::verdictOn(const CalendarDate& date) {
    FitResult result;
    startUp(date);
    std::string day = isoDate(date);
    if (refuseExclusiveType(day, result)) return result;
    if (!shapesFound) findShapes();
    // The forms are read back before any name is chosen, as written.
    newNames.clear();
    FormsVerdict forms = judgeForms(day);
    if (!chooseNames(day, result)) return result;
    if (!forms.refusal.empty()) {
        result.refusal = forms.refusal;
        result.refusalIsPlaced = true;
        return result;
    }
    // A program that needs no change is read again whole by the fit.
    if (!forms.tells || (!forms.anyForm && newNames.empty()) ||
        !linesStayShortEnough(forms.longestLine, day)) {
        result = fitTo(date);
        result.program.clear();
        return result;
    }
    if (refusePreprocessingOutput(result)) return result;
    result.fitted = true;
    result.rewrittenForms = forms.forms;
    return result;
}
