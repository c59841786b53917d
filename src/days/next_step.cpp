/*
 * Walks forward from a date to find the nearest days on which a program would load, then words the
 * result as commands to type. nextStepFrom fills a NextStep from the judge's marks, and
 * nextStepLines works from that record and the path alone, so the search has to come first. Paths
 * go through shellWord before they enter a command.
 */
#include "days/next_step.h"

#include <string_view>

#include "days/day_judge.h"
#include "driver/progress.h"

NextStep nextStepFrom(DayJudge& judge, const CalendarDate& date, const char* program) {
    NextStep step;
    step.from = date;
    step.loadsOnNoDay = !judge.loadsOnSomeDay();
    Progress progress(program, "days looked at for the nearest that take the program",
                      kNextStepDays, false);
    // The day asked is day 0, so the last one judged lies 365 days ahead. A program that loads on
    // no day skips the search and leaves both flags false.
    for (int ahead = 0; ahead < kNextStepDays && !step.loadsOnNoDay; ++ahead) {
        if (step.loadsAsWritten && step.loadsOnceFitted) break;
        progress.reached(ahead);
        CalendarDate day = addDays(date, ahead);
        DayMark mark = judge.judge(day).mark;
        // Days come in rising order, so the first day with a mark is the nearest; the flag keeps
        // later ones from replacing it.
        if (mark == DayMark::Loads && !step.loadsAsWritten) {
            step.loadsAsWritten = true;
            step.asWritten = day;
        } else if (mark == DayMark::LoadsOnceFitted && !step.loadsOnceFitted) {
            step.loadsOnceFitted = true;
            step.onceFitted = day;
        }
    }
    return step;
}

std::string shellWord(const std::string& path) {
    // An empty path is not plain: unquoted it would vanish from the command, while '' still counts
    // as a word.
    bool plain = !path.empty();
    for (char byte : path) {
        bool safe = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                    (byte >= '0' && byte <= '9') ||
                    std::string_view("/._-+,:@%=").find(byte) != std::string_view::npos;
        if (!safe) plain = false;
    }
    if (plain) return path;
    std::string quoted = "'";
    // Within single quotes a shell takes every byte literally but the quote itself, so each quote
    // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char byte : path) quoted += byte == '\'' ? std::string("'\\''") : std::string(1, byte);
    return quoted + "'";
}

// Named after the source and the day, in the working folder: never the
// source itself, whose name it is longer than, which the shell would empty
// before the fit could read it.
std::string fittedName(const std::string& sourcePath, const std::string& day) {
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole path.
    std::string name = sourcePath.substr(sourcePath.rfind('/') + 1);
    const std::string kExtension = ".glx";
    // The name must be longer than the extension, so something stays before the day: b.glx gives
    // b-DAY.glx, but a bare .glx is kept and gives .glx-DAY.glx.
    if (name.size() > kExtension.size() &&
        name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) == 0) {
        name.resize(name.size() - kExtension.size());
    }
    return name + "-" + day + kExtension;
}

std::vector<std::string> nextStepLines(const NextStep& step, const char* sourcePath) {
    std::string source = shellWord(sourcePath);
    if (step.loadsOnNoDay) {
        return {"glommerax-check " + source + " shows every problem of it"};
    }
    std::string days =
        " of the " + std::to_string(kNextStepDays) + " days from " + isoDate(step.from);
    std::vector<std::string> lines;
    if (step.loadsAsWritten) {
        std::string day = isoDate(step.asWritten);
        lines.push_back("the nearest day it loads as written is " + day +
                        ": glommerax-days --run " + day + " " + source);
    } else {
        lines.push_back("it loads as written on none" + days);
    }
    if (step.loadsOnceFitted) {
        std::string day = isoDate(step.onceFitted);
        lines.push_back("the nearest day it loads once fitted is " + day + ": glommerax-fit " +
                        source + " --for " + day + " > " + shellWord(fittedName(sourcePath, day)));
    } else {
        lines.push_back("it loads once fitted on none" + days);
    }
    return lines;
}
