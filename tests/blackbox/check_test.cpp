// glommerax-check on a table of programs: every diagnostic with its file,
// line, column, severity and text, in both output forms, and the status.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "prep/preprocessor.h"
#include "support/process_runner.h"

namespace {

// One spot in a source file, as the JSON report gives it. Lines and columns count from 1: in
// "DECLARE CELL 1 AS row" the name begins at column 19, after 18 characters.
struct Place {
    std::string file;
    int line;
    int column;
};

// One diagnostic the check must print. Both table tests build their whole expected output from
// these entries in the order of the list, so an entry that is missing, added or moved fails the
// case in the text form and in JSON alike.
struct Expected {
    std::string file;
    int line;
    // Counted in the line as it stands in the file, before any preprocessing. An instruction that
    // is incomplete is reported just past its last character: "DO STOP" has 7 characters and its
    // error stands at column 8.
    int column;
    // One of "error", "warning" and "note". It is printed as it stands, and hasError compares it
    // with "error" to find the exit status, so a misspelt severity would change the status that is
    // expected as well as the text.
    std::string severity;
    std::string text;
    // Every place a name that breaks the day's rules stands, in the JSON.
    std::vector<Place> uses = {};
};

// One program, the day it is checked for and what the check must say of it. Each case is run
// twice, once for the text report and once for JSON, in a new folder each time.
struct CheckCase {
    // Becomes the last part of the GoogleTest name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    // Passed to --for as it stands, so that the verdict rests on the rules of a fixed day and not
    // on the day the test runs.
    const char* date;
    // The first file is the one checked; the others lie beside it.
    std::vector<std::pair<std::string, std::string>> files;
    // In the order of the report, which is not simply line order: notes about other days or a fit
    // come after the problems, though they carry the place of an earlier one. Left empty for a
    // program without problems, and for the unreadable case, whose one error the tests supply
    // themselves.
    std::vector<Expected> expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as CheckCase. Without it a failing case would be described by a dump of the
// struct's bytes.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

// Breaks the length rule of 2001-01-27 (less than 63) and the rule on 'I', but not the range rule,
// since 'A' is 65 and the range is 55 to 98. With 70 characters it also shows that a message
// quotes 40 of them and then "...". The parentheses matter: with braces the string would be the
// two characters 70 and 'A'. It must stay above kCases, because objects in one source file are
// initialized in the order they are defined.
const std::string kLongName(70, 'A');

// The end of a message, so it begins with a comma: the cases put "the target is the number 5" or
// "the target is the string \"x\"" before it. NAND and READ fail with words of their own, which
// their entries spell out.
const char kArithmeticTarget[] =
    ", never a cell: the instruction fails with \"ERROR, ARITHMETIC INSTRUCTION MUST HAVE "
    "MEMORY TARGET, STUPID!\" when it runs";
// Follows the name of the instruction, STOP or RETURN, so it begins with a blank.
const char kBodyStop[] =
    " in a body does nothing: the body's answer is ignored and the run goes on";
// Two broken rules in one message, joined by a semicolon. The characters 'r', 'o' and 'w' are 114,
// 111 and 119, all above 87. The same day's rules find only the length wrong in "TOTAL", whose
// letters lie between 65 and 84.
const char kRow20200403[] =
    "the name \"row\" breaks the rules of 2020-04-03: it must be at least 34 characters long (it "
    "has 3); its characters must be in ASCII range 45-87 ('-' .. 'W'), and 'r', 'o', 'w' are not";
// Three broken rules in one message, in the order length, range, counted character. The characters
// 111, 114 and 119 lie above 98, and 0 uses of 'I' are not 12 modulo 17.
const char kRow20010127[] =
    "the name \"row\" breaks the rules of 2001-01-27: it must be at least 14 characters long (it "
    "has 3); its characters must be in ASCII range 55-98 ('7' .. 'b'), and 'r', 'o', 'w' are "
    "not; it must contain 'I' 12 times modulo 17 (it has it 0 times)";
// Shared by two messages of the DirectivesInComments case: the error for a directive that cannot
// be read, which adds that the preprocessor stops there, and the warning for one that acts
// although it stands in a comment. It has no full stop, so that either can go on from it.
const std::string kDirectivesAnywhere =
    "\"##\" starts a directive anywhere in a line, in a \"//\" comment too, since the "
    "preprocessor knows no comments";
// The whole warning, used for three loops in one case. The neighbouring loops in that program
// differ in one point each and expect no warning, so they mark the limits of the rule.
const char kLoopWaitsForARead[] =
    "the loop ends only on a value that READ INTEGER reads, and at the end of input READ "
    "INTEGER leaves the cell as it was: the loop then never ends";

std::string repeated(const std::string& text, int times) {
    std::string out;
    // With times at 0 or below the loop does not run and the result is empty. The text brings its
    // own line end, so that 11 times "ADD 1 TO row\n" gives 11 lines of a program.
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The declaration's name, then one use on each line after it.
std::vector<Place> usesOnLines(int lines) {
    // Column 19 follows "DECLARE CELL 1 AS ", which has 18 characters.
    std::vector<Place> uses = {{"prog.glx", 1, 19}};
    for (int line = 2; line <= lines; ++line) uses.push_back({"prog.glx", line, 10});
    return uses;
}

// How many characters of a long line the preprocessor takes at a time. It follows the
// preprocessor's own constant, so the table adapts if that changes, but the columns written out in
// CheckLongLine (10240 and 20485) hold only while it is 10239.
constexpr auto kPiece = static_cast<size_t>(Preprocessor::kLineCapacity - 1);

// One line that the preprocessor reads in pieces, each beginning with its
// instruction and filled with blanks to the end of the piece but the last.
std::string lineOfPieces(const std::vector<std::string>& pieces) {
    // The caller must give at least one piece, because back() on an empty vector is undefined.
    std::string line;
    // The last piece is left out here and added without filling. The test is written as piece + 1
    // < size() since size() - 1 would wrap round on an empty vector.
    for (size_t piece = 0; piece + 1 < pieces.size(); ++piece) {
        // The blanks bring each piece to exactly kPiece characters, so that the next instruction
        // begins where the preprocessor starts a new piece. An instruction longer than kPiece
        // would make the unsigned subtraction wrap round, and the string constructor would throw.
        line += pieces[piece] + std::string(kPiece - pieces[piece].size(), ' ');
    }
    // No blanks after the last piece: they would lengthen the line, and for a piece that ends in
    // an unfinished instruction they could hide where the line really ends.
    return line + pieces.back();
}

// Its errors in the second and third pieces, then one on the next line.
const std::string kLongLineProgram =
    lineOfPieces({"WRITE INTEGER 1", "write INTEGER 2", "WRITE INTEGR 3"}) +
    "\nDO STOP\nWRITE INTEGER 4\nWRITE INTEGER 5\n";
// The column in the file's line at which the second piece begins: 10239 characters lie before it,
// so it is 10240. It is an int because Expected holds its columns as int, while kPiece is a
// size_t.
const int kSecondPiece = static_cast<int>(kPiece) + 1;
// Two full pieces lie before the third, so it begins at 2 * 10239 + 1 = 20479. The misspelt word
// in "WRITE INTEGR 3" stands 6 characters further on, which is why the cases expect kThirdPiece +
// 6 = 20485.
const int kThirdPiece = 2 * static_cast<int>(kPiece) + 1;
// This text and the two after it are kept apart from the table because the cases on long lines and
// the CheckLongLine test expect the same three problems, each adding its own place and ending.
const char kLowerCaseWrite[] =
    "no instruction begins with \"write\": keywords are upper case (WRITE)";
const char kIntegr[] = "\"INTEGR\" does not fit here: did you mean INTEGER?";
// Expected for "DO STOP", which parses as the beginning of a loop: the line ends where UNTIL or
// another such word would have to come.
const char kIncomplete[] = "the instruction is incomplete at the end of the line";

const char kStopsHere[] =
    "glommerax stops at this line: it preprocesses no further and loads nothing; the check goes "
    "on as if the line were empty";
// Lines that each fail with an unknown directive, then where the reading
// stops too.
std::vector<Expected> failedDirectives(int lines) {
    std::vector<Expected> expected;
    for (int line = 1; line <= lines; ++line) {
        // The line number stands twice, once as the place of the diagnostic and once inside the
        // preprocessor's own message.
        expected.push_back(
            {"prog.glx", line, 1, "error",
             "unknown preprocessor directive \"##x\" in line " + std::to_string(line) + "."});
        if (line == 1) expected.push_back({"prog.glx", 1, 1, "note", kStopsHere});
    }
    // The last entry, at the same place as the error before it.
    expected.push_back({"prog.glx", lines, 1, "note",
                        "the check stops at this line too, having read on past 100 lines that "
                        "failed"});
    return expected;
}

// The end of the message for a forbidden conditional or loop on that day, hence the semicolon at
// its start. IF-THEN is in the list but IF-THEN-ELSE is not, and two tests make use of that: both
// put an IF-THEN-ELSE into the body of an allowed IF-THEN.
const char kLoops20200405[] =
    "; of the conditionals and loops the day allows IF-THEN, WHILE-DO, WHILE-DO-UNLESS, "
    "WHILE-DO-PROVIDED, UNLESS-DO, REPEAT-UNLESS, DO-WHILE, DO-UNTIL, DO-UNLESS, UNTIL-DO";

// 2020-04-05 restricts no name and allows GOTO, DIV, IF-THEN and most loops;
// 2024-08-02 restricts no name and allows GOSUB and MOD.
const CheckCase kCases[] = {
    {"Keywords",
     "2020-04-05",
     {{"prog.glx",
       "write integer 5\nWRITE INTEGR CELL 1\nIF CELL 1 > 0 THEN writ CHAR 65\n"
       "LINE 9: Stop\n"}},
     {{"prog.glx", 1, 1, "error",
       "no instruction begins with \"write\": keywords are upper case (WRITE)"},
      {"prog.glx", 2, 7, "error", "\"INTEGR\" does not fit here: did you mean INTEGER?"},
      {"prog.glx", 3, 20, "error", "\"writ\" does not fit here: did you mean WRITE?"},
      {"prog.glx", 4, 9, "error",
       "no instruction begins with \"Stop\": keywords are upper case (STOP) (program line 9)"}}},
    {"Relations",
     "2020-04-05",
     {{"prog.glx", "IF CELL 1 == 2 THEN STOP\nIF CELL 1 >2 THEN WRITE INTEGER 1\n"}},
     {{"prog.glx", 1, 11, "error",
       "\"==\" does not fit here: \"==\" is no relation: write \"=\" with a blank on each side"},
      {"prog.glx", 2, 11, "error",
       "\">2\" does not fit here: a relation needs a blank on each side: write \"> 2\""}}},
    {"NumbersStringsAndLineEnds",
     "2020-04-05",
     {{"prog.glx", "COPY -5 TO CELL 1\nWRITE CHAR \"a\nCOPY \"a//b\" TO CELL 1\nGOTO\nDO STOP\n"}},
     {{"prog.glx", 1, 6, "error",
       "\"-5\" does not fit here: numbers have no sign: write -5 as 4294967291 (modulo 2^32), or "
       "subtract it from a cell that holds 0"},
      {"prog.glx", 2, 12, "error",
       "a string does not fit here: the string has no closing quote on its line"},
      {"prog.glx", 3, 6, "error",
       "a string does not fit here: the string has no closing quote: the \"//\" in it starts a "
       "comment"},
      {"prog.glx", 4, 5, "error", "the instruction is incomplete at the end of the line"},
      {"prog.glx", 5, 8, "error", "the instruction is incomplete at the end of the line"}}},
    {"MacrosWithoutParentheses",
     "2020-04-05",
     {{"prog.glx",
       "##:TOTAL CELL 1\n##:SHOW WRITE INTEGER #0\nADD 5 TO TOTAL\nSHOW 1\n"
       "SHOW(TOTAL())\n"}},
     {{"prog.glx", 3, 10, "warning",
       "the name \"TOTAL\" is declared nowhere: it reads 0 and is no cell; TOTAL is a macro: "
       "call it as TOTAL()"},
      {"prog.glx", 4, 1, "error",
       "no instruction begins with \"SHOW\": SHOW is a macro: call it as SHOW()"}}},
    {"EveryRuleANameBreaksAndTypesInBodies",
     "2020-04-03",
     {{"prog.glx",
       "DECLARE CELL 1 AS row\nIF row > 0 THEN GOSUB 1 UNLESS CELL 2\n"
       "LINE 7: IF CELL 1 THEN STOP\n##:TOTAL CELL 1\nADD 5 TO TOTAL\n"}},
     {{"prog.glx",
       1,
       19,
       "error",
       std::string(kRow20200403) + "; used once more, on line 2",
       {{"prog.glx", 1, 19}, {"prog.glx", 2, 4}}},
      {"prog.glx",
       2,
       17,
       "error",
       "instructions of type GOSUB are not allowed on 2020-04-03; the day allows GOTO instead",
       {{"prog.glx", 2, 17}}},
      {"prog.glx",
       3,
       9,
       "error",
       "instructions of type IF-THEN are not allowed on 2020-04-03; of the conditionals and "
       "loops the day allows IF-THEN-UNLESS (program line 7)",
       {{"prog.glx", 3, 9}}},
      {"prog.glx", 3, 24, "warning", std::string("STOP") + kBodyStop + " (program line 7)"},
      {"prog.glx",
       5,
       10,
       "error",
       "the name \"TOTAL\" breaks the rules of 2020-04-03: it must be at least 34 characters "
       "long (it has 5); TOTAL is a macro: call it as TOTAL() (program line 9)",
       {{"prog.glx", 5, 10}}},
      {"prog.glx", 5, 10, "warning",
       "the name \"TOTAL\" is declared nowhere: it reads 0 and is no cell; TOTAL is a macro: "
       "call it as TOTAL() (program line 9)"},
      {"prog.glx", 1, 19, "note",
       "the nearest day it loads as written is 2020-07-20: glommerax-days --run 2020-07-20 "
       "prog.glx"},
      {"prog.glx", 1, 19, "note",
       "the nearest day it loads once fitted is 2020-04-08: glommerax-fit prog.glx --for "
       "2020-04-08 > prog-2020-04-08.glx"}}},
    {"AFitCouldMendIt",
     "2001-01-27",
     {{"prog.glx",
       "DECLARE CELL 1 AS row\nCOPY 1 TO " + kLongName + "\nIF row > 0 THEN WRITE INTEGER 1\n"}},
     {{"prog.glx",
       1,
       19,
       "error",
       std::string(kRow20010127) + "; used once more, on line 3",
       {{"prog.glx", 1, 19}, {"prog.glx", 3, 4}}},
      {"prog.glx",
       2,
       11,
       "error",
       "the name \"" + kLongName.substr(0, 40) +
           "...\" breaks the rules of 2001-01-27: it must be less than 63 characters long (it "
           "has 70); it must contain 'I' 12 times modulo 17 (it has it 0 times)",
       {{"prog.glx", 2, 11}}},
      {"prog.glx", 2, 11, "warning",
       "the name \"" + kLongName.substr(0, 40) +
           "...\" is declared nowhere: it reads 0 and is no cell"},
      {"prog.glx",
       3,
       1,
       "error",
       "instructions of type IF-THEN are not allowed on 2001-01-27; of the conditionals and "
       "loops the day allows IF-THEN-PROVIDED, WHILE-DO-UNLESS, WHILE-DO-PROVIDED, UNLESS-DO, "
       "DO-WHILE, DO-UNLESS",
       {{"prog.glx", 3, 1}}},
      {"prog.glx", 1, 19, "note",
       "glommerax-fit prog.glx --for 2001-01-27 rewrites the program so that it loads on "
       "that day (2 names renamed, 1 form rewritten)"},
      // The fit on the day itself is the note above.
      {"prog.glx", 1, 19, "note",
       "the nearest day it loads as written is 2001-02-01: glommerax-days --run 2001-02-01 "
       "prog.glx"}}},
    // A type the day forbids is one error at its first instruction, as a
    // name is, bodies included.
    {"ATypeWrittenOften",
     "2001-01-27",
     {{"prog.glx",
       "IF CELL 1 > 0 THEN WRITE INTEGER 1\nADD 1 TO CELL 1\nIF CELL 1 > 0 THEN WRITE INTEGER 2\n"
       "  IF CELL 2 > 0 THEN WRITE INTEGER 3\nWHILE CELL 1 < 0 DO IF CELL 1 > 5 THEN STOP\n"}},
     {{"prog.glx",
       1,
       1,
       "error",
       "instructions of type IF-THEN are not allowed on 2001-01-27; of the conditionals and "
       "loops the day allows IF-THEN-PROVIDED, WHILE-DO-UNLESS, WHILE-DO-PROVIDED, UNLESS-DO, "
       "DO-WHILE, DO-UNLESS; written 3 more times, on lines 3, 4 and 5",
       {{"prog.glx", 1, 1}, {"prog.glx", 3, 1}, {"prog.glx", 4, 3}, {"prog.glx", 5, 21}}},
      {"prog.glx",
       5,
       1,
       "error",
       "instructions of type WHILE-DO are not allowed on 2001-01-27; of the conditionals and "
       "loops the day allows IF-THEN-PROVIDED, WHILE-DO-UNLESS, WHILE-DO-PROVIDED, UNLESS-DO, "
       "DO-WHILE, DO-UNLESS",
       {{"prog.glx", 5, 1}}},
      {"prog.glx", 5, 40, "warning", std::string("STOP") + kBodyStop},
      {"prog.glx", 1, 1, "note",
       "glommerax-fit prog.glx --for 2001-01-27 rewrites the program so that it loads on "
       "that day (0 names renamed, 5 forms rewritten)"},
      {"prog.glx", 1, 1, "note",
       "the nearest day it loads as written is 2001-02-01: glommerax-days --run 2001-02-01 "
       "prog.glx"}}},
    // A label is what the parser takes for one: LINE and its number apart.
    {"ALabelRunTogether",
     "2020-04-05",
     {{"prog.glx", "LINE5: STOP\n"}},
     {{"prog.glx", 1, 1, "error", "no instruction begins with \"LINE5:\": did you mean LINE?"}}},
    {"NoNameCanPass",
     "2026-12-22",
     {{"prog.glx", "DECLARE CELL 1 AS row\nADD 1 TO CELL 1\n"}},
     {{"prog.glx",
       1,
       19,
       "error",
       "the name \"row\" breaks the rules of 2026-12-22: its characters must be in ASCII range "
       "52-87 ('4' .. 'W'), and 'r', 'o', 'w' are not; it must contain '1' 26 times modulo 48 "
       "(it has it 0 times)",
       {{"prog.glx", 1, 19}}},
      {"prog.glx", 1, 19, "note",
       "no name can pass on 2026-12-22: the counted character '1' (49) lies outside the range "
       "52 .. 87 and must be used 26 times modulo 48; a macro can stand in for a name "
       "(##:TOTAL CELL 1, then TOTAL())"},
      {"prog.glx", 1, 19, "note",
       "the nearest day it loads as written is 2026-12-28: glommerax-days --run 2026-12-28 "
       "prog.glx"},
      {"prog.glx", 1, 19, "note",
       "the nearest day it loads once fitted is 2026-12-23: glommerax-fit prog.glx --for "
       "2026-12-23 > prog-2026-12-23.glx"}}},
    {"SilentTraps",
     "2020-04-05",
     {{"prog.glx",
       "ADD 1 TO CELL 1 junk\nIF CELL 1 > 3 THEN WRITE INTEGER CELL 1 ELS WRITE CHAR 78\n"
       "ADD 1 TO x+1\nADD 1 TO CEL 1\nIF X=5 THEN WRITE INTEGER 1\nGOTO 999\nIF 1 THEN STOP\n"
       "WHILE CELL 1 < 0 DO RETURN\nADD 1 TO 5\nNAND 1 WITH 2\nREAD CHAR 7\nCOPY 1 TO \"x\"\n"
       "DECLARE CELL 5 AS x\nGOTO 2\n"}},
     {{"prog.glx", 1, 17, "warning", "the text \"junk\" after the instruction is ignored"},
      {"prog.glx", 2, 41, "warning",
       "the text \"ELS WRITE CHAR 78\" after the instruction is ignored: did you mean ELSE?"},
      {"prog.glx", 3, 11, "warning", "the text \"+1\" after the instruction is ignored"},
      {"prog.glx", 4, 10, "warning",
       "the name \"CEL\" is declared nowhere: it reads 0 and is no cell; did you mean CELL?"},
      {"prog.glx", 4, 14, "warning", "the text \"1\" after the instruction is ignored"},
      {"prog.glx", 5, 4, "warning",
       "the name \"X=5\" is declared nowhere: it reads 0 and is no cell; a relation needs a "
       "blank on each side"},
      {"prog.glx", 6, 6, "warning",
       "no instruction outside a body has line 999, so the run starts again from its first "
       "instruction (a subroutine's from the subroutine's first)"},
      {"prog.glx", 7, 11, "warning", std::string("STOP") + kBodyStop},
      {"prog.glx", 8, 21, "warning", std::string("RETURN") + kBodyStop},
      {"prog.glx", 9, 10, "warning", std::string("the target is the number 5") + kArithmeticTarget},
      {"prog.glx", 10, 13, "warning",
       "the target is the number 2, never a cell: the instruction fails with \"ERROR, NAND "
       "INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!\" when it runs"},
      {"prog.glx", 11, 11, "warning",
       "the target is the number 7, never a cell: the instruction fails with \"ERROR, READ "
       "INSTRUCTION MUST HAVE MEMORY TARGET, STUPID!\" when it runs"},
      {"prog.glx", 12, 11, "warning",
       std::string("the target is the string \"x\"") + kArithmeticTarget}}},
    {"IncludedFilesAndMacroLines",
     "2024-08-02",
     {{"prog.glx",
       "##:BAD WRITE INTEGR\n##:SHOW WRITE INTEGER #0\n##<lib\\.glx.\n"
       "SHOW(1) junk\nBAD() 5\n##:M #1\nM(x)\nGOSUB 40\n##<missing\\.glx.\n"},
      {"lib.glx", "WRITE INTEGER 1\nWRITE INTEGR 2\n"}},
     {{"lib.glx", 2, 7, "error",
       "\"INTEGR\" does not fit here: did you mean INTEGER? (program line 4)"},
      {"prog.glx", 4, 9, "warning",
       "the text \"junk\" after the instruction is ignored (program line 6)"},
      {"prog.glx", 5, 1, "error",
       "\"INTEGR\" does not fit here: did you mean INTEGER? (the line reads \"WRITE INTEGR 5\" "
       "once preprocessed) (program line 7)"},
      {"prog.glx", 7, 1, "warning", "not enough arguments for macro #1: the call is dropped"},
      {"prog.glx", 8, 7, "warning",
       "no instruction outside a body has line 40, so the GOSUB does nothing (program line 10)"},
      {"prog.glx", 9, 1, "error", "unable to open file missing.glx for reading"},
      {"prog.glx", 9, 1, "note", kStopsHere}}},
    // Text between two changes the preprocessing made keeps its columns.
    {"TwoMacroCallsOnALine",
     "2020-04-03",
     {{"prog.glx",
       "##:SHOW WRITE INTEGER #0\n##:ONE 1\nDECLARE CELL 1 AS row\nSHOW(1) junk // SHOW(2)\n"
       "IF ONE() THEN WRITE INTEGER row // ONE()\n"}},
     {{"prog.glx",
       3,
       19,
       "error",
       std::string(kRow20200403) + "; used once more, on line 5",
       {{"prog.glx", 3, 19}, {"prog.glx", 5, 29}}},
      {"prog.glx", 4, 9, "warning", "the text \"junk\" after the instruction is ignored"},
      {"prog.glx",
       5,
       1,
       "error",
       "instructions of type IF-THEN are not allowed on 2020-04-03; of the conditionals and "
       "loops the day allows IF-THEN-UNLESS",
       {{"prog.glx", 5, 1}}},
      {"prog.glx", 3, 19, "note",
       "glommerax-fit prog.glx --for 2020-04-03 rewrites the program so that it loads on that "
       "day (1 name renamed, 1 form rewritten)"},
      {"prog.glx", 3, 19, "note",
       "the nearest day it loads as written is 2020-04-05: glommerax-days --run 2020-04-05 "
       "prog.glx"}}},
    {"PreprocessorDirective",
     "2024-08-02",
     {{"prog.glx", "WRITE INTEGER 1\n  ##x\n"}},
     {{"prog.glx", 2, 3, "error", "unknown preprocessor directive \"##x\" in line 2."},
      {"prog.glx", 2, 3, "note", kStopsHere}}},
    {"NotAllowedInsideABody",
     "2020-04-05",
     {{"prog.glx", "IF CELL 1 > 0 THEN IF CELL 2 > 0 THEN WRITE INTEGER 1 ELSE STOP\n"}},
     {{"prog.glx",
       1,
       20,
       "error",
       std::string("instructions of type IF-THEN-ELSE are not allowed on 2020-04-05") +
           kLoops20200405,
       {{"prog.glx", 1, 20}}},
      {"prog.glx", 1, 60, "warning", std::string("STOP") + kBodyStop},
      {"prog.glx", 1, 20, "note",
       "glommerax-fit prog.glx --for 2020-04-05 rewrites the program so that it loads on "
       "that day (0 names renamed, 1 form rewritten)"},
      {"prog.glx", 1, 20, "note",
       "the nearest day it loads as written is 2020-05-03: glommerax-days --run 2020-05-03 "
       "prog.glx"}}},
    // The text quoted is what the parser saw: it ends at a comment or a
    // carriage return.
    {"IgnoredTextBeforeACommentOrACarriageReturn",
     "2020-04-05",
     {{"prog.glx", "WRITE INTEGER 1 junk // a comment\nWRITE INTEGER 2 more\r tail // c\n"}},
     {{"prog.glx", 1, 17, "warning", "the text \"junk\" after the instruction is ignored"},
      {"prog.glx", 2, 17, "warning", "the text \"more\" after the instruction is ignored"}}},
    // The interpreter stops at the failing line; the check reads on.
    {"PastAFailingPreprocessorLine",
     "2020-04-05",
     {{"prog.glx", "DECLARE CELL 1 AS x\n##%oops\nADD 1 TO x\nwrite INTEGER x\nCOPY -1 TO x\n"}},
     {{"prog.glx", 2, 1, "error", "unknown preprocessor directive \"##%oops\" in line 2."},
      {"prog.glx", 2, 1, "note", kStopsHere},
      {"prog.glx", 4, 1, "error",
       "no instruction begins with \"write\": keywords are upper case (WRITE)"},
      {"prog.glx", 5, 6, "error",
       "\"-1\" does not fit here: numbers have no sign: write -1 as 4294967295 (modulo 2^32), or "
       "subtract it from a cell that holds 0"}}},
    {"DirectivesInComments",
     "2020-04-05",
     {{"prog.glx", "// ## Section\nWRITE INTEGER 1 // ##$ left in\n// a ##:NOTE defines NOTE\n"}},
     {{"prog.glx", 1, 4, "error",
       "unknown preprocessor directive \"## Section\" in line 1. " + kDirectivesAnywhere +
           ", and stops at one it cannot read: write the comment without \"##\""},
      {"prog.glx", 1, 4, "note", kStopsHere},
      {"prog.glx", 2, 20, "warning", "\"##$\" in a comment still acts: " + kDirectivesAnywhere},
      {"prog.glx", 3, 6, "warning", "\"##:\" in a comment still acts: " + kDirectivesAnywhere}}},
    // Only loops that change nothing but by READ INTEGER into a cell they
    // test: not a READ CHAR, which reads -1 at the end, nor a read into a
    // cell the loop does not test, nor a loop that adds.
    {"LoopsThatWaitForAValueRead",
     "2024-08-02",
     {{"prog.glx",
       "DECLARE CELL 1 AS x\nDO READ INTEGER x UNTIL X = 0\n"
       "WHILE CELL 2 DO IF x THEN WRITE INTEGER x ELSE READ INTEGER CELL 2\n"
       "WHILE x < 5 DO READ INTEGER x PROVIDED CELL 3\nWHILE x DO READ CHAR x\n"
       "WHILE x DO READ INTEGER CELL 4\nUNTIL x DO IF x THEN READ INTEGER x ELSE ADD 1 TO x\n"}},
     {{"prog.glx", 2, 1, "warning", kLoopWaitsForARead},
      {"prog.glx", 3, 1, "warning", kLoopWaitsForARead},
      {"prog.glx", 4, 1, "warning", kLoopWaitsForARead}}},
    // One error at the first use, with the count and the lines of the
    // others, in the included file too; the JSON lists every use.
    {"ANameUsedOften",
     "2020-04-04",
     {{"prog.glx", "DECLARE CELL 1 AS row\nADD row TO row\n##<lib\\.glx.\nADD 1 TO row\n"},
      {"lib.glx", "ADD 1 TO row\n"}},
     {{"prog.glx",
       1,
       19,
       "error",
       "the name \"row\" breaks the rules of 2020-04-04: its characters must be in ASCII range "
       "40-78 ('(' .. 'N'), and 'r', 'o', 'w' are not; used 4 more times, on lines 2, "
       "lib.glx:1 and 4",
       {{"prog.glx", 1, 19},
        {"prog.glx", 2, 5},
        {"prog.glx", 2, 12},
        {"lib.glx", 1, 10},
        {"prog.glx", 4, 10}}},
      {"prog.glx", 1, 19, "note",
       "glommerax-fit prog.glx --for 2020-04-04 rewrites the program so that it loads on that "
       "day (1 name renamed, 0 forms rewritten)"},
      {"prog.glx", 1, 19, "note",
       "the nearest day it loads as written is 2020-04-05: glommerax-days --run 2020-04-05 "
       "prog.glx"}}},
    {"ANameUsedOnManyLines",
     "2020-04-04",
     {{"prog.glx", "DECLARE CELL 1 AS row\n" + repeated("ADD 1 TO row\n", 11)}},
     {{"prog.glx", 1, 19, "error",
       "the name \"row\" breaks the rules of 2020-04-04: its characters must be in ASCII range "
       "40-78 ('(' .. 'N'), and 'r', 'o', 'w' are not; used 11 more times, on lines 2, 3, 4, 5, "
       "6, 7, 8, 9 and 3 others",
       usesOnLines(12)},
      {"prog.glx", 1, 19, "note",
       "glommerax-fit prog.glx --for 2020-04-04 rewrites the program so that it loads on that "
       "day (1 name renamed, 0 forms rewritten)"},
      {"prog.glx", 1, 19, "note",
       "the nearest day it loads as written is 2020-04-05: glommerax-days --run 2020-04-05 "
       "prog.glx"}}},
    // A file that is no program, included: its first failing line and its
    // first failing directive, each with the count of the others, and
    // nothing of its other lines.
    {"AnIncludedFileThatIsNoProgram",
     "2020-04-05",
     {{"prog.glx", "##<secrets\\.txt.\nWRITE INTEGER 2\n"},
      {"secrets.txt",
       "user=alice\npassword=hunter2\ntoken=abc123 ##x\nkey ##y\nkey=two\nWRITE INTEGER 1\n"}},
     {{"secrets.txt", 1, 1, "error",
       "no instruction begins with \"user=alice\"; most lines of secrets.txt are no "
       "instructions: 2 more do not parse, not shown"},
      {"secrets.txt", 3, 14, "error",
       "unknown preprocessor directive \"##x\" in line 3. (1 more line of secrets.txt fails to "
       "preprocess, not shown)"},
      {"secrets.txt", 3, 14, "note", kStopsHere}}},
    // An include too deep ends the reading, as it ends the interpreter's:
    // read on, each level that includes the file again would meet it again.
    {"AFileThatIncludesItselfTwice",
     "2020-04-05",
     {{"prog.glx", "##<prog\\.glx.\n##<prog\\.glx.\nWRITE INTEGER 1\n"}},
     {{"prog.glx", 1, 1, "error", "includes nest deeper than 64 levels in line 1."}}},
    // As compilers stop after so many errors, the reading stops at the
    // failed line after the hundredth it read on past.
    {"AHundredFailedLines",
     "2020-04-05",
     {{"prog.glx", repeated("##x\n", 101) + "write 1\n"}},
     failedDirectives(101)},
    {"Unreadable", "2020-04-05", {{"other.glx", ""}}, {}},
    // A line the preprocessor reads in pieces is one line of the file: each
    // place in it is counted in the whole line, and the lines after it
    // keep their numbers. The program's own line counts the pieces.
    {"ALongLineOfTheSource",
     "2020-04-05",
     {{"prog.glx", kLongLineProgram}},
     {{"prog.glx", 1, kSecondPiece, "error", std::string(kLowerCaseWrite) + " (program line 2)"},
      {"prog.glx", 1, kThirdPiece + 6, "error", std::string(kIntegr) + " (program line 3)"},
      {"prog.glx", 2, 8, "error", std::string(kIncomplete) + " (program line 4)"}}},
    {"ALongLineOfAnIncludedFile",
     "2020-04-05",
     {{"prog.glx", "WRITE INTEGER 1\n##<lib\\.glx.\nDO STOP\n"}, {"lib.glx", kLongLineProgram}},
     {{"lib.glx", 1, kSecondPiece, "error", std::string(kLowerCaseWrite) + " (program line 3)"},
      {"lib.glx", 1, kThirdPiece + 6, "error", std::string(kIntegr) + " (program line 4)"},
      {"lib.glx", 2, 8, "error", std::string(kIncomplete) + " (program line 5)"},
      {"prog.glx", 3, 8, "error", std::string(kIncomplete) + " (program line 9)"}}},
    {"ADirectiveInALongLine",
     "2020-04-05",
     {{"prog.glx", lineOfPieces({"WRITE INTEGER 1", "WRITE INTEGER 2 ##x"}) + "\nDO STOP\n"}},
     {{"prog.glx", 1, kSecondPiece + 16, "error",
       "unknown preprocessor directive \"##x\" in line 2."},
      {"prog.glx", 1, kSecondPiece + 16, "note", kStopsHere},
      {"prog.glx", 2, 8, "error", std::string(kIncomplete) + " (program line 3)"}}},
    {"Clean",
     "2020-04-05",
     {{"prog.glx",
       "DECLARE CELL 1 AS total\nLINE 10: ADD 1 TO total\nIF total < 5 THEN GOTO 10\n"
       "WRITE INTEGER total\n"}},
     {}},
};

// Runs the check with the test's folder as its working directory and waits for it to end. Sources
// can then be named without a path, and the diagnostics begin with plain "prog.glx" wherever the
// folder lies.
ProcessResult runCheck(const std::vector<std::string>& arguments, const TemporaryFolder& work,
                       const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    ProcessRun run;
    run.executable = GLOMMERAX_CHECK_BINARY;
    // Without the program's own name, which the executable field already gives.
    run.arguments = arguments;
    run.workingDirectory = work.path();
    // The preprocessed text goes to a temporary file: the test's own folder.
    run.environment = {{"TMPDIR", work.path()}};
    // Added after TMPDIR, so a test can set a variable such as NO_COLOR and still keep the
    // temporary files inside its own folder.
    run.environment.insert(run.environment.end(), environment.begin(), environment.end());
    return runProcessAndWait(run);
}

// Quotes a text the way the report has to. Only the quote and the backslash get a backslash before
// them, which is enough for the texts of the table, as none holds a control character: the string
// "x" becomes \"x\". A case with a tab or line end in its message would need more escapes here.
std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Tells whether the check must end with status 1. Warnings and notes leave it at 0, so
// SilentTraps, which has many warnings and no error, expects 0, as does a case that expects
// nothing at all.
bool hasError(const CheckCase& c) {
    for (const Expected& e : c.expected) {
        if (e.severity == "error") return true;
    }
    return false;
}

// Holds no state of its own; it ties the two tests below to the table, so that one new row in
// kCases is checked in both output forms.
class CheckTable : public ::testing::TestWithParam<CheckCase> {};

// Compares the plain text report as a whole, then the error output, the exit status and what is
// left in the folder.
TEST_P(CheckTable, ReportsEveryProblemAsCompilersDo) {
    const CheckCase& c = GetParam();
    TemporaryFolder work;
    // The first file and those beside it are written alike. Only prog.glx is named to the check,
    // so the others are read only if the program includes them.
    for (const auto& [name, content] : c.files) work.write(name, content);
    ProcessResult result = runCheck({"prog.glx", "--for", c.date}, work);
    std::string expected;
    for (const Expected& e : c.expected) {
        // One line for each problem, in the form FILE:LINE:COLUMN: SEVERITY: TEXT. The uses do not
        // appear here, as only the JSON report lists them.
        expected += e.file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " +
                    e.severity + ": " + e.text + "\n";
    }
    // A case whose first file has another name leaves prog.glx unwritten, and that is how the
    // table asks for a source that cannot be opened.
    bool unreadable = c.files.front().first != "prog.glx";
    if (unreadable) expected = "prog.glx:1:1: error: unable to open file prog.glx for reading\n";
    // The whole output is compared, so a problem too many, one too few or two in the wrong order
    // each fail the case.
    EXPECT_EQ(result.standardOutput, expected);
    // Problems in a program are the check's normal result and go to standard output. The error
    // output is kept for a wrong use of the command, as CheckUsage expects.
    EXPECT_EQ(result.standardError, "");
    // The || binds more tightly than the ?:, so this reads (hasError(c) || unreadable) ? 1 : 0.
    // The second half is needed because the unreadable case lists no error of its own.
    EXPECT_EQ(result.exitStatus, hasError(c) || unreadable ? 1 : 0);
    // Nothing is left beside the source, nor in the temporary folder.
    size_t files = 0;
    // Counts the entries directly in the folder. TMPDIR names this same folder, so one count finds
    // both a forgotten temporary file and an output file written next to the source.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(work.path())) {
        ++files;
    }
    // The case's files are all written straight into the folder, so each of them counts as one
    // entry.
    EXPECT_EQ(files, c.files.size());
}

// Builds the JSON by hand, character for character, so the layout is fixed too: one object on each
// line, with the keys in a set order.
TEST_P(CheckTable, GivesTheSameProblemsAsJson) {
    const CheckCase& c = GetParam();
    TemporaryFolder work;
    for (const auto& [name, content] : c.files) work.write(name, content);
    // The option stands before the source here, while other tests put theirs after it, so both
    // orders are covered.
    ProcessResult result = runCheck({"--format=json", "prog.glx", "--for", c.date}, work);
    // A copy, because the parameter is const and the unreadable case replaces the list.
    std::vector<Expected> expected = c.expected;
    if (c.files.front().first != "prog.glx") {
        expected = {{"prog.glx", 1, 1, "error", "unable to open file prog.glx for reading"}};
    }
    // The line end after the bracket comes only with the first object, so a program without
    // problems gives "[]" and a line end.
    std::string json = "[";
    for (size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        // The separator goes before each object and not after it, which leaves no comma behind the
        // last one.
        json += std::string(i == 0 ? "\n" : ",\n") + "{\"file\": " + jsonText(e.file) +
                ", \"line\": " + std::to_string(e.line) +
                ", \"column\": " + std::to_string(e.column) + ", \"severity\": \"" + e.severity +
                "\", \"message\": " + jsonText(e.text);
        // "uses" is written only if there are places to list. A warning or a note has no such key
        // at all, rather than an empty array.
        for (size_t use = 0; use < e.uses.size(); ++use) {
            json += std::string(use == 0 ? ", \"uses\": [" : ", ") +
                    "{\"file\": " + jsonText(e.uses[use].file) +
                    ", \"line\": " + std::to_string(e.uses[use].line) +
                    ", \"column\": " + std::to_string(e.uses[use].column) + "}";
        }
        // Closes the array of uses too where the loop above has opened one.
        json += e.uses.empty() ? "}" : "]}";
    }
    // The closing bracket gets a line of its own only if objects stand before it.
    json += expected.empty() ? "]\n" : "\n]\n";
    EXPECT_EQ(result.standardOutput, json);
}

// The function gives each case its name in place of a number, so that a failure reads
// Programs/CheckTable.GivesTheSameProblemsAsJson/Keywords and one case can be chosen with
// --gtest_filter.
INSTANTIATE_TEST_SUITE_P(Programs, CheckTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) {
                             return std::string(info.param.name);
                         });

// glommerax prints its report for HELP and never loads a file of that name.
TEST(CheckHelpFile, IsNeverLoaded) {
    // The file exists and holds a correct program, so the error can come only from its name.
    TemporaryFolder work;
    work.write("help", "WRITE INTEGER 1\n");
    ProcessResult result = runCheck({"help", "--for", "2020-04-05"}, work);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.standardOutput,
              "help:1:1: error: glommerax takes HELP, in any letter case, for its report and "
              "never loads a file of that name: call it ./help\n");
    // The same file under a path is no longer the word HELP, and it passes. This shows that the
    // name as given decides, not the file behind it.
    EXPECT_EQ(runCheck({"./help", "--for", "2020-04-05"}, work).exitStatus, 0);
}

// The check preprocesses privately, so a folder the interpreter cannot write
// its SOURCE,opp in changes no verdict; a warning says that it cannot load
// the program there.
TEST(CheckWhereTheInterpreterCannotWrite, WarnsAndKeepsItsVerdict) {
    // Checks one correct program three times: with its folder writable, with the folder read-only,
    // and read-only again without warnings. Only the second run may print anything.
    TemporaryFolder work;
    std::filesystem::create_directory(work.file("sub"));
    work.write("sub/prog.glx", "DECLARE CELL 1 AS row\nWRITE INTEGER row\n");
    // Set up by hand and not through runCheck, because the later runs need heldToPermissions and
    // one more argument on the same settings.
    ProcessRun run;
    run.executable = GLOMMERAX_CHECK_BINARY;
    run.arguments = {"sub/prog.glx", "--for", "2020-04-05"};
    run.workingDirectory = work.path();
    run.environment = {{"TMPDIR", work.path()}};
    ProcessResult writable = runProcessAndWait(run);
    // The first run sets the base: the program has no problems of its own, so whatever the next
    // run prints comes from the permissions.
    EXPECT_EQ(writable.exitStatus, 0);
    EXPECT_EQ(writable.standardOutput, "");
    namespace fs = std::filesystem;
    // Replaces the folder's permissions. Reading and searching stay, so the source can still be
    // opened, but no file can be created in the folder.
    fs::permissions(work.file("sub"), fs::perms::owner_read | fs::perms::owner_exec);
    // A process of the superuser ignores the permission bits, so without this the folder would
    // stay writable for it and the warning would not come.
    run.heldToPermissions = true;
    ProcessResult held = runProcessAndWait(run);
    run.arguments.push_back("--no-warnings");
    ProcessResult quiet = runProcessAndWait(run);
    // Given back before the first check of the results: ASSERT_NE leaves the test at once when it
    // fails, and files in a folder that cannot be written cannot be deleted either.
    fs::permissions(work.file("sub"), fs::perms::owner_all);
    // Status 125 means that the run could not be held to the permissions, so its other results
    // would say nothing. The test ends here in that case.
    ASSERT_NE(held.exitStatus, 125) << "the capabilities that override permissions stayed";
    // The warning does not touch the status: the program itself is still correct.
    EXPECT_EQ(held.exitStatus, 0);
    EXPECT_EQ(held.standardOutput,
              "sub/prog.glx:1:1: warning: glommerax cannot write prog.glx,opp in sub, so it "
              "cannot load the program there\n");
    // With --no-warnings the run prints nothing and ends as before, so the option silences this
    // warning as well as those about the program's text.
    EXPECT_EQ(quiet.exitStatus, 0);
    EXPECT_EQ(quiet.standardOutput, "");
}

// Without the option the first program would also give two warnings, for the STOP in a body and
// for the target that is a number. The expected text holds neither, but still the error and both
// of its notes.
TEST(CheckOptions, NoWarningsKeepsErrorsAndNotes) {
    TemporaryFolder work;
    work.write("prog.glx",
               "IF CELL 1 > 0 THEN IF CELL 2 > 0 THEN WRITE INTEGER 1 ELSE STOP\n"
               "ADD 1 TO 5\n");
    work.write("fine.glx", "WRITE INTEGER 1\n");
    // Two sources in one call. The correct one adds nothing to the report, and one source with an
    // error is enough for status 1.
    ProcessResult result =
        runCheck({"prog.glx", "fine.glx", "--no-warnings", "--for", "2020-04-05"}, work);
    EXPECT_EQ(result.exitStatus, 1);
    // Column 20 is the inner IF: "IF CELL 1 > 0 THEN " has 19 characters. The outer IF is of a
    // type the day allows.
    EXPECT_EQ(result.standardOutput,
              std::string("prog.glx:1:20: error: instructions of type IF-THEN-ELSE are not "
                          "allowed on 2020-04-05") +
                  kLoops20200405 +
                  "\nprog.glx:1:20: note: glommerax-fit prog.glx --for 2020-04-05 rewrites "
                  "the program so that it loads on that day (0 names renamed, 1 form "
                  "rewritten)\nprog.glx:1:20: note: the nearest day it loads as written is "
                  "2020-05-03: glommerax-days --run 2020-05-03 prog.glx\n");
    result = runCheck({"fine.glx", "--for", "2020-04-05"}, work);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.standardOutput, "");
}

// The mark is invisible on a terminal: the text report shows its bytes,
// the JSON keeps them as they are.
TEST(CheckByteOrderMark, IsShownAndExplained) {
    TemporaryFolder work;
    // In C++ a \x escape takes in all hex digits that follow. "W" is none, so the third byte ends
    // at BF; a text beginning with a letter from A to F would have to be a separate literal.
    work.write("prog.glx", "\xEF\xBB\xBFWRITE INTEGER 1\n");
    // The same in both forms, which differ only in how the quoted word before it is written.
    const std::string kHint =
        ": a byte order mark (the bytes EF BB BF, which editors do not show) stands here, and "
        "glommerax reads it as text: save the file as UTF-8 without it";
    ProcessResult text = runCheck({"prog.glx", "--for", "2020-04-05"}, work);
    // The doubled backslashes stand for the characters the report prints: a backslash, an x and
    // two lower-case hex digits for each of the three bytes.
    EXPECT_EQ(
        text.standardOutput,
        "prog.glx:1:1: error: no instruction begins with \"\\xef\\xbb\\xbfWRITE\"" + kHint + "\n");
    ProcessResult json = runCheck({"prog.glx", "--for", "2020-04-05", "--format=json"}, work);
    // Here the escapes have a single backslash, so the expected JSON holds the three bytes
    // themselves. The quotes around the word are escaped twice, once for C++ and once for JSON.
    EXPECT_EQ(json.standardOutput,
              "[\n{\"file\": \"prog.glx\", \"line\": 1, \"column\": 1, \"severity\": \"error\", "
              "\"message\": \"no instruction begins with \\\"\xEF\xBB\xBFWRITE\\\"" +
                  kHint + "\"}\n]\n");
}

// On a terminal, and with --color=always, each problem shows its line and
// a caret under its column, in colour unless NO_COLOR is set (and not
// empty); --color=never, and a pipe, keep the form that editors read.
struct ColourCase {
    const char* name;
    // Added after the source and the date. Empty where the default is tested.
    std::vector<std::string> arguments;
    // Passed as NO_COLOR in each case. An empty string has to count as not set, which is why the
    // coloured report is expected with "" and the uncoloured one with "1".
    const char* noColour;
    std::string expected;
};

void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

// The form for editors. The tab counts as one character, so "junk" stands at column 18: 1 for the
// tab, 16 for "ADD 1 TO CELL 1 " and then the word. The backslash is doubled because the report
// shows the ESC as the four characters \x1b.
const std::string kPlainReport =
    "prog.glx:2:7: error: \"INTEGR\" does not fit here: did you mean INTEGER?\n"
    "prog.glx:3:18: warning: the text \"junk \\x1b\" after the instruction is ignored\n";

// Each problem line is the same as in the plain form, followed by the source line and the caret.
// In the third line the tab takes 8 blanks on the screen, so the caret stands after 8 + 16 = 24
// characters of text, though the column is still given as 18.
const std::string kCaretReport =
    "prog.glx:2:7: error: \"INTEGR\" does not fit here: did you mean INTEGER?\n"
    "    2 | WRITE INTEGR 2\n"
    "      |       ^\n"
    "prog.glx:3:18: warning: the text \"junk \\x1b\" after the instruction is ignored\n"
    "    3 |         ADD 1 TO CELL 1 junk \\x1b\n"
    "      |                         ^\n";

// The caret report with colour codes added: the place and the message in bold, "error:" in bold
// red, "warning:" in bold magenta and the caret in bold green. Each is ended by a reset, and the
// source lines stay uncoloured. The single \x1b are real escape bytes, while \\x1b is the ESC of
// the source, shown as text so that it cannot act on the terminal.
const std::string kColourReport =
    "\x1b[1mprog.glx:2:7:\x1b[0m \x1b[1;31merror:\x1b[0m \x1b[1m\"INTEGR\" does not fit here: did "
    "you mean INTEGER?\x1b[0m\n"
    "    2 | WRITE INTEGR 2\n"
    "      |       \x1b[1;32m^\x1b[0m\n"
    "\x1b[1mprog.glx:3:18:\x1b[0m \x1b[1;35mwarning:\x1b[0m \x1b[1mthe text \"junk \\x1b\" after "
    "the instruction is ignored\x1b[0m\n"
    "    3 |         ADD 1 TO CELL 1 junk \\x1b\n"
    "      |                         \x1b[1;32m^\x1b[0m\n";

class CheckColour : public ::testing::TestWithParam<ColourCase> {};

// The same program for each case, with only the options and NO_COLOR changed. Its standard output
// is captured and not a terminal, so colour and carets have to come from the options.
TEST_P(CheckColour, ShowsTheSourceLineAndACaret) {
    const ColourCase& c = GetParam();
    TemporaryFolder work;
    // The ignored text holds an ESC, which is shown escaped; the tab before
    // it is shown as blanks up to the next multiple of 8.
    work.write("prog.glx", "WRITE INTEGER 1\nWRITE INTEGR 2\n\tADD 1 TO CELL 1 junk \x1b\n");
    std::vector<std::string> arguments = {"prog.glx", "--for", "2020-04-05"};
    // The case's options come last, which lets TheLastChoiceHolds give --color twice and see the
    // later one win.
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ProcessResult result = runCheck(arguments, work, {{"NO_COLOR", c.noColour}});
    EXPECT_EQ(result.standardOutput, c.expected);
    // The misspelt INTEGER is an error in each case, so the way of showing it must not change the
    // status.
    EXPECT_EQ(result.exitStatus, 1);
}

// Covers both ways to write the option, "--color=always" and "--color always". The second case
// shows that NO_COLOR takes away the colours but leaves the source lines and carets.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckColour,
    ::testing::Values(
        ColourCase{"AlwaysInColour", {"--color=always"}, "", kColourReport},
        ColourCase{"AlwaysWithNoColour", {"--color", "always"}, "1", kCaretReport},
        ColourCase{"NeverIsTheEditorsForm", {"--color=never"}, "", kPlainReport},
        ColourCase{"AutoThroughAPipe", {"--color=auto"}, "", kPlainReport},
        ColourCase{"AutoByDefault", {}, "", kPlainReport},
        ColourCase{"TheLastChoiceHolds", {"--color=always", "--color=never"}, "", kPlainReport}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// Under a problem in a long line stands the part of the file's line around
// its column, the caret under the column counted in the whole line, also
// where the part shown runs into the piece before.
TEST(CheckLongLine, ShowsTheFileLineAroundTheCaret) {
    TemporaryFolder work;
    work.write("prog.glx", kLongLineProgram);
    // Carets are asked for with --color=always and the colours taken away with NO_COLOR, so the
    // expected text can do without colour codes.
    ProcessResult result =
        runCheck({"prog.glx", "--for", "2020-04-05", "--color=always"}, work, {{"NO_COLOR", "1"}});
    // The part shown holds 60 characters before the problem's column, with "..." for what is cut
    // off in front, so the caret follows 3 + 60 = 63 blanks.
    const std::string caret = "      | " + std::string(63, ' ') + "^\n";
    // For column 10240 the part runs from 60 blanks of the first piece through "write INTEGER 2"
    // and 85 blanks: 15 + 85 = 100 characters from the column on, then "..." as the line
    // continues. For column 20485 it is 54 blanks and "WRITE ", again 60 characters, and no "..."
    // follows because the line ends there. "DO STOP" is short and shown whole, with its caret
    // after 7 blanks.
    EXPECT_EQ(result.standardOutput,
              "prog.glx:1:10240: error: " + std::string(kLowerCaseWrite) + "\n" + "    1 | ..." +
                  std::string(60, ' ') + "write INTEGER 2" + std::string(85, ' ') + "...\n" +
                  caret + "prog.glx:1:20485: error: " + kIntegr + "\n" + "    1 | ..." +
                  std::string(54, ' ') + "WRITE INTEGR 3\n" + caret + "prog.glx:2:8: error: " +
                  kIncomplete + "\n" + "    2 | DO STOP\n" + "      |        ^\n");
}

// What the check prints with its standard output on a pseudo-terminal, the
// terminal's CR LF made LF again.
std::string reportOnATerminal(const TemporaryFolder& work, const std::vector<std::string>& options,
                              const char* noColour) {
    // The two ends of the pseudo-terminal: this process reads from the first what the child writes
    // to the second.
    int terminal = -1;
    int user = -1;
    // The text returned equals none of the expected reports, so the test fails and its message
    // names the reason.
    if (openpty(&terminal, &user, nullptr, nullptr, nullptr) != 0) return "no pseudo-terminal";
    // execv takes the program's name as the first argument, unlike ProcessRun, whose arguments
    // leave it out.
    std::vector<std::string> arguments = {GLOMMERAX_CHECK_BINARY, "prog.glx", "--for",
                                          "2020-04-05"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, so that vector must not change or go away
    // before execv has run.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    // execv finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child == 0) {
        // Only standard output becomes the terminal, since it is what decides between the two
        // forms of the report.
        dup2(user, STDOUT_FILENO);
        // The copy on standard output stays open, so the child still holds the terminal through
        // that one alone, and it closes when the child ends.
        close(terminal);
        close(user);
        // _exit and not exit: the child is a copy of the test program and must not run its exit
        // handlers or write out its buffered output a second time. The same holds if execv
        // returns, which it does only on failure.
        if (chdir(work.path().c_str()) != 0) _exit(126);
        setenv("TMPDIR", work.path().c_str(), 1);
        setenv("NO_COLOR", noColour, 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // This process must give up its own copy. While it stayed open the terminal would still have a
    // user, and the read below would wait for ever after the child had ended.
    close(user);
    std::string output;
    char block[4096];
    // The read fails with EIO once the child has closed the terminal.
    for (ssize_t got; (got = read(terminal, block, sizeof block)) > 0;) output.append(block, got);
    close(terminal);
    int status = 0;
    // Waits only after all output is read. The other way round, a child with more output than the
    // terminal can buffer would block, and both processes would wait for each other.
    waitpid(child, &status, 0);
    // Removes the CR and leaves the LF at its place. Each turn takes one pair away, so the loop
    // ends, and a CR without an LF after it is kept.
    for (size_t at; (at = output.find("\r\n")) != std::string::npos;) output.erase(at, 1);
    return output;
}

// No option asks for carets in the first two runs: the terminal alone brings them, and NO_COLOR
// takes away only the colours. The third run shows that --color=never wins over the terminal.
TEST(CheckOnATerminal, ShowsSourceLinesAndCaretsByItself) {
    TemporaryFolder work;
    work.write("prog.glx", "WRITE INTEGER 1\nWRITE INTEGR 2\n\tADD 1 TO CELL 1 junk \x1b\n");
    EXPECT_EQ(reportOnATerminal(work, {}, ""), kColourReport);
    EXPECT_EQ(reportOnATerminal(work, {}, "1"), kCaretReport);
    EXPECT_EQ(reportOnATerminal(work, {"--color=never"}, ""), kPlainReport);
}

// A wrong command line and the complaint it must bring.
struct UsageCase {
    const char* name;
    std::vector<std::string> arguments;
    // The part of the first line after "glommerax-check: ". The usage text that follows is the
    // same for each mistake, so the test adds it.
    const char* mistake;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

class CheckUsage : public ::testing::TestWithParam<UsageCase> {};

// The source is there and correct, so the status can come only from the arguments. Status 2 keeps
// a wrong call apart from status 1, a program with errors.
TEST_P(CheckUsage, SaysWhatIsWrongWithStatusTwo) {
    TemporaryFolder work;
    work.write("prog.glx", "WRITE INTEGER 1\n");
    ProcessResult result = runCheck(GetParam().arguments, work);
    EXPECT_EQ(result.exitStatus, 2);
    // Nothing goes to standard output, so a caller that reads the report from there does not take
    // the usage text for problems.
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError,
              std::string("glommerax-check: ") + GetParam().mistake +
                  "\nusage: glommerax-check SOURCE... [--for YYYY-MM-DD] [--no-warnings] "
                  "[--format=json]\n       [--color=auto|always|never]\n");
}

// The date can be given as "--for DATE" or "--for=DATE"; DateTwice mixes both and must still be
// noticed. NoSuchDate has the right form but names a day that 2026, which is no leap year, does
// not have.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckUsage,
    ::testing::Values(
        UsageCase{"NoSource", {"--for", "2020-04-05"}, "no SOURCE given"},
        UsageCase{"NoSuchDate",
                  {"prog.glx", "--for", "2026-02-30"},
                  "--for 2026-02-30: February has 28 days in 2026"},
        UsageCase{"NotADate", {"prog.glx", "--for", "today"}, "--for today: not a date YYYY-MM-DD"},
        UsageCase{"DateMissing", {"prog.glx", "--for"}, "--for needs a date YYYY-MM-DD"},
        UsageCase{"DateTwice",
                  {"prog.glx", "--for", "2020-04-05", "--for=2020-04-06"},
                  "--for given twice"},
        UsageCase{
            "FormatUnknown", {"prog.glx", "--format=xml"}, "--format takes json or text, not xml"},
        UsageCase{"UnknownOption", {"prog.glx", "--strict"}, "unknown option --strict"},
        UsageCase{"ColourUnknown",
                  {"prog.glx", "--color=sometimes"},
                  "--color takes auto, always or never, not sometimes"}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The Vim compiler file fills the quickfix list from glommerax-check, each
// entry with its file, line, column and kind.
TEST(CheckInVim, FillsTheQuickfixList) {
    // The path is fixed, and on a machine without Vim there the test counts as skipped, not as
    // failed.
    const char* vim = "/usr/bin/vim";
    if (!std::filesystem::exists(vim)) GTEST_SKIP() << "no " << vim;
    TemporaryFolder work;
    work.write("prog.glx", "WRITE INTEGER 1\nWRITE INTEGR 2\nADD 1 TO CELL 1 junk\n");
    std::string binaryFolder = std::filesystem::path(GLOMMERAX_CHECK_BINARY).parent_path();
    // The script puts the repository's Vim folder first in the runtime path, so that "compiler
    // glommerax" loads the file under test, and puts the folder of the built binary before the
    // make command, so that this build is run. It then writes each quickfix entry as one line,
    // FILE|LINE|COLUMN|TYPE|TEXT, to a file the test can read.
    work.write("quickfix.vim",
               "set nocompatible\n"
               "let &runtimepath = '" +
                   sourceDirectory() +
                   "/editors/vim,' . &runtimepath\n"
                   "let g:glommerax_check_date = '2020-04-05'\n"
                   "compiler glommerax\n"
                   "let &makeprg = '" +
                   binaryFolder +
                   "/' . &makeprg\n"
                   "silent make\n"
                   "let out = []\n"
                   "for e in getqflist()\n"
                   "  call add(out, bufname(e.bufnr) . '|' . e.lnum . '|' . e.col . '|' . e.type . "
                   "'|' . e.text)\n"
                   "endfor\n"
                   "call writefile(out, 'quickfix.out')\n"
                   "qa!\n");
    ProcessRun run;
    run.executable = vim;
    // Keeps the user's own setup out: -u NONE reads no vimrc, -i NONE no viminfo, and -n makes no
    // swap file. -N is needed as -u NONE alone would turn on Vi's compatible mode. -es runs
    // without a screen, and -S runs the script once prog.glx is loaded.
    run.arguments = {"-N", "-u",  "NONE", "-i",           "NONE",
                     "-n", "-es", "-S",   "quickfix.vim", "prog.glx"};
    run.workingDirectory = work.path();
    // HOME points to the test's folder too, so nothing from a real home directory can take part in
    // the result.
    run.environment = {{"TMPDIR", work.path()}, {"HOME", work.path()}};
    // The result is not looked at, since the file the script writes shows whether it ran to its
    // end.
    runProcessAndWait(run);
    // The types e and w are the first letters of "error" and "warning", and the columns 7 and 17
    // are those of the text report, so the compiler file has taken each line of it apart
    // correctly.
    EXPECT_EQ(work.read("quickfix.out"),
              "prog.glx|2|7|e|\"INTEGR\" does not fit here: did you mean INTEGER?\n"
              "prog.glx|3|17|w|the text \"junk\" after the instruction is ignored\n");
}

}  // namespace
