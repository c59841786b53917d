#pragma once

#include <cstdint>

#include "lang/instruction_type.h"
#include "lang/messages.h"

// How ADD, SUB, MUL, DIV, MOD, NAND and COPY combine their source into their
// target, and what each prints when it cannot. All of it wraps modulo 2^32.
namespace arithmetic {

inline int32_t toSigned(uint32_t value) { return static_cast<int32_t>(value); }
inline uint32_t toUnsigned(int32_t value) { return static_cast<uint32_t>(value); }

// Truncates toward zero. The one quotient that does not fit, the smallest
// value by -1, wraps to itself.
inline int32_t quotient(int32_t dividend, int32_t divisor) {
    if (divisor == -1) return toSigned(0u - toUnsigned(dividend));
    return dividend / divisor;
}

// Has the sign of the dividend; by -1 it is always 0.
inline int32_t remainder(int32_t dividend, int32_t divisor) {
    if (divisor == -1) return 0;
    return dividend % divisor;
}

// Whether the form refuses this source, which leaves the target alone: DIV
// and MOD by 0.
template <int32_t type>
constexpr bool refuses(int32_t source) {
    return (type == kDiv || type == kMod) && source == 0;
}

// The target's new content. NAND is no bitwise operation: only -1 counts as
// set, and the answer is 0 or 1.
template <int32_t type>
inline int32_t combine(int32_t target, int32_t source) {
    if constexpr (type == kAdd) {
        return toSigned(toUnsigned(target) + toUnsigned(source));
    } else if constexpr (type == kSub) {
        return toSigned(toUnsigned(target) - toUnsigned(source));
    } else if constexpr (type == kMul) {
        return toSigned(toUnsigned(target) * toUnsigned(source));
    } else if constexpr (type == kDiv) {
        return quotient(target, source);
    } else if constexpr (type == kMod) {
        return remainder(target, source);
    } else if constexpr (type == kNand) {
        return target == -1 || source == -1 ? 0 : 1;
    } else {
        static_assert(type == kCopy);
        return source;
    }
}

// What the form prints when its target is no cell.
template <int32_t type>
constexpr const char* kNoTarget =
    type == kNand ? messages::kNandTarget : messages::kArithmeticTarget;

// What it prints when it refuses its source.
template <int32_t type>
constexpr const char* kRefused = type == kDiv ? messages::kDivisionByZero : messages::kModuloZero;

}  // namespace arithmetic
