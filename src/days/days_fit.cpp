/*
 * Judges a program for each date from one reading, checked once against the interpreter's own
 * load. The constructor reads the program, prepares the fit session and loads the source under no
 * rules; only if that load agrees with the reading is a LoadModel made. judge() and reasons() both
 * look at whether the model exists: with it they work from the reading, without it they go back to
 * the source path for each date. The remaining functions word the results.
 */
#include "days/days_fit.h"

#include "check/checker.h"
#include "core/console.h"
#include "days/days_reasons.h"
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

DayJudge::DayJudge(const char* path) : sourcePath(path), reading(path) {
    // The session and the comparison below both use the reading, so it has to be read first.
    reading.read();
    prepared = session.prepare(reading);
    std::string printed;
    bool loads = false;
    {
        // The rules and the capture are tied to this block, and `printed` is compared only after
        // the block has closed.
        RulesInForce noRules(DayRules::none());
        console::Capture capture(printed);
        loads = interpreter.loadProgram(sourcePath);
    }
    // The load was made only for its outcome and its messages, so the program it left in the
    // interpreter is dropped.
    interpreter.program.deleteAll();
    bool agrees = reading.source.loads() && loads == reading.allLinesParse &&
                  printed == reading.source.messages + reading.loadMessages;
    if (agrees) model = std::make_unique<LoadModel>(reading);
}

DayJudgement DayJudge::judge(const CalendarDate& date) {
    DayJudgement judgement;
    if (model != nullptr) {
        startUp(date);
        // The model's verdict covers the lines alone, so the messages of the preprocessing are put
        // in front of it.
        std::string messages = reading.source.messages;
        bool loads = model->loads(interpreter.rules, messages);
        judgement.verdict = verdictOf(loads, std::move(messages), sourcePath);
    } else {
        judgement.verdict = checkProgramOn(sourcePath, date);
    }
    // A day that loads as written returns here, so fitTried stays false and no fit is made for it.
    if (judgement.verdict.loads) {
        judgement.mark = DayMark::Loads;
        return judgement;
    }
    if (prepared) {
        judgement.fit = session.fitTo(date);
        judgement.fitTried = true;
    }
    judgement.mark = judgement.fit.fitted ? DayMark::LoadsOnceFitted : DayMark::No;
    return judgement;
}

std::vector<std::string> DayJudge::reasons(const CalendarDate& date) {
    // Without a model the reading did not match the interpreter, so the source is checked afresh
    // for the date.
    if (model == nullptr) return reasonsOfRejection(sourcePath, date);
    return reasonsAmong(checkReading(reading, date, FitNote::LeftOut));
}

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
