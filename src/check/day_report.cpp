// What one day makes of the check's survey: the report that glommerax-check
// prints for it.
#include <algorithm>
#include <unordered_set>

#include "check/check_survey.h"
#include "day/name_space.h"
#include "driver/process.h"
#include "fit/fitter.h"
#include "reading/program_reading.h"
#include "state/interpreter.h"

bool CheckSurvey::rejects(Day& day, uint32_t key) {
    if (day.judged.empty()) {
        day.judged.assign(reading.spellings.size() + kInstructionTypeCount, 0);
        day.errors.resize(day.judged.size());
    }
    if (day.judged[key] == 0) {
        auto spellings = static_cast<uint32_t>(reading.spellings.size());
        bool rejected = key < spellings
                            ? !day.rules.passes(std::string(reading.spellings[key]).c_str())
                            : !day.rules.allows(static_cast<int32_t>(key - spellings));
        day.judged[key] = rejected ? 2 : 1;
    }
    return day.judged[key] == 2;
}

// Asked only of what the day rejects.
const std::string& CheckSurvey::errorOf(Day& day, uint32_t key) {
    std::string& error = day.errors[key];
    if (!error.empty()) return error;
    auto spellings = static_cast<uint32_t>(reading.spellings.size());
    error = (key < spellings ? nameError(key, day.rules, day.date)
                             : typeError(key - spellings, day.rules, day.date)) +
            usesNotes[key];
    return error;
}

// A place outside the text's lines is the source's first line. A problem
// is given the program's own line; a note stands beside one that has it.
Diagnostic CheckSurvey::diagnosticAt(const Finding& finding, std::string message,
                                     Severity severity) const {
    SourcePlace place = placeIn(finding);
    Diagnostic diagnostic{place.file, place.line, place.column, severity, std::move(message)};
    if (finding.line < reading.map.lineCount()) {
        showLine(diagnostic, reading.map.excerptOf(finding.line));
        if (severity != Severity::Note) {
            diagnostic.programLine = reading.line(finding.line).lineNumber;
        }
    }
    return diagnostic;
}

void CheckSurvey::showLine(Diagnostic& diagnostic, LineExcerpt excerpt) {
    diagnostic.sourceText = std::move(excerpt.text);
    diagnostic.sourceTextStart = excerpt.start;
}

// The parse under no rules is a model of the interpreter's load; the load
// itself has the last word on whether the program loads. Empty when it
// loads.
std::string CheckSurvey::refusalOfTheInterpreter(const DayRules& rules) const {
    std::string messages;
    if (reading.parseWhole(rules, messages)) return "";
    std::replace(messages.begin(), messages.end(), '\n', ' ');
    return "the interpreter does not load the program: " + messages;
}

// A fit renames names and rewrites the conditionals and loops; it cannot
// give a day the jump or the division it lacks, nor mend a line that does
// not parse. Where that leaves a chance, the fitter's verdict is asked, so
// the note is made only where it would print a program.
void CheckSurvey::addFitNote(const CalendarDate& date, const Finding& firstError,
                             std::vector<Keyed>& found) {
    FitSession session;
    if (!session.prepare(reading)) return;
    FitResult fit = session.verdictOn(date);
    if (!fit.fitted || fit.loadsAsWritten) return;
    found.push_back({{SIZE_MAX, 0, found.size()},
                     diagnosticAt(firstError,
                                  "glommerax-fit " + sourcePath + " --for " + isoDate(date) +
                                      " rewrites the program so that it loads on that day (" +
                                      changeCounts(fit) + ")",
                                  Severity::Note)});
}

// The first problem found in text that the preprocessing made quotes its
// line as made; a note on a name stands right after the name's error.
std::vector<Diagnostic> CheckSurvey::report(const CalendarDate& date, FitNote fitNote, Uses uses) {
    startUp(date);
    DayRules rules = interpreter.rules;
    Day day{rules, date, {}, {}};
    std::string noNamePasses = whyNoNamePasses(rules);
    std::vector<Keyed> found;
    for (const Keyed& keyed : preprocessing) {
        if (!keyed.hidden) found.push_back(keyed);
    }
    // The lines quoted so far: few, however long the program.
    std::unordered_set<uint32_t> quoted;
    const Finding* firstError = nullptr;
    bool firstName = true;
    size_t errors = fixedErrors;
    size_t unfittable = unfittableErrors;
    for (size_t index = 0; index < findings.size(); ++index) {
        const Finding& finding = findings[index];
        bool isFixed = finding.kind == Kind::Fixed;
        if (!isShown(finding) || (!isFixed && !rejects(day, finding.key))) continue;
        Severity severity = isFixed ? fixed[finding.key].severity : Severity::Error;
        std::string message = isFixed ? fixed[finding.key].message : errorOf(day, finding.key);
        if (finding.changed && quoted.insert(finding.line).second) {
            message += madeNote(finding.line);
        }
        size_t sequence = preprocessing.size() + 2 * index;
        found.push_back({{finding.line, finding.column, sequence},
                         diagnosticAt(finding, std::move(message), severity)});
        if (!isFixed && uses == Uses::Listed) found.back().diagnostic.uses = usesOf(finding.key);
        if (severity == Severity::Error && firstError == nullptr) firstError = &finding;
        if (isFixed) continue;
        ++errors;
        if (finding.kind == Kind::Type &&
            !fitCanMend(finding.key - static_cast<uint32_t>(reading.spellings.size()))) {
            ++unfittable;
        }
        if (finding.kind == Kind::Name && firstName) {
            firstName = false;
            if (noNamePasses.empty()) continue;
            found.push_back(
                {{finding.line, finding.column, sequence + 1},
                 diagnosticAt(finding,
                              "no name can pass on " + isoDate(date) + ": " + noNamePasses +
                                  "; a macro can stand in for a name (##:TOTAL CELL 1, then "
                                  "TOTAL())",
                              Severity::Note)});
        }
    }
    bool foundAnError = std::any_of(found.begin(), found.end(), [](const Keyed& keyed) {
        return keyed.diagnostic.severity == Severity::Error;
    });
    // An error found already says that it does not load.
    if (preprocessed && !foundAnError) {
        std::string refusal = refusalOfTheInterpreter(rules);
        if (!refusal.empty()) {
            found.push_back({{SIZE_MAX, 0, found.size()},
                             Diagnostic{sourcePath, 1, 1, Severity::Error, refusal}});
        }
    }
    if (fitNote == FitNote::Asked && errors != 0 && unfittable == 0 && noNamePasses.empty()) {
        addFitNote(date, *firstError, found);
    }
    std::sort(found.begin(), found.end(),
              [](const Keyed& a, const Keyed& b) { return a.place < b.place; });
    std::vector<Diagnostic> diagnostics;
    for (Keyed& keyed : found) diagnostics.push_back(std::move(keyed.diagnostic));
    return diagnostics;
}
