/*
 * Judges a program for one date after another from a single reading of it. The constructors parse
 * the whole text under no rules and read its lines, and prepare() compares the two to decide
 * whether a LoadModel may answer for the days. judge() starts the interpreter up for its date,
 * takes the load's verdict and turns to the fit only after a rejection. The free functions at the
 * end turn a judgement into the text of a day's line.
 */
#include "days/day_judge.h"

#include "driver/process.h"
#include "state/interpreter.h"

namespace {

std::string onOneLine(std::string text) {
    for (char& byte : text) {
        if (byte == '\n') byte = ' ';
    }
    return text;
}

std::string fittedHeadline(const DayJudgement& judgement) {
    return "loads once fitted (" + changeCounts(judgement.fit) + "), rejected as written";
}

}  // namespace

DayJudge::DayJudge(const char* path, bool withReasons)
    : ownReading(std::make_unique<ProgramReading>(path)), reading(*ownReading), sourcePath(path) {
    // Before the lines are read, so that the two parses are never held at once.
    reading.preprocess();
    std::string printed;
    bool loads = reading.source.loads() && reading.parseWhole(DayRules::none(), printed);
    if (withReasons) {
        // The survey takes the place of parseLines() here; either way the lines are read before
        // prepare() compares their outcome with the whole parse.
        survey = std::make_unique<CheckSurvey>(reading);
    } else {
        reading.parseLines();
    }
    prepare(loads, printed);
}

DayJudge::DayJudge(ProgramReading& read) : reading(read), sourcePath(read.sourcePath.c_str()) {
    std::string printed;
    bool loads = reading.source.loads() && reading.parseWhole(DayRules::none(), printed);
    prepare(loads, printed);
}

void DayJudge::prepare(bool loadsUnderNoRules, const std::string& printed) {
    prepared = session.prepare(reading);
    // Both the outcome and the printed text must agree. Otherwise the model stays null, and
    // loads() parses the whole text for each day.
    if (loadsUnderNoRules == reading.allLinesParse && printed == reading.loadMessages) {
        model = std::make_unique<LoadModel>(reading);
    }
}

// What the interpreter prints after the preprocessing's messages.
bool DayJudge::loads(const DayRules& rules, std::string& messages) const {
    // When the source itself does not load, the rules are not consulted and `messages` stays as
    // the caller filled it.
    if (!reading.source.loads()) return false;
    return model != nullptr ? model->loads(rules, messages) : reading.parseWhole(rules, messages);
}

DayJudgement DayJudge::judge(const CalendarDate& date) {
    startUp(date);
    DayJudgement judgement;
    std::string messages = reading.source.messages;
    bool loadsAsWritten = loads(interpreter.rules, messages);
    judgement.verdict = verdictOf(loadsAsWritten, std::move(messages), sourcePath);
    if (judgement.verdict.loads) {
        judgement.mark = DayMark::Loads;
        return judgement;
    }
    if (prepared) {
        judgement.fit = session.verdictOn(date);
        judgement.fitTried = true;
    }
    judgement.mark = judgement.fit.fitted ? DayMark::LoadsOnceFitted : DayMark::No;
    return judgement;
}

std::vector<std::string> DayJudge::reasons(const CalendarDate& date) {
    if (survey == nullptr) survey = std::make_unique<CheckSurvey>(reading);
    // This must come before the rules are read, since they are taken from the interpreter as it
    // stands for this date.
    startUp(date);
    DayRules rules = interpreter.rules;
    return survey->reasons(rules, date);
}

// With a first message A and a refusal B, a rejected day reads "rejected: A; not even once fitted:
// B".
std::string oneLineVerdictOf(const DayJudgement& judgement) {
    if (judgement.mark == DayMark::Loads) return "loads";
    std::string asWritten = onOneLine(judgement.verdict.firstMessage);
    if (judgement.mark == DayMark::LoadsOnceFitted)
        return fittedHeadline(judgement) + ": " + asWritten;
    std::string text = "rejected";
    if (!asWritten.empty()) text += ": " + asWritten;
    // A program that loads on no day says so once, in its rejection.
    std::string refusal = fitRefusalOf(judgement);
    if (!refusal.empty()) text += "; " + refusal;
    return text;
}

std::string headlineOf(const DayJudgement& judgement) {
    if (judgement.mark == DayMark::Loads) return "loads";
    if (judgement.mark == DayMark::LoadsOnceFitted) return fittedHeadline(judgement) + ":";
    return "rejected:";
}

std::string fitRefusalOf(const DayJudgement& judgement) {
    if (!judgement.fitTried || judgement.fit.fitted) return "";
    return "not even once fitted: " + onOneLine(judgement.fit.refusal);
}

std::string summaryOf(long loading, long fitted, long days, const char* sourcePath) {
    return std::to_string(loading) + " of " + std::to_string(days) + " days load " + sourcePath +
           ", " + std::to_string(fitted) + " more once fitted";
}
