/*
 * Gives fuzz builds their step counter; left at zero, the first check reports it spent.
 */
#include "interp/fuzz_budget.h"

#ifdef GLOMMERAX_FUZZ_BUDGET
namespace fuzz_budget {
long remaining = 0;
}
#endif
