// The process-wide objects, defined in one place so that they come up in the
// order start-up needs and go down in the reverse order at process end: the
// interpreter (and its program) before the name table.
#include "day/day_random.h"
#include "interp/cells.h"
#include "interp/name_table.h"
#include "state/interpreter.h"

DayRandom dayRandom;
NameTable nameTable;
Interpreter interpreter;
Cells cells;
