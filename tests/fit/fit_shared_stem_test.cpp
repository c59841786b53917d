// Many names that come down to one stem on a day: each gets a name of its
// own, counted on from the last, never refused while the day's rules leave
// names enough.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fit/fit_support.h"
#include "fit/fitter.h"
#include "support/interpreter_state.h"
#include "support/process_runner.h"

using fit_support::dateOf;

namespace {

class FitSharedStem : public ::testing::Test {
protected:
    void TearDown() override { resetInterpreterState(); }
};

TEST_F(FitSharedStem, TwentyThousandNamesOfOneStemAllGetNamesOfTheirOwn) {
    // On 2027-01-04 names hold only ';' .. 'l', and are 5 to 97 long: the
    // digits of ab0 ... ab19999 go, and every name's stem is "ab".
    constexpr int kNames = 20000;
    std::string source;
    for (int i = 0; i < kNames; ++i) {
        source += "DECLARE CELL " + std::to_string(i) + " AS ab" + std::to_string(i) + "\n";
    }
    source += "COPY 42 TO ab19999\nWRITE INTEGER CELL 19999\n";
    TemporaryFolder work;
    work.write("stem.glx", source);
    CalendarDate day = dateOf(2027, 1, 4);
    FitResult result = fitProgram(work.file("stem.glx").c_str(), day);
    ASSERT_TRUE(result.fitted) << result.refusal;
    EXPECT_EQ(result.renamedNames, kNames);
    std::set<std::string> names;
    size_t at = 0;
    while ((at = result.program.find(" AS ", at)) != std::string::npos) {
        at += 4;
        names.insert(result.program.substr(at, result.program.find('\n', at) - at));
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kNames));
    for (const std::string& name : names) ASSERT_EQ(name.rfind("ab", 0), 0u) << name;
    EXPECT_EQ(fit_support::runText(result.program, "", &day), "42 ");
}

}  // namespace
