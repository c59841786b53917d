// Progress on a terminal, against a clock the test moves: quiet for the first
// second, then one line redrawn in place, standard output written out before
// each drawing, and the line blanked out at the end; nothing off a terminal.
#include "driver/progress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int64_t clockNow = 0;
std::string written;

int64_t fakeNow() { return clockNow; }
void fakeWrite(const std::string& text) { written += text; }
void fakeWriteOut() { written += "<out>"; }

// What blanks the line out.
std::string blankedOut(const std::string& line) {
    return "\r" + std::string(line.size(), ' ') + "\r";
}

class ProgressLine : public ::testing::Test {
protected:
    void SetUp() override {
        clockNow = 5000;
        written.clear();
    }
    Progress::Terminal terminal{true, fakeNow, fakeWrite, fakeWriteOut};
};

TEST_F(ProgressLine, IsQuietForTheFirstSecondThenRedrawnInPlaceAndBlankedOut) {
    {
        Progress progress("glommerax-days", "days judged", 365, terminal);
        progress.reached(0);
        clockNow += 999;
        progress.reached(100);
        EXPECT_EQ(written, "");
        clockNow += 1;
        progress.reached(120);
        EXPECT_EQ(written, "<out>glommerax-days: 120 of 365 days judged");
        // At most ten times a second.
        clockNow += 99;
        progress.reached(121);
        EXPECT_EQ(written, "<out>glommerax-days: 120 of 365 days judged");
        written.clear();
        clockNow += 1;
        progress.reached(9);
        EXPECT_EQ(written, blankedOut("glommerax-days: 120 of 365 days judged") +
                               "<out>glommerax-days: 9 of 365 days judged");
        written.clear();
    }
    EXPECT_EQ(written, blankedOut("glommerax-days: 9 of 365 days judged"));
}

TEST_F(ProgressLine, ShowsNothingOffATerminalNorForAQuickRun) {
    terminal.isTerminal = false;
    {
        Progress progress("glommerax-fit", "days looked at", 366, terminal);
        clockNow += 60000;
        progress.reached(200);
        progress.done();
    }
    terminal.isTerminal = true;
    {
        Progress progress("glommerax-fit", "days looked at", 366, terminal);
        progress.reached(365);
        progress.done();
    }
    EXPECT_EQ(written, "");
}

TEST_F(ProgressLine, IsBlankedOutOnceWhenDone) {
    Progress progress("glommerax-check", "days looked at", 366, terminal);
    clockNow += 2000;
    progress.reached(1);
    written.clear();
    progress.done();
    progress.done();
    EXPECT_EQ(written, blankedOut("glommerax-check: 1 of 366 days looked at"));
}

}  // namespace
