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

// Whether two values stand in the relation with the given code; an unknown
// code holds for none.
inline bool relationHolds(int32_t left, int32_t relation, int32_t right) {
    switch (relation) {
        case kGreater:
            return left > right;
        case kLess:
            return left < right;
        case kEqual:
            return left == right;
        case kNotEqual:
            return left != right;
        case kLessOrEqual:
            return left <= right;
        case kGreaterOrEqual:
            return left >= right;
        default:
            return false;
    }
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
