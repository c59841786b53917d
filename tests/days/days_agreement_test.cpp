// glommerax-days judges each day from one reading of the program; the
// reference here is the way it judged before: the program loaded, fitted and
// checked again on every day. Both must say the same of every day, byte for
// byte, in the long form and in the short; and the fit's verdicts, which
// glommerax-days and the nearest days of glommerax-fit take, must be what
// the fit itself answers, and so must the next step of a rejected day.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>

#include "days/day_judge.h"
#include "days/next_step.h"
#include "days/reference_days.h"
#include "fit/fitter.h"
#include "support/temporary_folder.h"

namespace {

std::string longForm(const DayJudgement& judgement, const std::vector<std::string>& reasons) {
    std::string text = headlineOf(judgement) + "\n";
    if (judgement.mark == DayMark::Loads) return text;
    for (const std::string& reason : reasons) text += "    " + reason + "\n";
    std::string refusal = fitRefusalOf(judgement);
    if (!refusal.empty()) text += "    " + refusal + "\n";
    return text;
}

// The day as it was judged before: loaded, fitted and checked anew.
std::string referenceDay(const char* path, FitSession& session, bool prepared,
                         const CalendarDate& date) {
    DayJudgement judgement;
    judgement.verdict = checkProgramOn(path, date);
    if (!judgement.verdict.loads && prepared) {
        judgement.fit = session.fitTo(date);
        judgement.fitTried = true;
    }
    judgement.mark = judgement.verdict.loads ? DayMark::Loads
                     : judgement.fit.fitted  ? DayMark::LoadsOnceFitted
                                             : DayMark::No;
    std::vector<std::string> reasons;
    if (judgement.mark != DayMark::Loads) reasons = reasonsOfRejection(path, date);
    return oneLineVerdictOf(judgement) + "\n" + longForm(judgement, reasons);
}

std::string judgedDay(DayJudge& judge, const CalendarDate& date) {
    DayJudgement judgement = judge.judge(date);
    std::vector<std::string> reasons;
    if (judgement.mark != DayMark::Loads) reasons = judge.reasons(date);
    return oneLineVerdictOf(judgement) + "\n" + longForm(judgement, reasons);
}

// Includes are found from the working directory, as the interpreter finds
// them: the test works inside its own folder.
class InFolder {
public:
    explicit InFolder(const std::string& folder) {
        char* here = getcwd(nullptr, 0);
        saved = here != nullptr ? here : ".";
        std::free(here);
        EXPECT_EQ(chdir(folder.c_str()), 0);
    }
    ~InFolder() { EXPECT_EQ(chdir(saved.c_str()), 0); }

private:
    std::string saved;
};

// The program as prog.glx in a folder of its own, with the file it may
// include beside it, and the test working in that folder.
class ProgramInFolder {
public:
    explicit ProgramInFolder(const std::string& program) {
        folder.write("prog.glx", program);
        folder.write("lib.glx", "##:BUMP ADD 1 TO #0\nDECLARE CELL 7 AS Shared\nADD 1 TO shared\n");
        // Text that is no program: most of its lines fail.
        folder.write("notes.txt",
                     "note one\nnote two ##q\nnote three\nADD 1 TO total_of_notes\n"
                     "IF shared THEN STOP\n");
    }

private:
    TemporaryFolder folder;
    InFolder inFolder{folder.path()};
};

CalendarDate firstDay() {
    CalendarDate from;
    dateFromYmd(2027, 1, 1, from);
    return from;
}

void expectAgreement(const std::string& program, int days) {
    ProgramInFolder inFolder(program);
    FitSession session;
    bool prepared = session.prepare("prog.glx");
    DayJudge judge("prog.glx");
    for (int day = 0; day < days; ++day) {
        CalendarDate date = addDays(firstDay(), day);
        ASSERT_EQ(judgedDay(judge, date), referenceDay("prog.glx", session, prepared, date))
            << isoDate(date) << " for\n"
            << program;
    }
}

struct Program {
    const char* name;
    std::string text;
};

void PrintTo(const Program& p, std::ostream* out) { *out << p.name; }

class DaysAgree : public ::testing::TestWithParam<Program> {};

TEST_P(DaysAgree, WithTheDayByDayWayOverAYear) { expectAgreement(GetParam().text, 366); }

std::string fitAnswer(const FitResult& fit) {
    if (!fit.fitted) return "refused: " + fit.refusal;
    return std::string(fit.loadsAsWritten ? "as written, " : "fitted, ") + changeCounts(fit);
}

// On every day, loading or not, and from one session that a verdict on one
// day must not disturb for the next.
TEST_P(DaysAgree, OnTheFitsVerdicts) {
    ProgramInFolder inFolder(GetParam().text);
    FitSession verdicts;
    FitSession fits;
    // A program that loads on no day is refused before any day is asked.
    bool prepared = verdicts.prepare("prog.glx");
    ASSERT_EQ(fits.prepare("prog.glx"), prepared);
    if (!prepared) return;
    for (int day = 0; day < 366; ++day) {
        CalendarDate date = addDays(firstDay(), day);
        ASSERT_EQ(fitAnswer(verdicts.verdictOn(date)), fitAnswer(fits.fitTo(date)))
            << isoDate(date);
    }
}

// A refusal names the nearest days of the next 365 that can be fitted to.
TEST_P(DaysAgree, OnTheNearestDaysOfARefusal) {
    ProgramInFolder inFolder(GetParam().text);
    FitSession fits;
    bool prepared = fits.prepare("prog.glx");
    for (int day = 0; day < 366; ++day) {
        CalendarDate date = addDays(firstDay(), day);
        FitResult fit = fitProgram("prog.glx", date);
        if (fit.fitted) continue;
        std::string nearest;
        int found = 0;
        for (int ahead = 1; ahead <= 365 && found < 3 && prepared; ++ahead) {
            CalendarDate later = addDays(date, ahead);
            if (!fits.fitTo(later).fitted) continue;
            nearest += (found++ == 0 ? "" : ", ") + isoDate(later);
        }
        EXPECT_EQ(fit.refusal.substr(fit.refusal.rfind('\n') + 1),
                  found == 0 ? "no day of the next 365 lets it be fitted"
                             : "nearest days it can be fitted to: " + nearest)
            << isoDate(date);
        return;
    }
}

// The next step of a rejected day: the nearest days, from that day on, that
// load as written and that load once fitted, as the day-by-day way finds them;
// for the first few rejected days of a year, and from one judge.
TEST_P(DaysAgree, OnTheNextStepOfARejectedDay) {
    ProgramInFolder inFolder(GetParam().text);
    FitSession fits;
    bool prepared = fits.prepare("prog.glx");
    DayJudge judge("prog.glx");
    int rejectedDays = 0;
    for (int day = 0; day < 366 && rejectedDays < 4; ++day) {
        CalendarDate date = addDays(firstDay(), day);
        if (checkProgramOn("prog.glx", date).loads) continue;
        NextStep step = nextStepFrom(judge, date);
        EXPECT_EQ(step.loadsOnNoDay, !prepared);
        std::string asWritten;
        std::string onceFitted;
        for (int ahead = 0; ahead < kNextStepDays && prepared; ++ahead) {
            CalendarDate later = addDays(date, ahead);
            bool loads = checkProgramOn("prog.glx", later).loads;
            if (loads && asWritten.empty()) asWritten = isoDate(later);
            if (!loads && onceFitted.empty() && fits.fitTo(later).fitted) {
                onceFitted = isoDate(later);
            }
            if (!asWritten.empty() && !onceFitted.empty()) break;
        }
        EXPECT_EQ(step.loadsAsWritten ? isoDate(step.asWritten) : "", asWritten) << isoDate(date);
        EXPECT_EQ(step.loadsOnceFitted ? isoDate(step.onceFitted) : "", onceFitted)
            << isoDate(date);
        ++rejectedDays;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, DaysAgree,
    ::testing::Values(
        Program{"NamesAndForms",
                "DECLARE CELL 1 AS row\nDECLARE CELL 2 AS Column_x\nDECLARE CELL 3 AS ROW\n"
                "IF row > 3 THEN IF column_X < 2 THEN ADD 1 TO row ELSE SUB 1 FROM row\n"
                "WHILE row > 0 DO SUB 1 FROM row\nDO ADD 1 TO row UNTIL row > 5\n"
                "REPEAT ADD 1 TO Row UNLESS row = 2\nUNTIL row = 9 DO ADD 1 TO a_very_long_name\n"
                "IF row THEN WRITE INTEGER row PROVIDED Column_x\nGOSUB 12\nDIV 2 BY row\n"
                "LINE 12: RETURN // the end\n"},
        Program{"IncludesAndMacros",
                "##:TWICE ADD #0 TO #0\n##<lib\\.glx.\nDECLARE CELL 1 AS counter\nTWICE(counter)\n"
                "WHILE counter < 5 DO TWICE(counter)\nMOD 3 BY shared\n"},
        Program{"AnIncludedFile",
                "##<lib\\.glx.\nDECLARE CELL 1 AS counter\nBUMP(counter)\nBUMP(Shared)\n"
                "IF shared > 2 THEN BUMP(counter)\n"},
        // The first problem in text a macro made quotes the line as made;
        // which one that is depends on the names and types the day rejects.
        Program{"NamesAndFormsThatMacrosMake",
                "##:NAME counter\n##:BOTH ADD #0 TO #1\n##:GUARD IF #0 > 1 THEN ADD 1 TO #1\n"
                "DECLARE CELL 1 AS counter\nDECLARE CELL 2 AS Row\nBOTH(Row, counter)\n"
                "BOTH(counter, Row)\nGUARD(Row, counter)\nGUARD(counter, counter)\n"
                "ADD 1 TO NAME()\nWHILE NAME() > 3 DO GUARD(Row, a_long_name_here)\n"
                "GUARD(Row, counter) // again\nBOTH(x, Row)\n"},
        Program{"KeywordsAsNames",
                "DECLARE CELL 1 AS THEN\nDECLARE CELL 2 AS CELLS\nIF THEN > 1 THEN ADD 1 TO CELLS\n"
                "WHILE CELLS DO SUB 1 FROM THEN\n"},
        Program{"BodiesThatTakeAContinuation",
                "DECLARE CELL 1 AS row\nIF row THEN WHILE row > 1 DO SUB 1 FROM row\n"
                "IF row > 2 THEN DO ADD 1 TO row UNTIL row > 3\n"
                "WHILE row DO IF row > 1 THEN SUB 1 FROM row\n"
                "IF row THEN IF row > 1 THEN STOP ELSE RETURN\n"},
        // Renamed longer, the line would pass the preprocessor's bound.
        Program{
            "ALineNearThePreprocessorsBound",
            "DECLARE CELL 1 AS a\nIF a > 1 THEN ADD 1 TO a // " + std::string(10208, 'x') + "\n"},
        Program{"AFailingLine", "DECLARE CELL 1 AS abc\nADD 1 TO\nCOPY abc TO CELL 2\n"},
        Program{"AFailingLineAfterNames",
                "DECLARE CELL 1 AS abc\nIF abc > 1 THEN GOTO 1\nLINE 40: WHILE x DO\n"},
        Program{"APreprocessorError", "DECLARE CELL 1 AS abc\n##<missing.\nADD 1 TO abc\n"},
        // The lines after a failing one are read on, names and forms too.
        Program{"PreprocessorErrorsBeforeNamesAndForms",
                "##%x\nDECLARE CELL 1 AS row\n##:M ADD 1 TO #0\nM(row)\n##%y\n"
                "WHILE row DO M(Row)\nIF row THEN M(a_long_name_here)\n"},
        // A name is one error at its first use, also where macros made it.
        Program{"ANameUsedOftenInMadeText",
                "##:N counter\nDECLARE CELL 1 AS counter\nADD 1 TO N()\nADD N() TO counter\n"
                "WHILE counter DO ADD 1 TO N()\nIF N() > 2 THEN SUB 1 FROM Counter\n"},
        Program{"AnIncludedFileThatIsNoProgram",
                "DECLARE CELL 1 AS total_of_notes\n##<notes\\.txt.\nADD 1 TO total_of_notes\n"},
        Program{"CarriageReturnsAndComments",
                "DECLARE CELL 1 AS abc\r\nADD 1 TO abc // xyz\r\nIF abc > 2 THEN STOP\rjunk\n"},
        Program{"NoNames", "ADD 1 TO CELL 1\nIF CELL 1 > 0 THEN GOTO 3\nWRITE INTEGER CELL 1\n"},
        Program{"LabelsOnBodiesLeftOut",
                "IF CELL 1 = 0 THEN LINE 60: WRITE CHAR 66 ELSE LINE 50: STOP\n"
                "IF CELL 1 THEN LINE 70: RETURN ELSE WRITE CHAR 65\n"
                "WHILE CELL 1 DO IF CELL 2 THEN SUB 1 FROM CELL 1 ELSE LINE 80: STOP\nGOTO 82\n"},
        Program{"APreprocessingThatPrints",
                "##:#15 #1 #2\nIF CELL 1 THEN WRITE CHAR 53 ELSE STOP\n#15(7)\n"
                "WHILE CELL 1 DO SUB 1 FROM CELL 1\n"},
        Program{
            "NestedBodiesThatMustLeaveTheOuterWord",
            "IF CELL 1 = 0 THEN REPEAT REPEAT REPEAT ADD 1 TO CELL 3 UNLESS CELL 3 >= 1 "
            "UNLESS CELL 3 >= 1 UNLESS CELL 3 >= 1 PROVIDED 1\n"
            "IF CELL 1 THEN UNLESS CELL 2 DO UNLESS CELL 3 DO UNLESS CELL 4 DO ADD 1 TO "
            "CELL 4 ELSE STOP\n"
            "DO IF CELL 1 THEN IF CELL 2 THEN IF CELL 3 THEN ADD 1 TO CELL 5 WHILE CELL 5 < 3\n"},
        // What follows an instruction on its line must stay outside it.
        Program{"WordsAfterTheInstruction",
                "IF CELL 1 THEN ADD 1 TO CELL 2 ELSE STOP PROVIDED 1\n"
                "IF CELL 1 THEN ADD 1 TO CELL 2 ELSE STOP\n"
                "WHILE CELL 1 DO SUB 1 FROM CELL 1 ELSE 5\n"},
        // Empty lines are read as nothing, and a label sets the count that
        // the empty lines after it go on from.
        Program{"EmptyLinesAndLabels",
                "\n\nDECLARE CELL 1 AS abc\n\n\nLINE 9: ADD 1 TO abc\n\n\n"
                "IF abc > 1 THEN GOTO 11\n\nWHILE abc DO SUB 1 FROM abc\n\nADD 1 TO\n\n"}));

// Programs drawn from a fixed seed: names of every kind on lines of every
// form, some of them made by macros and some broken.
TEST(DaysAgree, OnDrawnPrograms) {
    const char* const names[] = {"a", "row", "Row", "counter", "x_1", "ZZZZZZZZZZ", "mIxEd", "q9"};
    const char* const forms[] = {"ADD {n} TO {m}",
                                 "IF {n} > 2 THEN SUB 1 FROM {m}",
                                 "WHILE {n} > 3 DO SUB 1 FROM {n}",
                                 "DO ADD 1 TO {n} UNTIL {m} > 4",
                                 "IF {n} = 1 THEN ADD 2 TO {m} ELSE SUB 2 FROM {n}",
                                 "IF {n} THEN IF {m} THEN WRITE INTEGER {n} UNLESS {m}",
                                 "DECLARE CELL 3 AS {n}",
                                 "GOTO 1",
                                 "MUL 2 WITH {n}",
                                 "TWO({n})",
                                 "WHILE {n} DO TWO({m})",
                                 "LINE 40: SUB 1 FROM {n}",
                                 "ADD 1 TO"};
    std::mt19937 draw(19);
    for (int program = 0; program < 8; ++program) {
        std::string text = "##<lib\\.glx.\n##:TWO ADD 2 TO #0\n";
        for (int line = 0; line < 12; ++line) {
            std::string form = forms[draw() % (std::size(forms) - (program % 2 == 0 ? 1 : 0))];
            for (const char* hole : {"{n}", "{m}"}) {
                for (size_t at; (at = form.find(hole)) != std::string::npos;) {
                    form.replace(at, 3, names[draw() % std::size(names)]);
                }
            }
            text += form + "\n";
        }
        expectAgreement(text, 120);
    }
}

}  // namespace
