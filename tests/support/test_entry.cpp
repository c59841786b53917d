// The interpreter as tests run it: exactly the shipping process, except that
// the date comes from GLOMMERAX_TEST_DATE (YYYY-MM-DD) instead of the clock.
#include <cstdio>
#include <cstdlib>

#include "driver/process.h"

int main(int argc, char** argv) {
    const char* dateText = std::getenv("GLOMMERAX_TEST_DATE");
    CalendarDate date;
    if (dateText == nullptr || !parseIsoDate(dateText, date)) {
        std::fprintf(stderr, "glommerax-test: set GLOMMERAX_TEST_DATE to a date YYYY-MM-DD\n");
        return 2;
    }
    return runProcess(argc, argv, date);
}
