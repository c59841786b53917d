#pragma once

// Fuzz builds run arbitrary programs, most of which never end. Only there is
// GLOMMERAX_FUZZ_BUDGET defined: every entry the run loop performs, and every
// pass of a counting loop run whole, spends one step, and once the budget is
// spent the run ends, its subroutines with it. In every other build the
// check is the constant false and costs nothing.
#ifdef GLOMMERAX_FUZZ_BUDGET
namespace fuzz_budget {
extern long remaining;
inline bool spent() { return --remaining < 0; }
}  // namespace fuzz_budget
#define GLOMMERAX_BUDGET_SPENT() (fuzz_budget::spent())
#else
#define GLOMMERAX_BUDGET_SPENT() false
#endif
