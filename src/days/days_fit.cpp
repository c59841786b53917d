#include "days/days_fit.h"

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

DayJudge::DayJudge(const char* sourcePath) : sourcePath(sourcePath) {
    prepared = session.prepare(sourcePath);
}

DayJudgement DayJudge::judge(const CalendarDate& date) {
    DayJudgement judgement;
    judgement.verdict = checkProgramOn(sourcePath, date);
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
