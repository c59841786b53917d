/*
 * Judges a program one day at a time, loading it as written first and trying the fit only when
 * that load fails. The session is prepared once, at construction, and serves each later day.
 */
#include "app/days_fit.h"

namespace {

// The loader's line error has a newline before its quoted line, which would split the day's text.
std::string onOneLine(std::string text) {
    for (char& byte : text) {
        if (byte == '\n') byte = ' ';
    }
    return text;
}

}  // namespace

DayJudge::DayJudge(const char* sourcePath) : sourcePath(sourcePath) {
    prepared = session.prepare(sourcePath);
}

DayMark DayJudge::judge(const CalendarDate& date, std::string& text) {
    DayVerdict verdict = checkProgramOn(sourcePath, date);
    if (verdict.loads) {
        text = "loads";
        return DayMark::Loads;
    }
    std::string asWritten = onOneLine(verdict.firstMessage);
    FitResult fit = prepared ? session.fitTo(date) : FitResult{};
    if (fit.fitted) {
        text = "loads once fitted (" + changeCounts(fit) + "), rejected as written: " + asWritten;
        return DayMark::LoadsOnceFitted;
    }
    text = "rejected";
    if (!asWritten.empty()) text += ": " + asWritten;
    // A program that loads on no day says so once, in its rejection.
    if (prepared) text += "; not even once fitted: " + onOneLine(fit.refusal);
    return DayMark::No;
}

std::string summaryOf(long loading, long fitted, long days, const char* sourcePath) {
    // The two counts don't overlap: 3, 2 and 30 give "3 of 30 days load X, 2 more once fitted".
    return std::to_string(loading) + " of " + std::to_string(days) + " days load " + sourcePath +
           ", " + std::to_string(fitted) + " more once fitted";
}
