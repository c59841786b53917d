#pragma once

#include <cstdint>
#include <iterator>

// The instruction type codes and the catalogue of their forms, both made
// from lang/forms.def.
enum InstructionType : int32_t {
#define FORM(Type, code, ...) k##Type = code,
#include "lang/forms.def"
#undef FORM
};

// How a form runs, and so what its operands hold.
enum class Family : uint8_t {
    None,         // code 0: does nothing and ends the run loop
    End,          // STOP, RETURN
    Jump,         // GOTO, GOSUB: the target is a line
    Arithmetic,   // the source combined into the target, a cell
    Copy,         // the source, or a string's characters, into the target
    Transfer,     // READ, WRITE: one operand and a data kind
    Declaration,  // a name for the source
    Guard,        // the body once, if the conditions let it
    Choice,       // the body if the condition lets it, else the ELSE body
    TestFirst,    // the body as long as the conditions let it, tested first
    BodyFirst,    // the body, then again as long as the condition lets it
};

// The conditionals and loops: a condition and a body.
constexpr bool isControl(Family family) { return family >= Family::Guard; }

// Whether a condition lets the body run when it holds or when it fails.
enum class Sense : uint8_t { None, Holds, Fails };

// Each day allows every type of Always, one of Jumps, one of Division and
// some of Conditional.
enum class RuleGroup : uint8_t { Always, Jumps, Division, Conditional };

struct Form {
    InstructionType type;
    const char* name;
    Family family;
    const char* keyword;
    const char* joiner;
    const char* closing;
    Sense conditionSense;
    Sense secondSense;
    RuleGroup group;

    constexpr bool isControl() const { return ::isControl(family); }
    constexpr bool hasElseBody() const { return family == Family::Choice; }
    constexpr bool hasSecondCondition() const { return secondSense != Sense::None; }
};

inline constexpr Form kForms[] = {
#define FORM(Type, code, name, family, keyword, joiner, closing, condition, second, group) \
    {k##Type,          name,          Family::family,  keyword, joiner, closing,           \
     Sense::condition, Sense::second, RuleGroup::group},
#include "lang/forms.def"
#undef FORM
};

constexpr int kInstructionTypeCount = static_cast<int>(std::size(kForms));

// The row of a type code; that of code 0 for a code outside the catalogue.
inline const Form& formOf(int32_t type) {
    return kForms[static_cast<uint32_t>(type) < kInstructionTypeCount ? type : kInvalid];
}

inline const char* instructionTypeName(int32_t type) { return formOf(type).name; }
