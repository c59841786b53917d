#include "app/interpreter.h"
#include "core/console.h"
#include "day/day_random.h"

namespace {

// The groups the day allows only some members of. A draw picks a member by
// its position, so the order of the members is part of the rules.
const int32_t kJumpGroup[] = {kGoto, kGosub};
const int32_t kDivisionGroup[] = {kDiv, kMod};
const int32_t kConditionalGroup[] = {
    kIfThen,        kIfThenElse,      kIfThenUnless, kIfThenProvided, kWhileDo,
    kWhileDoUnless, kWhileDoProvided, kUnlessDo,     kRepeatUntil,    kRepeatUnless,
    kDoWhile,       kDoUntil,         kDoUnless,     kUntilDo,
};

template <size_t N>
constexpr int32_t sizeOf(const int32_t (&)[N]) {
    return static_cast<int32_t>(N);
}

bool isOdd(int32_t draw) { return draw % 2 != 0; }

}  // namespace

void Interpreter::drawDailyRules() {
    if (isOdd(dayRandom.next())) {
        minNameLength = -1;
    } else {
        minNameLength = dayRandom.next() % 40;
    }
    if (isOdd(dayRandom.next())) {
        maxNameLength = -1;
    } else {
        maxNameLength = minNameLength + dayRandom.next() % 100;
    }
    if (isOdd(dayRandom.next())) {
        lowNameChar = highNameChar = 0;
    } else {
        lowNameChar = static_cast<int8_t>(32 + dayRandom.next() % 30);
        highNameChar = static_cast<int8_t>(lowNameChar + 32 + dayRandom.next() % 30);
    }
    if (isOdd(dayRandom.next())) {
        countedChar = countResidue = countModulus = 0;
    } else {
        countedChar = 32 + dayRandom.next() % 60;
        countModulus = 1 + dayRandom.next() % 60;
        countResidue = dayRandom.next() % countModulus;
    }
    for (uint8_t& flag : allowed) flag = 1;
    drawTypeGroup(kJumpGroup, sizeOf(kJumpGroup));
    drawTypeGroup(kDivisionGroup, sizeOf(kDivisionGroup));
    drawTypeGroup(kConditionalGroup, sizeOf(kConditionalGroup));
}

void Interpreter::drawTypeGroup(const int32_t* members, int32_t memberCount) {
    for (int32_t i = 0; i < memberCount; ++i) allowed[members[i]] = 0;
    int32_t picks = memberCount == 2 ? 1 : 1 + dayRandom.next() % memberCount;
    for (int32_t pick = 0; pick < picks; ++pick) {
        allowed[members[dayRandom.next() % memberCount]] = 1;
    }
}

void Interpreter::printDailyReport() const {
    console::writeText("VALID GLOMMERAX INSTRUCTIONS FOR TODAY:\n");
    for (int32_t type = 1; type < kInstructionTypeCount; ++type) {
        if (allowed[type] != 0) console::print("- %s\n", instructionTypeName(type));
    }
    console::writeText("RESTRICTIONS ON IDENTIFIERS FOR TODAY:\n");
    if (minNameLength != -1) {
        console::print("NAMES MUST BE AT LEAST %d CHARS LONG\n", minNameLength);
    }
    if (maxNameLength != -1) {
        console::print("NAMES MUST BE LESS THAN %d CHARS LONG\n", maxNameLength);
    }
    if (lowNameChar != 0) {
        console::print("IDENTIFIER CHARACTERS MUST BE IN ASCII RANGE %d .. %d ('%c' .. '%c')\n",
                       lowNameChar, highNameChar, lowNameChar, highNameChar);
    }
    if (countedChar != 0) {
        console::print("CHARACTER %d ('%c') MUST BE USED %d TIMES MODULO %d PER IDENTIFIER\n",
                       countedChar, countedChar, countResidue, countModulus);
    }
}
