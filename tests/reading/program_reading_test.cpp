#include "reading/program_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/interpreter_state.h"
#include "support/process_runner.h"

namespace {

// A reading keeps a record of every line but an empty one that reads as
// nothing; whatever it answers of a line must be what a record of every
// line would say.
struct TextCase {
    const char* name;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class EveryLine : public ::testing::TestWithParam<TextCase> {};

std::vector<size_t> lineStartsOf(const std::string& text) {
    std::vector<size_t> starts{0};
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n') starts.push_back(at + 1);
    }
    return starts;
}

TEST_P(EveryLine, IsAnsweredAsTheTextHoldsIt) {
    resetInterpreterState();
    TemporaryFolder work;
    work.write("prog.glx", GetParam().text);
    ProgramReading reading(work.file("prog.glx").c_str());
    reading.read();
    const std::string& text = reading.source.text;
    std::vector<size_t> starts = lineStartsOf(text);
    ASSERT_EQ(reading.lineCount(), starts.size());
    size_t withText = 0;
    for (size_t index = 0; index < starts.size(); ++index) {
        size_t end = index + 1 < starts.size() ? starts[index + 1] - 1 : text.size();
        ProgramReading::Line line = reading.line(index);
        EXPECT_EQ(line.index, index);
        EXPECT_EQ(line.start, starts[index]) << index;
        EXPECT_EQ(line.length, end - starts[index]) << index;
        if (end > starts[index]) ++withText;
        for (size_t offset = starts[index]; offset <= end; ++offset) {
            EXPECT_EQ(reading.lineOf(offset), index) << offset;
        }
        // Names are reported line after line.
        size_t names = reading.nameReportsEnd(index);
        EXPECT_LE(line.firstName, names);
        if (index + 1 < starts.size()) {
            EXPECT_EQ(names, reading.line(index + 1).firstName);
        }
        // A line that holds nothing goes one on from the line before.
        if (line.length == 0 && index > 0) {
            EXPECT_EQ(static_cast<uint32_t>(line.lineNumber),
                      static_cast<uint32_t>(reading.line(index - 1).lineNumber) + 1u)
                << index;
            EXPECT_TRUE(line.parsed);
            EXPECT_EQ(line.built, nullptr);
        }
    }
    EXPECT_EQ(reading.nameReportsEnd(starts.size() - 1), reading.record->names.size());
    // The empty lines cost nothing of their own.
    EXPECT_EQ(reading.writtenLines.size(), withText);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EveryLine,
    ::testing::Values(
        TextCase{"Empty", ""}, TextCase{"OnlyEmptyLines", "\n\n\n\n"},
        TextCase{"EmptyLinesAroundInstructions",
                 "\n\nDECLARE CELL 1 AS abc\n\n\nADD 1 TO abc\n\n\n\nWRITE INTEGER abc\n\n"},
        // A label sets the count that the empty lines after it go on from.
        TextCase{"LabelsBeforeEmptyLines", "LINE 40: ADD 1 TO CELL 1\n\n\nLINE 7: STOP\n\n"},
        TextCase{"FailingLinesAmongEmptyOnes", "\nADD 1 TO\n\n\nJUNK\n\nCOPY 2 TO CELL 3\n"},
        // Carriage returns and blanks make a line that is not empty.
        TextCase{"BlanksAndCarriageReturns", "\r\n\n \n\t\n\r\nADD 1 TO CELL 1\r\n\n"},
        TextCase{"NoLineFeedAtTheEnd", "\n\nADD 1 TO CELL 1"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; });

}  // namespace
