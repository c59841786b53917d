#pragma once

// Fuzz builds run arbitrary programs, most of which never end. Only there is
// GLOMMERAX_FUZZ_BUDGET defined: every pass of a run loop or of a loop body
// spends one step, and once the budget is spent every loop ends. In every
// other build the check is the constant false and costs nothing.
#ifdef GLOMMERAX_FUZZ_BUDGET
namespace fuzz_budget {
extern long remaining;
inline bool spent() { return --remaining < 0; }
}  // namespace fuzz_budget
#define GLOMMERAX_BUDGET_SPENT() (fuzz_budget::spent())
#else
#define GLOMMERAX_BUDGET_SPENT() false
#endif
