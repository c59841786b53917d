// glommerax-days' judgement of arbitrary files over a few days. The first
// two bytes pick the first day; the third the number of days (its two low
// bits, plus one) and the days between them (the rest, plus one); the rest is
// cut at a line "=====" into the source prog.glx and the file b, which it may
// include (##<b.). Each day's judgement, made from the one reading, must say
// what the interpreter's own load on that day says and prints; a day that
// rejects the program has a reason, and a day that loads it once fitted has
// a fitted program that loads there.
#include <string>
#include <string_view>

#include "days/day_judge.h"
#include "days/reference_days.h"
#include "fuzz_common.h"

namespace {

constexpr const char kSource[] = "prog.glx";
constexpr const char kFitted[] = "fitted.glx";

bool holdsLineFeed(const std::string& text) { return text.find('\n') != std::string::npos; }

void judgeDay(DayJudge& judge, const CalendarDate& date) {
    std::string day = isoDate(date);
    DayJudgement judgement = judge.judge(date);
    DayVerdict truth = checkProgramOn(kSource, date);
    const char* const kMarks[] = {"loads", "loads-once-fitted", "rejected"};
    fuzz_support::tally(kMarks[static_cast<int>(judgement.mark)]);
    if (judgement.verdict.loads != truth.loads || judgement.verdict.messages != truth.messages) {
        fuzz_support::reportFinding(
            "on " + day + " the judgement says the load " +
            (judgement.verdict.loads ? "succeeds" : "fails") + " and prints:\n" +
            judgement.verdict.messages + "\nbut the interpreter's load " +
            (truth.loads ? "succeeds" : "fails") + " and prints:\n" + truth.messages);
    }
    if ((judgement.mark == DayMark::Loads) != truth.loads) {
        fuzz_support::reportFinding(
            "on " + day + " the mark does not follow the load: " + oneLineVerdictOf(judgement));
    }
    if (holdsLineFeed(oneLineVerdictOf(judgement)) || holdsLineFeed(headlineOf(judgement)) ||
        holdsLineFeed(fitRefusalOf(judgement))) {
        fuzz_support::reportFinding(
            "on " + day + " a line of the day's report breaks: " + oneLineVerdictOf(judgement));
    }
    if (truth.loads) return;
    if (judge.reasons(date).empty()) {
        fuzz_support::reportFinding("on " + day + " the program is rejected with no reason: " +
                                    oneLineVerdictOf(judgement));
    }
    if (judgement.mark != DayMark::LoadsOnceFitted) return;
    fuzz_support::writeFile(kFitted, judgement.fit.program);
    std::string messages;
    if (!fuzz_support::interpreterLoads(kFitted, date, messages)) {
        fuzz_support::reportFinding(
            "on " + day +
            " the program loads once fitted, but the fitted program does not load:\n" + messages);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::setUpForFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    CalendarDate first = fuzz_support::datePickedBy(data[0], data[1]);
    int days = (data[2] & 3) + 1;
    int between = (data[2] >> 2) + 1;
    fuzz_support::writeFilesFrom(
        std::string_view(reinterpret_cast<const char*>(data) + 3, size - 3), {kSource, "b"});
    fuzz_support::beginRun("");
    {
        DayJudge judge(kSource);
        for (int day = 0; day < days; ++day) judgeDay(judge, addDays(first, day * between));
    }
    fuzz_support::endRun();
    return 0;
}
