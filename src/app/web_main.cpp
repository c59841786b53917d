// The interpreter as the playground runs it: exactly the shipping process,
// except that the local date is given as the first argument (YYYY-MM-DD), so
// that the page can offer any day.
//
//   glommerax-web DATE SOURCE|HELP
#include <cstdio>

#include "driver/process.h"

int main(int argc, char** argv) {
    CalendarDate date;
    if (argc < 2 || !parseIsoDate(argv[1], date)) {
        std::fputs("usage: glommerax-web YYYY-MM-DD SOURCE|HELP\n", stderr);
        return 2;
    }
    // The date is not one of the interpreter's arguments.
    argv[1] = argv[0];
    return runProcess(argc - 1, argv + 1, date);
}
