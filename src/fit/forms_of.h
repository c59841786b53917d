#pragma once

#include <cstdint>

#include "interp/operand.h"

// What the fitting code needs to know of relations.
namespace forms_of {

// The relation that holds exactly when the given one does not; 0 for a code
// no relation has.
inline int32_t complementOf(int32_t relation) {
    static const int32_t complements[] = {
        0, kLessOrEqual, kGreaterOrEqual, kNotEqual, kEqual, kGreater, kLess};
    return relation >= 1 && relation <= 6 ? complements[relation] : 0;
}

// The keyword a relation is written with.
inline const char* relationText(int32_t relation) {
    static const char* const texts[] = {"", ">", "<", "=", "<>", "<=", ">="};
    return relation >= 1 && relation <= 6 ? texts[relation] : "";
}

}  // namespace forms_of
