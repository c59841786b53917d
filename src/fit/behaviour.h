#pragma once

#include <functional>
#include <string>

class Instruction;

// The spelling a name is compared under: names match without regard to
// letter case, and a fitted program may spell a name anew.
using NameSpelling = std::function<std::string(const char* name)>;

// What a top-level instruction does, written out so that two instructions
// that behave alike in every state of the cells and names read the same:
// its line (GOTO and GOSUB find it by that), the number it hands on to the
// next line (a label in a body sets it), and its meaning with the exact
// equivalences of the conditional and loop forms folded in. A condition
// negated by its complement, a guard nested in a guard, a body that is STOP
// or RETURN (which does nothing in a body) and a test of two numbers all
// come to one reading. Two different readings may still behave alike; the
// same reading never hides a difference.
std::string behaviourOf(const Instruction& instruction, const NameSpelling& spelling);
