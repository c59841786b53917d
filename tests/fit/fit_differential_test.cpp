// Programs drawn from a fixed seed, fitted to every day of a year, and each
// distinct fitted program run on its day beside the source: labels on
// bodies of every kind (STOP and RETURN bodies the fit may leave out among
// them), jumps to the numbers those labels give, loops and nested guards,
// some nested deep, and macros whose expansion prints. Every program ends
// on its own: loops count a cell down, jumps go forward, and a program that
// starts again (a jump to a number no line has) goes to its last line the
// second time.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "fit/fit_support.h"
#include "fit/fitter.h"
#include "support/interpreter_state.h"
#include "support/temporary_folder.h"

using fit_support::dateOf;
using fit_support::runText;

namespace {

class ProgramDrawer {
public:
    explicit ProgramDrawer(uint32_t seed) : draw(seed) {}

    // The lines, with {goto} where a jump to the line two further on goes.
    std::vector<std::string> lines(int count) {
        std::vector<std::string> drawn;
        for (int cell = 1; cell <= 4; ++cell) {
            drawn.push_back("COPY " + std::to_string(draw() % 4) + " TO CELL " +
                            std::to_string(cell));
        }
        drawn.push_back("ADD 1 TO CELL 9");
        drawn.push_back("IF CELL 9 > 1 THEN GOTO 9999");
        for (int line = 0; line < count; ++line) {
            switch (draw() % 4) {
                case 0:
                    drawn.push_back("COPY 3 TO CELL 6");
                    drawn.push_back(label());
                    drawn.back() += loop();
                    break;
                case 1:
                    drawn.push_back(label());
                    drawn.back() += form(6 + draw() % 5);
                    break;
                default:
                    drawn.push_back(label());
                    drawn.back() += form(1 + draw() % 3);
                    break;
            }
            // A jump right after finds its line by the numbers the lines
            // before it left.
            if (draw() % 2 == 0) drawn.push_back("GOTO {goto}");
        }
        // A program that started again says so.
        drawn.push_back("LINE 9999: WRITE INTEGER CELL 9");
        return drawn;
    }

private:
    // Labels only grow, past every number counted before them, so that
    // every line has a number of its own.
    std::string label() {
        if (draw() % 3 != 0) return "";
        nextLabel += 100;
        return "LINE " + std::to_string(nextLabel) + ": ";
    }

    std::string condition() {
        std::string cell = "CELL " + std::to_string(1 + draw() % 4);
        switch (draw() % 5) {
            case 0:
                return cell + " > " + std::to_string(draw() % 3);
            case 1:
                return cell;
            case 2:
                return cell + " = CELL " + std::to_string(1 + draw() % 4);
            case 3:
                return "1 = 1";
            default:
                return "2 < 1";
        }
    }

    std::string leaf() {
        switch (draw() % 8) {
            case 0:
                return "STOP";
            case 1:
                return "RETURN";
            case 2:
                return "GOTO {goto}";
            case 3:
                return "ADD 1 TO CELL " + std::to_string(1 + draw() % 4);
            case 4:
                return "WRITE INTEGER CELL " + std::to_string(1 + draw() % 4);
            default:
                return "WRITE CHAR " + std::to_string(65 + draw() % 26);
        }
    }

    // Each part drawn in the order it is written, so that the labels grow
    // along the line.
    std::string body(int depth) {
        std::string text = label();
        return text + form(depth);
    }

    std::string form(int depth) {
        if (depth == 0) return leaf();
        std::string text = "IF " + condition() + " THEN ";
        switch (draw() % 5) {
            case 0:
                return text + body(depth - 1);
            case 1:
                // Every choice has a STOP or RETURN body, so that days
                // without IF-THEN-ELSE can leave it out.
                text += body(depth - 1);
                text += " ELSE ";
                text += label();
                return text + (draw() % 2 == 0 ? "STOP" : "RETURN");
            case 2:
                text += body(depth - 1);
                return text + " UNLESS " + condition();
            case 3:
                text += body(depth - 1);
                return text + " PROVIDED " + condition();
            default:
                text += label();
                text += draw() % 2 == 0 ? "STOP ELSE " : "RETURN ELSE ";
                return text + body(depth - 1);
        }
    }

    // A loop on cell 6, whose every pass counts it down.
    std::string loop() {
        const char* const counted[] = {
            "SUB 1 FROM CELL 6",
            "IF CELL 6 > 0 THEN SUB 1 FROM CELL 6 ELSE {label}STOP",
            "IF CELL 6 > 0 THEN {label}SUB 1 FROM CELL 6 PROVIDED 1",
            "IF CELL 6 < 0 THEN {label}RETURN ELSE {label}SUB 1 FROM CELL 6",
        };
        std::string pass = label();
        pass += counted[draw() % std::size(counted)];
        for (size_t at; (at = pass.find("{label}")) != std::string::npos;) {
            pass.replace(at, 7, label());
        }
        const char* const loops[] = {
            "WHILE CELL 6 > 0 DO {s}",
            "UNLESS CELL 6 <= 0 DO {s}",
            "UNTIL CELL 6 <= 0 DO {s}",
            "REPEAT {s} UNLESS CELL 6 <= 0",
            "DO {s} UNLESS CELL 6 <= 0",
            "DO {s} WHILE CELL 6 > 0",
            "DO {s} UNTIL CELL 6 <= 0",
            "REPEAT {s} UNTIL CELL 6 <= 0",
            "WHILE CELL 6 > 0 DO {s} PROVIDED CELL 1 < 9",
            "WHILE CELL 6 > 0 DO {s} UNLESS CELL 1 > 9",
        };
        std::string written = loops[draw() % std::size(loops)];
        written.replace(written.find("{s}"), 3, pass);
        return written;
    }

    std::mt19937 draw;
    int nextLabel = 0;
};

// The number each line takes: its last label's, or one past the last.
std::string withJumps(const std::vector<std::string>& lines) {
    std::vector<long> numbers;
    long next = 1;
    for (const std::string& line : lines) {
        long number = next;
        for (size_t at = 0; (at = line.find("LINE ", at)) != std::string::npos; at += 5) {
            number = std::stol(line.substr(at + 5));
        }
        numbers.push_back(number);
        next = number + 1;
    }
    std::string text;
    for (size_t at = 0; at < lines.size(); ++at) {
        std::string line = lines[at];
        std::string target = at + 2 < lines.size() ? std::to_string(numbers[at + 2]) : "9999";
        for (size_t hole; (hole = line.find("{goto}")) != std::string::npos;) {
            line.replace(hole, 6, target);
        }
        text += line + "\n";
    }
    return text;
}

class FitDifferential : public ::testing::Test {
protected:
    void TearDown() override { resetInterpreterState(); }
};

TEST_F(FitDifferential, FittedProgramsPrintWhatTheirSourcesPrint) {
    int compared = 0;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        ProgramDrawer drawer(seed);
        std::string source = withJumps(drawer.lines(10));
        TemporaryFolder work;
        work.write("drawn.glx", source);
        FitSession session;
        ASSERT_TRUE(session.prepare(work.file("drawn.glx").c_str())) << session.failure << source;
        std::string printed = runText(source, "");
        std::map<std::string, CalendarDate> fitted;
        for (int day = 0; day < 365; ++day) {
            CalendarDate date = addDays(dateOf(2027, 1, 1), day);
            FitResult result = session.fitTo(date);
            if (result.fitted && !result.loadsAsWritten) fitted.emplace(result.program, date);
        }
        EXPECT_FALSE(fitted.empty()) << source;
        for (const auto& [program, date] : fitted) {
            ASSERT_EQ(runText(program, "", &date), printed) << isoDate(date) << " for\n"
                                                            << source << "fitted\n"
                                                            << program;
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
}

// The same programs, with a macro whose expansion prints: the fit keeps
// them only as written, and refuses every day that would change them.
TEST_F(FitDifferential, AMacroThatPrintsKeepsTheProgramAsWritten) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        ProgramDrawer drawer(seed);
        std::string source = "##:PAIR #1 #0\n" + withJumps(drawer.lines(6)) + "PAIR(1)\n";
        TemporaryFolder work;
        work.write("drawn.glx", source);
        std::string path = work.file("drawn.glx");
        FitSession session;
        ASSERT_TRUE(session.prepare(path.c_str())) << session.failure;
        int refusedForIt = 0;
        for (int day = 0; day < 365; ++day) {
            FitResult result = session.fitTo(addDays(dateOf(2027, 1, 1), day));
            EXPECT_TRUE(!result.fitted || result.loadsAsWritten) << result.program;
            if (result.refusal.find("the preprocessing of " + path + " prints") == 0) {
                ++refusedForIt;
            }
        }
        EXPECT_GT(refusedForIt, 0) << source;
    }
}

}  // namespace
