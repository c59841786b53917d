#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

class Instruction;
class Operand;

// The parser works on one writable line at the interpreter's cursor, as the
// loader hands it over. These helpers hold such a line, parse it, and render
// what was built as one compact string per instruction tree.
namespace parse_support {

// Copies the text into the line buffer and points the cursor at its start.
void setLine(const std::string& text);
// Where the cursor stands, as an offset into the line, and what is left there.
long cursorOffset();
std::string restOfLine();
// Whether the line's bytes are still those it was set to.
bool lineUnchanged();

// Parses the text as one line into the program list, as the loader does.
Instruction* parseLineText(const std::string& text);

// Operands: "#5" a number, "\"ab\"" a string, "@5" a cell, "$X" a name, a
// trailing "!" for INDIRECT, "(l >= r)" a relation, "{...}" a body.
// Instructions: the type's name, then the three operands, "_" for one left
// as built and trailing ones of those left out.
std::string render(const Operand& operand);
std::string render(const Instruction& instruction);

// Every instruction in the tree sits in the list it names as its owner, and
// every body holds exactly one instruction.
bool ownersAreConsistent(const Instruction& instruction);

// Runs the work on the large stack that deep nesting needs.
void onLargeStack(const std::function<void()>& work);

// Row names of parameterised suites.
template <typename Row>
std::string rowName(const ::testing::TestParamInfo<Row>& info) {
    return info.param.name;
}

}  // namespace parse_support
