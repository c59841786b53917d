// The language server as tests run it: exactly the shipped process, except
// that its clock starts at the local time GLOMMERAX_TEST_NOW names
// (YYYY-MM-DDTHH:MM:SS) and runs on from there, so that a test sees midnight
// come.
#include <cstdio>
#include <cstdlib>

#include "lsp/main_loop.h"

int main(int argc, char** argv) {
    int64_t start = 0;
    if (!parseLocalTime(std::getenv("GLOMMERAX_TEST_NOW"), start)) {
        std::fprintf(stderr,
                     "glommerax-lsp-test: set GLOMMERAX_TEST_NOW to a time YYYY-MM-DDTHH:MM:SS\n");
        return 2;
    }
    SystemClock real;
    SystemClock shifted(start - real.wallMs());
    return runLanguageServer(argc, argv, shifted);
}
