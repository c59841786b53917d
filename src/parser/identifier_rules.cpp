// The day's restrictions on names, as the loader reports them: the first
// rule that a name breaks is the one reported.
#include "core/console.h"
#include "lang/messages.h"
#include "state/interpreter.h"

// Turns the verdict of the day's rules into the yes or no that parseIdentifier acts on: after a
// false it leaves the cursor alone and hands out no name. Each broken rule prints its own message
// with the limits it tests, then falls to the shared false. The counted character is masked to
// 0..255, so a negative value such as -23 prints as 233.
bool Interpreter::validateIdentifier(const char* name) const {
    switch (rules.ruleBrokenBy(name)) {
        case DayRules::NameRule::None:
            return true;
        case DayRules::NameRule::Minimum:
            console::print(messages::kNameTooShort, name, static_cast<int>(rules.minNameLength));
            break;
        case DayRules::NameRule::Maximum:
            console::print(messages::kNameTooLong, name, static_cast<int>(rules.maxNameLength));
            break;
        case DayRules::NameRule::Range:
            console::print(messages::kNameOutOfRange, name, static_cast<int>(rules.lowNameChar),
                           static_cast<int>(rules.highNameChar));
            break;
        case DayRules::NameRule::Count:
            console::print(messages::kNameMiscounted, name, rules.countedChar & 0xFF,
                           static_cast<int>(rules.countResidue),
                           static_cast<int>(rules.countModulus));
            break;
    }
    return false;
}
