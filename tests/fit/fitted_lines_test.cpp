// The table of lines already fitted: a line is found by its spelling, not
// by where it stands, keeps what was remembered of it through every growth
// of the table, and a line that may carry a label is never kept.
#include "fit/fitted_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FittedLines, FindsEveryLineRememberedThroughGrowth) {
    // Enough lines that the table grows many times over.
    constexpr int kLines = 5000;
    std::vector<std::string> source;
    for (int i = 0; i < kLines; ++i) source.push_back("ADD " + std::to_string(i) + " TO CELL 1");
    FittedLines lines;
    for (int i = 0; i < kLines; ++i) {
        ASSERT_EQ(lines.find(source[i]), nullptr) << i;
        lines.remember(source[i], source[i], {static_cast<size_t>(i), source[i].size(), i % 3});
    }
    for (int i = 0; i < kLines; ++i) {
        // The same spelling held elsewhere.
        std::string again = source[i];
        const FittedLines::Fitted* seen = lines.find(again);
        ASSERT_NE(seen, nullptr) << i;
        EXPECT_EQ(seen->start, static_cast<size_t>(i));
        EXPECT_EQ(seen->length, source[i].size());
        EXPECT_EQ(seen->forms, i % 3);
    }
    EXPECT_EQ(lines.find("ADD 5000 TO CELL 1"), nullptr);
    EXPECT_EQ(lines.find("ADD 1 TO CELL 1 "), nullptr);
}

TEST(FittedLines, KeepsTheFirstFitOfALine) {
    std::string line = "IF CELL 1 > 5 THEN STOP";
    FittedLines lines;
    lines.remember(line, line, {10, 3, 1});
    lines.remember(line, line, {20, 4, 2});
    const FittedLines::Fitted* seen = lines.find(line);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->start, 10u);
}

struct LabelCase {
    const char* name;
    const char* source;
    const char* fitted;
    bool kept;
};

class LinesWithLabels : public testing::TestWithParam<LabelCase> {};

TEST_P(LinesWithLabels, AreKeptOnlyWithoutOne) {
    const LabelCase& row = GetParam();
    FittedLines lines;
    // Remembered right after it was not found, as the fit does, and also
    // without looking first.
    EXPECT_EQ(lines.find(row.source), nullptr);
    lines.remember(row.source, row.fitted, {0, 1, 0});
    EXPECT_EQ(lines.find(row.source) != nullptr, row.kept);
    FittedLines unsought;
    unsought.remember(row.source, row.fitted, {0, 1, 0});
    EXPECT_EQ(unsought.find(row.source) != nullptr, row.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LinesWithLabels,
    testing::Values(LabelCase{"Plain", "ADD 1 TO CELL 1", "ADD 1 TO CELL 1", true},
                    LabelCase{"LabelInTheSource", "  line 5 ADD 1 TO CELL 1", "ADD 1 TO CELL 1",
                              false},
                    LabelCase{"LabelInTheFit", "ADD 1 TO CELL 1", "LINE 5 ADD 1 TO CELL 1", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
