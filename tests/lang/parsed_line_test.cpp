/*
 * Cuts each sample line to the length parsedLength returns and compares what is left with the text
 * expected to be parsed.
 */
#include <gtest/gtest.h>

#include <string>

#include "lang/parsed_line.h"

namespace {

struct Seen {
    const char* line;
    const char* parsed;
};

class ParsedLine : public ::testing::TestWithParam<Seen> {};

TEST_P(ParsedLine, EndsAtTheFirstCarriageReturnOrComment) {
    const Seen& row = GetParam();
    std::string line = row.line;
    EXPECT_EQ(line.substr(0, parsedLength(line.c_str())), row.parsed);
}

// Quotes do not shield two slashes, and in "a/\r/b" the carriage return comes before the slashes
// can meet, leaving "a/".
INSTANTIATE_TEST_SUITE_P(
    Lines, ParsedLine,
    ::testing::Values(Seen{"", ""}, Seen{"STOP", "STOP"}, Seen{"STOP\r", "STOP"},
                      Seen{"STOP\rGOTO 1 // x", "STOP"}, Seen{"STOP // x\r", "STOP "},
                      Seen{"//", ""}, Seen{"/", "/"}, Seen{"a/b/c", "a/b/c"},
                      Seen{"a/ /b", "a/ /b"}, Seen{"a/\r/b", "a/"}, Seen{"a///b", "a"},
                      Seen{"COPY \"x//y\" TO CELL 1", "COPY \"x"}, Seen{"x/", "x/"}));

}  // namespace
