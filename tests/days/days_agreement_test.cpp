// glommerax-days judges each day from one reading of the program; the
// reference here is the way it judged before: the program loaded, fitted and
// checked again on every day. Both must say the same of every day, byte for
// byte, in the long form and in the short.
#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>

#include "days/day_check.h"
#include "days/days_fit.h"
#include "days/days_reasons.h"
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

void expectAgreement(const std::string& program, int days) {
    TemporaryFolder folder;
    folder.write("prog.glx", program);
    folder.write("lib.glx", "DECLARE CELL 7 AS Shared\nADD 1 TO shared\n");
    InFolder inFolder(folder.path());
    FitSession session;
    bool prepared = session.prepare("prog.glx");
    DayJudge judge("prog.glx");
    CalendarDate from;
    dateFromYmd(2027, 1, 1, from);
    for (int day = 0; day < days; ++day) {
        CalendarDate date = addDays(from, day);
        ASSERT_EQ(judgedDay(judge, date), referenceDay("prog.glx", session, prepared, date))
            << isoDate(date) << " for\n"
            << program;
    }
}

struct Program {
    const char* name;
    const char* text;
};

void PrintTo(const Program& p, std::ostream* out) { *out << p.name; }

class DaysAgree : public ::testing::TestWithParam<Program> {};

TEST_P(DaysAgree, WithTheDayByDayWayOverAYear) { expectAgreement(GetParam().text, 366); }

INSTANTIATE_TEST_SUITE_P(
    Programs, DaysAgree,
    ::testing::Values(
        Program{"NamesAndForms",
                "DECLARE CELL 1 AS row\nDECLARE CELL 2 AS Column_x\nDECLARE CELL 3 AS ROW\n"
                "IF row > 3 THEN IF column_X < 2 THEN ADD 1 TO row ELSE SUB 1 FROM row\n"
                "WHILE row > 0 DO SUB 1 FROM row\nDO ADD 1 TO row UNTIL row > 5\n"
                "REPEAT ADD 1 TO Row UNLESS row = 2\nUNTIL row = 9 DO ADD 1 TO a_very_long_name\n"
                "IF row THEN WRITE INTEGER row PROVIDED Column_x\nGOSUB 12\nDIV 2 WITH row\n"
                "LINE 12: RETURN // the end\n"},
        Program{"IncludesAndMacros",
                "##:TWICE ADD #0 TO #0\n##<lib.\nDECLARE CELL 1 AS counter\nTWICE(counter)\n"
                "WHILE counter < 5 DO TWICE(counter)\nMOD 3 WITH shared\n"},
        Program{"AFailingLine", "DECLARE CELL 1 AS abc\nADD 1 TO\nCOPY abc TO CELL 2\n"},
        Program{"AFailingLineAfterNames",
                "DECLARE CELL 1 AS abc\nIF abc > 1 THEN GOTO 1\nLINE 40: WHILE x DO\n"},
        Program{"APreprocessorError", "DECLARE CELL 1 AS abc\n##<missing.\nADD 1 TO abc\n"},
        Program{"CarriageReturnsAndComments",
                "DECLARE CELL 1 AS abc\r\nADD 1 TO abc // xyz\r\nIF abc > 2 THEN STOP\rjunk\n"},
        Program{"NoNames", "ADD 1 TO CELL 1\nIF CELL 1 > 0 THEN GOTO 3\nWRITE INTEGER CELL 1\n"}));

// Programs drawn from a fixed seed: names of every kind on lines of every
// form, some of them broken.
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
                                 "ADD 1 TO"};
    std::mt19937 draw(19);
    for (int program = 0; program < 6; ++program) {
        std::string text;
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
