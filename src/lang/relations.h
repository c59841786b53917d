#pragma once

#include <cstdint>

// The relations of a two-part condition, by code.
enum RelationCode : int32_t {
    kGreater = 1,
    kLess = 2,
    kEqual = 3,
    kNotEqual = 4,
    kLessOrEqual = 5,
    kGreaterOrEqual = 6,
};

// A comparison of two values is 0 when the first is the smaller, 1 when they
// are equal, 2 when the first is the greater; a mask holds bit n for each
// comparison n that it selects. Each relation is a mask, and so is its
// opposite, which is how the run loop's tests say whether a body runs.
inline uint32_t comparisonOf(int32_t left, int32_t right) {
    return static_cast<uint32_t>(left > right) - static_cast<uint32_t>(left < right) + 1u;
}
inline bool selects(uint8_t mask, int32_t left, int32_t right) {
    return ((mask >> comparisonOf(left, right)) & 1u) != 0;
}
constexpr uint8_t kEveryComparison = 7;

// The comparisons each relation code holds for; an unknown code holds for
// none.
constexpr uint8_t relationMask(int32_t relation) {
    switch (relation) {
        case kGreater:
            return 4;
        case kLess:
            return 1;
        case kEqual:
            return 2;
        case kNotEqual:
            return 5;
        case kLessOrEqual:
            return 3;
        case kGreaterOrEqual:
            return 6;
        default:
            return 0;
    }
}

// Whether two values stand in the relation with the given code.
inline bool relationHolds(int32_t left, int32_t relation, int32_t right) {
    return selects(relationMask(relation), left, right);
}

// Each relation's symbol and its complement, the relation that holds
// exactly when it does not, in the order the parser tries them. The symbols
// are identifier characters themselves, so one never matches at the front
// of another: "<" does not match in "<=" or "<>", nor "=" in "==".
struct Relation {
    const char* symbol;
    RelationCode code;
    RelationCode complement;
};

inline constexpr Relation kRelations[] = {
    {">=", kGreaterOrEqual, kLess}, {"<=", kLessOrEqual, kGreater}, {"=", kEqual, kNotEqual},
    {"<>", kNotEqual, kEqual},      {"<", kLess, kGreaterOrEqual},  {">", kGreater, kLessOrEqual},
};

// The row of a code; none for a code no relation has.
inline const Relation* relationOf(int32_t code) {
    for (const Relation& relation : kRelations) {
        if (relation.code == code) return &relation;
    }
    return nullptr;
}

// The complement's code; 0 for a code no relation has.
inline int32_t complementOf(int32_t code) {
    const Relation* relation = relationOf(code);
    return relation != nullptr ? relation->complement : 0;
}
