#pragma once

#include <string>

// What a fixture's program says about its own run, in comment lines that
// start at the first byte of a line:
//   // date: YYYY-MM-DD           the day the run takes place
//   // expect: TEXT               a line of output: TEXT, then a line feed
//   // expect-no-newline: TEXT    TEXT alone, with no line feed after it
// TEXT is every byte after the blank that follows the colon, up to the line
// feed, blanks at its end included; a marker with nothing after its colon
// stands for an empty TEXT. The expected output is the TEXTs in the order of
// their lines. A comment line whose first word is "date", "expect" or
// "expect-" and more, but that is none of these forms, is refused, and so is
// a TEXT that holds "##" (the preprocessor would take it for a directive) or
// a carriage return.
struct InlineExpectations {
    std::string date;  // empty when no line names it
    bool namesOutput = false;
    std::string output;
    std::string problem;  // why the lines could not be read; empty when they could
};

InlineExpectations readInlineExpectations(const std::string& program);
