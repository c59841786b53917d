#pragma once

#include <cstdint>

// The instruction type codes. Their order and printed names are part of the
// language: the HELP report and the not-allowed message print these names.
enum InstructionType : int32_t {
    kInvalid = 0,
    kGoto = 1,
    kGosub = 2,
    kStop = 3,
    kReturn = 4,
    kAdd = 5,
    kSub = 6,
    kMul = 7,
    kDiv = 8,
    kMod = 9,
    kIfThen = 10,
    kIfThenElse = 11,
    kIfThenUnless = 12,
    kIfThenProvided = 13,
    kCopy = 14,
    kWrite = 15,
    kRead = 16,
    kDeclaration = 17,
    kWhileDo = 18,
    kWhileDoUnless = 19,
    kWhileDoProvided = 20,
    kUnlessDo = 21,
    kRepeatUntil = 22,
    kRepeatUnless = 23,
    kDoWhile = 24,
    kDoUntil = 25,
    kDoUnless = 26,
    kUntilDo = 27,
    kNand = 28,
};

constexpr int kInstructionTypeCount = 29;

// The printed name of a type code; "INVALID" for codes outside 0 to 28.
const char* instructionTypeName(int32_t type);
