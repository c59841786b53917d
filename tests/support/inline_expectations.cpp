/*
 * Reads a program line by line and gathers its date and expected output from marker comments. Each
 * line goes to one reader, which either adds to the shared result or returns a problem; the first
 * problem gets its line number and ends the reading. Lines that resemble no marker pass without
 * effect.
 */
#include "support/inline_expectations.h"

#include <cctype>
#include <sstream>

namespace {

const std::string kDate = "// date:";
const std::string kExpect = "// expect:";
const std::string kExpectNoNewline = "// expect-no-newline:";

bool startsWith(const std::string& line, const std::string& prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

// What follows the marker: nothing, or one blank and the text.
bool readText(const std::string& line, const std::string& marker, std::string& text) {
    // The caller has matched the marker already, so the line is at least that long and the index
    // below stays inside it.
    if (line.size() == marker.size()) {
        text.clear();
        return true;
    }
    if (line[marker.size()] != ' ') return false;
    text = line.substr(marker.size() + 1);
    return true;
}

// Checks the shape alone: ten characters, dashes at indexes 4 and 7, digits elsewhere. "2020-4-5"
// has eight characters and fails at once.
bool isIsoDate(const std::string& text) {
    if (text.size() != 10) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool wantsDash = i == 4 || i == 7;
        if (wantsDash ? text[i] != '-' : !std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

std::string readDate(const std::string& line, InlineExpectations& into) {
    std::string date;
    if (!readText(line, kDate, date) || !isIsoDate(date)) return "a date is YYYY-MM-DD";
    if (!into.date.empty()) return "the date is named twice";
    into.date = date;
    return "";
}

std::string readExpectation(const std::string& line, const std::string& marker, bool endsLine,
                            InlineExpectations& into) {
    std::string text;
    if (!readText(line, marker, text)) return "a blank must follow the colon";
    if (text.find("##") != std::string::npos) return "\"##\" would be a preprocessor directive";
    // getline strips only the line feed, so a line ending in CR LF arrives here with its carriage
    // return.
    if (text.find('\r') != std::string::npos) return "a carriage return cannot be expected inline";
    // Set even for an empty text, so that a program expecting no output differs from one that says
    // nothing about it.
    into.namesOutput = true;
    into.output += text;
    if (endsLine) into.output += '\n';
    return "";
}

// A comment whose first word, up to a blank or a colon, is "date", "expect"
// or "expect-" and more is taken for a marker that went wrong.
bool looksLikeAMarker(const std::string& line) {
    if (!startsWith(line, "// ")) return false;
    // For "// expect 1" the blank is at 9, giving substr(3, 6), "expect". With no blank or colon
    // the count is huge and substr stops at the line's end.
    std::string word = line.substr(3, line.find_first_of(" :", 3) - 3);
    return word == "date" || word == "expect" || startsWith(word, "expect-");
}

std::string readLine(const std::string& line, InlineExpectations& into) {
    if (startsWith(line, kExpectNoNewline)) {
        return readExpectation(line, kExpectNoNewline, false, into);
    }
    if (startsWith(line, kExpect)) return readExpectation(line, kExpect, true, into);
    if (startsWith(line, kDate)) return readDate(line, into);
    // Must come after the three real markers, because they look like markers too.
    if (looksLikeAMarker(line)) {
        return "not one of \"// date:\", \"// expect:\", \"// expect-no-newline:\"";
    }
    return "";
}

}  // namespace

InlineExpectations readInlineExpectations(const std::string& program) {
    InlineExpectations expectations;
    std::istringstream in(program);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::string problem = readLine(line, expectations);
        if (!problem.empty()) {
            // Whatever was gathered from earlier lines stays in the result, so `problem` has to be
            // looked at first.
            expectations.problem = "line " + std::to_string(number) + ": " + problem;
            return expectations;
        }
    }
    return expectations;
}
