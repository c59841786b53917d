#include "support/interpreter_state.h"

#include "app/interpreter.h"
#include "app/process.h"
#include "core/console.h"
#include "interp/cells.h"
#include "interp/name_table.h"

void resetInterpreterState() {
    interpreter.lineIndex.clear();
    interpreter.program.deleteAll();
    interpreter.current = nullptr;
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
    interpreter.minNameLength = -1;
    interpreter.maxNameLength = -1;
    interpreter.lowNameChar = 0;
    interpreter.highNameChar = 0;
    interpreter.countedChar = 0;
    interpreter.countResidue = 0;
    interpreter.countModulus = 0;
    for (uint8_t& flag : interpreter.allowed) flag = 1;
}

void useRulesOf(int year, int month, int day) {
    CalendarDate date;
    dateFromYmd(year, month, day, date);
    startUp(date);
}

CapturedOutput::CapturedOutput() { console::captureOutput(&text); }

CapturedOutput::~CapturedOutput() { console::captureOutput(nullptr); }

std::string CapturedOutput::take() {
    console::flush();
    std::string taken;
    taken.swap(text);
    return taken;
}
