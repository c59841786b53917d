// The interpreter as tests run it: exactly the shipping process, except that
// the date comes from GLOMMERAX_TEST_DATE (YYYY-MM-DD) instead of the clock,
// and that it accepts GLOMMERAX_TEST_TIER=general, which once chose the
// general handlers alone: an instruction now runs one way only, so both
// modes of the fixture tests run the same loop.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/process.h"

namespace {

// Unset or empty: every tier, as the shipping process runs.
bool readTier(const char* tierText) {
    if (tierText == nullptr || tierText[0] == '\0') return true;
    return std::strcmp(tierText, "general") == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* dateText = std::getenv("GLOMMERAX_TEST_DATE");
    CalendarDate date;
    if (dateText == nullptr || !parseIsoDate(dateText, date)) {
        std::fprintf(stderr, "glommerax-test: set GLOMMERAX_TEST_DATE to a date YYYY-MM-DD\n");
        return 2;
    }
    if (!readTier(std::getenv("GLOMMERAX_TEST_TIER"))) {
        std::fprintf(stderr, "glommerax-test: GLOMMERAX_TEST_TIER is general or unset\n");
        return 2;
    }
    return runProcess(argc, argv, date);
}
