/*
 * Puts the process-wide interpreter objects into a known state for a test and redirects console
 * output into a string. A reset ends by lifting the rules, so a test that wants the rules of a
 * date must ask for them after it.
 */
#include "support/interpreter_state.h"

#include "core/console.h"
#include "driver/process.h"
#include "interp/cells.h"
#include "interp/code.h"
#include "interp/name_table.h"
#include "state/interpreter.h"

void resetInterpreterState() {
    programCode.clear();
    interpreter.program.deleteAll();
    interpreter.cursor = nullptr;
    interpreter.lineNumber = 0;
    interpreter.targetList = nullptr;
    interpreter.runDepth = 0;
    interpreter.parseDepth = 0;
    nameTable.clear();
    cells.clear();
    console::useStandardInput();
    allowEverything();
}

void allowEverything() {
    interpreter.rules.minNameLength = -1;
    interpreter.rules.maxNameLength = -1;
    interpreter.rules.lowNameChar = 0;
    interpreter.rules.highNameChar = 0;
    interpreter.rules.countedChar = 0;
    interpreter.rules.countResidue = 0;
    interpreter.rules.countModulus = 0;
    // Every type's flag is set, whatever the array's length.
    for (uint8_t& flag : interpreter.rules.allowed) flag = 1;
}

void useRulesOf(int year, int month, int day) {
    CalendarDate date;
    dateFromYmd(year, month, day, date);
    startUp(date);
}

CapturedOutput::CapturedOutput() { console::captureOutput(&text); }

CapturedOutput::~CapturedOutput() { console::captureOutput(nullptr); }

std::string CapturedOutput::take() {
    // Flushing first brings output still held by the console into `text`. The swap then empties
    // that same string, whose address the console keeps.
    console::flush();
    std::string taken;
    taken.swap(text);
    return taken;
}
