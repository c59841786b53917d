#include "reading/program_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/instruction.h"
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
            EXPECT_FALSE(line.builds);
        }
    }
    EXPECT_EQ(reading.nameReportsEnd(starts.size() - 1), reading.names.size());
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

// A line parsed again builds what the reading saw it build: the same
// types at the same places, counting for the same number, also where a
// label in a body moves the number on, and whatever was parsed between.
TEST(LineParse, ReadsEachLineAsTheReadingDid) {
    resetInterpreterState();
    TemporaryFolder work;
    work.write("prog.glx",
               "DECLARE CELL 1 AS abc\n\nLINE 40: ADD 1 TO abc // a comment\n"
               "IF abc > 1 THEN LINE 9: STOP ELSE WRITE INTEGER abc\nJUNK\n"
               "WHILE abc < 3 DO ADD 1 TO abc\r\nGOTO 40\n");
    ProgramReading reading(work.file("prog.glx").c_str());
    reading.read();
    LineParse again(reading);
    size_t built = 0;
    for (const ProgramReading::Line& line : reading.writtenLines) {
        const Instruction* instruction = again.read(line);
        ASSERT_EQ(instruction != nullptr, line.builds) << line.index;
        if (instruction == nullptr) continue;
        ++built;
        LineParse alone(reading, line.index);
        ASSERT_NE(alone.built(), nullptr);
        EXPECT_EQ(alone.built()->type, instruction->type);
        EXPECT_EQ(instruction->line, line.builtLine) << line.index;
        Span span = again.places().instructionSpan(instruction);
        EXPECT_EQ(span.start, line.builtStart) << line.index;
        EXPECT_EQ(span.end, line.builtEnd) << line.index;
        uint32_t types = 1u << instruction->type;
        for (const Instruction* body : instruction->bodies()) {
            if (body != nullptr) types |= 1u << body->type;
        }
        EXPECT_EQ(types, reading.typesBuilt(line)) << line.index;
    }
    EXPECT_EQ(built, 5u);
    // The label in the body hands its number on; the built IF keeps its own.
    EXPECT_EQ(reading.line(3).builtLine, 41);
    EXPECT_EQ(reading.line(3).lineNumber, 9);
    EXPECT_FALSE(reading.line(4).parsed);
}

}  // namespace
